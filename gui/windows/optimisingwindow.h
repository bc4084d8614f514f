#pragma once
// A module window with its optimisation page: the page in the frame's optimisation layer, wired to
// the window the one way every module's is, and the page's part of what a project keeps (the
// option rows, with the precision the popup shows). A module says what a run takes from its
// inputs, how a run's last candidate and a recalled candidate come into its fields, and how it
// shows what its session holds.

#include "gui/frame/modulewindow.h"
#include "gui/optimise/optimisepagewidget.h"

namespace sp::gui::windows {

class OptimisingWindow : public frame::ModuleWindow {
    Q_OBJECT
protected:
    OptimisingWindow(const QString& windowClass, int height, QWidget* parent);

    // Makes the module's page in the optimisation layer; once, after the window's inputs.
    void createOptimisationPage(sp::optimise::ModuleKind module);

    // The input layer's settings every candidate of a run takes.
    virtual sp::optimise::RunContext runContext() const { return {}; }
    // After an optimisation run: the last candidate in the fields, boxes and message line.
    virtual void showRunEnd(const sp::optimise::InputLayerState& state) = 0;
    // A candidate of the page's table back in the fields, as the engineer would enter it, and the
    // input layer on view again.
    virtual void recallCandidate(const sp::optimise::Recall& recall) = 0;
    // Shows what the session holds: fields, lists, colours, status line, boxes and buttons.
    virtual void render() = 0;

    // What every module adds to its session's state: the option rows and the precision.
    void completeCapture(project::ModuleState& state) const;
    // After the session was restored: the option rows and precision of the state, then all of it
    // on screen.
    void showRestored(const project::ModuleState& state);

private:
    optimise::OptimisePageWidget* m_page = nullptr;
};

} // namespace sp::gui::windows
