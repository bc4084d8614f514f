/*
 * Keeps the two text pages, the pile register, the save state and each pile's sheet row and inputs
 * in step as piles are appended and deleted from the end. ReportDocuments::append passes a pile's
 * lines to TextReport and TableReport (when pages are held) and then to the PageSink. It then
 * stores the pile's entry or a packed row, according to the PileParts given by take, which must
 * come before the first pile. deleteLast undoes the same steps from the last pile. Both pages end
 * in one time line, which each append replaces and each delete keeps, and PileSheet reads rows
 * back through sheetRow without copying them.
 */
#include "engine/report/reportdocuments.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace sp::report {

namespace {

// The line of 50 "=" that closes each book; removeLastBook finds where the last book starts by the
// line that closes the book before it.
const std::string kBookClosing(50, '=');

// A sheet row as one string: per cell, whether it has a number, the number, the text's length and
// the text, read back exactly as it was.
template <class T> void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> T get(std::string_view in, std::size_t& at) {
    T value{};
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

// Layout per cell: a flag byte, '\1' with the double after it or '\0' without, then the text's
// length as a uint32, then its bytes. "65.79%" with its number takes 1 + 8 + 4 + 6 = 19 bytes with
// an 8-byte double; "-" without one takes 1 + 4 + 1 = 6.
std::string packRow(const handin::SheetRow& row) {
    std::string packed;
    for (const handin::SheetCell& cell : row) {
        packed += cell.number ? '\1' : '\0';
        if (cell.number)
            put(packed, *cell.number);
        put(packed, static_cast<std::uint32_t>(cell.text.size()));
        packed += cell.text;
    }
    // Drops spare capacity so each stored row costs about its packed length.
    packed.shrink_to_fit();
    return packed;
}

// Reads cells until the string ends, so an empty string gives an empty row; any flag byte other
// than '\0' means a number follows it.
void unpackRow(std::string_view packed, handin::SheetRow& row) {
    row.clear();
    std::size_t at = 0;
    while (at < packed.size()) {
        handin::SheetCell cell;
        if (packed[at++] != '\0')
            cell.number = get<double>(packed, at);
        const auto length = get<std::uint32_t>(packed, at);
        cell.text.assign(packed.substr(at, length));
        at += length;
        row.push_back(std::move(cell));
    }
}

} // namespace

std::string PileSheet::name() const { return kPileSheetName; }
const std::vector<handin::SheetColumn>& PileSheet::columns() const { return m_documents.tableColumns(); }
std::size_t PileSheet::rowCount() const { return m_documents.sheetRowCount(); }
void PileSheet::row(std::size_t index, handin::SheetRow& row) const { m_documents.sheetRow(index, row); }
bool PileSheet::flagged(std::size_t index) const { return m_documents.sheetRowFlagged(index); }

// The page ends in a single time line: the new book goes where the old time line stood, and its
// own time line follows it.
void TextReport::appendBook(const Lines& book, const std::string& timeLine) {
    if (!m_lines.empty())
        m_lines.pop_back(); // the previous calculation's time line
    m_lines.insert(m_lines.end(), book.begin(), book.end());
    m_lines.push_back(timeLine);
}

void TextReport::replaceTimeLine(const std::string& line) {
    if (!m_lines.empty())
        m_lines.back() = line;
}

void TableReport::replaceTimeLine(const std::string& line) {
    if (!m_lines.empty())
        m_lines.back() = line;
}

void TextReport::removeLastBook() {
    // Delete the line before the last until the previous book's closing line stands directly
    // above the final time line. A page without such a line is left alone rather than emptied.
    if (m_lines.size() < 2)
        return;
    // Starts at the last book's own closing line, just above the time line, and walks up: with [A,
    // ===, B1, B2, ===, T] it stops at 2 and erases B1, B2 and ===, leaving [A, ===, T].
    std::size_t closing = m_lines.size() - 2;
    while (closing > 0 && m_lines[closing - 1] != kBookClosing)
        --closing;
    // Reached with a single book; deleteLast empties the pages itself when its only pile goes.
    if (closing == 0)
        return;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(closing), m_lines.end() - 1);
}

// Pile 1, or a page too short to hold the last closing block, starts again from the heading.
// Otherwise the previous closing block (m_closingSize lines) comes off, the row goes below the
// last row, and the new closing block follows. Its size is kept for the next row and for
// removeLastRow.
void TableReport::appendRow(int pileNumber, const Lines& heading, const std::string& row, const Lines& closing) {
    if (pileNumber <= 1 || m_lines.size() < m_closingSize) {
        m_lines = heading;
    } else {
        for (std::size_t k = 0; k < m_closingSize; ++k)
            m_lines.pop_back();
    }
    m_lines.push_back(row);
    m_lines.insert(m_lines.end(), closing.begin(), closing.end());
    m_closingSize = closing.size();
}

void TableReport::removeLastRow() {
    if (m_lines.size() < m_closingSize + 1)
        return;
    // The row sits just above the closing block: with a 4-line closing block it is the fifth line
    // from the end.
    m_lines.erase(m_lines.end() - static_cast<std::ptrdiff_t>(m_closingSize + 1));
}

void ReportDocuments::take(const PileParts& parts, PageSink* sink) {
    m_parts = parts;
    m_sink = sink;
}

void ReportDocuments::append(PilePages pages) {
    // The number is taken before advance, so the sink and the table see the new pile's number, 1
    // for the first pile.
    const int number = m_register.next();
    if (m_parts.pages) {
        m_book.appendBook(pages.book, pages.timeLine);
        m_table.appendRow(number, pages.tableHeading, pages.tableRow, pages.tableClosing);
    }
    if (m_sink)
        m_sink->pileEntered(pages, number);
    m_register.advance();
    m_save.markAllUnsaved();
    // Only one of the two row stores grows: the whole entry, which holds the sheet row, when the
    // hand-in is taken, or else just a packed row and its flag. sheetRowCount relies on this,
    // since the parts stay as take set them.
    if (m_parts.handIn) {
        m_entries.push_back(std::move(pages.entry));
    } else if (m_parts.sheet) {
        m_packedRows.push_back(packRow(pages.entry.tableRow));
        m_packedFlags.push_back(pages.entry.flagged);
    }
    // A pile without columns keeps the columns of the piles before it.
    if (!pages.tableColumns.empty())
        m_tableColumns = std::move(pages.tableColumns);
    // Copied before calculatedAt is moved into the list, so both hold the moment.
    m_timeLineAt = pages.calculatedAt;
    m_calculatedAt.push_back(std::move(pages.calculatedAt));
    // An empty any still takes a slot, so m_inputs and m_calculatedAt hold one entry per
    // registered pile for deleteLast's pops.
    m_inputs.push_back(m_parts.handIn ? std::move(pages.inputs) : std::any());
}

void ReportDocuments::replaceTimeLine(const std::string& line, const std::string& at) {
    if (m_register.count() == 0)
        return;
    m_book.replaceTimeLine(line);
    m_table.replaceTimeLine(line);
    m_timeLineAt = at;
}

void ReportDocuments::deleteLast() {
    // Deleting the only pile, or with none, resets everything, the save state included since
    // nothing is left to save; the parts, the sink and the table columns stay.
    if (m_register.count() <= 1) {
        m_register.clear();
        m_book.clear();
        m_table.clear();
        m_save.clear();
        m_entries.clear();
        m_packedRows.clear();
        m_packedFlags.clear();
        m_calculatedAt.clear();
        m_inputs.clear();
        m_timeLineAt.clear();
        return;
    }
    m_register.retreat();
    // The entry and packed stores hold a pile only when their part was taken, so each is popped
    // only while it is longer than the new count.
    if (m_entries.size() > static_cast<std::size_t>(m_register.count()))
        m_entries.pop_back();
    if (m_packedRows.size() > static_cast<std::size_t>(m_register.count())) {
        m_packedRows.pop_back();
        m_packedFlags.pop_back();
    }
    m_calculatedAt.pop_back();
    m_inputs.pop_back();
    m_table.removeLastRow();
    m_book.removeLastBook();
    // The shortened pages differ from any file saved before, so both can be saved again.
    m_save.markAllUnsaved();
}

handin::Sheet ReportDocuments::pileSheet() const {
    handin::Sheet sheet;
    sheet.sheetName = kPileSheetName;
    sheet.sheetColumns = m_tableColumns;
    const std::size_t count = sheetRowCount();
    sheet.rows.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        sheetRow(index, sheet.rows[index]);
        sheet.flags.push_back(sheetRowFlagged(index));
    }
    return sheet;
}

std::size_t ReportDocuments::sheetRowCount() const {
    // Reads whichever store holds the rows; both are empty when neither hand-in nor sheet is
    // taken, giving 0. The index passed to sheetRow and sheetRowFlagged must be below this count.
    return m_entries.empty() ? m_packedRows.size() : m_entries.size();
}

void ReportDocuments::sheetRow(std::size_t index, handin::SheetRow& row) const {
    if (m_entries.empty())
        unpackRow(m_packedRows[index], row);
    else
        row = m_entries[index].tableRow;
}

bool ReportDocuments::sheetRowFlagged(std::size_t index) const {
    return m_entries.empty() ? m_packedFlags[index] : m_entries[index].flagged;
}

} // namespace sp::report
