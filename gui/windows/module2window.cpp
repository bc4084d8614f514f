/*
 * Builds the module 2 window on the optimising frame and keeps its controls in step with one
 * module2::Session. The constructor builds the pile group around SectionFields and the rock group
 * with its settings, expand button and RockLayerView. It then wires every control through
 * change(), which applies the edit to the session, re-renders from it and emits contentChanged.
 * render reads everything back from the session. Calculation and the 反算 solve end the same way:
 * keep the resistance bars, render, then report. The optimisation hooks carry the check boxes out
 * to a run and write a run's result or a recalled candidate back.
 */
#include "gui/windows/module2window.h"

#include "gui/charts/chartwindow.h"
#include "gui/frame/documentexport.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/qttext.h"
#include "gui/frame/widgetcolours.h"
#include "engine/module2/module2reports.h"
#include "engine/project/project.h"
#include "engine/solve/applysolution.h"
#include "gui/solve/solvedialog.h"
#include "gui/windows/rocklayerview.h"
#include "gui/windows/sectionfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace sp::gui::windows {

using frame::q;

using namespace sp::core;

namespace {

// Width of the layer-count list; the other three setting lists take kSettingWidth.
constexpr int kFieldWidth = 89;
constexpr int kSettingWidth = 193;

// Appends the labelled field at the grid's next free row, so rows appear in the order of the
// calls, and returns the label so it can be enabled together with its field.
QLabel* addRow(QGridLayout* grid, const char* labelName, const QString& text, QWidget* field) {
    return addFieldRow(grid, grid->rowCount(), labelName, text, field);
}

// Ticks the box only when it differs, and with its signals blocked, so render showing the
// session's value does not fire toggled and pass the same value back through change().
void showChecked(QCheckBox* box, bool checked) {
    if (box->isChecked() == checked)
        return;
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace

// The setting lists get their starting indices in buildRockSettings, before connectInputs wires
// them, so those choices do not pass through change(). renderGrid then shows the session's
// starting grid, column visibility and expand caption.
Module2Window::Module2Window(QWidget* parent)
    : OptimisingWindow(QStringLiteral("TPELM_FRM_DURK2"), 800, parent) {
    setModuleName(QStringLiteral("侧阻端阻分解计算(多层基岩)"), QColor(0, 0, 255));
    showDocumentsOf(m_session.documents());
    buildPileGroup();
    buildRockGroup();
    connectInputs();
    // Adds the three result boxes under module2's box names, which render looks up again through
    // resultBox.
    for (auto [name, label] : {std::pair{module2::kBoxQuk, "单桩竖向极限承载力  Quk(kN)"},
                               std::pair{module2::kBoxRa, "单桩竖向承载力特征值 Ra(kN)"},
                               std::pair{module2::kBoxPercent, "其中桩端端阻力所占百分比为"}})
        addResultBox(name, QString::fromUtf8(label));
    connect(addResultAction("cbt_Solve", QStringLiteral("反算"),
                            QStringLiteral("按要求的承载力求最下层岩层的最小长度")),
            &QPushButton::clicked, this, &Module2Window::onSolve);
    connect(addResultAction("cbt_Chart", QStringLiteral("图表"), QStringLiteral("各层侧阻与端阻")),
            &QPushButton::clicked, this, &Module2Window::onChart);
    renderGrid();
    createOptimisationPage(sp::optimise::ModuleKind::Module2);
}

Module2Window::~Module2Window() = default;

// Read from the check boxes, which renderSettings keeps equal to the session's groundwater and
// soft-rock settings.
sp::optimise::RunContext Module2Window::runContext() const {
    sp::optimise::RunContext context;
    context.groundwater = m_groundwater->isChecked();
    context.softRock = m_softRock->isChecked();
    return context;
}

void Module2Window::showRunEnd(const sp::optimise::InputLayerState& state) {
    // A run that did not write its layer back leaves the window as it is.
    if (!state.written)
        return;
    const sp::optimise::RockGridFields& layer = state.rockGrid();
    module2::LayerWrite write;
    write.fields = layer.fields;
    // The run gives the list position of the layer count, which layerCountOf turns into a count.
    write.layerCount = module2::layerCountOf(layer.layerCountPosition);
    // Layer 1 always gets lr, weathering and frk. Integrity and kv are added only when the run
    // carries them, and the outcome's own cells are appended after these.
    write.cells = {{1, module2::kColLr, layer.lr},
                   {1, module2::kColWeathering, layer.weathering},
                   {1, module2::kColFrk, layer.frk}};
    if (layer.integrity)
        write.cells.push_back({1, module2::kColIntegrity, *layer.integrity});
    if (layer.kv)
        write.cells.push_back({1, module2::kColKv, *layer.kv});
    write.cells.insert(write.cells.end(), layer.outcome.cells.begin(), layer.outcome.cells.end());
    write.boxes = state.boxes;
    write.boxColour = layer.outcome.boxColour;
    write.status = state.status;
    write.colours = state.colours;
    m_session.writeLayer(write);
    m_sectionFields->refillLists(); // the run writes the section's lists afresh
    render();
}

// Puts a stored candidate back into the controls and into layer 1 of the grid; a recall without a
// grid changes nothing.
void Module2Window::recallCandidate(const sp::optimise::Recall& r) {
    if (!r.grid)
        return;
    const sp::optimise::Recall::RockGrid& grid = *r.grid;
    if (r.sectionPosition)
        m_sectionFields->sectionBox()->setCurrentIndex(*r.sectionPosition);
    if (r.first)
        m_sectionFields->firstBox()->setEditText(q(*r.first));
    if (r.second)
        m_sectionFields->secondBox()->setEditText(q(*r.second));
    // These lists are connected to change(), so each index that actually changes goes straight to
    // the session, re-renders and emits contentChanged before the cells below are edited.
    m_layerCount->setCurrentIndex(grid.layerCountPosition);
    m_mode->setCurrentIndex(grid.coefficientModePosition);
    if (grid.integrityBasisPosition)
        m_integrityBasis->setCurrentIndex(*grid.integrityBasisPosition);
    // Read after the basis is set above, so the recalled basis decides the column. Position 0 puts
    // r.integrity in the integrity column; any other position puts it in the kv column.
    const int integrityColumn =
        m_integrityBasis->currentIndex() == 0 ? module2::kColIntegrity : module2::kColKv;
    const std::pair<int, const std::string*> cells[] = {{module2::kColLr, &grid.lr},
                                                        {module2::kColWeathering, &grid.weathering},
                                                        {integrityColumn, &r.integrity},
                                                        {module2::kColFrk, &r.frk}};
    // Cells are edited in the session directly, not through change(); the single render after
    // leaveOptimisation shows them all at once.
    for (const auto& [column, text] : cells)
        m_session.editCell(1, column, *text);
    leaveOptimisation();
    render();
}

void Module2Window::buildPileGroup() {
    auto* group = new QGroupBox(QStringLiteral("基桩参数"), this);
    group->setObjectName(QStringLiteral("gpb_srcs"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(0, 1);
    m_sectionFields = std::make_unique<windows::SectionFields>(group, grid, grid->rowCount());
    inputArea()->addWidget(group);
}

void Module2Window::buildRockGroup() {
    auto* group = new QGroupBox(QStringLiteral("基岩参数"), this);
    group->setObjectName(QStringLiteral("gpb_jiyancanshu"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 4, 8, 4);
    buildRockSettings(group, layout);

    auto* expandRow = new QHBoxLayout;
    expandRow->addStretch(1);
    // Starts with the caption for a folded grid; renderGrid later replaces it from the session's
    // expanded flag.
    m_expand = new QPushButton(QString::fromUtf8(module2::expandCaption(false)), group);
    m_expand->setObjectName(QStringLiteral("cbt_kuozhanbiaoge"));
    m_expand->setFixedWidth(60);
    expandRow->addWidget(m_expand);
    layout->addLayout(expandRow);

    m_view = new RockLayerView(group);
    m_view->setMinimumHeight(130);
    layout->addWidget(m_view);
    inputArea()->addWidget(group);
}

// The four lists and the two check boxes above the grid.
void Module2Window::buildRockSettings(QWidget* group, QVBoxLayout* layout) {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(0, 1);
    m_layerCount = fieldBox(group, "cbb_yanchengshu", module2::layerCountItems(), false, kFieldWidth);
    m_strengthBasis = fieldBox(group, "cbb_qiangduzhi", module2::strengthBasisItems(), false, kSettingWidth);
    // List positions equal the enum values for strength basis and coefficient mode, as
    // connectInputs and renderSettings also assume.
    m_strengthBasis->setCurrentIndex(static_cast<int>(module2::StrengthBasis::RockStrength));
    m_mode = fieldBox(group, "cbb_chezhuxishu", module2::coefficientModeItems(), false, kSettingWidth);
    m_mode->setCurrentIndex(static_cast<int>(module2::CoefficientMode::Automatic));
    m_integrityBasis =
        fieldBox(group, "cbb_wanzhengchengdu", module2::integrityBasisItems(), false, kSettingWidth);
    addRow(grid, "lb_yanchengshu", QStringLiteral("嵌岩段岩层数"), m_layerCount);
    addRow(grid, "lb_qiangduzhi", QStringLiteral("岩石强度取值"), m_strengthBasis);
    m_modeLabel = addRow(grid, module2::kLabelMode, QStringLiteral("侧阻端阻系数"), m_mode);
    m_integrityBasisLabel =
        addRow(grid, "lb_wanzhengchengdu", QStringLiteral("系数插值依据"), m_integrityBasis);
    layout->addLayout(grid);

    m_groundwater = new QCheckBox(QStringLiteral("地下水位以下和采用泥浆护壁钻、冲孔桩"), group);
    m_groundwater->setObjectName(QStringLiteral("ckb_dixiashui"));
    m_groundwater->setChecked(true);
    m_softRock = new QCheckBox(QStringLiteral("软化系数≤0.6的软质岩，桩端岩石长时间暴露"), group);
    m_softRock->setObjectName(QStringLiteral("ckb_ruanzhiyan"));
    layout->addWidget(m_groundwater);
    layout->addWidget(m_softRock);
}

// The session changes first, then render reads the result back, and only then are listeners told.
// Anything reacting to contentChanged therefore sees the window already updated.
template <class Change> void Module2Window::change(Change&& apply) {
    apply(m_session);
    render();
    emit contentChanged();
}

void Module2Window::connectInputs() {
    m_sectionFields->onSectionChosen(
        [this](SectionType type) { change([type](module2::Session& s) { s.chooseSection(type); }); });
    m_sectionFields->onTextEdited([this](const std::string& name, const QString& text) {
        // Capturing by reference holds because change() calls apply before it returns.
        change([&](module2::Session& s) { s.setFieldText(name, text.toStdString()); });
    });
    connect(m_layerCount, &QComboBox::currentIndexChanged, this,
            [this](int index) { change([index](module2::Session& s) { s.chooseLayerCount(index + 1); }); });
    connect(m_strengthBasis, &QComboBox::currentIndexChanged, this, [this](int index) {
        change([index](module2::Session& s) {
            s.chooseStrengthBasis(static_cast<module2::StrengthBasis>(index));
        });
    });
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        change([index](module2::Session& s) {
            s.chooseCoefficientMode(static_cast<module2::CoefficientMode>(index));
        });
    });
    connect(m_integrityBasis, &QComboBox::currentIndexChanged, this, [this](int index) {
        change([index](module2::Session& s) {
            // The integrity basis list starts at enum value 1, so position 0 is IntegrityBasis 1;
            // renderSettings subtracts the 1 again.
            s.chooseIntegrityBasis(static_cast<module2::IntegrityBasis>(index + 1));
        });
    });
    connect(m_groundwater, &QCheckBox::toggled, this,
            [this](bool checked) { change([checked](module2::Session& s) { s.setGroundwater(checked); }); });
    connect(m_softRock, &QCheckBox::toggled, this,
            [this](bool checked) { change([checked](module2::Session& s) { s.setSoftRock(checked); }); });
    connect(m_expand, &QPushButton::clicked, this,
            [this] { change([](module2::Session& s) { s.pressExpand(); }); });
    m_view->onEdited([this](int layer, int column, const QString& text) {
        change([&](module2::Session& s) { s.editCell(layer, column, text.toStdString()); });
    });
}

// The order is section fields, settings, per-field text colours found by object name, grid, status
// line, then the result boxes. All the result boxes share one colour from the session.
void Module2Window::render() {
    const module2::Inputs& in = m_session.inputs();
    m_sectionFields->show(in.section, in.d, in.c);
    renderSettings();
    for (const auto& [name, colour] : m_session.fieldColours())
        frame::setTextColour(findChild<QWidget*>(q(name)), colour);
    renderGrid();
    showStatus(m_session.status());
    for (const auto& name : module2::resultBoxes()) {
        QLineEdit* box = resultBox(q(name));
        box->setText(q(m_session.box(name)));
        frame::setTextColour(box, m_session.boxColour());
    }
    showCalculated(m_session.calculated());
}

void Module2Window::renderSettings() {
    const module2::Settings& settings = m_session.inputs().settings;
    showIndex(m_layerCount, m_session.grid().layerCount() - 1);
    showIndex(m_strengthBasis, static_cast<int>(settings.strengthBasis));
    showIndex(m_mode, static_cast<int>(settings.mode));
    showIndex(m_integrityBasis, static_cast<int>(settings.integrityBasis) - 1);
    showChecked(m_groundwater, settings.groundwater);
    showChecked(m_softRock, settings.softRock);
    const module2::Enabled e = m_session.enabled();
    m_modeLabel->setEnabled(e.mode);
    m_mode->setEnabled(e.mode);
    m_integrityBasisLabel->setEnabled(e.interpolationBasis);
    m_integrityBasis->setEnabled(e.interpolationBasis);
    m_groundwater->setEnabled(e.checkBoxes);
    m_softRock->setEnabled(e.checkBoxes);
}

void Module2Window::renderGrid() {
    m_expand->setText(QString::fromUtf8(module2::expandCaption(m_session.expanded())));
    m_view->show(m_session.grid());
    // Every column's visibility is set again on each render, so a column the session allows again
    // reappears.
    for (int column = 0; column < module2::kColumnCount; ++column)
        m_view->setColumnHidden(column, !m_session.columnVisible(column));
}

void Module2Window::calculate() {
    // Precision goes to the session before computing, so the result uses the frame's current
    // choice. In optimisation mode intoPages is false.
    m_session.choosePrecision(precision());
    const bool intoPages = !optimisationMode();
    const module2::Outcome outcome = m_session.compute(now(), intoPages);
    // Bars are kept before render, so an open chart window follows this calculation too.
    keepBars(outcome);
    render();
    showCalculationEnd(outcome.kind, outcome.message, intoPages);
    emit contentChanged();
}

void Module2Window::onSolve() {
    solve::SolveDialog dialog(solve::SolveDialog::Form::BottomLayer, false, this);
    const int answer = runDialog(dialog);
    const auto& request = dialog.request();
    // On reject, or when the dialog gives no request, nothing changes.
    if (answer == QDialog::Rejected || !request)
        return;
    // Set first so that the solve and the calculation that applies it use the same precision.
    m_session.choosePrecision(precision());
    const sp::solve::DepthSolution solution =
        sp::solve::solveDepth(m_session.inputs(), request->target, request->step);
    // Any result other than Found is only reported, and the session is left as it was.
    if (solution.kind != sp::solve::SolveKind::Found)
        return messages().warn(this, q(solution.message));
    const bool intoPages = !optimisationMode();
    // Writes the found length and calculates, then ends exactly as calculate() does.
    const module2::Outcome outcome = sp::solve::applyDepth(m_session, solution, now(), intoPages);
    keepBars(outcome);
    render();
    showCalculationEnd(outcome.kind, outcome.message, intoPages);
    emit contentChanged();
}

void Module2Window::keepBars(const module2::Outcome& outcome) {
    // Kept even when no chart is open, so a chart opened later starts with these bars.
    m_lastBars = sp::charts::resistanceBars(outcome);
    if (m_chart)
        m_chart->showResistance(m_lastBars);
}

void Module2Window::onChart() {
    // WA_DeleteOnClose deletes the window on close, and the QPointer then becomes null, so the
    // next 图表 builds a fresh one. An already open one is only brought to the front.
    if (!m_chart) {
        const frame::ExportContext context = exportContext();
        m_chart = new charts::ChartWindow({context.files, context.messages, context.documentsFolder}, this);
        m_chart->setAttribute(Qt::WA_DeleteOnClose);
        m_chart->showResistance(m_lastBars);
    }
    m_chart->show();
    m_chart->raise();
    m_chart->activateWindow();
}

project::ModuleState Module2Window::captureState() const {
    project::ModuleState state = project::capture(m_session);
    completeCapture(state);
    return state;
}

void Module2Window::restoreState(const project::ModuleState& state) {
    // The session is restored before showRestored, so the frame shows the restored content.
    project::restore(m_session, state);
    showRestored(state);
}

} // namespace sp::gui::windows
