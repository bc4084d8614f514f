#pragma once
// What every module window shows besides its inputs, kept alike by the modules' sessions: the
// status line, the colours of fields and labels, the result boxes, whether "结果" is offered in
// place of "计算", and the report pages with the inputs each pile was calculated from. A session
// derives from it and decides when each of them changes.

#include "engine/core/outcome.h"
#include "engine/report/reportdocuments.h"

#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sp::session {

class WindowState {
public:
    const core::StatusLine& status() const { return m_status; }
    const report::ReportDocuments& documents() const { return m_documents; }
    // The window's frame deletes piles and marks pages saved.
    report::ReportDocuments& documents() { return m_documents; }
    // A result box's text; empty until a calculation fills it.
    std::string box(const std::string& name) const;
    // Colours of the fields and labels set so far, by control name.
    const std::map<std::string, core::Colour>& fieldColours() const { return m_fieldColours; }
    core::Colour fieldColour(const std::string& field) const; // black until something colours it
    // "结果" is offered instead of "计算": a pile entered the pages and no input changed since.
    bool calculated() const { return m_calculated; }

protected:
    WindowState() = default;
    // A window whose status line starts in `colour` (hidden until its first message).
    explicit WindowState(core::Colour statusColour) { m_status.colour = statusColour; }
    ~WindowState() = default;

    // What a change or a calculation does to the status line and to the fields' colours (the
    // texts it rewrites are the session's inputs).
    void showEffects(const core::StatusEffect& status, const core::FieldEffects& fields);
    void showStatus(const core::StatusEffect& status) { status.applyTo(m_status); }
    void setFieldColour(const std::string& name, core::Colour colour) { m_fieldColours[name] = colour; }
    void showBoxes(const std::vector<std::pair<std::string, std::string>>& boxes);
    void clearBoxes(const std::vector<std::string>& names);
    // An input changed: "计算" is offered again.
    void inputChanged() { m_calculated = false; }

    // The inputs of a pile about to be calculated as the pages keep them: a copy when the pile
    // goes into pages that take its hand-in, nothing otherwise.
    template <class Inputs> std::any inputsToKeep(const Inputs& inputs, bool intoPages) const {
        return intoPages && m_documents.wanted().handIn ? std::any(inputs) : std::any();
    }
    // A completed pile into the register and both pages, with the inputs it was calculated from
    // (inputsToKeep); "结果" is offered.
    void enterPile(report::PilePages pages, std::any inputs);
    int nextPile() const { return m_documents.pileRegister().next(); }

private:
    core::StatusLine m_status;
    std::map<std::string, core::Colour> m_fieldColours;
    std::map<std::string, std::string> m_boxes;
    bool m_calculated = false;
    report::ReportDocuments m_documents;
};

} // namespace sp::session
