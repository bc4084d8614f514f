/*
 * Decides the compliance verdict from the section and the method, then turns that verdict into the
 * book's text and the result boxes' colour.
 */
#include "engine/module3/complianceverdict.h"

namespace sp::module3 {

const char* verdictText(ComplianceVerdict verdict) {
    return verdict == ComplianceVerdict::Compliant ? "合规" : "超规";
}

ComplianceVerdict verdictOf(core::SectionType section, DeqMethod method) {
    // A round section is compliant whatever method is held.
    if (section == core::SectionType::Round || method == DeqMethod::AreaEqual)
        return ComplianceVerdict::Compliant;
    return ComplianceVerdict::OverStandard;
}

core::Colour verdictColour(ComplianceVerdict verdict) {
    return verdict == ComplianceVerdict::Compliant ? core::kGreen : core::kRed;
}

} // namespace sp::module3
