/*
 * Builds the result layer of a module window and keeps its buttons in step with a ReportDocuments
 * it points to but does not own. The constructor stacks two read-only text views in one grid cell
 * and adds the page switch, the font slider, the save, save-as and delete-last buttons and the
 * three export buttons. showDocumentsOf must come before showNewPile, showRestored, saving or
 * deleting, since those use m_documents without a null check. Every write goes through
 * writePageTo, which marks the page saved in the documents' save state and shows the path written.
 * The save button then reflects whether the page on view is still unsaved.
 */
#include "gui/frame/documentslayer.h"

#include "engine/core/platform.h"
#include "engine/core/textfile.h"
#include "gui/frame/documentexport.h"
#include "gui/frame/documentsfolder.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/framewidgets.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/qttext.h"
#include "gui/frame/reportfont.h"
#include "gui/frame/savemessages.h"
#include "gui/frame/windowservices.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextCursor>
#include <QVBoxLayout>

namespace sp::gui::frame {

namespace {

// The size both views start at and the slider starts on, inside the slider's range of 4 to 24.
constexpr int kDefaultFontSize = 14;

// Book maps to kBookFileName and any other page to kTableFileName. Both the fixed-name save and
// the save-as suggestion use this name.
const char* usualFileName(report::Page page) {
    return page == report::Page::Book ? report::kBookFileName : report::kTableFileName;
}

} // namespace

// Ctrl+Shift+S. The save button's tooltip shows it in the platform's native form.
QKeySequence DocumentsLayer::saveKeys() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S); }

DocumentsLayer::DocumentsLayer(const WindowServices& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("JieGuo_DocLayer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* titleRow = new QHBoxLayout;
    titleRow->addSpacing(28);
    titleRow->addWidget(titleLabel(this, "lb_jisuanjieguo", QStringLiteral("计算结果"), QColor(0, 0, 255)), 1);
    // Shows 1 for the book and 2 for the table; onPageSwitch keeps it in step.
    m_pageButton = smallButton(this, "cbt_PageBook", QStringLiteral("1"), QStringLiteral("切换计算书"), 28);
    connect(m_pageButton, &QPushButton::clicked, this, &DocumentsLayer::onPageSwitch);
    titleRow->addWidget(m_pageButton);
    layout->addLayout(titleRow);

    auto* views = new QGridLayout;
    m_bookView = new QPlainTextEdit(this);
    m_bookView->setObjectName(QStringLiteral("meo_jisuanjieguo_Doc"));
    m_tableView = new QPlainTextEdit(this);
    m_tableView->setObjectName(QStringLiteral("meo_jisuanjieguo_Xls"));
    // Both views share cell (0,0), so only visibility decides which one is seen. The table is
    // hidden below so that the layer starts on the book, matching m_pageOnView.
    for (QPlainTextEdit* view : {m_bookView, m_tableView}) {
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setFont(reportFont(kDefaultFontSize));
        views->addWidget(view, 0, 0);
    }
    m_tableView->hide();
    layout->addLayout(views, 1);

    m_fontSlider = new QSlider(Qt::Horizontal, this);
    m_fontSlider->setObjectName(QStringLiteral("tcb_meoFontSize"));
    m_fontSlider->setToolTip(QStringLiteral("调整字体大小"));
    m_fontSlider->setRange(4, 24);
    m_fontSlider->setValue(kDefaultFontSize);
    connect(m_fontSlider, &QSlider::valueChanged, this, &DocumentsLayer::onFontSize);
    layout->addWidget(m_fontSlider);

    auto* buttons = new QHBoxLayout;
    QPushButton* back = frameButton(this, "cbt_Exit", QStringLiteral("返回"));
    m_save = frameButton(this, "cbt_Save", QStringLiteral("保存"),
                         QStringLiteral("保存本页 (%1)").arg(saveKeys().toString(QKeySequence::NativeText)));
    // The page on view into a file of the engineer's choosing, beside the usual name "保存" writes.
    m_saveAs = frameButton(this, "cbt_SaveAs", QStringLiteral("另存为…"));
    m_saveAs->setFixedSize(84, 34);
    // Save-as and delete-last start disabled. updateExportButtons enables save-as, and showNewPile
    // or showRestored enable delete-last, once piles exist.
    m_saveAs->setEnabled(false);
    m_deleteLast = smallButton(this, "cbt_sanchu", QStringLiteral("x"), QStringLiteral("删除最末数据"), 22);
    m_deleteLast->setEnabled(false);
    for (QPushButton* b : {back, m_save})
        b->setFixedSize(110, 34);
    buttons->addWidget(back);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_saveAs);
    buttons->addWidget(m_deleteLast, 0, Qt::AlignBottom);
    // A signal-to-signal connection: the click is passed on unchanged as backRequested.
    connect(back, &QPushButton::clicked, this, &DocumentsLayer::backRequested);
    connect(m_save, &QPushButton::clicked, this, &DocumentsLayer::onSave);
    connect(m_saveAs, &QPushButton::clicked, this, &DocumentsLayer::onSaveAs);
    connect(m_deleteLast, &QPushButton::clicked, this, &DocumentsLayer::onDeleteLast);

    // The documents an engineer hands in, beside the plain text pages: the book as PDF or on
    // paper, the pile table as a spreadsheet.
    auto* exports = new QHBoxLayout;
    m_exportPdf = frameButton(this, "cbt_ExportPdf", QStringLiteral("导出PDF…"));
    m_print = frameButton(this, "cbt_Print", QStringLiteral("打印…"));
    m_exportTable = frameButton(this, "cbt_ExportExcel", QStringLiteral("导出Excel…"));
    // The exports stay disabled until updateExportButtons finds at least one pile.
    for (QPushButton* b : {m_exportPdf, m_print, m_exportTable}) {
        b->setEnabled(false);
        exports->addWidget(b);
    }
    // Each click builds a fresh ExportContext, so an export sees the documents and the window as
    // they are at that moment.
    connect(m_exportPdf, &QPushButton::clicked, this, [this] { exportBookPdf(exportContext()); });
    connect(m_print, &QPushButton::clicked, this, [this] { printBook(exportContext()); });
    connect(m_exportTable, &QPushButton::clicked, this, [this] { exportPileTable(exportContext()); });
    layout->addLayout(exports);
    layout->addLayout(buttons);

    // Where the last save wrote, in full, so the engineer can find the file.
    m_savedPath = new QLabel(this);
    m_savedPath->setObjectName(QStringLiteral("lb_baocunweizhi"));
    m_savedPath->setWordWrap(true);
    // Selectable, so the saved path can be copied.
    m_savedPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_savedPath);
}

// Passes window() rather than this, so export dialogs are parented to the module window.
ExportContext DocumentsLayer::exportContext() const { return m_services.exportContext(window(), m_documents); }

// A new pile changes both pages, so save is offered without consulting the save state, and the
// path of an earlier save is cleared.
void DocumentsLayer::showNewPile() {
    refreshPages();
    m_savedPath->clear();
    m_save->setEnabled(true);
    m_deleteLast->setEnabled(true);
}

void DocumentsLayer::showRestored() {
    refreshPages();
    m_savedPath->clear();
    // Unlike showNewPile, this follows the restored documents. Delete-last is offered only with at
    // least one pile, and save only when the page on view is unsaved.
    m_deleteLast->setEnabled(m_documents->pileRegister().count() > 0);
    updateSaveButton();
}

void DocumentsLayer::refreshPages() {
    // Joins the lines with newlines, leaving none at the end: lines "a" and "b" give "a\nb". The
    // cursor then goes back to the start, so every refill shows the top of the page.
    auto fill = [](QPlainTextEdit* view, const report::Lines& lines) {
        QString text;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k > 0)
                text += QLatin1Char('\n');
            text += q(lines[k]);
        }
        view->setPlainText(text);
        view->moveCursor(QTextCursor::Start);
    };
    fill(m_bookView, m_documents->book().lines());
    fill(m_tableView, m_documents->table().lines());
    // The export and save-as buttons are re-judged from the pile count after each refill.
    updateExportButtons();
}

void DocumentsLayer::redrawPages() {
    // Each view gets a font two pixels larger and then its own size again, so it lays out anew and
    // ends at its old size; a 14-pixel font goes to 16 and back to 14.
    for (QPlainTextEdit* view : {m_bookView, m_tableView}) {
        QFont font = view->font();
        const int size = font.pixelSize();
        font.setPixelSize(size + 2);
        view->setFont(font);
        font.setPixelSize(size);
        view->setFont(font);
    }
}

void DocumentsLayer::updateExportButtons() {
    // Null documents count as having no piles.
    const bool piles = m_documents && m_documents->pileRegister().count() > 0;
    for (QPushButton* b : {m_exportPdf, m_print, m_exportTable, m_saveAs})
        b->setEnabled(piles);
}

// Each page keeps its own saved state, so only the page on view decides the button.
void DocumentsLayer::updateSaveButton() { m_save->setEnabled(m_documents->saveState().unsaved(m_pageOnView)); }

void DocumentsLayer::onFontSize(int size) {
    // The hidden view is resized too, so switching pages keeps the chosen size.
    for (QPlainTextEdit* view : {m_bookView, m_tableView}) {
        QFont font = view->font();
        font.setPixelSize(size);
        view->setFont(font);
    }
}

void DocumentsLayer::onPageSwitch() {
    // Toggles between Book and Table. The save button is then re-read for the newly shown page.
    m_pageOnView = m_pageOnView == report::Page::Book ? report::Page::Table : report::Page::Book;
    const bool book = m_pageOnView == report::Page::Book;
    m_bookView->setVisible(book);
    m_tableView->setVisible(!book);
    m_pageButton->setText(book ? QStringLiteral("1") : QStringLiteral("2"));
    updateSaveButton();
}

void DocumentsLayer::saveIfOffered() {
    // Goes by the button's state, so a caller writes only when the button offers a save.
    if (m_save->isEnabled())
        onSave();
}

void DocumentsLayer::onSave() {
    const std::optional<QString> folder = preparedFolder(m_services.documentsFolder(), m_services.messages(), window());
    // Save is disabled only after a successful write. A failed folder or write leaves it enabled
    // for another try, and preparedFolder has already warned on an empty result.
    if (folder && writeUsualFile(*folder, m_pageOnView))
        m_save->setEnabled(false);
}

void DocumentsLayer::onSaveAs() {
    // Guards on its own as well, without relying on the button being disabled.
    if (!m_documents || m_documents->pileRegister().count() == 0)
        return;
    const report::Page page = m_pageOnView;
    // The dialog opens where "保存" writes; a name without a suffix is given ".txt".
    const QString folder = folderForDialog(m_services.documentsFolder());
    // The suggestion is the usual file name in that folder. chooseSaveFile adds ".txt" from the
    // only filter when the chosen name has no suffix.
    const std::optional<QString> chosen =
        chooseSaveFile(m_services.files(), m_services.messages(), window(), QStringLiteral("另存为"),
                       QDir(folder).filePath(QString::fromUtf8(usualFileName(page))),
                       QStringLiteral("文本文件 (*.txt)"));
    // writePageTo marks the page saved after a save-as too, so "保存" is withdrawn for that page.
    if (chosen && writePageTo(pathOf(*chosen), page))
        updateSaveButton();
}

bool DocumentsLayer::writeUsualFile(const QString& folder, report::Page page) {
    // The usual name is converted from UTF-8 and joined to the folder as a path.
    return writePageTo(pathOf(folder) / core::pathFromUtf8(usualFileName(page)), page);
}

bool DocumentsLayer::writePageTo(const std::filesystem::path& file, report::Page page) {
    const core::WriteResult written = core::writePage(file, m_documents->page(page));
    if (!written.ok) {
        m_services.messages().warn(window(), writeFailureText(written));
        return false;
    }
    // The page is marked saved only after a successful write, so after a failure it still counts
    // as unsaved for the close question.
    m_documents->saveState().markSaved(page);
    showSavedPath(m_savedPath, written.path);
    emit contentChanged();
    return true;
}

bool DocumentsLayer::holdsUnsavedPiles() const {
    // Both pages are checked, not only the one on view, so an unsaved table still prompts on close
    // while the book is shown.
    return m_documents && m_documents->pileRegister().count() > 0 &&
           (m_documents->saveState().unsaved(report::Page::Book) ||
            m_documents->saveState().unsaved(report::Page::Table));
}

// Writes the book before the table and stops at the first failure, leaving later pages unwritten.
// A false result keeps CloseQuestion's window open.
bool DocumentsLayer::saveUnsavedPages() {
    const std::optional<QString> folder = preparedFolder(m_services.documentsFolder(), m_services.messages(), window());
    if (!folder)
        return false;
    for (report::Page page : {report::Page::Book, report::Page::Table})
        if (m_documents->saveState().unsaved(page) && !writeUsualFile(*folder, page))
            return false;
    updateSaveButton();
    return true;
}

void DocumentsLayer::onDeleteLast() {
    // The delete happens before the signal and refill, so both the listeners and the views see the
    // shortened documents.
    m_documents->deleteLast();
    emit contentChanged();
    refreshPages();
    m_savedPath->clear();
    // With no pile left there is nothing to save or delete, so both buttons are disabled outright
    // instead of consulting the save state.
    if (m_documents->pileRegister().count() == 0) {
        m_save->setEnabled(false);
        m_deleteLast->setEnabled(false);
        return;
    }
    // The shortened documents differ from any file saved before: both pages may be saved again.
    updateSaveButton();
}

} // namespace sp::gui::frame
