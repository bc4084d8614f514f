/*
 * Builds the pile and rock input groups and the result row of the one-layer window, and keeps the
 * screen in step with the module's session. Each field edit goes through change(): the session
 * takes it, then render() redraws everything from the session and contentChanged is emitted.
 * render() writes the fields under signal blockers or only when their text differs, so redrawing
 * never echoes back as another edit. "计算", "反算" and "图表" gather the window's state and hand the
 * module-specific work to computePile, solveDepth, leastDiameter, applyDepth/applyDiameter and
 * capacityCurve.
 */
#include "gui/windows/onelayerwindow.h"

#include "gui/charts/chartwindow.h"
#include "gui/frame/documentexport.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/qttext.h"
#include "gui/frame/widgetcolours.h"
#include "engine/project/project.h"
#include "gui/solve/solvedialog.h"
#include "gui/windows/sectionfields.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace sp::gui::windows {

using frame::q;

using namespace sp::core;

namespace {

constexpr int kFieldWidth = 89;
constexpr int kProcessWidth = 193;

// The five boxes render() refreshes from session().box() by name on every redraw; a result box
// added in the constructor but left out of this list would keep stale text.
const char* const kAllBoxes[] = {module1::kBoxDeq, module1::kBoxRatio, module1::kBoxZetaR, module1::kBoxRa,
                                 module1::kBoxRc};

// Column 0, the labels, takes all spare width, so the fields placed by addFieldRow sit against the
// right edge of the group.
QGridLayout* groupGrid(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(6);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setColumnStretch(0, 1);
    return grid;
}

} // namespace

OneLayerWindow::OneLayerWindow(const QString& windowClass, int height, const QString& deqLabel,
                               std::unique_ptr<module1::Session> session, QWidget* parent)
    : OptimisingWindow(windowClass, height, parent), m_session(std::move(session)) {
    showDocumentsOf(m_session->documents());
    buildInputs();
    addResultBox(module1::kBoxDeq, deqLabel);
    addResultBox(module1::kBoxRatio, QStringLiteral("承载力计算采用深径比 hr/deq"));
    QLineEdit* zetaBox = addResultBox(module1::kBoxZetaR, QStringLiteral("嵌岩段侧阻和端阻综合系数 ζr"));
    // Past the end of the ζr table Ra stops growing with hr; the box says so with a marker.
    m_zetaNote =
        zetaBox->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
    m_zetaNote->setObjectName(QStringLiteral("act_zetaNote"));
    // The marker starts hidden; render() shows it only while the session's zetaNote() is
    // non-empty.
    m_zetaNote->setVisible(false);
    addResultBox(module1::kBoxRa, QStringLiteral("单桩竖向承载力特征值 Ra(kN)"));
    addResultBox(module1::kBoxRc, QStringLiteral("单桩正截面受压承载力 Rc(kN)"));
    connect(
        addResultAction("cbt_Solve", QStringLiteral("反算"), QStringLiteral("按要求的承载力求最小嵌岩深度")),
        &QPushButton::clicked, this, &OneLayerWindow::onSolve);
    connect(
        addResultAction("cbt_Chart", QStringLiteral("图表"), QStringLiteral("承载力随嵌岩深度变化的曲线")),
        &QPushButton::clicked, this, &OneLayerWindow::onChart);
}

OneLayerWindow::~OneLayerWindow() = default;

QLabel* OneLayerWindow::addRow(QGridLayout* grid, int row, const char* labelName, const QString& text,
                               QWidget* fieldWidget) {
    return windows::addFieldRow(grid, row, labelName, text, fieldWidget);
}

// The pile group is added to the input area first, so it sits above the rock group; connectInputs
// runs last because it connects to every box both groups create.
void OneLayerWindow::buildInputs() {
    m_pileGrid = buildPileGroup();
    buildRockGroup();
    connectInputs();
}

QGridLayout* OneLayerWindow::buildPileGroup() {
    auto* pile = new QGroupBox(QStringLiteral("基桩参数"), this);
    pile->setObjectName(QStringLiteral("gpb_jizhuangcanshu"));
    QGridLayout* grid = groupGrid(pile);
    // SectionFields takes rows 0 to 2 of the pile grid (firstRow 0, then +1 and +2), which is why
    // depth, grade and process go to rows 3, 4 and 5.
    m_sectionFields = std::make_unique<windows::SectionFields>(pile, grid, 0);
    const module1::SectionSetup round = module1::sectionSetup(SectionType::Round);
    m_depth = fieldBox(pile, module1::kFieldHr, round.depthItems, true, kFieldWidth);
    m_depth->setEditText(q(round.depthText));
    m_grade = fieldBox(pile, "cbb_hnt", module1::gradeItems(), false, kFieldWidth);
    m_grade->setCurrentIndex(kDefaultGrade);
    m_process = fieldBox(pile, "cbb_czgy", module1::processItems(), false, kFieldWidth);
    m_process->setCurrentIndex(kDefaultProcess);
    m_process->setFixedWidth(kProcessWidth);
    addRow(grid, 3, "lb_hr", QStringLiteral("桩身嵌岩深度   hr (mm)"), m_depth);
    addRow(grid, 4, "lb_hnt", QStringLiteral("桩身混凝土强度等级"), m_grade);
    addRow(grid, 5, "lb_czgy", QStringLiteral("基桩成桩工艺"), m_process);
    inputArea()->addWidget(pile);
    return grid;
}

QGridLayout* OneLayerWindow::buildRockGroup() {
    auto* rock = new QGroupBox(QStringLiteral("基岩参数"), this);
    rock->setObjectName(QStringLiteral("gpb_jiyancanshu"));
    QGridLayout* grid = groupGrid(rock);
    m_frk = new QLineEdit(QStringLiteral("25"), rock);
    m_frk->setObjectName(QString::fromLatin1(module1::kFieldFrk));
    m_frk->setFixedWidth(kFieldWidth);
    m_integrity = fieldBox(rock, module1::kFieldIntegrity, module1::integrityItems(), true, kFieldWidth);
    m_integrity->setEditText(QStringLiteral("较完整"));
    addRow(grid, 0, "lb_frk", QStringLiteral("岩石单轴抗压强度  frk (MPa)"), m_frk);
    addRow(grid, 1, "lb_yswzcd", QStringLiteral("岩体完整程度(或完整性指数)"), m_integrity);
    inputArea()->addWidget(rock);
    return grid;
}

// The session is changed before render() so the screen shows the new state, including colours,
// status and boxes the change affected, before contentChanged is emitted.
template <class Change> void OneLayerWindow::change(Change&& apply) {
    apply(session());
    render();
    emit contentChanged();
}

void OneLayerWindow::connectInputs() {
    m_sectionFields->onSectionChosen(
        [this](SectionType type) { change([type](module1::Session& s) { s.chooseSection(type); }); });
    // The inner lambda captures name and text by reference, which holds because change() runs it
    // at once, before setText returns.
    auto setText = [this](const std::string& name, const QString& text) {
        change([&](module1::Session& s) { s.setFieldText(name, text.toStdString()); });
    };
    m_sectionFields->onTextEdited(setText);
    // These boxes report under their object names, which fieldBox set from module1::kFieldHr and
    // module1::kFieldIntegrity, so the session receives those names as field keys.
    for (QComboBox* box : {m_depth, m_integrity}) {
        const std::string name = box->objectName().toStdString();
        connect(box, &QComboBox::editTextChanged, this,
                [setText, name](const QString& text) { setText(name, text); });
    }
    connect(m_frk, &QLineEdit::textChanged, this,
            [setText](const QString& text) { setText(module1::kFieldFrk, text); });
    // Grade and process report their list position, not their text, and the session picks the
    // entry by that position.
    connect(m_grade, &QComboBox::currentIndexChanged, this,
            [this](int position) { change([position](module1::Session& s) { s.chooseGrade(position); }); });
    connect(m_process, &QComboBox::currentIndexChanged, this,
            [this](int position) { change([position](module1::Session& s) { s.chooseProcess(position); }); });
}

// Returns a copy with the popup's precision; the session itself keeps whatever precision it was
// last given.
module1::Inputs OneLayerWindow::inputs() const {
    module1::Inputs in = session().inputs();
    in.precision = precision();
    return in;
}

QWidget* OneLayerWindow::field(const std::string& name) const {
    return findChild<QWidget*>(q(name));
}

// The precision is pushed into the session before computing so the outcome uses the popup's value;
// intoPages is false while optimisation mode is on and is passed to both computePile and
// showCalculationEnd.
void OneLayerWindow::calculate() {
    session().choosePrecision(precision());
    const bool intoPages = !optimisationMode();
    const module1::Outcome outcome = computePile(intoPages);
    render();
    showCalculationEnd(outcome.kind, outcome.message, intoPages);
    emit contentChanged();
}

void OneLayerWindow::onSolve() {
    const bool round = session().inputs().section == SectionType::Round;
    solve::SolveDialog dialog(solve::SolveDialog::Form::SocketDepth, round, this);
    const int answer = runDialog(dialog);
    const auto& request = dialog.request();
    // A cancelled dialog, or one that returned no request, changes nothing, not even the target
    // kept for the chart.
    if (answer == QDialog::Rejected || !request)
        return;
    // Kept before solving, so a target whose solve fails is still drawn by the next "图表".
    m_lastTarget = request->target;
    session().choosePrecision(precision());
    const bool intoPages = !optimisationMode();
    if (answer == solve::SolveDialog::LeastDiameter) {
        const auto solution = leastDiameter(request->target);
        // No diameter solution at all ends silently; a solution that is not Found shows its own
        // message as a warning instead of touching the inputs.
        if (!solution)
            return;
        if (solution->kind != sp::solve::SolveKind::Found)
            return messages().warn(this, q(solution->message));
        return showSolved(applyDiameter(*solution, intoPages), intoPages);
    }
    // Any answer other than LeastDiameter solves for the socket depth with the step the dialog
    // asked for.
    const sp::solve::DepthSolution solution = solveDepth(request->target, request->step);
    if (solution.kind != sp::solve::SolveKind::Found)
        return messages().warn(this, q(solution.message));
    showSolved(applyDepth(solution, intoPages), intoPages);
}

void OneLayerWindow::showSolved(const module1::Outcome& outcome, bool intoPages) {
    render();
    showCalculationEnd(outcome.kind, outcome.message, intoPages);
    emit contentChanged();
}

void OneLayerWindow::onChart() {
    sp::charts::CurveRequest request;
    // Without an earlier "反算" the request keeps its default Ra,req and N.
    if (m_lastTarget) {
        request.raRequired = m_lastTarget->ra;
        request.axialForce = m_lastTarget->n;
    }
    const frame::ExportContext context = exportContext();
    // The chart window is parented to this window and deletes itself on close, so each click opens
    // an independent window.
    auto* window = new charts::ChartWindow({context.files, context.messages, context.documentsFolder}, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showCapacity(capacityCurve(request));
    window->show();
}

void OneLayerWindow::render() {
    renderFields();
    // Colours are applied after renderFields, looking up each field by object name; a name with no
    // matching child gives field() a null widget.
    for (const auto& [name, colour] : session().fieldColours())
        frame::setTextColour(field(name), colour);
    showStatus(session().status());
    for (const char* box : kAllBoxes)
        resultBox(QString::fromLatin1(box))->setText(q(session().box(box)));
    // An empty note hides the marker and clears both tooltips; a non-empty one shows the marker
    // and puts the same text on the marker and on the ζr box.
    const QString zetaNote = q(session().zetaNote());
    m_zetaNote->setVisible(!zetaNote.isEmpty());
    m_zetaNote->setToolTip(zetaNote);
    resultBox(QString::fromLatin1(module1::kBoxZetaR))->setToolTip(zetaNote);
    showCalculated(session().calculated());
}

void OneLayerWindow::renderFields() {
    const module1::Inputs& in = session().inputs();
    // The depth list is refilled only when SectionFields::show reports it redrew the section kind,
    // and refill keeps the current hr as the edit text.
    if (m_sectionFields->show(in.section, in.d, in.c))
        refill(m_depth, module1::sectionSetup(in.section).depthItems, in.hr);
    showText(m_depth, in.hr);
    showText(m_integrity, in.integrity);
    // Writing only on a difference, with signals blocked, keeps render() from firing textChanged
    // and so calling change() again.
    if (m_frk->text() != q(in.frk)) {
        const QSignalBlocker blocker(m_frk);
        m_frk->setText(q(in.frk));
    }
    showIndex(m_grade, in.grade);
    showIndex(m_process, in.process);
}

void OneLayerWindow::showRunEnd(const sp::optimise::InputLayerState& state) {
    // A run that wrote no input layer leaves the session and the screen as they are.
    if (!state.written)
        return;
    session().writeLayer({state.oneLayer().fields, state.boxes, state.status, state.colours});
    // The run's written field texts replace the session's, so the section lists are refilled on
    // the next show.
    m_sectionFields->refillLists(); // the run writes the section's lists afresh
    render();
}

void OneLayerWindow::recallCandidate(const sp::optimise::Recall& r) {
    // editInputs sets the widgets with their signals live, so each value reaches the session
    // through the same handlers as a typed one.
    editInputs(Edit{r.sectionPosition, r.first, r.second, r.depth, r.frk, r.integrity, r.gradePosition,
                    r.processPosition});
    leaveOptimisation();
    // Results produced by the edits above are cleared, so a recalled candidate shows its inputs
    // with empty result boxes until the engineer calculates.
    session().clearResults();
    render();
}

// Depth, frk and integrity are always written; the section, dimensions, grade and process only
// when the Edit holds them. The integrity comes last, after the module's hook has set its own
// field.
void OneLayerWindow::editInputs(const Edit& edit) {
    if (edit.sectionPosition)
        m_sectionFields->sectionBox()->setCurrentIndex(*edit.sectionPosition);
    if (edit.first)
        m_sectionFields->firstBox()->setEditText(q(*edit.first));
    if (edit.second)
        m_sectionFields->secondBox()->setEditText(q(*edit.second));
    m_depth->setEditText(q(edit.depth));
    m_frk->setText(q(edit.frk));
    if (edit.gradePosition)
        m_grade->setCurrentIndex(*edit.gradePosition);
    if (edit.processPosition)
        m_process->setCurrentIndex(*edit.processPosition);
    beforeIntegrityRecalled();
    m_integrity->setEditText(q(edit.integrity));
}

} // namespace sp::gui::windows
