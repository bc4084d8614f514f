/*
 * Writes a found depth or diameter solution into a module session's input fields, then runs that
 * session's compute and returns its outcome. Modules 1 and 3 share templated helpers that set the
 * socket field, plus the diameter field for a diameter solution. Module 2 instead edits the bottom
 * layer's length cell in its grid. Every entry checks the solution's kind first, so a refused
 * solution throws before any input changes.
 */
#include "engine/solve/applysolution.h"

#include "engine/module2/rocklayergrid.h"

#include <stdexcept>

namespace sp::solve {

namespace {

template <class Solution> void requireFound(const Solution& solution) {
    // Unreachable, RcShort and Failed all throw here, before any field is touched.
    if (solution.kind != SolveKind::Found)
        throw std::invalid_argument("only a solution that was found can be applied");
}

template <class Session>
auto applyOneLayerDepth(Session& session, const DepthSolution& solution, const core::Moment& moment,
                        bool intoPages) {
    requireFound(solution);
    session.setFieldText(module1::kFieldHr, solution.depthText);
    return session.compute(moment, intoPages);
}

template <class Session>
auto applyOneLayerDiameter(Session& session, const DiameterSolution& solution, const core::Moment& moment,
                           bool intoPages) {
    requireFound(solution);
    session.setFieldText(module1::kFieldD, solution.dText);
    // hrText is the socket as the inputs held it, so a multiple such as "1.5d" stays that multiple
    // of the new diameter.
    session.setFieldText(module1::kFieldHr, solution.hrText);
    return session.compute(moment, intoPages);
}

} // namespace

module1::Outcome applyDepth(module1::Session& session, const DepthSolution& solution,
                            const core::Moment& moment, bool intoPages) {
    return applyOneLayerDepth(session, solution, moment, intoPages);
}

module3::Outcome applyDepth(module3::Session& session, const DepthSolution& solution,
                            const core::Moment& moment, bool intoPages) {
    return applyOneLayerDepth(session, solution, moment, intoPages);
}

module2::Outcome applyDepth(module2::Session& session, const DepthSolution& solution,
                            const core::Moment& moment, bool intoPages) {
    requireFound(solution);
    // layerCount() is taken as the bottom layer's row, the same row solveDepth writes its trial
    // lengths into.
    session.editCell(session.grid().layerCount(), module2::kColLr, solution.depthText);
    return session.compute(moment, intoPages);
}

module1::Outcome applyDiameter(module1::Session& session, const DiameterSolution& solution,
                               const core::Moment& moment, bool intoPages) {
    return applyOneLayerDiameter(session, solution, moment, intoPages);
}

module3::Outcome applyDiameter(module3::Session& session, const DiameterSolution& solution,
                               const core::Moment& moment, bool intoPages) {
    return applyOneLayerDiameter(session, solution, moment, intoPages);
}

} // namespace sp::solve
