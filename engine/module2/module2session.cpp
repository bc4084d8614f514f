/*
 * Drives a module 2 window without widgets. Each handler writes the stored inputs (section, the d
 * and c fields, the settings and the rock grid) and ends in resetResults, so any real change
 * clears the results shown. Most handlers first compare with the current value and return on no
 * change. enterText is the exception: it always runs the field's change handler. compute runs
 * calculate on the stored inputs and writes the rewritten field texts and grid back even when it
 * fails; only a success shows the boxes, records the box colour and override count and, when
 * asked, adds the pile to the report pages. writeLayer restores a finished optimisation run
 * directly, without running handlers.
 */
#include "engine/module2/module2session.h"

#include "engine/module2/module2reports.h"

namespace sp::module2 {

using namespace sp::core;

// Reads row 1 of a fresh grid, so it always matches the grid constructor's defaults (for example
// lr "1.00", frk "25.00"). The layer-number and output columns are not part of LayerTexts.
LayerTexts defaultLayer() {
    const RockLayerGrid fresh;
    return {fresh.cell(1, kColLr),  fresh.cell(1, kColWeathering), fresh.cell(1, kColIntegrity),
            fresh.cell(1, kColKv),  fresh.cell(1, kColFrk),        fresh.cell(1, kColC1),
            fresh.cell(1, kColC2),  fresh.cell(1, kColQpk),        fresh.cell(1, kColQsrk)};
}

// The window starts with its status line red (and hidden): a note the first calculation writes
// keeps the line's colour, so it shows in red.
Session::Session() : WindowState(kRed) {}

// Every input handler ends here: the result boxes are emptied and the input is marked as changed.
void Session::resetResults() {
    clearBoxes(resultBoxes());
    inputChanged();
}

// Only kFieldD and kFieldC have storage; any other name gives nullptr. setFieldText checks for
// that, but enterText and compute write through the pointer directly, so they rely on getting one
// of the two names.
std::string* Session::fieldSlot(const std::string& field) {
    return field == kFieldD ? &m_inputs.d : (field == kFieldC ? &m_inputs.c : nullptr);
}

void Session::chooseSection(SectionType type) {
    if (type == m_inputs.section)
        return;
    m_inputs.section = type;
    // The section refills the second field, and its handler runs even when the text stays the same.
    enterText(kFieldC, sectionSetup(type).secondText);
    resetResults();
}

// The handler's effect is worked out first, then the results are cleared, and only then are its
// status and field colours shown.
void Session::enterText(const std::string& field, const std::string& text) {
    *fieldSlot(field) = text;
    const ChangeEffect effect = fieldChanged(field, text);
    resetResults();
    showEffects(effect.status, effect.fields);
}

// Unknown fields and unchanged text are ignored, so the change handler runs only on a real edit.
void Session::setFieldText(const std::string& field, const std::string& text) {
    const std::string* slot = fieldSlot(field);
    if (!slot || *slot == text)
        return;
    enterText(field, text);
}

// `n` is the 1-based count chosen; layerCountOf gets its zero-based item position, so choosing 3
// passes 2. The comparison is made on the resulting count.
void Session::chooseLayerCount(int n) {
    const int count = layerCountOf(n - 1);
    if (count == m_inputs.grid.layerCount())
        return;
    m_inputs.grid.setLayerCount(count);
    resetResults();
}

void Session::chooseStrengthBasis(StrengthBasis basis) {
    if (basis == m_inputs.settings.strengthBasis)
        return;
    m_inputs.settings.strengthBasis = basis;
    resetResults(); // the mode's hint stays as it is
}

// Unlike the other settings, the mode also recolours its label and shows the mode's hint in the
// status line before the results are cleared.
void Session::chooseCoefficientMode(CoefficientMode mode) {
    if (mode == m_inputs.settings.mode)
        return;
    m_inputs.settings.mode = mode;
    const ModeHint hint = modeHint(mode);
    setFieldColour(kLabelMode, hint.labelColour);
    showStatus(hint.status);
    resetResults();
}

void Session::chooseIntegrityBasis(IntegrityBasis basis) {
    if (basis == m_inputs.settings.integrityBasis)
        return;
    m_inputs.settings.integrityBasis = basis;
    resetResults();
}

void Session::setGroundwater(bool checked) {
    if (checked == m_inputs.settings.groundwater)
        return;
    m_inputs.settings.groundwater = checked;
    resetResults();
}

void Session::setSoftRock(bool checked) {
    if (checked == m_inputs.settings.softRock)
        return;
    m_inputs.settings.softRock = checked;
    resetResults();
}

// Only flips the flag columnVisible reads; the results stay.
void Session::pressExpand() { m_expanded = !m_expanded; }

// Read-only columns and rows at or beyond the layer count are refused before anything is written.
bool Session::editCell(int layer, int column, const std::string& text) {
    if (!cellEditable(column) || layer < 1 || layer > m_inputs.grid.layerCount())
        return false;
    m_inputs.grid.setCell(layer, column, text);
    resetResults();
    return true;
}

// The loop runs to the grid's count after the choice, so layers past that count are not entered.
// Each differing cell goes through editCell, so each such edit resets the results.
void Session::enterLayers(const std::vector<LayerTexts>& layers) {
    if (layers.empty())
        return;
    chooseLayerCount(static_cast<int>(layers.size()));
    const int n = m_inputs.grid.layerCount();
    for (int i = 1; i <= n; ++i) {
        const LayerTexts& t = layers[static_cast<std::size_t>(i - 1)];
        const std::pair<int, const std::string*> cells[] = {
            {kColLr, &t.lr}, {kColWeathering, &t.weathering}, {kColIntegrity, &t.integrity},
            {kColKv, &t.kv}, {kColFrk, &t.frk},               {kColC1, &t.c1},
            {kColC2, &t.c2}, {kColQpk, &t.qpk},               {kColQsrk, &t.qsrk}};
        for (const auto& [column, text] : cells)
            if (m_inputs.grid.cell(i, column) != *text)
                editCell(i, column, *text);
    }
}

// Index k counts from the first hidden row: with 3 layers, rows[0] fills layer 4 and rows[1] fills
// layer 5, and later layers get empty LayerTexts. setCell is used directly, so no results are
// reset.
void Session::keepRows(const std::vector<LayerTexts>& rows) {
    const int n = m_inputs.grid.layerCount();
    for (int layer = n + 1; layer <= kMaxLayers; ++layer) {
        const auto k = static_cast<std::size_t>(layer - n - 1);
        const LayerTexts t = k < rows.size() ? rows[k] : LayerTexts{};
        const std::pair<int, const std::string*> cells[] = {
            {kColLr, &t.lr}, {kColWeathering, &t.weathering}, {kColIntegrity, &t.integrity},
            {kColKv, &t.kv}, {kColFrk, &t.frk},               {kColC1, &t.c1},
            {kColC2, &t.c2}, {kColQpk, &t.qpk},               {kColQsrk, &t.qsrk}};
        for (const auto& [column, text] : cells)
            m_inputs.grid.setCell(layer, column, *text);
    }
}

// The inputs are captured before calculate may rewrite them, so the pages record them as entered.
Outcome Session::compute(const Moment& moment, bool intoPages) {
    std::any entered = inputsToKeep(m_inputs, intoPages);
    Outcome outcome = calculate(m_inputs);
    showEffects(outcome.status, outcome.fields);
    for (const auto& [name, text] : outcome.fields.texts)
        *fieldSlot(name) = text;
    m_inputs.grid = outcome.values.grid;
    // Field texts and the grid were already written back above, so a failed calculation still
    // leaves its rewrites in place.
    if (!outcome.ok())
        return outcome;
    showBoxes(outcome.boxes);
    m_boxColour = outcome.boxColour;
    m_overrideCount = outcome.values.overrideCount;
    if (intoPages)
        enterPile(pilePages(outcome.values, nextPile(), moment, documents().wanted()), std::move(entered));
    return outcome;
}

// The fields are assigned directly instead of through the choose handlers, so no change handler
// runs; groundwater and softRock keep their values.
void Session::writeLayer(const LayerWrite& write) {
    m_inputs.section = write.fields.section;
    m_inputs.d = write.fields.d;
    m_inputs.c = write.fields.c;
    Settings& settings = m_inputs.settings; // the two check boxes stay as they are
    settings.strengthBasis = write.fields.settings.strengthBasis;
    settings.mode = write.fields.settings.mode;
    settings.integrityBasis = write.fields.settings.integrityBasis;
    m_inputs.grid.setLayerCount(write.layerCount);
    for (const CellText& cell : write.cells)
        m_inputs.grid.setCell(cell.layer, cell.column, cell.text);
    setFieldColour(kLabelMode, modeHint(settings.mode).labelColour);
    showBoxes(write.boxes);
    // The box colour changes only when boxes are written, so an empty list keeps the previous
    // colour.
    if (!write.boxes.empty())
        m_boxColour = write.boxColour;
    showEffects(write.status, write.colours);
    // inputChanged is called without clearBoxes, so the boxes just shown stay.
    inputChanged();
}

// Any name other than the two fields gives an empty string.
std::string Session::fieldText(const std::string& field) const {
    if (field == kFieldD)
        return m_inputs.d;
    if (field == kFieldC)
        return m_inputs.c;
    return {};
}

Colour Session::modeLabelColour() const { return fieldColour(kLabelMode); }

Enabled Session::enabled() const { return enabledControls(m_inputs.settings.strengthBasis, m_inputs.settings.mode); }

// Visibility combines the three list settings with the expand flag.
bool Session::columnVisible(int column) const {
    const Settings& s = m_inputs.settings;
    return module2::columnVisible(column, GridView{s.strengthBasis, s.mode, s.integrityBasis, m_expanded});
}

} // namespace sp::module2
