/*
 * Extends module 1's session with the deq method, the last verdict and the colours of five result
 * boxes. compute builds Inputs from module 1's inputs plus the method and runs calculate. It keeps
 * any verdict reached, and only after record accepts the outcome does it copy the box colours and
 * enter the pile. Method and section-kind changes refresh the method row's enabled flag and its
 * label colour.
 */
#include "engine/module3/module3session.h"

#include "engine/module3/module3reports.h"

namespace sp::module3 {

using namespace sp::core;

Session::Session() {
    // All five boxes start green, Rc included, so each has a colour before any calculation.
    for (const char* name : {kBoxDeq, kBoxRatio, kBoxZetaR, kBoxRa, kBoxRc})
        m_boxColours[name] = kGreen;
    m_methodEnabled = methodRow(module1::Session::inputs().section, m_method).enabled;
}

Inputs Session::inputs() const {
    Inputs in;
    static_cast<module1::Inputs&>(in) = module1::Session::inputs();
    in.method = m_method;
    return in;
}

module1::ChangeEffect Session::changeEffect(const std::string& field, const std::string& text) const {
    return fieldChanged(field, text);
}

// The method keeps its position; its row follows the section kind.
void Session::sectionKindChanged() {
    const MethodRow row = methodRow(module1::Session::inputs().section, m_method);
    m_methodEnabled = row.enabled;
    setFieldColour(kLabelMethod, row.labelColour);
}

void Session::chooseMethod(DeqMethod method) {
    // Choosing the method already held does nothing, so the boxes are not emptied again.
    if (method == m_method)
        return;
    m_method = method;
    applyChange(methodChanged(module1::Session::inputs().section, method));
}

Outcome Session::compute(const Moment& moment, bool intoPages) {
    const Inputs in = inputs();
    std::any entered = inputsToKeep(in, intoPages);
    const Outcome outcome = calculate(in);
    // Taken before record, so a calculation stopped after deq still updates the window's verdict.
    if (outcome.verdict)
        m_verdict = *outcome.verdict;
    // A rejected outcome leaves the previous box colours. Rc is never recoloured, since it is not
    // in kMethodBoxes.
    if (!record(outcome))
        return outcome;
    for (const auto& [name, colour] : outcome.boxColours)
        m_boxColours[name] = colour;
    if (intoPages)
        enterPile(pilePages(outcome, nextPile(), moment, documents().wanted()), std::move(entered));
    return outcome;
}

void Session::writeVerdict(std::optional<ComplianceVerdict> verdict,
                           const std::vector<std::pair<std::string, Colour>>& boxColours) {
    if (verdict)
        m_verdict = *verdict;
    for (const auto& [name, colour] : boxColours)
        m_boxColours[name] = colour;
}

Colour Session::boxColour(const std::string& name) const {
    const auto it = m_boxColours.find(name);
    // Unknown names read as green, the same as the starting colour.
    return it == m_boxColours.end() ? kGreen : it->second;
}

} // namespace sp::module3
