/*
 * Gives each module kind its one profile and hands out that profile's parts, then builds the input
 * layer's state when a run ends. The three profiles are function-local statics, so each is built
 * on first use and lives until the program ends. Each part getter returns the same profile object
 * seen through one of its bases. inputLayer decides how much of the state to fill, and writeBack
 * fills the module's own part.
 */
#include "engine/optimise/profiles/moduleprofile.h"

#include "engine/optimise/profiles/inputlayer.h"
#include "engine/optimise/profiles/module1profile.h"
#include "engine/optimise/profiles/module2profile.h"
#include "engine/optimise/profiles/module3profile.h"

namespace sp::optimise {

// Any kind other than Module2 or Module3, including one outside the enum, falls through to module
// 1's profile.
const ModuleProfile& profileOf(ModuleKind module) {
    static const Module1Profile module1;
    static const Module2Profile module2;
    static const Module3Profile module3;
    switch (module) {
    case ModuleKind::Module2:
        return module2;
    case ModuleKind::Module3:
        return module3;
    case ModuleKind::Module1:
        break;
    }
    return module1;
}

// Each part of a module's profile, for those who use that part alone.
const ModuleOptionRows& optionRowsOf(ModuleKind module) {
    // ModuleProfile derives from ModuleOptionRows, so this is the same static profile seen through
    // that base.
    return profileOf(module);
}

const CandidateEvaluation& evaluationOf(ModuleKind module) {
    return profileOf(module);
}

const RunWriteBack& writeBackOf(ModuleKind module) {
    return profileOf(module);
}

const ResultTableColumns& tableColumnsOf(ModuleKind module) {
    return profileOf(module);
}

const FileLayout& fileLayoutOf(ModuleKind module) {
    return profileOf(module).fileLayout();
}

CandidateInputs candidateInputs(const CandidateSpace& space, const CandidateKey& key,
                                core::Precision precision) {
    return profileOf(space.module()).inputs(space, key, precision);
}

// While running, the state is left at its defaults; a run that ended without stopping and with no
// passed candidate shows the message line but writes nothing back.
std::shared_ptr<const InputLayerState> ModuleProfile::inputLayer(const RunEnding& ending) const {
    auto state = std::make_shared<InputLayerState>();
    if (ending.end == RunEnd::Running)
        return state;
    // The message line replaces the logo strip before the first candidate.
    state->status.show = true;
    if (ending.end != RunEnd::Stopped && ending.passed == 0)
        return state;
    state->written = true;
    writeBack(ending, *state);
    return state;
}

// A later effect's text or colour replaces the earlier one only when it is set, and once either
// effect shows the line it stays shown.
void composeStatus(core::StatusEffect& into, const core::StatusEffect& after) {
    if (after.text)
        into.text = after.text;
    if (after.colour)
        into.colour = after.colour;
    into.show = into.show || after.show;
}

} // namespace sp::optimise
