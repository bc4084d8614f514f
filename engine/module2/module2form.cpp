/*
 * Turns the module's settings into form state without touching any widget. Column visibility
 * follows the strength basis, the coefficient mode, the integrity basis and the expand toggle,
 * while editability depends only on the column. The enable flags use the same strength and lookup
 * pair as the columns, so each control switches together with its columns. Each input change
 * returns a fresh ChangeEffect that lists the result boxes to clear and carries what the typing
 * check reported.
 */
#include "engine/module2/module2form.h"

#include "engine/core/numbers.h"
#include "engine/module2/module2calc.h"

namespace sp::module2 {

using namespace sp::core;

// Two derived flags drive most columns: strength means the rock-strength basis, and lookup means
// strength with a mode other than Manual. For example, Manual mode under rock strength hides 2 to
// 4 but shows 5, 6 and 7. The given-resistances basis shows only 0, 1, 10 and 11, plus 12 to 18
// when expanded.
bool columnVisible(int column, const GridView& view) {
    const bool strength = view.strengthBasis == StrengthBasis::RockStrength;
    const bool lookup = strength && view.mode != CoefficientMode::Manual;
    switch (column) {
    case 0:
    case 1:
        return true;
    case 2:
        return lookup;
    case 3:
        return lookup && view.integrityBasis == IntegrityBasis::ClassName;
    case 4:
        return lookup && view.integrityBasis == IntegrityBasis::Index;
    case 5:
        return strength;
    case 6:
    case 7:
        return strength && view.mode != CoefficientMode::Automatic;
    case 8:
    case 9:
        return strength && view.expanded;
    case 10:
    // Under given resistances these two are always shown; under rock strength they appear only
    // once the grid is expanded.
    case 11:
        return !strength || view.expanded;
    // A negative column, or any column past 18, lands here and is hidden.
    default:
        return column >= 12 && column <= 18 && view.expanded;
    }
}

// Fills each index below kColumnCount from columnVisible, so the array and the single-column query
// always agree.
ColumnVisibility columnVisibility(const GridView& view) {
    ColumnVisibility shown{};
    for (int column = 0; column < kColumnCount; ++column)
        shown[static_cast<std::size_t>(column)] = columnVisible(column, view);
    return shown;
}

bool cellEditable(int column) { return (column >= 1 && column <= 7) || column == 10 || column == 11; }

const char* expandCaption(bool expanded) { return expanded ? "折叠" : "展开"; }

// The list index counts from zero, hence the +1. An index of -1 (nothing selected) gives 1, and
// anything past kMaxLayers is capped there.
int layerCountOf(int selectedIndex) {
    const int n = selectedIndex + 1;
    return n < 1 ? 1 : (n > kMaxLayers ? kMaxLayers : n);
}

// The returned order is mode, interpolationBasis, checkBoxes. The mode controls follow the
// strength basis alone, while the other two also need a lookup mode.
Enabled enabledControls(StrengthBasis strengthBasis, CoefficientMode mode) {
    const bool strength = strengthBasis == StrengthBasis::RockStrength;
    const bool lookup = strength && mode != CoefficientMode::Manual;
    return {strength, lookup, lookup};
}

// Automatic restores black and empties the status line; both other modes turn the label magenta
// and show the warning.
ModeHint modeHint(CoefficientMode mode) {
    ModeHint hint;
    if (mode == CoefficientMode::Automatic) {
        hint.labelColour = kBlack;
        hint.status.showMessage("", kBlack);
    } else {
        hint.labelColour = kMagenta;
        hint.status.showMessage("提示：指定的系数需自行确定其合理性", kMagenta);
    }
    return hint;
}

const std::vector<std::string>& resultBoxes() {
    static const std::vector<std::string> boxes = {kBoxQuk, kBoxRa, kBoxPercent};
    return boxes;
}

// The boxes to clear are filled before the check, so the effect lists them whether or not the
// typed text passes.
ChangeEffect fieldChanged(const std::string& field, const std::string& text) {
    ChangeEffect e;
    e.clearedBoxes = resultBoxes();
    // A check while typing blocks nothing; the calculation makes its own.
    checkDimensionTyped(field, text, e.status, e.fields);
    return e;
}

} // namespace sp::module2
