#pragma once
// The input layer after a run, as the module windows take it: the one-layer windows' fields
// (modules 1 and 3) or the rock-layer grid's (module 2), the result boxes, the message line and
// the colours. And the part of writing a run's last candidate back that every module shares: the
// black of the fields every passing candidate showed, the message line as the candidates left
// it, the last candidate's colours and rewritten texts, and its result boxes (blank after a
// stop). The module has put the candidate's own fields in place before.

#include "engine/module1/module1calc.h"
#include "engine/module2/module2calc.h"
#include "engine/module3/module3calc.h"
#include "engine/optimise/run/enumeration.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sp::optimise {

// The fields of a one-layer window (modules 1 and 3) after a run: the section list at position
// `fields.section` − 1 with that section's labels and item lists (module1::sectionSetup) but the
// texts of `fields`, the calculation's rewrites included.
struct OneLayerFields {
    module1::Inputs fields;
    module1::Outcome outcome; // the last candidate's calculation (its message and marked field)
    // Module 3 besides: the position the run left the method list at (unset when no pile that is
    // not round was written, so the list keeps its method), and the last candidate's verdict and
    // the text colours of its method-dependent boxes (module3::Outcome).
    std::optional<module3::DeqMethod> method;
    std::optional<module3::ComplianceVerdict> verdict;
    std::vector<std::pair<std::string, core::Colour>> boxColours;
};

// Module 2's fields after a run: the section list and fields, the three lists the run selects
// (one layer, by rock strength, automatic coefficients) and the integrity basis list, and row 1
// of the rock-layer grid with the texts the run wrote and the cells the last calculation wrote.
// The two check boxes are left as they are.
struct RockGridFields {
    // Section, d, c (the calculation's rewrites included) and the settings; `fields.grid` is a
    // fresh grid with row 1 as the last candidate wrote it, for reference only: write back the
    // cells below, not the whole grid.
    module2::Inputs fields;
    int layerCountPosition = 0;
    // Row 1 of the grid: columns 1, 2 and 5 as the last candidate wrote them; column 3 (class)
    // and column 4 (index) as the last candidate that wrote each left it, unset when none did.
    std::string lr, weathering, frk;
    std::optional<std::string> integrity, kv;
    // The last candidate's calculation: its message, and in `outcome.cells` the grid cells it wrote.
    module2::Outcome outcome;
};

// The input layer after a run, to be written into its widgets once the run has ended, without
// running their change handlers: the module's fields, then the result boxes, the message line
// and the colours. It leaves the layer as computing every candidate there in turn would.
struct InputLayerState {
    bool written = false; // a candidate was written into the fields (false: the layer is untouched)
    // The result boxes: the last candidate's on success; all blank after a stop, since the
    // stopping candidate has no results.
    std::vector<std::pair<std::string, std::string>> boxes;
    core::StatusEffect status;  // the message line: shown, with the last message
    core::FieldEffects colours; // field colours set by the candidates, the last one's on top
    std::variant<OneLayerFields, RockGridFields> layer;

    const OneLayerFields& oneLayer() const { return std::get<OneLayerFields>(layer); }
    const RockGridFields& rockGrid() const { return std::get<RockGridFields>(layer); }
};

// The message line after a further candidate's: its text and colour where it sets them.
void composeStatus(core::StatusEffect& into, const core::StatusEffect& after);

// A stop keeps what the candidate before it left where the stopping one changes nothing.
inline bool needsPrevious(const RunEnding& ending) {
    return ending.end == RunEnd::Stopped && ending.passed > 0;
}

struct WriteBackFields {
    std::span<const char* const> checked; // shown in black by every passing candidate
    const char* d;                        // the fields the calculation may rewrite
    const char* c;                        // and the field checked only for piles not round
    std::span<const char* const> boxes;   // the result boxes, blanked after a stop
};

template <class Outcome>
void finishWriteBack(const RunEnding& ending, InputLayerState& s, const WriteBackFields& names,
                     const Outcome& outcome, const std::optional<Outcome>& previous, std::string& d,
                     std::string& c) {
    if (ending.passed > 0) {
        for (const char* field : names.checked)
            s.colours.setColour(field, core::kBlack);
        if (ending.nonRoundPassed)
            s.colours.setColour(names.c, core::kBlack);
    }
    if (previous)
        composeStatus(s.status, previous->status);
    composeStatus(s.status, outcome.status);
    for (const auto& [field, colour] : outcome.fields.colours)
        s.colours.setColour(field, colour);
    for (const auto& [field, text] : outcome.fields.texts) {
        if (field == names.d)
            d = text;
        else if (field == names.c)
            c = text;
    }
    if (outcome.ok()) {
        s.boxes = outcome.boxes;
    } else {
        for (const char* box : names.boxes)
            s.boxes.emplace_back(box, std::string());
    }
}

} // namespace sp::optimise
