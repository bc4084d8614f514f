/*
 * Builds the fixed lists and labels of the section fields, and paints a dimension field black or
 * red while it is typed. The section and diameter lists are built once, on first call, and
 * returned by reference. sectionFields and initialSecondItems build a fresh list on each call.
 */
#include "engine/core/sectionfields.h"

#include "engine/core/numbers.h"
#include "engine/core/sectioncheck.h"

namespace sp::core {

namespace {

Items numbered(int from, int to, int step) {
    Items items;
    // Both ends are included: numbered(1000, 2000, 100) gives 11 items, 1000 through 2000.
    for (int v = from; v <= to; v += step)
        items.push_back(std::to_string(v));
    return items;
}

} // namespace

const Items& sectionItems() {
    static const Items items = {"圆桩", "椭圆桩", "矩形桩"};
    return items;
}

const Items& diameterItems() {
    static const Items items = numbered(1000, 2000, 100);
    return items;
}

Items initialSecondItems() {
    Items items;
    // Three-digit values carry two leading spaces; four-digit values carry none.
    for (int v = 100; v <= 900; v += 100)
        items.push_back("  " + std::to_string(v));
    for (int v = 1000; v <= 1200; v += 100)
        items.push_back(std::to_string(v));
    return items;
}

SectionFields sectionFields(SectionType type) {
    SectionFields s;
    if (isRectangular(type)) {
        s.firstLabel = "矩形长边尺寸    a (mm)";
        s.secondLabel = "矩形短边尺寸    b (mm)";
        s.secondEnabled = true;
        s.secondItems = numbered(1000, 2000, 100);
        s.secondText = "1000";
        return s;
    }
    s.firstLabel = "桩  身   直   径    d (mm)";
    s.secondLabel = "椭圆直段长度    c (mm)";
    // Only an oblong pile uses the second field; a round pile shows it disabled, holding 0.
    s.secondEnabled = type == SectionType::Oblong;
    s.secondItems = numbered(100, 1200, 100);
    s.secondText = type == SectionType::Oblong ? "500" : "0";
    return s;
}

void checkTyped(const std::string& field, bool passes, const char* message, StatusEffect& status,
                FieldEffects& fields) {
    if (passes) {
        status.clearText();
        fields.setColour(field, kBlack);
    } else {
        status.showMessage(message, kRed);
        fields.setColour(field, kRed);
    }
}

bool checkDimensionTyped(const std::string& field, const std::string& text, StatusEffect& status,
                         FieldEffects& fields) {
    // A text that readStrict cannot read fails both checks; cbe_tyzd also lets 0 pass.
    const auto value = readStrict(text);
    if (field == kFieldFirst)
        checkTyped(field, value && *value > 0.0, "桩身直径数据有错", status, fields);
    else if (field == kFieldSecond)
        checkTyped(field, value && *value >= 0.0, "椭圆直段长度数据有错", status, fields);
    else
        return false;
    return true;
}

} // namespace sp::core
