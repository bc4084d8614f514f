#pragma once
// The result-document layer of a module window: the book and the pile table of the module's
// session as text pages, one on view at a time at the font size chosen, and what is done with
// them: "保存" (the page on view under its usual name in the documents folder), "另存为…",
// delete-last, and the documents an engineer hands in (导出PDF…, 打印…, 导出Excel…).

#include "engine/report/reportdocuments.h"

#include <QKeySequence>
#include <QWidget>

#include <filesystem>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace sp::gui::frame {

struct ExportContext;
class WindowServices;

class DocumentsLayer : public QWidget {
    Q_OBJECT
public:
    DocumentsLayer(const WindowServices& services, QWidget* parent);

    // The keys that save the page on view (Ctrl+S belongs to the project).
    static QKeySequence saveKeys();

    // The documents shown, deleted from and saved: those of the module's session.
    void showDocumentsOf(report::ReportDocuments& documents) { m_documents = &documents; }
    const report::ReportDocuments& documents() const { return *m_documents; }

    // A pile entered the documents: both pages shown afresh, the page on view may be saved and
    // the last pile deleted.
    void showNewPile();
    // After a restored session: both pages and the buttons as the documents now stand.
    void showRestored();
    // Coming into view: the pages laid out again, so that the one on view is drawn at its size.
    void redrawPages();
    // "保存", when it is offered.
    void saveIfOffered();

    // The documents hold piles and a page was not saved since its last change.
    bool holdsUnsavedPiles() const;
    // Every unsaved page under its usual name; true when all were written.
    bool saveUnsavedPages();

signals:
    // "返回": the input layer again.
    void backRequested();
    // A page was saved or the last pile deleted.
    void contentChanged();

private:
    void onPageSwitch();
    void onFontSize(int size);
    void onSave();
    // "另存为…": the page on view into a file the engineer chooses.
    void onSaveAs();
    void onDeleteLast();
    ExportContext exportContext() const;

    void refreshPages();
    void updateSaveButton();
    // The export actions and "另存为…" are offered while the documents hold a pile.
    void updateExportButtons();
    // Writes one page under its usual name in `folder`, as writePageTo does.
    bool writeUsualFile(const QString& folder, report::Page page);
    // Writes one page to `file` and marks it saved; a failure is warned about.
    bool writePageTo(const std::filesystem::path& file, report::Page page);

    const WindowServices& m_services;
    report::ReportDocuments* m_documents = nullptr;
    report::Page m_pageOnView = report::Page::Book;

    QPlainTextEdit* m_bookView = nullptr;
    QPlainTextEdit* m_tableView = nullptr;
    QPushButton* m_pageButton = nullptr;
    QSlider* m_fontSlider = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_saveAs = nullptr;
    QPushButton* m_deleteLast = nullptr;
    QLabel* m_savedPath = nullptr;
    QPushButton* m_exportPdf = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_exportTable = nullptr;
};

} // namespace sp::gui::frame
