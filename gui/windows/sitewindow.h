#pragma once
// The window of a site designed pile by pile (逐桩设计，一桩一孔): the boreholes and the piles in
// two grids (imported from CSV or .xlsx, pasted from a spreadsheet or typed), the design's
// settings, every fault of the grids listed under them, the design on a worker thread with its
// progress and "取消", the pile-length table sorted and filtered, each pile's profile and
// calculation, a section through chosen piles, and the table, its text page and the book written
// out. What a project keeps of it is a project::SiteState.

#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"
#include "gui/frame/windowservices.h"
#include "gui/project/siteholder.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace sp::gui::frame {
class BookNames;
class FileChooser;
class MessageSink;
} // namespace sp::gui::frame

namespace sp::gui::windows {

class SiteGridModel;
class SiteGridView;
class SiteTableModel;
class SiteTableProxy;

class SiteWindow : public app::SiteHolder {
    Q_OBJECT
public:
    explicit SiteWindow(QWidget* parent = nullptr);
    ~SiteWindow() override;

    // Platform services; the desktop's by default, replaceable in tests.
    void setMessageSink(frame::MessageSink* sink) { m_services.setMessageSink(sink); }
    void setFileChooser(frame::FileChooser* chooser) { m_services.setFileChooser(chooser); }
    void setBookNames(frame::BookNames* names) { m_services.setBookNames(names); }
    void setDocumentsFolder(const QString& folder) { m_services.setDocumentsFolder(folder); }
    void setClock(std::function<core::Moment()> clock) { m_services.setClock(std::move(clock)); }
    // The threads a design runs on (0: every core).
    void setDesignThreads(unsigned threads) { m_threads = threads; }

    project::SiteState captureSite() const override;
    void restoreSite(const project::SiteState& state) override;

    // The files read into the grids and the settings; a file that cannot be read is listed as a
    // fault (a settings file is warned about) and changes nothing.
    bool importBoreholes(const QString& path);
    bool importPiles(const QString& path);
    bool importSettings(const QString& path);

    // "设计": the grids and the settings read; any fault listed and nothing designed; else the
    // design starts on a worker thread and this returns at once.
    void design();
    // "取消": the design stops after the piles it is on; the table stays empty.
    void cancelDesign();
    bool designing() const { return m_run != nullptr; }

    // The site and its designs as last designed; empty before a design and after any change.
    bool designed() const { return m_designed; }
    const site::Site& site() const { return m_site; }
    const std::vector<site::Design>& designs() const { return m_designs; }
    // The faults the last "设计" found, as the list shows them.
    QStringList faults() const;

    SiteGridModel* boreholesGrid() const { return m_boreholes; }
    SiteGridModel* pilesGrid() const { return m_piles; }
    QTableView* resultView() const { return m_resultView; }
    SiteTableProxy* resultProxy() const { return m_proxy; }

    // The dialog of the pile on the result view's row: its profile and calculation.
    QWidget* showPile(int viewRow);
    // A section through the piles of the rows selected in the result view, in their order there.
    QWidget* showSection();
    // The pile-length table to an .xlsx or .csv file, the text page, the book.
    void exportTable();
    void saveTextPage();
    void exportBook();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Run;
    enum class Grid { Boreholes, Piles };

    void buildInputs(QWidget* area);
    QWidget* buildSettings(QWidget* parent);
    QWidget* buildResults(QWidget* parent);
    void connectSettings();

    bool importGrid(Grid grid, const QString& path);
    QString gridName(Grid grid) const;
    // The settings as the fields give them, checked as a settings file is; the fault otherwise.
    std::optional<site::Settings> readSettings(QString* fault) const;
    void showSettings(const site::Settings& settings);
    void settingsEdited();
    void inputsEdited();
    void listFaults(const QStringList& faults, const std::vector<site::SiteError>& errors);

    void startRun(site::Site site, const site::Settings& settings, QString designedAt,
                  std::optional<std::vector<site::Design>> restoring);
    void pollRun();
    void finishRun();
    void setInputsEnabled(bool enabled);
    void clearDesign();
    void showDesign();
    void setStatus(const QString& text, bool fault = false);
    QString designSummary() const;
    frame::ExportContext exportContext();
    // When the design on view was made (what its table page and book are dated by).
    core::Moment designedMoment() const;

    frame::WindowServices m_services;
    unsigned m_threads = 0;

    SiteGridModel* m_boreholes = nullptr;
    SiteGridModel* m_piles = nullptr;
    SiteGridView* m_boreholesView = nullptr;
    SiteGridView* m_pilesView = nullptr;
    QLabel* m_boreholesFileLabel = nullptr;
    QLabel* m_pilesFileLabel = nullptr;
    QString m_boreholesFile;
    QString m_pilesFile;

    QComboBox* m_method = nullptr;
    QLineEdit* m_step = nullptr;
    QLineEdit* m_minDepth = nullptr;
    QComboBox* m_basis = nullptr;
    QComboBox* m_grade = nullptr;
    QComboBox* m_process = nullptr;
    QLineEdit* m_belowTimes = nullptr;
    QLineEdit* m_belowMin = nullptr;
    QLineEdit* m_maxDistance = nullptr;
    QCheckBox* m_groundwater = nullptr;
    QCheckBox* m_softRock = nullptr;
    QWidget* m_settingsBox = nullptr;
    bool m_showingSettings = false;
    site::Settings m_settings; // as the fields last read whole

    QListWidget* m_faults = nullptr;
    std::vector<site::SiteError> m_faultPlaces;

    QPushButton* m_importBoreholes = nullptr;
    QPushButton* m_importPiles = nullptr;
    QPushButton* m_importSettings = nullptr;
    QPushButton* m_design = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;

    SiteTableModel* m_results = nullptr;
    SiteTableProxy* m_proxy = nullptr;
    QTableView* m_resultView = nullptr;
    QCheckBox* m_onlyFailed = nullptr;
    QPushButton* m_section = nullptr;
    QPushButton* m_exportTable = nullptr;
    QPushButton* m_saveText = nullptr;
    QPushButton* m_exportBook = nullptr;

    std::unique_ptr<Run> m_run;
    QTimer* m_poll = nullptr;

    bool m_designed = false;
    site::Site m_site;
    std::vector<site::Design> m_designs;
    QString m_designedAt;
};

} // namespace sp::gui::windows
