/*
 * Carries out the page's actions over its option table, its two result tables, the shared sort
 * state, the status line and the three button flags. A run goes through startRun, then the caller
 * drives the returned Enumeration, then finishRun; run() does all three on the calling thread.
 * filter(), headerClick() and save() work on the rows the last run left, in whichever table is
 * visible. Each action leaves the flags and status in the state that the next action reads.
 */
#include "engine/optimise/optimisepage.h"

namespace sp::optimise {

std::string completedStatus(std::uint64_t rows) {
    return "计算完成，桩数：" + std::to_string(rows) + " 根";
}

std::string cancelledStatus(std::uint64_t rows) {
    return "运行已取消，桩数：" + std::to_string(rows) + " 根";
}

// Quotes kMaxCandidates, so the refusal names the same limit that startRun compares the candidate
// count against.
std::string tooManyStatus() {
    return "候选桩数超过" + std::to_string(kMaxCandidates) + " 根，请加大步进值或缩小取值范围";
}

OptimisePage::OptimisePage(ModuleKind module)
    : m_module(module), m_options(module), m_candidates(module), m_filtered(module) {}

// Every status write goes through here and also makes the line visible; an empty text in black is
// how an action blanks it.
void OptimisePage::setStatus(std::string text, core::Colour colour) {
    m_status.text = std::move(text);
    m_status.colour = colour;
    m_status.visible = true;
}

// Only the flag that the edited cell unlocks is raised and nothing here lowers one, so an edit
// outside the parameter and filter rows leaves both buttons as they were.
void OptimisePage::editCell(int row, int column, std::string text) {
    m_options.setCell(row, column, std::move(text));
    switch (m_options.enables(row, column)) {
    case OptionTable::Enables::Compute:
        m_computeEnabled = true;
        break;
    case OptionTable::Enables::Filter:
        m_filterEnabled = true;
        break;
    case OptionTable::Enables::Nothing:
        break;
    }
}

OptimisePage::RunStart OptimisePage::startRun(core::Precision precision) {
    RunStart start;
    OptionsReading reading = readOptions(m_options);
    // A run too large to hold is refused before the last results are touched, so that they can
    // still be read, sorted and saved while the ranges are corrected.
    if (reading.ok() && reading.options->candidateCount() > kMaxCandidates) {
        OptionError e;
        e.message = tooManyStatus();
        start.error = e;
        setStatus(e.message, core::kRed);
        return start;
    }

    // From here the previous results are gone: both tables are emptied and the candidate table is
    // shown before the reading's own error is looked at, so a failed reading still ends with empty
    // tables.
    m_candidates.clear();
    m_filtered.clear();
    m_visible = VisibleTable::Candidates;
    setStatus({}, core::kBlack);
    if (!reading.ok()) {
        start.error = reading.error;
        // A conversion error leaves the status line blank; the caller takes it from start.error
        // and shows it as a message box.
        if (start.error->kind == OptionError::Kind::Check)
            setStatus(start.error->message, core::kRed);
        return start;
    }
    // The space gets the address of the page's m_context, not a copy of it.
    auto space = std::make_shared<const CandidateSpace>(*reading.options, &m_context);
    start.run = std::make_unique<Enumeration>(std::move(space), precision);
    return start;
}

void OptimisePage::finishRun(const Enumeration& run) {
    // The run's rows go into the candidate table however it ended, so a stopped or cancelled run
    // still shows what it found.
    m_candidates.showAll(run.rows());
    const std::uint64_t rows = m_candidates.rowCount();
    switch (run.end()) {
    // Only a complete run turns off 计算 until a parameter cell is edited again, turns on 筛选 and 存盘,
    // and drops the sort marks of both tables.
    case RunEnd::Complete:
        setStatus(completedStatus(rows), core::kBlack);
        m_computeEnabled = false;
        m_filterEnabled = true;
        m_saveEnabled = true;
        m_sort.clear();
        m_candidates.resetKeyHeaders();
        m_filtered.resetKeyHeaders();
        break;
    case RunEnd::Stopped:
        setStatus(kStoppedStatus, core::kRed);
        break;
    case RunEnd::Cancelled:
    // A run that still reports Running here gets the same text as a cancelled one.
    case RunEnd::Running:
        setStatus(cancelledStatus(rows), core::kBlack);
        break;
    }
}

OptimisePage::RunStart OptimisePage::run(core::Precision precision,
                                         const std::function<bool(std::uint64_t, std::uint64_t)>& progress,
                                         std::uint64_t chunk) {
    RunStart start = startRun(precision);
    if (!start.run)
        return start;
    Enumeration& e = *start.run;
    // Wraps the caller's callback: a false return calls cancel() on the run being driven; with no
    // callback the run is never cancelled from here.
    e.runToEnd(
        [&](std::uint64_t done, std::uint64_t total) {
            if (progress && !progress(done, total))
                e.cancel();
        },
        chunk);
    finishRun(e);
    return start;
}

std::optional<std::string> OptimisePage::filter() {
    // Only the filter bounds are read; a bound that is not a number returns before either table or
    // the status line is touched.
    const BoundsReading reading = readFilterBounds(m_options);
    if (!reading.bounds)
        return reading.error->message;

    m_filtered.clear();
    m_visible = VisibleTable::Filtered;
    setStatus({}, core::kBlack);
    FilterResult result;
    // With no store, because no run has left rows, the result stays empty and is reported as no
    // piles found.
    if (m_candidates.store())
        result = filterRows(m_candidates, *reading.bounds);
    const std::size_t found = result.rows.size();
    m_filtered.show(m_candidates.store(), std::move(result.rows));
    // An unreadable Ra or Rc cell returns after the filtered table is shown but before the status
    // and flags are set, so m_filterEnabled keeps its value.
    if (result.unreadable)
        return std::string("数据转换错误：Ra(kN)或Rc(kN)中有不是有效数值的单元格");

    // With zero rows there is nothing to save, so 存盘 goes off; any found rows turn it on.
    if (found == 0) {
        setStatus("无满足条件桩，调整区间再筛选", core::kBlack);
        m_saveEnabled = false;
    } else {
        setStatus("筛选完成，桩数：" + std::to_string(found) + " 根", core::kBlack);
        m_saveEnabled = true;
    }
    m_filterEnabled = false;
    m_sort.clear();
    m_filtered.resetKeyHeaders();
    return std::nullopt;
}

std::optional<std::string> OptimisePage::headerClick(int column) {
    ResultTable& table = shownTable();
    // Fewer than two rows need no order, so the click only sets a status.
    if (table.rowCount() < 2) {
        setStatus("无需排序", core::kBlack);
        return std::nullopt;
    }
    const std::optional<SortKey> key = sortKeyOfColumn(m_module, column);
    if (!key) {
        setStatus(onlyKeysStatus(m_module), core::kBlack);
        return std::nullopt;
    }
    // Key cells are checked only when the key has no direction yet; when table.keys reports no
    // usable values, the error returns before the sort state or the rows change.
    if (m_sort.direction(*key) == SortDirection::None && !table.keys(*key))
        return "数据转换错误：" + std::string(resultColumns(m_module)[static_cast<std::size_t>(column)].header) +
               "中有不是有效数值的单元格";

    // The ascending action sorts by the key; any other action only reverses the current row order
    // without comparing again.
    if (m_sort.click(*key) == SortState::Action::SortAscending)
        table.sortAscending(*key);
    else
        table.reverse();
    setStatus(m_sort.statusText(*key), core::kBlack);
    // A new order is worth writing, so 存盘 comes back on even after a save.
    m_saveEnabled = true;
    table.markKeyHeaders(*key, m_sort.direction(*key));
    return std::nullopt;
}

std::optional<Recall> OptimisePage::recall(std::size_t row) const {
    const ResultTable& table = visibleTable();
    // A row past the visible table's end gives nothing; otherwise the module's profile turns the
    // row's cells into the recall.
    if (row >= table.rowCount())
        return std::nullopt;
    return profileOf(m_module).recall(table.cells(row));
}

std::optional<ResultFileKind> OptimisePage::saveChoice() const {
    // The file kind follows the visible table only: an empty visible table gives nothing even when
    // the other table has rows.
    if (m_visible == VisibleTable::Candidates && m_candidates.rowCount() > 0)
        return ResultFileKind::Raw;
    if (m_visible == VisibleTable::Filtered && m_filtered.rowCount() > 0)
        return ResultFileKind::Filtered;
    return std::nullopt;
}

std::optional<core::WriteResult> OptimisePage::save(const std::filesystem::path& folder,
                                                    const core::Moment& moment) {
    const std::optional<ResultFileKind> kind = saveChoice();
    // Both the flag and a non-empty visible table are needed; a failed write leaves 存盘 enabled.
    if (!m_saveEnabled || !kind)
        return std::nullopt;
    core::WriteResult result = writeResultFile(folder, visibleTable(), *kind, moment);
    if (result.ok)
        m_saveEnabled = false;
    return result;
}

} // namespace sp::optimise
