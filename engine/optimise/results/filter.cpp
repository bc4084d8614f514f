/*
 * Reads the Ra and Rc filter bounds from the option table's filter rows, makes each pair into an
 * inclusive window, and keeps the candidate table's rows whose two keys lie in both windows, in
 * the table's present order. A bound that is not a number ends the reading with an error; a key
 * that is not a number ends the filtering.
 */
#include "engine/optimise/results/filter.h"

#include "engine/core/numbers.h"
#include "engine/optimise/options/moduleoptionrows.h"

#include <cmath>

namespace sp::optimise {

// windowOf(50, 20) gives [50, 50]; windowOf(0, −1) gives [0, 1e15].
Window windowOf(double lower, double upper) {
    Window w;
    w.lower = lower > 0.0 ? lower : 0.0;
    w.upper = upper > 0.0 ? upper : 1e15;
    if (w.lower > w.upper)
        w.upper = w.lower;
    return w;
}

BoundsReading readFilterBounds(const OptionTable& table) {
    BoundsReading reading;
    // Rc's window stays open in a module that filters on Ra alone.
    const ModuleOptionRows& optionRows = optionRowsOf(table.module());
    // Rc's bounds stay 0 when it has no row, which windowOf opens to [0, 1e15].
    double bound[2][2] = {};
    const std::optional<int> rcRow = optionRows.filterRcRow();
    const int rows[2] = {optionRows.filterRaRow(), rcRow.value_or(0)};
    const int rowCount = rcRow ? 2 : 1;
    // Cells are read Ra min, Ra max, then Rc; the first unreadable one returns with bounds left
    // empty.
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < 2; ++c) {
            const std::string& text = table.cell(rows[r], kColMin + c);
            const auto value = core::readStrict(text);
            if (!value) {
                reading.error = unreadCell(table, rows[r], kColMin + c);
                return reading;
            }
            bound[r][c] = *value;
        }
    }
    reading.bounds = FilterBounds{windowOf(bound[0][0], bound[0][1]), windowOf(bound[1][0], bound[1][1])};
    return reading;
}

FilterResult filterRows(const ResultTable& candidates, const FilterBounds& bounds) {
    FilterResult result;
    const auto& store = candidates.store();
    for (RowId id : candidates.order()) {
        const double ra = store->raKey(id);
        const double rc = store->rcKey(id);
        // The table's order is not searched past a NaN key; the rows already kept are returned
        // with it.
        if (std::isnan(ra) || std::isnan(rc)) {
            result.unreadable = true;
            break;
        }
        if (bounds.ra.contains(ra) && bounds.rc.contains(rc))
            result.rows.push_back(id);
    }
    return result;
}

} // namespace sp::optimise
