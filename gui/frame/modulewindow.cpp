/*
 * Builds the frame every module window shares and turns the module's outcomes into what the window
 * shows. The constructor stacks three layers in one QStackedLayout: the input page (a scrolling
 * input layer over a fixed footer of buttons and status line), the documents layer and the
 * optimisation layer; showLayer switches among them and addCoverLayer can stack more. The build
 * steps must run in constructor order because later ones use widgets made earlier: the precision
 * popup needs the result group's button, and the close question needs the documents layer. The
 * module supplies calculate; the frame maps its end into buttons, status text, message boxes and
 * documents-layer views, and closeEvent and keyPressEvent route closing, Enter and the save keys.
 */
#include "gui/frame/modulewindow.h"

#include "gui/frame/aboutwindow.h"
#include "gui/frame/closequestion.h"
#include "gui/frame/documentslayer.h"
#include "gui/frame/framewidgets.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/precisionpopup.h"
#include "gui/frame/qttext.h"
#include "gui/frame/widgetcolours.h"
#include "engine/optimise/optimisepage.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace sp::gui::frame {

namespace {

// Every module window is designed at this width; it is also the window's minimum width, and the
// logo strip and the input layer's minimum width are derived from it.
constexpr int kDesignWidth = 370;
// The title every module window starts with; the module's name follows it.
constexpr const char* kWindowTitle = "嵌岩桩承载力计算 (DBJ52/T088-2018)";
// Room the desktop takes around a window for its title bar and frame.
constexpr int kFrameAllowance = 40;

// The picture strip at the foot of the input layer until the first message replaces it.
QLabel* logoStrip(QWidget* parent) {
    // 370 less 16 gives a strip 354 pixels wide and 28 high, fitting inside the footer's 8-pixel
    // left and right margins.
    QPixmap strip(kDesignWidth - 16, 28);
    // A transparent start leaves the corners outside the rounded rectangle showing the footer
    // behind them.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    // The gradient runs horizontally across the full strip width, blue at the left edge fading to
    // white at the right.
    QLinearGradient gradient(0, 0, strip.width(), 0);
    gradient.setColorAt(0, QColor(30, 144, 255));
    gradient.setColorAt(1, QColor(255, 255, 255));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(strip.rect(), 6, 6);
    painter.setPen(Qt::white);
    // The caption is inset 10 pixels from the left edge and centred vertically, over the blue end
    // of the gradient.
    painter.drawText(strip.rect().adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("DBJ 52/T088-2018  嵌岩桩"));
    // Painting is finished before the pixmap is handed to the label, so the label receives the
    // completed picture.
    painter.end();
    auto* logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("img_logo"));
    logo->setPixmap(strip);
    logo->setAlignment(Qt::AlignCenter);
    return logo;
}

} // namespace

// The custom hints ask for a title bar with minimise and maximise buttons; no close-button hint is
// among them.
ModuleWindow::ModuleWindow(const QString& windowClass, int height, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint) {
    setObjectName(windowClass);
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    // The window opens at its design size where the screen holds it. The engineer may make it
    // larger, or shorter (the input layer then scrolls), but not narrower than the design width.
    setMinimumWidth(kDesignWidth);
    const QScreen* screen = this->screen();
    // Without a screen the window takes its full design size; otherwise openingSize decides, as
    // traced there.
    resize(screen ? openingSize({kDesignWidth, height}, screen->availableSize()) : QSize(kDesignWidth, height));

    // The input page: the inputs and results, which scroll on a short screen, over the button row
    // and the status line, which stay in view whatever the window's height.
    m_inputPage = new QWidget(this);
    m_inputPage->setObjectName(QStringLiteral("MainFormPage"));
    auto* pageLayout = new QVBoxLayout(m_inputPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_inputScroll = new QScrollArea(m_inputPage);
    m_inputScroll->setObjectName(QStringLiteral("MainFormScroll"));
    m_inputScroll->setWidgetResizable(true);
    m_inputScroll->setFrameShape(QFrame::NoFrame);
    m_inputLayer = new QWidget(m_inputScroll);
    m_inputLayer->setObjectName(QStringLiteral("MainFormLayer"));
    buildInputLayer();
    m_inputScroll->setWidget(m_inputLayer);
    pageLayout->addWidget(m_inputScroll, 1);
    auto* footer = new QWidget(m_inputPage);
    footer->setObjectName(QStringLiteral("MainFormFooter"));
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(8, 4, 8, 6);
    footerLayout->setSpacing(4);
    buildButtonRow(footer, footerLayout);
    buildStatusStrip(footer, footerLayout);
    pageLayout->addWidget(footer);
    // At the design width a short window scrolls the inputs up and down only: the layer gives up
    // the room of the vertical scroll bar rather than scroll sideways.
    m_inputLayer->setMinimumWidth(kDesignWidth - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));

    // The documents layer shares the window's services, so a test's message sink or file chooser
    // reaches it too.
    m_documentsLayer = new DocumentsLayer(m_services, this);
    connect(m_documentsLayer, &DocumentsLayer::backRequested, this, &ModuleWindow::showInputLayer);
    // Forwarding contentChanged lets whoever watches the window see changes made in the documents
    // layer, such as deleted or saved pages.
    connect(m_documentsLayer, &DocumentsLayer::contentChanged, this, &ModuleWindow::contentChanged);
    // Must follow the documents layer, since the question asks about that layer's unsaved pages.
    m_closeQuestion = new CloseQuestion(*m_documentsLayer, m_services, this);
    // The module's optimisation page goes here.
    m_optimisationLayer = new QWidget(this);
    m_optimisationLayer->setObjectName(QStringLiteral("YouHuaFormLayer"));
    (new QVBoxLayout(m_optimisationLayer))->setContentsMargins(0, 0, 0, 0);

    // The input page, documents layer and optimisation layer take stack indexes 0, 1 and 2; cover
    // layers are appended after them.
    m_layers = new QStackedLayout(this);
    m_layers->setContentsMargins(0, 0, 0, 0);
    // The cast gives the initialiser list a single element type, QWidget*.
    for (QWidget* layer : {m_inputPage, static_cast<QWidget*>(m_documentsLayer), m_optimisationLayer})
        m_layers->addWidget(layer);
    m_layers->setCurrentWidget(m_inputPage);

    // Centring uses rect() after resize, so the opened size is the one centred within the screen's
    // available area.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

QSize ModuleWindow::openingSize(const QSize& design, const QSize& available) {
    // Only the height can shrink. Example: design 370×800 with 700 available gives min(800, 700 −
    // 40) = 660, so the window opens at 370×660.
    return {design.width(), std::min(design.height(), available.height() - kFrameAllowance)};
}

ModuleWindow::~ModuleWindow() = default;

// The three equal stretches share any spare height evenly: above the inputs, between the inputs
// and the results, and below the results.
void ModuleWindow::buildInputLayer() {
    auto* layout = new QVBoxLayout(m_inputLayer);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    buildTitleRow(layout);
    layout->addStretch(1);
    // Left empty here; each module fills it through inputArea() after construction.
    m_inputArea = new QVBoxLayout;
    m_inputArea->setSpacing(10);
    layout->addLayout(m_inputArea);
    layout->addStretch(1);
    buildResultGroup(layout);
    layout->addStretch(1);
    // It floats over the result group, under its button.
    m_precision = new PrecisionPopup(m_precisionButton, m_inputLayer);
    connect(m_precision, &PrecisionPopup::chosen, this, [this](bool whileOpen) {
        // A change with the popup closed only takes effect at the next calculation.
        if (whileOpen)
            calculate();
        // Emitted in both cases, because the precision the popup shows is part of what a project
        // keeps.
        emit contentChanged();
    });
}

void ModuleWindow::buildTitleRow(QVBoxLayout* layout) {
    auto* titleRow = new QHBoxLayout;
    titleRow->addSpacing(24);
    titleRow->addWidget(titleLabel(m_inputLayer, "lb_cxm", QStringLiteral("嵌岩桩承载力计算"), QColor(138, 43, 226)), 1);
    QPushButton* copyright =
        smallButton(m_inputLayer, "cbt_copyright", QStringLiteral("©"), QStringLiteral("版权信息"), 24);
    connect(copyright, &QPushButton::clicked, this, &ModuleWindow::onAbout);
    titleRow->addWidget(copyright, 0, Qt::AlignTop);
    layout->addLayout(titleRow);
    // Which of the three modules this is, under the heading; the module names it.
    m_moduleName = new QLabel(m_inputLayer);
    m_moduleName->setObjectName(QStringLiteral("lb_mokuai"));
    m_moduleName->setAlignment(Qt::AlignCenter);
    m_moduleName->setWordWrap(true);
    QFont nameFont = m_moduleName->font();
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    m_moduleName->setFont(nameFont);
    // Stays hidden until setModuleName gives it text and a colour.
    m_moduleName->hide();
    layout->addWidget(m_moduleName);
}

void ModuleWindow::setModuleName(const QString& name, const QColor& colour) {
    // The module's name is appended to the fixed title after a dash; calling this again replaces
    // it rather than appending a second name.
    setWindowTitle(QString::fromUtf8(kWindowTitle) + QStringLiteral(" — ") + name);
    m_moduleName->setText(name);
    QPalette palette = m_moduleName->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_moduleName->setPalette(palette);
    m_moduleName->show();
}

// The result boxes go into its grid as the module adds them, between the precision button and
// the two lines naming the standard.
void ModuleWindow::buildResultGroup(QVBoxLayout* layout) {
    m_resultGroup = new QGroupBox(QStringLiteral("计算结果"), m_inputLayer);
    m_resultGroup->setObjectName(QStringLiteral("gpb_jisuanjieguo"));
    auto* groupLayout = new QVBoxLayout(m_resultGroup);
    groupLayout->setContentsMargins(8, 4, 8, 4);
    // Holds a stretch and then the precision button; addResultAction inserts module buttons in
    // front of the stretch.
    m_resultActions = new QHBoxLayout;
    m_resultActions->addStretch(1);
    m_precisionButton = smallButton(m_resultGroup, "cbt_JingDu", QStringLiteral("≈"), QStringLiteral("调整精度"), 24);
    m_resultActions->addWidget(m_precisionButton);
    groupLayout->addLayout(m_resultActions);
    m_resultGrid = new QGridLayout;
    m_resultGrid->setVerticalSpacing(5);
    groupLayout->addLayout(m_resultGrid);
    // The grid is added before these two labels, so result rows added later always sit above the
    // lines naming the standard.
    for (const auto& [name, text] : {std::pair{"lb_guifan1", "《贵州省建筑桩基设计与施工技术规程》"},
                                      std::pair{"lb_guifan2", "(DBJ52/T088-2018)"}}) {
        auto* label = new QLabel(QString::fromUtf8(text), m_resultGroup);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        groupLayout->addWidget(label);
    }
    layout->addWidget(m_resultGroup);
}

void ModuleWindow::buildButtonRow(QWidget* footer, QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    m_compute = frameButton(footer, "cbt_compute", QStringLiteral("计算"));
    m_view = frameButton(footer, "cbt_View", QStringLiteral("结果"));
    // "结果" and "计算" take turns in the same place; showCalculated swaps them.
    m_view->hide();
    QPushButton* optimise = smallButton(footer, "cbt_YouHua", QStringLiteral("★"), QStringLiteral("筛选优化"), 34);
    optimise->setStyleSheet(QStringLiteral("QPushButton { color: red; border-radius: 17px; border: 1px solid #999;"
                                           " background: #fff; font-size: 16px; }"));
    QPushButton* exit = frameButton(footer, "cbt_tuichu", QStringLiteral("退出"));
    for (QPushButton* b : {m_compute, m_view, exit})
        b->setFixedSize(110, 34);
    buttons->addWidget(m_compute);
    buttons->addWidget(m_view);
    buttons->addStretch(1);
    buttons->addWidget(optimise);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    connect(m_compute, &QPushButton::clicked, this, [this] { calculate(); });
    connect(m_view, &QPushButton::clicked, this, &ModuleWindow::onView);
    connect(optimise, &QPushButton::clicked, this, &ModuleWindow::onOptimise);
    // The exit button goes through close(), so closeEvent and the close question still apply.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    layout->addLayout(buttons);
}

// The status line takes the place of the picture strip for good once a message is shown.
void ModuleWindow::buildStatusStrip(QWidget* footer, QVBoxLayout* layout) {
    // Both labels occupy cell (0, 0); only one is shown at a time, so the status line takes the
    // logo's place.
    auto* strip = new QGridLayout;
    m_logo = logoStrip(footer);
    m_status = new QLabel(footer);
    m_status->setObjectName(QStringLiteral("lb_shuoming"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setMinimumHeight(28);
    QFont statusFont = m_status->font();
    statusFont.setPixelSize(14);
    m_status->setFont(statusFont);
    m_status->hide();
    strip->addWidget(m_logo, 0, 0);
    strip->addWidget(m_status, 0, 0);
    layout->addLayout(strip);
}

void ModuleWindow::installOptimisationPage(QWidget* page, QLabel* statusLabel) {
    // Goes into the QVBoxLayout the constructor gave the optimisation layer.
    m_optimisationLayer->layout()->addWidget(page);
    m_optimisationStatus = statusLabel;
}

// Each call fills the next grid row, with the label in column 0 and the box in column 1. Example:
// name "Ra" makes a label "lb_Ra" and a box "Ra", which resultBox("Ra") later finds.
QLineEdit* ModuleWindow::addResultBox(const char* name, const QString& label) {
    auto* text = new QLabel(label, m_resultGroup);
    text->setObjectName(QStringLiteral("lb_") + QString::fromLatin1(name));
    auto* box = new QLineEdit(m_resultGroup);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedWidth(100);
    QFont font = box->font();
    font.setPixelSize(18);
    box->setFont(font);
    setTextColour(box, core::kGreen);
    m_resultGrid->addWidget(text, m_resultRows, 0);
    m_resultGrid->addWidget(box, m_resultRows, 1);
    ++m_resultRows;
    return box;
}

QLabel* ModuleWindow::addResultNote(const char* name) {
    auto* note = new QLabel(m_resultGroup);
    note->setObjectName(QString::fromLatin1(name));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    // The note spans both columns of its own row, so boxes added afterwards go below it.
    m_resultGrid->addWidget(note, m_resultRows, 0, 1, 2);
    ++m_resultRows;
    return note;
}

// Searches every descendant by object name and returns null when no line edit has that name.
QLineEdit* ModuleWindow::resultBox(const QString& name) const { return findChild<QLineEdit*>(name); }

QPushButton* ModuleWindow::addResultAction(const char* name, const QString& text, const QString& hint) {
    QPushButton* action = frameButton(m_resultGroup, name, text, hint);
    action->setFixedHeight(24);
    // The row starts as [stretch, precision], so the first action goes in at index 0 and the
    // second at index 1. Actions therefore stay left of the stretch in the order they were added.
    m_resultActions->insertWidget(m_resultActions->count() - 2, action);
    return action;
}

const report::ReportDocuments& ModuleWindow::documents() const { return m_documentsLayer->documents(); }

void ModuleWindow::showDocumentsOf(report::ReportDocuments& documents) { m_documentsLayer->showDocumentsOf(documents); }

core::Precision ModuleWindow::precision() const { return m_precision->precision(); }

void ModuleWindow::setPrecision(core::Precision precision) { m_precision->setPrecision(precision); }

void ModuleWindow::hidePrecisionPopup() { m_precision->hide(); }

// Without a runner the dialog runs modally through exec.
int ModuleWindow::runDialog(QDialog& dialog) { return m_dialogRunner ? m_dialogRunner(dialog) : dialog.exec(); }

ExportContext ModuleWindow::exportContext() { return m_services.exportContext(this, &documents()); }

// The text is always stored, but only a visible line shows it. Once shown, the logo never returns,
// and a later invisible line still updates the text already on display.
void ModuleWindow::showStatus(const core::StatusLine& line) {
    m_status->setText(q(line.text));
    if (!line.visible)
        return;
    m_logo->hide();
    m_status->show();
    setTextColour(m_status, line.colour);
}

void ModuleWindow::showCalculated(bool calculated) {
    if (calculated) {
        m_view->show();
        m_compute->hide();
        // On a short screen the results may lie below the inputs: bring them into view, once the
        // layer is laid out with what the module shows beside them.
        QTimer::singleShot(0, this, [this] {
            // Deferred to the event loop and flushing pending layout requests, so the result
            // group's position includes whatever the module changed in the same step before
            // scrolling to it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            m_inputScroll->ensureWidgetVisible(m_resultGroup, 0, 0);
        });
        return;
    }
    // Re-enabled here in case it was disabled while a calculation was in progress.
    m_compute->setEnabled(true);
    m_compute->show();
    m_view->hide();
}

// Conversion errors go to a warning box and Check stops go to the optimisation page. Any other
// kind shows the new pile only when intoPages is set.
void ModuleWindow::showCalculationEnd(core::OutcomeKind kind, const std::string& message, bool intoPages) {
    if (kind == core::OutcomeKind::Conversion) {
        reportConversionError(q(message));
    } else if (kind == core::OutcomeKind::Check) {
        // A stopped calculation tells the optimisation page where to look.
        if (m_optimisationStatus) {
            m_optimisationStatus->setText(QString::fromUtf8(sp::optimise::kStoppedStatus));
            setTextColour(m_optimisationStatus, core::kRed);
        }
    } else if (intoPages) {
        showNewPile();
    }
}

void ModuleWindow::reportConversionError(const QString& message) { messages().warn(this, message); }

void ModuleWindow::showNewPile() {
    m_documentsLayer->showNewPile();
    // Hides the popup along with the new pile, so it does not float over the input layer once the
    // documents are on view.
    m_precision->hide();
}

void ModuleWindow::showRestoredDocuments() { m_documentsLayer->showRestored(); }

void ModuleWindow::showLayer(QWidget* layer) { m_layers->setCurrentWidget(layer); }

// A cover layer is appended and shown at once; it stays on top until another layer is chosen.
void ModuleWindow::addCoverLayer(QWidget* layer) {
    m_layers->addWidget(layer);
    m_layers->setCurrentWidget(layer);
}

void ModuleWindow::showInputLayer() { showLayer(m_inputPage); }

void ModuleWindow::onView() {
    showLayer(m_documentsLayer);
    // Pages are redrawn after the switch, when the layer is the one on view.
    m_documentsLayer->redrawPages();
}

void ModuleWindow::onOptimise() {
    showLayer(m_optimisationLayer);
    m_optimisationMode = true;
}

void ModuleWindow::leaveOptimisation() {
    showLayer(m_inputPage);
    m_optimisationMode = false;
}

void ModuleWindow::onAbout() {
    // QPointer becomes null when the about window is destroyed, so it is rebuilt then and reused
    // otherwise.
    if (!m_about)
        m_about = new AboutWindow(this);
    m_about->show();
    m_about->raise();
}

bool ModuleWindow::holdsUnsavedPiles() const { return m_documentsLayer->holdsUnsavedPiles(); }

bool ModuleWindow::saveUnsavedPages() { return m_documentsLayer->saveUnsavedPages(); }

void ModuleWindow::closeWithoutAsking() {
    // The close question lets exactly the next close through without asking.
    m_closeQuestion->skipNext();
    close();
}

void ModuleWindow::closeEvent(QCloseEvent* event) {
    // The close question decides; closing is emitted only for an accepted close, while the
    // window's state can still be captured.
    event->setAccepted(m_closeQuestion->allowsClose());
    if (event->isAccepted())
        emit closing();
}

bool ModuleWindow::isInputField(const QWidget* widget) const {
    // A widget outside the input layer, or no widget at all, never counts as an input field.
    if (!widget || !m_inputLayer->isAncestorOf(widget))
        return false;
    for (const QWidget* w = widget; w && w != m_inputLayer; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return false; // a cell editor or a list: Enter belongs to it
    // Read-only line edits such as the result boxes do not qualify; editable line edits and combo
    // boxes do.
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) != nullptr;
}

void ModuleWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter clicks "计算" only while it is shown and enabled, so it does nothing after a calculation
    // has swapped in "结果".
    if (enter && isInputField(focusWidget()) && m_compute->isVisible() && m_compute->isEnabled()) {
        m_compute->click();
    } else if (QKeySequence(event->keyCombination()) == DocumentsLayer::saveKeys() &&
               m_layers->currentWidget() == m_documentsLayer) {
        m_documentsLayer->saveIfOffered();
    } else {
        // Keys this window does not handle go to QWidget's handler and are left unaccepted.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace sp::gui::frame
