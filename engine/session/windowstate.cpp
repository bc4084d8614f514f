/*
 * Holds what a module window shows besides its inputs, and passes each completed pile, with its
 * kept inputs, into the report documents.
 */
#include "engine/session/windowstate.h"

namespace sp::session {

std::string WindowState::box(const std::string& name) const {
    const auto it = m_boxes.find(name);
    return it == m_boxes.end() ? std::string() : it->second;
}

core::Colour WindowState::fieldColour(const std::string& field) const {
    const auto it = m_fieldColours.find(field);
    return it == m_fieldColours.end() ? core::kBlack : it->second;
}

void WindowState::showEffects(const core::StatusEffect& status, const core::FieldEffects& fields) {
    status.applyTo(m_status);
    for (const auto& [name, colour] : fields.colours)
        m_fieldColours[name] = colour;
}

void WindowState::showBoxes(const std::vector<std::pair<std::string, std::string>>& boxes) {
    for (const auto& [name, text] : boxes)
        m_boxes[name] = text;
}

// Names not yet set get an entry with empty text; box() gives empty text either way.
void WindowState::clearBoxes(const std::vector<std::string>& names) {
    for (const auto& name : names)
        m_boxes[name].clear();
}

void WindowState::enterPile(report::PilePages pages, std::any inputs) {
    // The inputs passed here replace any the pages carried, before append stores them.
    pages.inputs = std::move(inputs);
    m_documents.append(std::move(pages));
    m_calculated = true;
}

} // namespace sp::session
