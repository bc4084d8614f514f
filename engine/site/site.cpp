/*
 * Looks up a Reason's JSON key, table label and message in one table indexed by the Reason's
 * underlying value.
 */
#include "engine/site/site.h"

#include <array>

namespace sp::site {

namespace {

// What each reason is called, in the order of Reason.
struct ReasonTexts {
    const char* key;
    const char* label;
    const char* message;
};
// The rows must follow Reason's order: None, NoRock, Rc, Layers, Unreachable, Hole.
constexpr std::array<ReasonTexts, 6> kReasons{{
    {"", "满足", ""},
    {"norock", "无持力岩层", "钻孔内桩顶以下无可嵌岩的基岩"},
    {"rc", "桩身强度不足", "桩身强度Rc小于轴力设计值N"},
    {"layers", "分层过多", "嵌岩段岩层超过9层"},
    {"unreachable", "承载力不足", "钻孔深度内承载力不足"},
    {"hole", "钻孔深度不足", "钻孔深度不足，桩底以下持力层厚度无法确认"},
}};

// at() throws std::out_of_range for a value past the six rows.
const ReasonTexts& textsOf(Reason reason) { return kReasons.at(static_cast<std::size_t>(reason)); }

} // namespace

const char* reasonKey(Reason reason) { return textsOf(reason).key; }
const char* reasonLabel(Reason reason) { return textsOf(reason).label; }
const char* reasonMessage(Reason reason) { return textsOf(reason).message; }

} // namespace sp::site
