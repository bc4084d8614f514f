/*
 * Builds the optimisation page: an option table above two result tables stacked in one grid cell,
 * a hint row that gives way to a progress bar and cancel button during a run, and the action
 * buttons. Edits, sorting, filtering, saving and recall go through the OptimisePage model m_page,
 * and each ends in refresh, which rederives enabled states, visible table, status and chart from
 * it. A computation runs the model's Enumeration on m_worker while a timer on this thread polls
 * its counts; once the worker flags done, the timer joins it and hands the run back to the model.
 * Actions that touch the tables return early while busy().
 */
#include "gui/optimise/optimisepagewidget.h"

#include "gui/charts/chartwindow.h"
#include "engine/charts/designspace.h"
#include "engine/export/sheetfiles.h"
#include "gui/frame/documentsfolder.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/qttext.h"
#include "gui/frame/savemessages.h"
#include "gui/frame/tableexport.h"
#include "gui/optimise/columnwidths.h"
#include "gui/optimise/resulttablemodel.h"
#include "engine/optimise/results/resultsheet.h"
#include "engine/optimise/results/sortstate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace sp::gui::optimise {

using namespace sp::optimise;

using frame::q;
using frame::qItems;

namespace {

// The poll interval; it also turns m_progressDelay into a tick count, so a delay counted as 400
// shows the bar after 10 ticks.
constexpr int kTickMs = 40;

QPushButton* pageButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedHeight(32);
    return b;
}

// The colour is read as ARGB, so its top byte is the alpha.
void setColour(QLabel* label, core::Colour colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
}

} // namespace

OptimisePageWidget::OptimisePageWidget(ModuleKind module, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_module(module), m_hooks(std::move(hooks)), m_page(module) {
    setObjectName(QStringLiteral("YouHuaPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(4);

    auto* title = new QLabel(QStringLiteral("嵌岩桩优化设计"), this);
    title->setObjectName(QStringLiteral("lb_youhuabiaoti"));
    QFont font = title->font();
    font.setPixelSize(24);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    setColour(title, 0xFF8A2BE2); // blue-violet
    // "图表" at the right of the title, where the hint line keeps its whole text: every candidate of
    // the visible table as a point, socket volume against Ra. A space as wide on the left keeps the
    // title in the middle.
    m_chart = pageButton(this, "cbt_YHchart", QStringLiteral("图表"));
    // The button's width is its caption's advance plus 30.
    m_chart->setFixedWidth(m_chart->fontMetrics().horizontalAdvance(m_chart->text()) + 30);
    m_chart->setToolTip(QStringLiteral("设计空间：各方案的嵌岩段体积与 Ra"));
    auto* titleRow = new QHBoxLayout;
    // A spacing as wide as the chart button on the left balances it, so the title stays centred.
    titleRow->addSpacing(m_chart->width());
    titleRow->addWidget(title, 1);
    titleRow->addWidget(m_chart);
    layout->addLayout(titleRow);

    buildOptionTable();
    // The stretch factors 414 and 186 split the page's spare height between the option table and
    // the results in that ratio.
    layout->addWidget(m_options, 414);
    buildResultTables();
    auto* results = new QWidget(this);
    auto* stack = new QGridLayout(results);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both views share cell (0, 0) and overlap; refresh shows only the one the page names.
    stack->addWidget(m_candidatesView, 0, 0);
    stack->addWidget(m_filteredView, 0, 0);
    layout->addWidget(results, 186);

    auto* hintRow = new QHBoxLayout;
    m_hint = new QLabel(QStringLiteral("1、点击表头排序   2、双击获取数据"), this);
    m_hint->setObjectName(QStringLiteral("lb_huzhu"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pb_youhua"));
    // The progress bar and cancel button stay hidden until showProgress swaps them in for the
    // hint.
    m_progress->hide();
    m_cancel = pageButton(this, "cbt_YHcancel", QStringLiteral("取消"));
    m_cancel->hide();
    m_expand = pageButton(this, "cbt_zhangkai", QString::fromUtf8(m_page.expandCaption()));
    m_expand->setFixedWidth(60);
    hintRow->addWidget(m_hint, 1);
    hintRow->addWidget(m_progress, 1);
    hintRow->addWidget(m_cancel);
    // On the hint's row, beside "展开", where its caption fits whole and none of the page's own
    // buttons moves.
    m_exportTables = pageButton(this, "cbt_YHexportExcel", QStringLiteral("导出Excel…"));
    m_exportTables->setFixedWidth(m_exportTables->fontMetrics().horizontalAdvance(m_exportTables->text()) + 30);
    hintRow->addWidget(m_exportTables);
    hintRow->addWidget(m_expand);
    layout->addLayout(hintRow);

    auto* buttons = new QHBoxLayout;
    m_compute = pageButton(this, "cbt_YHcompute", QStringLiteral("计算"));
    m_filter = pageButton(this, "cbt_YHsaixuan", QStringLiteral("筛选"));
    m_save = pageButton(this, "cbt_YHsave", QStringLiteral("存盘"));
    m_back = pageButton(this, "cbt_YHfanhui", QStringLiteral("返回"));
    for (QPushButton* b : {m_compute, m_filter, m_save, m_back})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lb_YHxingxi"));
    m_status->setMinimumHeight(22);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_tick = new QTimer(this);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &OptimisePageWidget::onRunTick);
    connect(m_compute, &QPushButton::clicked, this, &OptimisePageWidget::onCompute);
    connect(m_filter, &QPushButton::clicked, this, &OptimisePageWidget::onFilter);
    connect(m_save, &QPushButton::clicked, this, &OptimisePageWidget::onSave);
    connect(m_back, &QPushButton::clicked, this, [this] { m_hooks.leave(); });
    connect(m_exportTables, &QPushButton::clicked, this, &OptimisePageWidget::onExportTables);
    connect(m_expand, &QPushButton::clicked, this, &OptimisePageWidget::onExpand);
    connect(m_chart, &QPushButton::clicked, this, &OptimisePageWidget::onChart);
    connect(m_cancel, &QPushButton::clicked, this, &OptimisePageWidget::onCancel);
    // Runs after every widget exists, because refresh reads all of them.
    refresh();
}

// The worker holds this and the run, so it is cancelled and joined before either goes away.
OptimisePageWidget::~OptimisePageWidget() {
    if (m_run) {
        m_run->cancel();
        if (m_worker.joinable())
            m_worker.join();
    }
}

// Cells are filled under m_filling, so the itemChanged handler does not take the filling for
// edits.
void OptimisePageWidget::buildOptionTable() {
    const int rows = m_page.optionTable().rowCount();
    m_options = new QTableWidget(rows, kOptionColumns, this);
    m_options->setObjectName(QStringLiteral("Grid1_Youhuaxuanxiang"));
    QStringList headers;
    for (const OptionColumnInfo& info : optionColumns())
        headers << QString::fromUtf8(info.header);
    m_options->setHorizontalHeaderLabels(headers);
    m_options->verticalHeader()->hide();
    m_options->verticalHeader()->setDefaultSectionSize(23);
    m_options->horizontalHeader()->setSectionsMovable(true);
    m_options->setAlternatingRowColors(true);
    for (int column = 0; column < kOptionColumns; ++column)
        m_options->setColumnWidth(column, optionColumns()[static_cast<std::size_t>(column)].width);
    // A note width of zero keeps the designed width.
    if (const int width = profileOf(m_module).noteColumnWidth())
        m_options->setColumnWidth(kColNote, width);
    m_filling = true;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kOptionColumns; ++column) {
            auto* item = new QTableWidgetItem(q(m_page.optionTable().cell(row, column)));
            item->setTextAlignment(optionColumns()[static_cast<std::size_t>(column)].centred
                                       ? Qt::AlignCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
            m_options->setItem(row, column, item);
        }
    }
    m_filling = false;
    showCodeTips();
    // Editing is switched per cell as the current cell changes, so a table-wide trigger setting
    // never lets an uneditable cell be edited.
    m_options->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Selecting a cell decides whether the table can be edited at all.
    connect(m_options, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        m_options->setEditTriggers(m_page.optionTable().editable(row, column) ? QAbstractItemView::AllEditTriggers
                                                                              : QAbstractItemView::NoEditTriggers);
    });
    // itemChanged also fires for setText and tooltips from code; m_filling tells those apart from
    // the engineer's edits.
    connect(m_options, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling)
            onOptionEdited(item->row(), item->column());
    });
}

void OptimisePageWidget::buildResultTables() {
    // The model is parented to its view and is deleted with it. The row colour reads the table
    // through a pointer into m_page, which lives as long as this widget.
    auto make = [this](const char* grid, const ResultTable* table, ResultTableModel*& model) {
        auto* view = new QTableView(this);
        view->setObjectName(QString::fromLatin1(grid));
        model = new ResultTableModel(table, m_module, view);
        view->setModel(model);
        // Rows the module marks (module 3: over the standard) are drawn red in both tables.
        model->setRowColour([table](std::size_t row) {
            return table->overStandard(row) ? QVariant(QColor(Qt::red)) : QVariant();
        });
        view->setAlternatingRowColors(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(22);
        view->horizontalHeader()->setSectionsMovable(true);
        view->horizontalHeader()->setSectionsClickable(true);
        // Each column is widened to its widest number, value and sorted header.
        for (int column = 0; column < kResultColumns; ++column) {
            const int designed = resultColumns(m_module)[static_cast<std::size_t>(column)].width;
            // A designed width of zero uses the view's current width as the lower bound.
            view->setColumnWidth(column, fittedColumnWidth(*view, *view->horizontalHeader(),
                                                           widestResultCells(m_module, column),
                                                           widestResultHeaders(m_module, column),
                                                           designed ? designed : view->columnWidth(column)));
        }
        // The header reports the designed column even after the engineer moved columns.
        connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &OptimisePageWidget::onHeaderClicked);
        connect(view, &QTableView::doubleClicked, this,
                [this](const QModelIndex& index) { onDoubleClicked(index.row()); });
        return view;
    };
    m_candidatesView = make("Grid2_Youhuajieguo", &m_page.candidates(), m_candidatesModel);
    m_filteredView = make("Grid3_Youhuasaixuan", &m_page.filtered(), m_filteredModel);
}

// Enabled states come first from busy(); the chart comes last, and updateChart skips it while
// busy.
void OptimisePageWidget::refresh() {
    const bool busy = this->busy();
    m_compute->setEnabled(!busy && m_page.computeEnabled());
    m_filter->setEnabled(!busy && m_page.filterEnabled());
    m_save->setEnabled(!busy && m_page.saveEnabled());
    m_back->setEnabled(!busy);
    // Export needs at least one table with rows.
    m_exportTables->setEnabled(!busy && (m_page.candidates().rowCount() > 0 || m_page.filtered().rowCount() > 0));
    m_options->setEnabled(!busy);
    m_status->setText(q(m_page.status().text));
    setColour(m_status, m_page.status().colour);
    const bool candidates = m_page.visible() == VisibleTable::Candidates;
    m_candidatesView->setVisible(candidates);
    m_filteredView->setVisible(!candidates);
    m_expand->setText(QString::fromUtf8(m_page.expandCaption()));
    m_options->setColumnHidden(kColNote, !m_page.noteColumnVisible());
    for (QTableView* view : {m_candidatesView, m_filteredView})
        for (int column = 0; column < kResultColumns; ++column)
            view->setColumnHidden(column, !m_page.resultColumnVisible(column));
    m_candidatesModel->refresh();
    m_filteredModel->refresh();
    updateChart();
}

// m_filling is restored rather than cleared, so a call made during a fill leaves the fill guarded.
void OptimisePageWidget::showCodeTips() {
    const bool filling = m_filling;
    m_filling = true; // a tooltip set is an item change, not an edit
    for (int row = 0; row < m_options->rowCount(); ++row)
        for (int column = 0; column < kOptionColumns; ++column)
            m_options->item(row, column)
                ->setToolTip(q(codeTip(m_module, row, column, m_page.optionTable().cell(row, column))));
    m_filling = filling;
}

// The edit goes to the model first; tips are recomputed after it because they depend on the cell
// values.
void OptimisePageWidget::onOptionEdited(int row, int column) {
    m_page.editCell(row, column, m_options->item(row, column)->text().toStdString());
    showCodeTips();
    refresh();
    if (m_hooks.optionsEdited)
        m_hooks.optionsEdited();
}

// Rewrites every cell from the model under m_filling, so no cell is re-read as an edit.
void OptimisePageWidget::showOptionCells() {
    m_filling = true;
    for (int row = 0; row < m_options->rowCount(); ++row)
        for (int column = 0; column < kOptionColumns; ++column)
            m_options->item(row, column)->setText(q(m_page.optionTable().cell(row, column)));
    m_filling = false;
    showCodeTips();
    refresh();
}

// The runContext hook is optional. When startRun gives no run, only conversion errors go to the
// hook; other failures are not reported here beyond the refresh.
void OptimisePageWidget::onCompute() {
    if (busy())
        return;
    m_hooks.runStarting();
    if (m_hooks.runContext)
        m_page.setRunContext(m_hooks.runContext());
    OptimisePage::RunStart start = m_page.startRun(m_hooks.precision());
    if (!start.run) {
        refresh();
        if (start.error && start.error->kind == OptionError::Kind::Conversion)
            m_hooks.conversionError(q(start.error->message));
        return;
    }
    // m_run owns the run until endRun; the worker uses only the raw pointer.
    m_run = std::move(start.run);
    m_ticks = 0;
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    Enumeration* run = m_run.get();
    // Cleared before the thread starts, so a flag left from the previous run is not read as this
    // run's end.
    m_workerDone.store(false);
    m_worker = std::thread([this, run] {
        run->runToEnd();
        m_workerDone.store(true);
    });
    refresh();
    // A delay of zero or less shows the bar at once instead of after the first ticks.
    if (m_progressDelay.count() <= 0)
        showProgress();
    m_tick->start();
}

// With 3 of 8 candidates computed, the bar shows 375 of 1000.
void OptimisePageWidget::onRunTick() {
    if (!m_run)
        return;
    const std::uint64_t total = m_run->total();
    const std::uint64_t done = m_run->computed();
    // A run still going after the delay shows its progress bar and the cancel button.
    if (++m_ticks >= m_progressDelay.count() / kTickMs && done < total)
        showProgress();
    if (total > 0)
        m_progress->setValue(static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(total)));
    // The flag is set only after runToEnd returns, so the join in endRun waits at most for the
    // thread to exit.
    if (m_workerDone.load())
        endRun();
}

void OptimisePageWidget::showProgress() {
    m_hint->hide();
    m_progress->show();
    m_cancel->show();
}

// The run is moved to a local, so m_run is empty from here on. The run lives until runEnded has
// seen it and is destroyed at the end of this call.
void OptimisePageWidget::endRun() {
    m_worker.join();
    m_tick->stop();
    m_progress->hide();
    m_cancel->hide();
    m_hint->show();
    std::unique_ptr<Enumeration> run = std::move(m_run);
    m_page.finishRun(*run);
    refresh();
    m_hooks.runEnded(*run);
}

// Only asks the run to stop; the worker ends on its own, and the next tick ends the run.
void OptimisePageWidget::onCancel() {
    if (m_run)
        m_run->cancel();
}

// When filter reports an error, the hook gets it and the page is not refreshed.
void OptimisePageWidget::onFilter() {
    if (busy())
        return;
    if (const auto error = m_page.filter()) {
        m_hooks.conversionError(q(*error));
        return;
    }
    if (m_page.filtered().rowCount() > 0)
        m_hooks.runStarting();
    refresh();
}

void OptimisePageWidget::onHeaderClicked(int column) {
    if (busy())
        return;
    if (const auto error = m_page.headerClick(column)) {
        m_hooks.conversionError(q(*error));
        return;
    }
    refresh();
}

// An invalid index gives row -1, and a row beyond the visible table is ignored.
void OptimisePageWidget::onDoubleClicked(int row) {
    if (busy() || row < 0)
        return;
    if (static_cast<std::size_t>(row) < m_page.visibleTable().rowCount())
        m_hooks.recall(static_cast<std::size_t>(row));
}

void OptimisePageWidget::onExpand() {
    m_page.toggleExpand();
    refresh();
}

// "导出Excel…": both tables, each as a sheet when it has rows, to a workbook; or the visible table
// to CSV. The file is written off the window's thread; until it is done the page takes no action
// that would change the tables. A failure is warned about and changes nothing on the page.
void OptimisePageWidget::onExportTables() {
    if (busy() || !m_hooks.exportContext)
        return;
    const frame::ExportContext context = m_hooks.exportContext();
    const std::optional<frame::TableTarget> target =
        frame::chooseTableFile(context, QStringLiteral("导出Excel"), QStringLiteral("嵌岩桩优化方案.xlsx"));
    if (!target)
        return;
    // Both sheets are held by shared pointers captured in the write lambda, so they stay alive
    // until the worker has finished writing.
    auto candidates = std::make_shared<ResultSheet>(m_page.candidates(), kCandidateSheetName);
    auto filtered = std::make_shared<ResultSheet>(m_page.filtered(), kFilteredSheetName);
    std::function<core::WriteResult()> write;
    if (target->format == frame::TableFormat::Csv) {
        const bool visibleCandidates = m_page.visible() == VisibleTable::Candidates;
        std::shared_ptr<ResultSheet> visible = visibleCandidates ? candidates : filtered;
        // CSV writes only the visible table, and an empty one is warned about without starting a
        // write.
        if (visible->rowCount() == 0) {
            context.messages->warn(context.parent, QStringLiteral("当前显示的表格没有可导出的数据"));
            return;
        }
        write = [visible, path = target->path] { return sheets::writeCsv(*visible, path); };
    } else {
        write = [candidates, filtered, path = target->path] {
            std::vector<const sp::handin::SheetSource*> sources;
            // The workbook holds only the sheets that have rows.
            for (const ResultSheet* sheet : {candidates.get(), filtered.get()})
                if (sheet->rowCount() > 0)
                    sources.push_back(sheet);
            return sheets::writeXlsx(sources, path);
        };
    }
    // done runs on this thread after the write; its refresh re-enables what the export held back.
    m_export.start(std::move(write), [this, context](const core::WriteResult& written) {
        if (!written.ok)
            context.messages->warn(context.parent, frame::writeFailureText(written));
        else
            context.messages->inform(context.parent,
                                     frame::writtenText(QStringLiteral("优化方案已导出"), written));
        refresh();
    });
    // Refreshed right after the write starts, so the buttons reflect the running export.
    refresh();
}

// The window is created once and kept while it exists; without an export hook it gets a default
// context.
void OptimisePageWidget::onChart() {
    if (!m_chartWindow) {
        frame::ExportContext context;
        if (m_hooks.exportContext)
            context = m_hooks.exportContext();
        m_chartWindow = new charts::ChartWindow({context.files, context.messages, context.documentsFolder}, this);
        m_chartWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_chartWindow, &charts::ChartWindow::rowClicked, this,
                [this](qulonglong row) { onChartRowClicked(static_cast<std::size_t>(row)); });
    }
    updateChart();
    m_chartWindow->show();
    m_chartWindow->raise();
    m_chartWindow->activateWindow();
}

void OptimisePageWidget::updateChart() {
    // While a run fills the tables they are not read; the run's end refreshes the chart.
    if (!m_chartWindow || busy())
        return;
    m_chartWindow->showDesignSpace(sp::charts::designSpace(m_page), &m_page.visibleTable());
}

// A click on a point recalls its row as a double click on the row does, and shows the row.
void OptimisePageWidget::onChartRowClicked(std::size_t row) {
    // row is an index into the visible table; a click outside its rows or during a run does
    // nothing.
    if (busy() || row >= m_page.visibleTable().rowCount())
        return;
    QTableView* view = m_page.visible() == VisibleTable::Candidates ? m_candidatesView : m_filteredView;
    view->selectRow(static_cast<int>(row));
    view->scrollTo(view->model()->index(static_cast<int>(row), 0));
    m_hooks.recall(row);
}

void OptimisePageWidget::onSave() {
    const frame::ExportContext context = m_hooks.exportContext();
    const std::optional<QString> folder =
        frame::preparedFolder(context.documentsFolder, *context.messages, context.parent);
    if (!folder)
        return;
    // No folder means nothing is written. With no result, neither message is shown; on success,
    // the path goes to the status line.
    const std::optional<core::WriteResult> written = m_page.save(frame::pathOf(*folder), context.now);
    refresh();
    if (written && !written->ok)
        context.messages->warn(context.parent, frame::writeFailureText(*written));
    else if (written)
        frame::showSavedPath(m_status, written->path);
}

} // namespace sp::gui::optimise
