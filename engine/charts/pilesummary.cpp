/*
 * Builds the one-line pile descriptions that chart titles carry, in the engineer's own wording.
 * The module 1 summary joins section, grade, frk and integrity. The module 3 summary starts from
 * the module 1 text and adds the equivalent-diameter method for a section that is not round. The
 * module 2 summary uses the section, the grid's layer count and the socket length lr.
 */
#include "engine/charts/pilesummary.h"

#include "engine/core/tables.h"
#include "engine/core/text.h"
#include "engine/module3/deqmethod.h"

#include <cctype>

namespace sp::charts {

namespace {

// "圆桩 d = 1000 mm", "椭圆桩 d = 1000 mm，c = 500 mm", "矩形桩 a = 1200 mm，b = 1000 mm".
std::string sectionText(core::SectionType section, const std::string& first, const std::string& second) {
    // isRectangular picks between the letters a/b and d/c; every section but round prints a second
    // size, so oblong 1000 and 500 gives "椭圆桩 d = 1000 mm，c = 500 mm".
    const bool rectangular = core::isRectangular(section);
    std::string text = core::sectionItemText(section);
    text += rectangular ? " a = " : " d = ";
    text += first + " mm";
    if (section != core::SectionType::Round)
        text += std::string(rectangular ? "，b = " : "，c = ") + second + " mm";
    return text;
}

// "较完整", or an integrity given as its index: "完整性指数 0.50".
std::string integrityText(const std::string& integrity) {
    // A text whose first character is a digit or a point is an index ("0.5" → "完整性指数 0.5"); an
    // empty text or a word such as "较完整" passes through unchanged.
    const bool index = !integrity.empty() && (std::isdigit(static_cast<unsigned char>(integrity.front())) ||
                                              integrity.front() == '.');
    return index ? "完整性指数 " + integrity : integrity;
}

} // namespace

std::string pileSummary(const module1::Inputs& inputs) {
    return sectionText(inputs.section, inputs.d, inputs.c) + "，" + core::gradeItem(inputs.grade) +
           "，frk = " + inputs.frk + " MPa，" + integrityText(inputs.integrity);
}

std::string pileSummary(const module3::Inputs& inputs) {
    // Reuses the module 1 summary for the fields that module 3 shares with it.
    std::string text = pileSummary(static_cast<const module1::Inputs&>(inputs));
    if (inputs.section != core::SectionType::Round)
        text += std::string("，等效直径 ") + module3::deqMethodItem(inputs.method);
    return text;
}

std::string pileSummary(const module2::Values& values) {
    // The layer count goes out as a plain integer and lr through fixedText with two decimals, so 3
    // becomes "3.00".
    return sectionText(values.section, values.dText, values.cText) + "，" +
           std::to_string(values.grid.layerCount()) + " 层嵌岩，lr = " + core::fixedText(values.lr, 15, 2) +
           " m";
}

} // namespace sp::charts
