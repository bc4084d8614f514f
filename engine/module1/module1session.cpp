/*
 * Holds module 1's inputs and ζ note and turns each user action into the inherited window state.
 * An edit runs enterText, then changeEffect, then applyChange, which empties boxes, shows status
 * and colours, and calls inputChanged. compute calculates, records the outcome and, when asked,
 * enters the pile into the pages. writeLayer replaces the inputs wholesale without any change
 * handler.
 */
#include "engine/module1/module1session.h"

#include "engine/module1/module1handin.h"
#include "engine/module1/module1reports.h"

#include <utility>

namespace sp::module1 {

using namespace sp::core;

namespace {

// All five result boxes, emptied together on a section change or when results are cleared.
const std::vector<std::string> kAllBoxes = {kBoxDeq, kBoxRatio, kBoxZetaR, kBoxRa, kBoxRc};

} // namespace

Session::Session() = default;

Session::~Session() = default;

std::string* Session::fieldSlot(const std::string& field) { return module1::inputField(m_inputs, field); }

// The note is cleared only when the ζr box is among those emptied, so it never outlasts its box.
void Session::emptyBoxes(const std::vector<std::string>& boxes) {
    clearBoxes(boxes);
    for (const auto& name : boxes)
        if (name == kBoxZetaR)
            m_zetaNote.clear();
}

ChangeEffect Session::changeEffect(const std::string& field, const std::string& text) const {
    return fieldChanged(field, text);
}

void Session::applyChange(const ChangeEffect& effect) {
    emptyBoxes(effect.clearedBoxes);
    showEffects(effect.status, effect.fields);
    inputChanged();
}

// `field` must be one that inputField resolves. This method dereferences the slot directly, unlike
// setFieldText.
void Session::enterText(const std::string& field, const std::string& text) {
    *fieldSlot(field) = text;
    applyChange(changeEffect(field, text));
}

// The new section is stored first, then c and hr are refilled through their handlers, then every
// box is emptied, and only then is the hook called.
void Session::chooseSection(SectionType type) {
    if (type == m_inputs.section)
        return;
    m_inputs.section = type;
    // The section refills both fields, and their handlers run even when a text stays the same.
    const SectionSetup setup = sectionSetup(type);
    enterText(kFieldC, setup.secondText);
    enterText(kFieldHr, setup.depthText);
    emptyBoxes(kAllBoxes);
    sectionKindChanged();
}

// An unknown field or unchanged text does nothing; enterText alone always runs the handler.
void Session::setFieldText(const std::string& field, const std::string& text) {
    const std::string* slot = fieldSlot(field);
    if (!slot || *slot == text)
        return;
    enterText(field, text);
}

// The lists are reported to changeEffect by their widget names with empty text.
void Session::chooseGrade(int position) {
    if (position == m_inputs.grade)
        return;
    m_inputs.grade = position;
    applyChange(changeEffect("cbb_hnt", {}));
}

void Session::chooseProcess(int position) {
    if (position == m_inputs.process)
        return;
    m_inputs.process = position;
    applyChange(changeEffect("cbb_czgy", {}));
}

// Status, colours and any field texts the calculation rewrote are kept even when it stopped. Boxes
// and the ζ note change only on success.
bool Session::record(const Outcome& outcome) {
    showEffects(outcome.status, outcome.fields);
    for (const auto& [name, text] : outcome.fields.texts)
        *fieldSlot(name) = text;
    if (!outcome.ok())
        return false;
    showBoxes(outcome.boxes);
    m_zetaNote = zetaTableNote(outcome.values);
    return true;
}

// The inputs to keep are captured before record rewrites field texts, so the pages hold the inputs
// as entered. The pile takes the number from nextPile.
Outcome Session::compute(const Moment& moment, bool intoPages) {
    std::any entered = inputsToKeep(m_inputs, intoPages);
    const Outcome outcome = calculate(m_inputs);
    if (record(outcome) && intoPages)
        enterPile(pilePages(outcome.values, nextPile(), moment, documents().wanted()), std::move(entered));
    return outcome;
}

void Session::clearResults() {
    emptyBoxes(kAllBoxes);
    inputChanged();
}

// Every other input comes from the layer, so a write never changes the precision choice.
void Session::writeLayer(const LayerWrite& write) {
    const Precision precision = m_inputs.precision; // the precision list is not part of the layer
    m_inputs = write.fields;
    m_inputs.precision = precision;
    sectionKindChanged();
    showBoxes(write.boxes);
    m_zetaNote.clear(); // a run's last candidate brings its boxes, not how ζ was read
    showEffects(write.status, write.colours);
    inputChanged();
}

// An unknown field reads as an empty string.
std::string Session::fieldText(const std::string& field) const {
    const std::string* slot = module1::inputField(m_inputs, field);
    return slot ? *slot : std::string();
}

} // namespace sp::module1
