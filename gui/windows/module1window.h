#pragma once
// The module 1 window: one rock layer, side and end resistance together through ζr.

#include "gui/windows/onelayerwindow.h"

namespace sp::gui::windows {

// The module 1 window, with its optimisation page.
class Module1Window : public OneLayerWindow {
    Q_OBJECT
public:
    explicit Module1Window(QWidget* parent = nullptr);

    project::ModuleState captureState() const override;
    void restoreState(const project::ModuleState& state) override;

protected:
    module1::Outcome computePile(bool intoPages) override;
    sp::solve::DepthSolution solveDepth(const sp::solve::Target& target, long long step) const override;
    std::optional<sp::solve::DiameterSolution> leastDiameter(const sp::solve::Target& target) const override;
    module1::Outcome applyDepth(const sp::solve::DepthSolution& solution, bool intoPages) override;
    module1::Outcome applyDiameter(const sp::solve::DiameterSolution& solution, bool intoPages) override;
    sp::charts::CapacityCurve capacityCurve(const sp::charts::CurveRequest& request) const override;
};

} // namespace sp::gui::windows
