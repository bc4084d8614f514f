#pragma once
// The module 3 window: module 1's window with the equivalent-diameter method row, the warning
// layer the engineer must accept before the inputs show, and result boxes coloured by the
// compliance verdict, all held by the module 3 session.

#include "engine/module3/complianceverdict.h"
#include "gui/windows/onelayerwindow.h"
#include "engine/module3/module3calc.h"
#include "engine/module3/module3session.h"

class QComboBox;
class QLabel;

namespace sp::gui::windows {

class Module3Window : public windows::OneLayerWindow {
    Q_OBJECT
public:
    explicit Module3Window(QWidget* parent = nullptr);

    module3::ComplianceVerdict verdict() const { return session().verdict(); }
    module3::DeqMethod method() const { return session().inputs().method; }

    project::ModuleState captureState() const override;
    void restoreState(const project::ModuleState& state) override;

protected:
    void calculate() override;
    module1::Outcome computePile(bool intoPages) override;
    sp::solve::DepthSolution solveDepth(const sp::solve::Target& target, long long step) const override;
    std::optional<sp::solve::DiameterSolution> leastDiameter(const sp::solve::Target& target) const override;
    module1::Outcome applyDepth(const sp::solve::DepthSolution& solution, bool intoPages) override;
    module1::Outcome applyDiameter(const sp::solve::DiameterSolution& solution, bool intoPages) override;
    sp::charts::CapacityCurve capacityCurve(const sp::charts::CurveRequest& request) const override;
    void render() override;
    sp::optimise::RunContext runContext() const override;
    void showRunEnd(const sp::optimise::InputLayerState& state) override;
    void recallCandidate(const sp::optimise::Recall& recall) override;
    void beforeIntegrityRecalled() override;

private:
    module3::Session& session() const { return static_cast<module3::Session&>(OneLayerWindow::session()); }
    QWidget* buildAlertLayer();
    void onMethodChanged(int position);
    void showVerdictNote();

    QComboBox* m_method = nullptr;
    QLabel* m_verdictNote = nullptr; // the verdict in words under the result boxes
    std::optional<int> m_recalledMethod;
};

} // namespace sp::gui::windows
