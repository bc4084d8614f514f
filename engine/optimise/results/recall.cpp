/*
 * Copies a row's section, first and second size cells into a recall, choosing the section list
 * position by comparing the section cell with each kind's table text.
 */
#include "engine/optimise/results/recall.h"

#include "engine/core/tables.h"

namespace sp::optimise {

void recallSection(const RowCells& row, Recall& r) {
    const std::string& section = row[kColSection];
    // A section text matching no kind leaves all three fields untouched.
    if (section == core::sectionTableText(core::SectionType::Round)) {
        r.sectionPosition = 0;
        r.first = row[kColFirst];
        r.second = std::string(1, '0'); // a round pile's c field holds "0"
    } else if (section == core::sectionTableText(core::SectionType::Oblong)) {
        r.sectionPosition = 1;
        r.first = row[kColFirst];
        r.second = row[kColSecond];
    } else if (section == core::sectionTableText(core::SectionType::Rectangular) ||
               section == core::sectionTableText(core::SectionType::Square)) {
        // Rectangular and square share list position 2.
        r.sectionPosition = 2;
        r.first = row[kColFirst];
        r.second = row[kColSecond];
    }
}

} // namespace sp::optimise
