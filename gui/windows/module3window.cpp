/*
 * Gives module 3 the one-layer frame with its own session. It adds an equivalent-diameter method
 * list to the pile grid, a verdict note among the results, and a warning cover: its 我同意 button
 * shows the input page, and 不同意 closes the window. render extends the frame's: it sets the method
 * list from the session with signals blocked, enables the list as the session says, colours five
 * result boxes and puts the verdict in words. Optimisation runs carry the method along. showRunEnd
 * writes the method back before the frame's own write and the verdict after it. A recall holds the
 * candidate's method position only while the frame's recall runs.
 */
#include "gui/windows/module3window.h"

#include "gui/frame/qttext.h"
#include "gui/frame/widgetcolours.h"
#include "engine/module3/module3form.h"
#include "engine/module3/module3reports.h"
#include "engine/project/project.h"
#include "engine/solve/applysolution.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace sp::gui::windows {

using frame::q;
using frame::qItems;

using namespace sp::core;

namespace {

// Places the label at a fixed rectangle on its parent, with a pixel-sized font and its text colour
// set through the palette's WindowText role.
QLabel* alertLabel(QWidget* parent, const char* name, const char* text, QRect place, int size,
                   const QColor& colour, QFont::Weight weight) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Each button made here sits at y 600 with a size of 150 by 41; only x, the text and the colour
// that fills %1 of the style sheet differ.
QPushButton* alertButton(QWidget* parent, const char* name, const char* text, int x, const QString& colour) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, 600, 150, 41);
    b->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid #888; border-radius: 10px; background: #f4f4f4;"
                       " font-size: 24px; font-weight: bold; color: %1; }"
                       "QPushButton:pressed { background: #dddddd; }")
            .arg(colour));
    return b;
}

} // namespace

Module3Window::Module3Window(QWidget* parent)
    : OneLayerWindow(QStringLiteral("TPELM_FRM_DURK3"), 800, QString::fromUtf8(module3::kDeqBoxLabel),
                     std::make_unique<module3::Session>(), parent) {
    // A research method, said in words beside the red of its name and of an over-standard result.
    setModuleName(QStringLiteral("侧阻端阻综合计算(拓展研究，仅供研究)"), QColor(255, 0, 0));
    m_verdictNote = addResultNote("lb_jielun");
    // Hidden until a result is shown; showVerdictNote decides its text and visibility.
    m_verdictNote->hide();
    m_method = new QComboBox(this);
    m_method->setObjectName(QString::fromLatin1(module3::kFieldMethod));
    for (const auto& item : module3::methodItems())
        m_method->addItem(q(item));
    m_method->setMaxVisibleItems(6);
    m_method->setFixedWidth(193);
    m_method->setEnabled(false); // the window opens with a round section
    // Appended after the frame's own rows in the pile grid.
    addRow(pileGrid(), pileGrid()->rowCount(), module3::kLabelMethod,
           QString::fromUtf8(module3::kMethodLabel), m_method);
    connect(m_method, &QComboBox::currentIndexChanged, this, &Module3Window::onMethodChanged);

    createOptimisationPage(sp::optimise::ModuleKind::Module3);
    addCoverLayer(buildAlertLayer());
}

sp::optimise::RunContext Module3Window::runContext() const {
    sp::optimise::RunContext context;
    context.method = method();
    return context;
}

void Module3Window::showRunEnd(const sp::optimise::InputLayerState& state) {
    // Nothing is shown unless the run wrote its candidate back.
    if (!state.written)
        return;
    const sp::optimise::OneLayerFields& layer = state.oneLayer();
    // The method is written before the frame's own write-back, and the verdict with its box
    // colours after it; render then shows all of them.
    if (layer.method)
        session().writeMethod(*layer.method);
    OneLayerWindow::showRunEnd(state);
    session().writeVerdict(layer.verdict, layer.boxColours);
    render();
}

void Module3Window::recallCandidate(const sp::optimise::Recall& recall) {
    // The position is held only for the frame's recall and cleared afterwards, so
    // beforeIntegrityRecalled does something only during a recall.
    m_recalledMethod = recall.methodPosition;
    OneLayerWindow::recallCandidate(recall);
    m_recalledMethod.reset();
}

void Module3Window::beforeIntegrityRecalled() {
    // A changed index fires currentIndexChanged, so onMethodChanged also sets the session's method
    // and re-renders.
    if (m_recalledMethod)
        m_method->setCurrentIndex(*m_recalledMethod);
}

QWidget* Module3Window::buildAlertLayer() {
    auto* layer = new QWidget(this);
    layer->setObjectName(QStringLiteral("AlertLayer"));
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // The title is centred in its 370-pixel-wide rectangle.
    alertLabel(layer, "Label1", "警    示", QRect(0, 48, 370, 65), 48, red, QFont::Bold)
        ->setAlignment(Qt::AlignCenter);
    const struct {
        const char* name;
        const char* text;
        int y;
    } lines[] = {
        {"Label2", "本模块存在以下超规选项：", 140},
        {"Label3", "1、非圆桩等效直径算法", 170},
        {"Label4", "    （1）周长相等折算", 200},
        {"Label5", "    （2）最大（小）回转半径折算", 230},
        {"Label6", "    （3）取桩截面长（短）边尺寸", 260},
        {"Label7", "    （4）最大（小）折算直径包络", 290},
        {"Label8", "2、非圆桩采用上述算法折算的等", 320},
        {"Label9", "      效直径计算深径比、虚拟圆截", 350},
        {"Label13", "      面面积", 380},
    };
    // The explanation lines sit at x 44, 30 pixels apart as their y values give. The three
    // warnings below are larger, red and in Black weight.
    for (const auto& line : lines)
        alertLabel(layer, line.name, line.text, QRect(44, line.y, 310, 33), 18, blue, QFont::Bold);
    const struct {
        const char* name;
        const char* text;
        int y;
    } warnings[] = {{"Label10", "超规选项，仅供研究，", 440},
                    {"Label11", "实际工程，不得采用，", 480},
                    {"Label12", "否则后果自负  ！！！", 520}};
    for (const auto& line : warnings)
        alertLabel(layer, line.name, line.text, QRect(70, line.y, 280, 33), 24, red, QFont::Black);

    QPushButton* agree = alertButton(layer, "cbt_tongyi", "我同意", 16, QStringLiteral("red"));
    QPushButton* disagree = alertButton(layer, "cbt_butongyi", "不同意", 200, QStringLiteral("black"));
    // Agreeing shows the input page. Refusing closes this module window, because close is
    // connected on this.
    connect(agree, &QPushButton::clicked, this, &Module3Window::showInputLayer);
    connect(disagree, &QPushButton::clicked, this, &QWidget::close);
    return layer;
}

void Module3Window::onMethodChanged(int position) {
    // List positions equal the DeqMethod values; render compares them the same way.
    session().chooseMethod(static_cast<module3::DeqMethod>(position));
    render();
    emit contentChanged();
}

void Module3Window::render() {
    OneLayerWindow::render();
    const int position = static_cast<int>(method());
    // Written only when it differs, and with signals blocked, so showing the session's method does
    // not call onMethodChanged again.
    if (m_method->currentIndex() != position) {
        const QSignalBlocker blocker(m_method);
        m_method->setCurrentIndex(position);
    }
    m_method->setEnabled(session().methodEnabled());
    // Each of the five boxes takes its own colour from the session.
    for (const char* box :
         {module3::kBoxDeq, module3::kBoxRatio, module3::kBoxZetaR, module3::kBoxRa, module3::kBoxRc})
        frame::setTextColour(resultBox(QString::fromLatin1(box)), session().boxColour(box));
    showVerdictNote();
}

// The verdict the boxes' colour shows, in words, while they hold a result.
void Module3Window::showVerdictNote() {
    // An empty Ra box means there is no result, so the note is cleared and hidden.
    if (session().box(module3::kBoxRa).empty()) {
        m_verdictNote->clear();
        m_verdictNote->hide();
        return;
    }
    // The words follow Ra's colour: red means over-standard, and any other colour is shown as
    // compliant, in green.
    const bool over = session().boxColour(module3::kBoxRa) == kRed;
    m_verdictNote->setText(over ? QStringLiteral("超规：结果仅供研究，实际工程不得采用")
                                : QStringLiteral("合规"));
    frame::setTextColour(m_verdictNote, over ? kRed : kGreen);
    m_verdictNote->show();
}

// The precision popup closes when a calculation starts, whether it completes or not.
void Module3Window::calculate() {
    hidePrecisionPopup();
    OneLayerWindow::calculate();
}

// The module 3 session's own calculation, which keeps the equivalent-diameter method with the pile.
module1::Outcome Module3Window::computePile(bool intoPages) {
    return session().compute(now(), intoPages);
}

sp::solve::DepthSolution Module3Window::solveDepth(const sp::solve::Target& target, long long step) const {
    return sp::solve::solveDepth(session().inputs(), target, step);
}

std::optional<sp::solve::DiameterSolution>
Module3Window::leastDiameter(const sp::solve::Target& target) const {
    return sp::solve::leastDiameter(session().inputs(), target);
}

module1::Outcome Module3Window::applyDepth(const sp::solve::DepthSolution& solution, bool intoPages) {
    return sp::solve::applyDepth(session(), solution, now(), intoPages);
}

sp::charts::CapacityCurve Module3Window::capacityCurve(const sp::charts::CurveRequest& request) const {
    return sp::charts::capacityCurve(session().inputs(), request);
}

module1::Outcome Module3Window::applyDiameter(const sp::solve::DiameterSolution& solution, bool intoPages) {
    return sp::solve::applyDiameter(session(), solution, now(), intoPages);
}

project::ModuleState Module3Window::captureState() const {
    // The session's state is taken first; completeCapture then adds the frame's part.
    project::ModuleState state = project::capture(session());
    completeCapture(state);
    return state;
}

void Module3Window::restoreState(const project::ModuleState& state) {
    // The session is restored before showRestored, so the frame shows the restored content.
    project::restore(session(), state);
    showRestored(state);
}

} // namespace sp::gui::windows
