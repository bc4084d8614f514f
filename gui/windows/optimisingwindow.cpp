/*
 * Creates the module's optimisation page and connects it to the window by hooks that forward to
 * the window's virtuals: runStarting switches optimisation mode on, runEnded shows the run's input
 * layer, recall brings one table row back, and most hooks emit contentChanged. Capture and restore
 * add the page's option rows and the precision to a module state. completeCapture and showRestored
 * dereference m_page, so createOptimisationPage must run first.
 */
#include "gui/windows/optimisingwindow.h"

#include "engine/project/project.h"

namespace sp::gui::windows {

OptimisingWindow::OptimisingWindow(const QString& windowClass, int height, QWidget* parent)
    : ModuleWindow(windowClass, height, parent) {}

void OptimisingWindow::createOptimisationPage(sp::optimise::ModuleKind module) {
    optimise::OptimisePageWidget::Hooks hooks;
    hooks.precision = [this] { return precision(); };
    hooks.runStarting = [this] { setOptimisationMode(true); };
    hooks.runContext = [this] { return runContext(); };
    hooks.runEnded = [this](const sp::optimise::Enumeration& run) {
        showRunEnd(run.inputLayer());
        emit contentChanged();
    };
    hooks.recall = [this](std::size_t row) {
        // A row with no recall leaves the fields untouched, but contentChanged is emitted either
        // way.
        if (const auto recall = m_page->page().recall(row))
            recallCandidate(*recall);
        emit contentChanged();
    };
    hooks.optionsEdited = [this] { emit contentChanged(); };
    hooks.leave = [this] { leaveOptimisation(); };
    hooks.conversionError = [this](const QString& message) { reportConversionError(message); };
    hooks.exportContext = [this] { return exportContext(); };
    m_page = new optimise::OptimisePageWidget(module, std::move(hooks), this);
    installOptimisationPage(m_page, m_page->statusLabel());
}

void OptimisingWindow::completeCapture(project::ModuleState& state) const {
    state.window.precision = precision();
    state.optionRows = project::optionRows(m_page->page().optionTable());
}

void OptimisingWindow::showRestored(const project::ModuleState& state) {
    project::restoreOptions(m_page->page(), state.optionRows);
    m_page->showOptionCells();
    // A state saved without a precision falls back to core::kDefaultPrecision; render() then runs
    // after the options and precision are in place.
    setPrecision(state.window.precision.value_or(core::kDefaultPrecision));
    render();
    showRestoredDocuments();
}

} // namespace sp::gui::windows
