/*
 * Holds one module's option table as owned cell texts, filled from the module's option rows. It
 * decides which cells can be edited and which button an edit enables. Value cells are min, max and
 * step of rows 0 to the module's last value row; bound cells are min and max of the filter rows.
 * It also supplies the column layout and the tips that list the section and process codes.
 */
#include "engine/optimise/options/optiontable.h"

#include "engine/core/geometry.h"
#include "engine/core/tables.h"
#include "engine/optimise/options/moduleoptionrows.h"

#include <charconv>

#include <cstddef>
#include <span>
#include <utility>

namespace sp::optimise {

namespace {

bool valueCell(const ModuleOptionRows& rows, int row, int column) {
    return row >= 0 && row <= rows.lastValueRow() && column >= kColMin && column <= kColStep;
}

bool boundCell(const ModuleOptionRows& rows, int row, int column) {
    // filterRcRow is optional, and comparing an empty optional with an int is false, so a module
    // without an Rc row has only its Ra bounds.
    const bool filterRow = row == rows.filterRaRow() || row == rows.filterRcRow();
    return filterRow && (column == kColMin || column == kColMax);
}

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

} // namespace

const std::array<OptionColumnInfo, kOptionColumns>& optionColumns() {
    // Built once on first use and shared by every table; the min, max and step columns are the
    // ones marked true.
    static const std::array<OptionColumnInfo, kOptionColumns> columns = {{
        {"Grid1_01_Str_YHxuanxiang", "优化项", 160, false},
        {"Grid1_02_Str_YHmin", "最小值", 54, true},
        {"Grid1_03_Str_YHmax", "最大值", 54, true},
        {"Grid1_04_Str_YHstep", "步进值", 54, true},
        {"Grid1_05_Str_YHshuoming", "说  明", 300, false},
    }};
    return columns;
}

std::vector<std::string> codeWords(ModuleKind module, int row) {
    std::vector<std::string> words;
    // Only the section row, and the process row outside module 2, have code words; every other row
    // gets none and so no tip.
    if (row == kRowSection) {
        for (auto type : {core::SectionType::Round, core::SectionType::Oblong, core::SectionType::Rectangular,
                          core::SectionType::Square})
            words.emplace_back(core::sectionItemText(type));
    } else if (row == kRowProcess && module != ModuleKind::Module2) {
        for (int position = 0; position < core::kProcessCount; ++position)
            words.emplace_back(core::processItem(position));
    }
    return words;
}

std::string codeTip(ModuleKind module, int row, int column, const std::string& cell) {
    const std::vector<std::string> words = codeWords(module, row);
    if (words.empty())
        return {};
    // In min or max, a trimmed whole code from 1 to words.size() gives just that code's word, e.g.
    // " 2 " on the section row gives the oblong type's text. Anything else, and every step cell,
    // lists all codes one per line.
    if (column == kColMin || column == kColMax) {
        const std::size_t first = cell.find_first_not_of(' ');
        const std::size_t last = cell.find_last_not_of(' ');
        int code = 0;
        if (first != std::string::npos) {
            const char* begin = cell.data() + first;
            const char* end = cell.data() + last + 1;
            const auto [stop, error] = std::from_chars(begin, end, code);
            if (error == std::errc() && stop == end && code >= 1 && code <= static_cast<int>(words.size()))
                return std::to_string(code) + "：" + words[at(code - 1)];
        }
    }
    std::string tip;
    for (std::size_t k = 0; k < words.size(); ++k)
        tip += (k > 0 ? "\n" : "") + std::to_string(k + 1) + "：" + words[k];
    return tip;
}

int optionRowCount(ModuleKind module) {
    return static_cast<int>(optionRowsOf(module).optionRows().size());
}

OptionTable::OptionTable(ModuleKind module) : m_module(module) {
    const std::span<const OptionRowTexts> rows = optionRowsOf(module).optionRows();
    // The rows come from the module's texts and are stored as strings the table owns, so edits
    // never touch the module's rows.
    m_cells.resize(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < kOptionColumns; ++column)
            m_cells[row][column] = rows[row][column];
}

const std::string& OptionTable::cell(int row, int column) const {
    // .at throws std::out_of_range for a row or column outside the table, a negative index
    // included, rather than reading past it.
    return m_cells.at(at(row)).at(at(column));
}

void OptionTable::setCell(int row, int column, std::string text) {
    m_cells.at(at(row)).at(at(column)) = std::move(text);
}

bool OptionTable::makesEditable(ModuleKind module, int row, int column) {
    const ModuleOptionRows& rows = optionRowsOf(module);
    return valueCell(rows, row, column) || boundCell(rows, row, column);
}

OptionTable::Enables OptionTable::editEnables(ModuleKind module, int row, int column) {
    const ModuleOptionRows& rows = optionRowsOf(module);
    // Value cells are checked first, so a cell that is also a bound would enable 计算 rather than
    // 筛选.
    if (valueCell(rows, row, column))
        return Enables::Compute;
    if (boundCell(rows, row, column))
        return Enables::Filter;
    return Enables::Nothing;
}

} // namespace sp::optimise
