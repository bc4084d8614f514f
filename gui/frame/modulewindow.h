#pragma once
// The common frame of a module window: its three layers (the inputs with the result group, the
// result documents, the optimisation page), the button row and status line under the inputs, and
// the services its layers use. A module adds its inputs and its calculation, and gives the frame
// the report documents its session keeps; the documents layer shows and saves them the same way
// for every module.

#include "engine/core/moment.h"
#include "engine/core/outcome.h"
#include "engine/core/text.h"
#include "gui/frame/documentexport.h"
#include "gui/frame/windowservices.h"
#include "engine/report/reportdocuments.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCloseEvent;
class QColor;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace sp::project {
struct ModuleState;
}

namespace sp::gui::frame {

class AboutWindow;
class CloseQuestion;
class DocumentsLayer;
class PrecisionPopup;

class ModuleWindow : public QWidget {
    Q_OBJECT
public:
    // `windowClass` is the window's object name ("TPELM_FRM_DURK1" …, the names the windows have
    // always had); `height` is its design height.
    ModuleWindow(const QString& windowClass, int height, QWidget* parent = nullptr);
    ~ModuleWindow() override;

    // The size a window opens at: its design size, shortened to fit where the screen's available
    // room (`available`, less the window's title bar and frame) is lower; never narrower.
    static QSize openingSize(const QSize& design, const QSize& available);

    // Platform services; the desktop's by default, replaceable in tests.
    void setMessageSink(MessageSink* sink) { m_services.setMessageSink(sink); }
    void setFileChooser(FileChooser* chooser) { m_services.setFileChooser(chooser); }
    void setBookNames(BookNames* names) { m_services.setBookNames(names); }
    void setDocumentsFolder(const QString& folder) { m_services.setDocumentsFolder(folder); }
    void setClock(std::function<core::Moment()> clock) { m_services.setClock(std::move(clock)); }
    // How the window's own dialogs are run; modally by default, a test fills and closes them.
    void setDialogRunner(std::function<int(QDialog&)> runner) { m_dialogRunner = std::move(runner); }

    // The report documents of the module's session.
    const report::ReportDocuments& documents() const;
    bool optimisationMode() const { return m_optimisationMode; }
    core::Precision precision() const;

    // What a project keeps of the window: its session's inputs and piles, the optimisation page's
    // option rows and the precision the popup shows.
    virtual project::ModuleState captureState() const = 0;
    // Puts a state taken by captureState (or read from a project) into a freshly made window and
    // shows all of it: fields, lists, grid, boxes, status line, both pages and the buttons.
    virtual void restoreState(const project::ModuleState& state) = 0;
    // Closes the window without the question about unsaved pages (a project replaces it; its
    // piles are kept with the project; the program's exit asked already).
    void closeWithoutAsking();
    // The documents hold piles and a page was not saved since its last change.
    bool holdsUnsavedPiles() const;
    // "保存" of the close question: every unsaved page; true when all were written.
    bool saveUnsavedPages();

signals:
    // What a project keeps of the window may have changed: an input, a calculation, delete-last,
    // a saved page, an option cell, an optimisation run or a recall.
    void contentChanged();
    // The window accepted its close and is about to go; its state can still be taken.
    void closing();

protected:
    // The module's calculation action: "计算", a precision change with the popup open, and the
    // optimisation run all start it.
    virtual void calculate() = 0;

    // The module's name after the window's title and under its heading, in the module's colour.
    void setModuleName(const QString& name, const QColor& colour);
    // Where the module puts its input groups, between the title and the result group.
    QVBoxLayout* inputArea() const { return m_inputArea; }
    QLineEdit* addResultBox(const char* name, const QString& label);
    QLineEdit* resultBox(const QString& name) const;
    // A line of words across the result group below the boxes added so far.
    QLabel* addResultNote(const char* name);
    // A small action button on the result group's top row, left of the precision button.
    QPushButton* addResultAction(const char* name, const QString& text, const QString& hint);
    // Runs one of the window's dialogs and gives the code it closed with.
    int runDialog(QDialog& dialog);
    // The documents the frame shows, deletes from and saves: those of the module's session.
    void showDocumentsOf(report::ReportDocuments& documents);

    // The status line as the session holds it; the picture strip gives way once it is shown.
    void showStatus(const core::StatusLine& line);
    // "结果" instead of "计算" while the session's last pile stands and no input has changed.
    void showCalculated(bool calculated);
    // How a calculation ended: a conversion error in its message box, a stop noted on the
    // optimisation page, or a pile that entered the pages (when `intoPages`) shown in the views.
    void showCalculationEnd(core::OutcomeKind kind, const std::string& message, bool intoPages);
    void reportConversionError(const QString& message);
    MessageSink& messages() const { return m_services.messages(); }
    // What an export needs from the window: its dialogs, messages, documents and folder.
    ExportContext exportContext();
    core::Moment now() const { return m_services.now(); }

    // The module's optimisation page in the optimisation layer; its status label is the one a
    // stopped calculation writes to.
    void installOptimisationPage(QWidget* page, QLabel* statusLabel);
    // "返回" of the optimisation page: the input layer again, optimisation mode off.
    void leaveOptimisation();
    void setOptimisationMode(bool on) { m_optimisationMode = on; }

    // A layer that covers the window when it opens (module 3's warning) until the inputs are shown.
    void addCoverLayer(QWidget* layer);
    void showInputLayer();
    void hidePrecisionPopup();
    // The precision the popup shows, set without calculating.
    void setPrecision(core::Precision precision);
    // After a restored session: both pages and the documents layer's buttons as the documents
    // now stand.
    void showRestoredDocuments();

    // Closing over piles that were never saved asks first, and may save them or stay open.
    void closeEvent(QCloseEvent* event) override;
    // Enter in an input field runs "计算"; the documents layer's keys save the page on view while
    // it is shown (Ctrl+S saves the project, from the launcher's menu).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildInputLayer();
    void buildTitleRow(QVBoxLayout* layout);
    void buildResultGroup(QVBoxLayout* layout);
    void buildButtonRow(QWidget* footer, QVBoxLayout* layout);
    void buildStatusStrip(QWidget* footer, QVBoxLayout* layout);
    void showLayer(QWidget* layer);
    void showNewPile();
    bool isInputField(const QWidget* widget) const;

    void onView();
    void onOptimise();
    void onAbout();

    WindowServices m_services;
    std::function<int(QDialog&)> m_dialogRunner; // nothing: QDialog::exec
    QPointer<AboutWindow> m_about;
    bool m_optimisationMode = false;

    QStackedLayout* m_layers = nullptr;
    QWidget* m_inputPage = nullptr;       // the scrolled input layer over the buttons and status line
    QScrollArea* m_inputScroll = nullptr; // holds the input layer, which scrolls on a short screen
    QWidget* m_inputLayer = nullptr;
    DocumentsLayer* m_documentsLayer = nullptr;
    QWidget* m_optimisationLayer = nullptr;
    QLabel* m_optimisationStatus = nullptr;
    CloseQuestion* m_closeQuestion = nullptr;

    QVBoxLayout* m_inputArea = nullptr;
    QGroupBox* m_resultGroup = nullptr;
    QGridLayout* m_resultGrid = nullptr;
    QHBoxLayout* m_resultActions = nullptr;
    int m_resultRows = 0;
    QPushButton* m_precisionButton = nullptr;
    PrecisionPopup* m_precision = nullptr;
    QPushButton* m_compute = nullptr;
    QPushButton* m_view = nullptr;
    QLabel* m_moduleName = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace sp::gui::frame
