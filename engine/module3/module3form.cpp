/*
 * Computes module 3's form reactions as values for the caller to apply: the method drop-down
 * items, the method row's state, a section setup that extends module 1's, and the effects of a
 * method or field change.
 */
#include "engine/module3/module3form.h"

#include "engine/module3/complianceverdict.h"
#include "engine/module3/module3calc.h"

#include <iterator>

namespace sp::module3 {

using namespace sp::core;

const Items& methodItems() {
    // Built once on the first call, in enum order, so list position k is DeqMethod k.
    static const Items items = [] {
        Items out;
        for (int k = 0; k < kDeqMethodCount; ++k)
            out.push_back(deqMethodItem(static_cast<DeqMethod>(k)));
        return out;
    }();
    return items;
}

MethodRow methodRow(SectionType section, DeqMethod method) {
    MethodRow row;
    row.enabled = section != SectionType::Round;
    // A compliant method leaves the label black rather than green; verdictOf always gives
    // Compliant for Round, so a disabled row is never red.
    row.labelColour = verdictOf(section, method) == ComplianceVerdict::OverStandard ? kRed : kBlack;
    return row;
}

SectionSetup sectionSetup(SectionType section, DeqMethod method) {
    SectionSetup setup;
    static_cast<module1::SectionSetup&>(setup) = module1::sectionSetup(section);
    setup.method = methodRow(section, method);
    return setup;
}

ChangeEffect methodChanged(SectionType section, DeqMethod method) {
    ChangeEffect e;
    if (section == SectionType::Round)
        e.status.showMessage("", kBlack); // no method applies: nothing to note
    else if (method == DeqMethod::AreaEqual)
        e.status.showMessage(kNoteRecommended, kBlack);
    else
        e.status.showMessage(kNoteOverStandard, kRed);
    e.fields.setColour(kLabelMethod, methodRow(section, method).labelColour);
    // Every method change empties the four method-dependent boxes, even on a round pile whose deq
    // stays d.
    e.clearedBoxes.assign(std::begin(kMethodBoxes), std::end(kMethodBoxes));
    return e;
}

ChangeEffect fieldChanged(const std::string& field, const std::string& text) {
    ChangeEffect e = module1::fieldChanged(field, text);
    // For the process field the cleared list is replaced outright by all five boxes, Rc included;
    // every other field keeps module 1's effect.
    if (field == "cbb_czgy")
        e.clearedBoxes = {kBoxDeq, kBoxRatio, kBoxZetaR, kBoxRa, kBoxRc};
    return e;
}

} // namespace sp::module3
