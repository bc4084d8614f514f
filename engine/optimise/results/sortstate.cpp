/*
 * Maps key columns to sort keys and back, asks each module's column table which keys it offers,
 * and keeps one direction per key in SortState so that at most one key is marked at a time. Header
 * texts come from the module's column list, padded on the left, with a direction marker on key
 * columns.
 */
#include "engine/optimise/results/sortstate.h"

#include "engine/core/text.h"
#include "engine/optimise/results/resultcolumns.h"

namespace sp::optimise {

namespace {

// Indexed by the SortKey's value, so its order must stay D, Ra, Rc.
constexpr std::array<const char*, 3> kKeyNames = {"d", "Ra", "Rc"};

} // namespace

std::optional<SortKey> sortKeyOfColumn(ModuleKind module, int column) {
    // A column maps to a key only when the module offers that key, so Rc's column gives no key in
    // a module without Rc.
    for (SortKey key : {SortKey::D, SortKey::Ra, SortKey::Rc})
        if (columnOfSortKey(key) == column && hasSortKey(module, key))
            return key;
    return std::nullopt;
}

bool hasSortKey(ModuleKind module, SortKey key) {
    return tableColumnsOf(module).hasSortKey(key);
}

const char* onlyKeysStatus(ModuleKind module) {
    return tableColumnsOf(module).onlyKeysStatus();
}

int columnOfSortKey(SortKey key) {
    switch (key) {
    case SortKey::D:
        return 2;
    case SortKey::Ra:
        return 4;
    case SortKey::Rc:
        return 5;
    }
    // Reached only for a value outside the enum; it falls back to the d column.
    return 2;
}

SortState::Action SortState::click(SortKey key) {
    // Read before clear() wipes it. Traced: none becomes ascending with SortAscending, ascending
    // becomes descending with Reverse, descending becomes ascending with Reverse.
    const SortDirection before = direction(key);
    clear();
    if (before == SortDirection::Ascending) {
        m_directions[static_cast<std::size_t>(key)] = SortDirection::Descending;
        return Action::Reverse;
    }
    m_directions[static_cast<std::size_t>(key)] = SortDirection::Ascending;
    return before == SortDirection::None ? Action::SortAscending : Action::Reverse;
}

std::string SortState::statusText(SortKey key) const {
    // Any direction but descending, none included, reads as ascending.
    const char* how = direction(key) == SortDirection::Descending ? "降序排列完成" : "升序排列完成";
    return std::string(kKeyNames[static_cast<std::size_t>(key)]) + how;
}

const std::array<ResultColumnInfo, 18>& resultColumns(ModuleKind module) {
    return tableColumnsOf(module).resultColumns();
}

std::string headerText(ModuleKind module, int column) {
    // at() throws std::out_of_range for a column outside 0 to 17.
    return core::padLeft(resultColumns(module).at(static_cast<std::size_t>(column)).header, " ", 8);
}

std::string keyHeaderText(SortKey key, SortDirection direction) {
    // The key columns are headed alike in every module.
    std::string text = resultColumns(ModuleKind::Module1)[static_cast<std::size_t>(columnOfSortKey(key))].header;
    if (direction == SortDirection::Ascending)
        text += "▲";
    else if (direction == SortDirection::Descending)
        text += "▼";
    return core::padLeft(text, " ", 8);
}

} // namespace sp::optimise
