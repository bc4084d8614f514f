#pragma once
// The window of the combined method (one rock layer, side and end resistance through ζr), shared
// by module 1 and its research variant: the inputs of the pile and the rock on the common frame.
// It owns the module's session, passes each change of a field on to it and shows what the session
// then holds; it works out no effect itself. A module adds its own rows and calculation on top.

#include "engine/module1/module1calc.h"
#include "engine/module1/module1form.h"
#include "engine/module1/module1session.h"
#include "engine/charts/capacitycurve.h"
#include "engine/solve/depthsolver.h"
#include "gui/windows/optimisingwindow.h"

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QGridLayout;

namespace sp::gui::windows {
class SectionFields;
}

namespace sp::gui::windows {

class OneLayerWindow : public windows::OptimisingWindow {
    Q_OBJECT
public:
    ~OneLayerWindow() override;

    // The inputs as the session holds them, with the precision the popup shows.
    module1::Inputs inputs() const;

protected:
    OneLayerWindow(const QString& windowClass, int height, const QString& deqLabel, std::unique_ptr<module1::Session> session,
                   QWidget* parent);

    module1::Session& session() const { return *m_session; }
    // The pile group's grid, for a module's extra rows below the process.
    QGridLayout* pileGrid() const { return m_pileGrid; }
    QLabel* addRow(QGridLayout* grid, int row, const char* labelName, const QString& label, QWidget* field);
    QWidget* field(const std::string& name) const;

    // "计算" through the session; the module's own calculation runs in computePile().
    void calculate() override;
    virtual module1::Outcome computePile(bool intoPages) = 0;
    // "反算" on the module's own session: the least socket depth (or diameter) for a target, and
    // that solution written into the inputs and calculated.
    virtual sp::solve::DepthSolution solveDepth(const sp::solve::Target& target, long long step) const = 0;
    virtual std::optional<sp::solve::DiameterSolution> leastDiameter(const sp::solve::Target& target) const = 0;
    virtual module1::Outcome applyDepth(const sp::solve::DepthSolution& solution, bool intoPages) = 0;
    virtual module1::Outcome applyDiameter(const sp::solve::DiameterSolution& solution, bool intoPages) = 0;
    // "图表": Ra and Rc of the module's own inputs against the socket depth.
    virtual sp::charts::CapacityCurve capacityCurve(const sp::charts::CurveRequest& request) const = 0;
    void render() override;

    // Sets the inputs as the engineer would, each field's change handler running; unset parts
    // stay as they are.
    struct Edit {
        std::optional<int> sectionPosition;
        std::optional<std::string> first, second;
        std::string depth, frk, integrity;
        std::optional<int> gradePosition, processPosition;
    };
    void editInputs(const Edit& edit);
    // A module's own field set by a recall just before the integrity (module 3: the method).
    virtual void beforeIntegrityRecalled() {}
    void showRunEnd(const sp::optimise::InputLayerState& state) override;
    void recallCandidate(const sp::optimise::Recall& recall) override;

private:
    void buildInputs();
    QGridLayout* buildPileGroup();
    QGridLayout* buildRockGroup();
    void connectInputs();
    void renderFields();
    // "反算": the dialog, then the solution in the inputs and calculated, or why there is none.
    void onSolve();
    void showSolved(const module1::Outcome& outcome, bool intoPages);
    // "图表": a window with the capacity chart of the inputs as they stand, with the Ra,req and N
    // of the last "反算" drawn when one was asked.
    void onChart();
    // Passes a change to the session and shows its effects.
    template <class Change> void change(Change&& apply);

    std::unique_ptr<module1::Session> m_session;
    std::unique_ptr<windows::SectionFields> m_sectionFields;
    QGridLayout* m_pileGrid = nullptr;
    QComboBox* m_depth = nullptr;
    QComboBox* m_grade = nullptr;
    QComboBox* m_process = nullptr;
    QLineEdit* m_frk = nullptr;
    QComboBox* m_integrity = nullptr;
    QAction* m_zetaNote = nullptr; // the marker in the ζr box past the end of the ζr table
    std::optional<sp::solve::Target> m_lastTarget; // what the last "反算" asked for
};

} // namespace sp::gui::windows
