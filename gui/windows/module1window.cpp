/*
 * Ties the one-layer window frame to a module 1 session. The constructor hands the base a fresh
 * session, the label of its deq box and the module's name and colour, then adds the module 1
 * optimisation page. Each override forwards to that session, to the shared solve and chart
 * functions applied to the session's inputs, or to the project's capture and restore.
 */
#include "gui/windows/module1window.h"

#include "engine/project/project.h"
#include "engine/solve/applysolution.h"

#include <QColor>

namespace sp::gui::windows {

Module1Window::Module1Window(QWidget* parent)
    : OneLayerWindow(QStringLiteral("TPELM_FRM_DURK1"), 764, QStringLiteral("按面积相等折算直径 deq(mm)"),
                     std::make_unique<module1::Session>(), parent) {
    setModuleName(QStringLiteral("侧阻端阻综合计算(单层基岩)"), QColor(0, 100, 0));
    createOptimisationPage(sp::optimise::ModuleKind::Module1);
}

module1::Outcome Module1Window::computePile(bool intoPages) {
    return session().compute(now(), intoPages);
}

sp::solve::DepthSolution Module1Window::solveDepth(const sp::solve::Target& target, long long step) const {
    return sp::solve::solveDepth(session().inputs(), target, step);
}

std::optional<sp::solve::DiameterSolution>
Module1Window::leastDiameter(const sp::solve::Target& target) const {
    return sp::solve::leastDiameter(session().inputs(), target);
}

// Writes a depth found by solveDepth into the session and calculates it with the current time.
module1::Outcome Module1Window::applyDepth(const sp::solve::DepthSolution& solution, bool intoPages) {
    return sp::solve::applyDepth(session(), solution, now(), intoPages);
}

module1::Outcome Module1Window::applyDiameter(const sp::solve::DiameterSolution& solution, bool intoPages) {
    return sp::solve::applyDiameter(session(), solution, now(), intoPages);
}

sp::charts::CapacityCurve Module1Window::capacityCurve(const sp::charts::CurveRequest& request) const {
    return sp::charts::capacityCurve(session().inputs(), request);
}

// The session's own state is taken first; completeCapture then lets the frame add its part before
// the state is returned.
project::ModuleState Module1Window::captureState() const {
    project::ModuleState state = project::capture(session());
    completeCapture(state);
    return state;
}

void Module1Window::restoreState(const project::ModuleState& state) {
    project::restore(session(), state);
    showRestored(state);
}

} // namespace sp::gui::windows
