/*
 * Backs the site grids with a table model over rows of strings and a view that adds
 * spreadsheet-style copy, paste, delete and row commands. The model reports one row and one column
 * more than its data holds, so the blank last row and column can take new input; a cell past a
 * row's end reads as empty text. Typed and pasted texts go through setCell, which grows the rows
 * only as far as the text needs, and each change the engineer makes ends with the edited signal.
 * Conversion to and from site::Table is left to the project's grid functions.
 */
#include "gui/windows/sitegrid.h"

#include "engine/project/sitegrids.h"
#include "gui/frame/qttext.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <map>

namespace sp::gui::windows {

using frame::q;

namespace {

// Spreadsheet letters: 0 → A, 25 → Z, 26 → AA.
QString columnLetters(int column) {
    // Bijective base 26. For column 27, n = 28 gives (27 % 26) = 1, which is 'B'; then n = 1 gives
    // 'A', so the result is "AB".
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// A spreadsheet's copy: tab-separated cells, rows ended by a line break; a quoted cell may hold
// tabs, line breaks and doubled quotes. The line break after the last row ends no further row.
std::vector<std::vector<QString>> tabRows(const QString& text) {
    std::vector<std::vector<QString>> rows;
    std::vector<QString> row;
    QString cell;
    bool cellStarted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A quote opens a quoted cell only as the first character of a cell; anywhere else it is
        // kept as an ordinary character.
        if (!cellStarted && cell.isEmpty() && c == u'"') {
            // A quoted cell: up to the quote that is not doubled.
            for (++i; i < n; ++i) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        cell += u'"';
                        ++i;
                        continue;
                    }
                    // The closing quote ends the quoted part and i rests on it, so the outer
                    // loop's ++i steps past it. Text after the closing quote and before the next
                    // tab is appended to the same cell. An unclosed quote takes the rest of the
                    // text into the cell.
                    break;
                }
                cell += text[i];
            }
            // The cell counts as begun even when the quotes held nothing, so a quoted empty cell
            // at the very end of the text still makes a cell.
            cellStarted = true;
            continue;
        }
        if (c == u'\t') {
            row.push_back(cell);
            cell.clear();
            cellStarted = false;
        } else if (c == u'\r' || c == u'\n') {
            // A \r\n pair counts as one line break; a lone \r or \n also ends the row.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            row.push_back(cell);
            rows.push_back(std::move(row));
            row.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // Text without a final line break still yields its last row. A trailing break leaves nothing
    // pending, so no empty row follows: "a\tb\r\n" gives the one row [a, b], and empty text gives
    // no rows.
    if (cellStarted || !cell.isEmpty() || !row.empty()) {
        row.push_back(cell);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A cell as a spreadsheet takes it from a copy: quoted when it holds a tab, a line break or a quote.
QString tabCell(const QString& text) {
    // Example: a"b becomes "a""b", which tabRows reads back as a"b. Text with none of these
    // characters comes back unchanged.
    if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'"'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

SiteGridModel::SiteGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void SiteGridModel::setRows(Rows rows) {
    // A full reset, because both the row and the column counts may change.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

site::Table SiteGridModel::table() const { return project::tableOfGrid(m_rows); }

SiteGridModel::Rows SiteGridModel::rowsOf(const site::Table& table) { return project::gridOfTable(table); }

int SiteGridModel::widest() const {
    std::size_t width = 0;
    for (const auto& row : m_rows)
        width = std::max(width, row.size());
    return static_cast<int>(width);
}

int SiteGridModel::rowCount(const QModelIndex& parent) const {
    // The extra row is the blank one that takes the next input.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size()) + 1;
}

int SiteGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // The header row sets the width a table has; a longer row widens it.
    return widest() + 1;
}

QVariant SiteGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto r = static_cast<std::size_t>(index.row());
    const auto c = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Cells past a row's end, and cells in the blank last row and column, show as empty text.
        if (r < m_rows.size() && c < m_rows[r].size())
            return q(m_rows[r][c]);
        return QString();
    case Qt::FontRole:
        if (r == 0) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        if (r == 0)
            return QBrush(QColor(0xE8, 0xE8, 0xE8));
        return {};
    default:
        return {};
    }
}

// grow is true for pastes. Then even an empty text extends the rows and the row, so the later
// cells of a pasted line keep their columns. Example: typing "" at row 5 of a 3-row grid returns
// early, while pasting it there resizes m_rows to 6, with empty rows 3 and 4. Resizing only ever
// lengthens.
void SiteGridModel::setCell(std::size_t row, std::size_t column, std::string text, bool grow) {
    // An empty cell typed past the end adds nothing; pasted, it keeps its place in the row.
    if (row >= m_rows.size()) {
        if (text.empty() && !grow)
            return;
        m_rows.resize(row + 1);
    }
    std::vector<std::string>& cells = m_rows[row];
    if (column >= cells.size()) {
        if (text.empty() && !grow)
            return;
        cells.resize(column + 1);
    }
    cells[column] = std::move(text);
}

bool SiteGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const auto r = static_cast<std::size_t>(index.row());
    const auto c = static_cast<std::size_t>(index.column());
    const std::string text = value.toString().toStdString();
    // Writing the text a cell already holds returns false with no signal, so committing an
    // unchanged editor is not counted as an edit. A cell past the row's end compares as empty.
    const bool had = r < m_rows.size() && c < m_rows[r].size();
    if ((had ? m_rows[r][c] : std::string()) == text)
        return false;
    // Counts are taken before and after the write. Text typed into the blank last row or column
    // enlarges the model, which dataChanged cannot announce, so in that case the model is reset
    // instead.
    const int rowsBefore = rowCount(), columnsBefore = columnCount();
    setCell(r, c, text, false);
    if (rowCount() != rowsBefore || columnCount() != columnsBefore) {
        beginResetModel();
        endResetModel();
    } else {
        emit dataChanged(index, index);
    }
    // edited goes out after the model's own signals, so a listener already sees the new cell.
    emit edited();
    return true;
}

Qt::ItemFlags SiteGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant SiteGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Columns are lettered from A and rows numbered from 1, so the header row shows as row 1.
    return orientation == Qt::Horizontal ? QVariant(columnLetters(section)) : QVariant(section + 1);
}

void SiteGridModel::paste(int row, int column, const QString& text) {
    const std::vector<std::vector<QString>> rows = tabRows(text);
    if (rows.empty())
        return;
    // However many cells the paste writes, it makes one reset and one edited signal. Line i of the
    // text goes to grid row row + i, and its cells run right from column.
    beginResetModel();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t r = static_cast<std::size_t>(row) + i;
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const std::size_t c = static_cast<std::size_t>(column) + j;
            setCell(r, c, rows[i][j].toStdString(), true);
        }
    }
    endResetModel();
    emit edited();
}

// Only cells that exist and hold text count. When none changed, no signal goes out at all.
void SiteGridModel::clearCells(const QModelIndexList& cells) {
    bool changed = false;
    for (const QModelIndex& index : cells) {
        const auto r = static_cast<std::size_t>(index.row());
        const auto c = static_cast<std::size_t>(index.column());
        if (r < m_rows.size() && c < m_rows[r].size() && !m_rows[r][c].empty()) {
            m_rows[r][c].clear();
            changed = true;
        }
    }
    if (!changed)
        return;
    // The cleared cells may be scattered, so one dataChanged over the whole grid stands for all of
    // them.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit edited();
}

void SiteGridModel::insertRowAt(int row) {
    // A negative row counts as 0. A row at or past the end of the data adds nothing.
    const auto at = static_cast<std::size_t>(std::max(row, 0));
    if (at >= m_rows.size())
        return; // the blank row at the end is there already
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::vector<std::string>{});
    endInsertRows();
    emit edited();
}

void SiteGridModel::removeRowsAt(std::vector<int> rows) {
    // Sorted in descending order and deduplicated, so each erase leaves the indices still to come
    // unchanged. The menu passes one entry per selected cell, so a row can arrive several times:
    // {1, 3, 1} becomes {3, 1}, and row 3 goes before row 1.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool changed = false;
    beginResetModel();
    for (const int row : rows) {
        if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
            continue;
        m_rows.erase(m_rows.begin() + row);
        changed = true;
    }
    // The reset runs even when nothing was removed; only edited depends on a change.
    endResetModel();
    if (changed)
        emit edited();
}

SiteGridView::SiteGridView(SiteGridModel* model, QWidget* parent) : QTableView(parent), m_model(model) {
    setModel(model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any key pressed on a cell starts editing it, as in a spreadsheet.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setDefaultSectionSize(72);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
}

void SiteGridView::pasteText(const QString& text) {
    const QModelIndex at = currentIndex();
    // Without a current cell the paste lands at the top-left, on the header row. The current cell
    // is set again afterwards, because the model reset inside paste clears it.
    m_model->paste(at.isValid() ? at.row() : 0, at.isValid() ? at.column() : 0, text);
    if (at.isValid())
        setCurrentIndex(m_model->index(at.row(), at.column()));
}

// The column is matched by name, trimmed on both sides, against the first row of the table. With
// no match, or with no rows, column 0 is used; for duplicate names the last match wins. Row n as
// numbered is grid row n - 1, so row 5 selects index row 4, and numbers below 1 go to the header
// row.
void SiteGridView::showCell(int row, const QString& column) {
    const site::Table::Row* header = nullptr;
    const site::Table table = m_model->table();
    if (!table.rows.empty())
        header = &table.rows.front();
    int at = 0;
    if (header)
        for (std::size_t c = 0; c < header->cells.size(); ++c)
            if (q(header->cells[c]).trimmed() == column.trimmed())
                at = static_cast<int>(c);
    const QModelIndex index = m_model->index(std::max(row, 1) - 1, at);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    setFocus();
}

void SiteGridView::copySelection() {
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;
    // The sorted maps group cells by row and column, so the copy runs top to bottom and left to
    // right whatever order the selection arrived in.
    std::map<int, std::map<int, QString>> byRow;
    int left = cells.front().column();
    for (const QModelIndex& index : cells) {
        byRow[index.row()][index.column()] = index.data().toString();
        left = std::min(left, index.column());
    }
    QString text;
    for (const auto& [row, columns] : byRow) {
        QStringList line;
        for (const auto& [column, cell] : columns) {
            // Gaps in a row are padded with empty cells, counted from the leftmost selected column
            // of the whole selection. Example: with B2 and D2 selected, left is 1; B is written,
            // then one empty cell fills column C, then D, giving "b\t\td\r\n".
            while (left + line.size() < column)
                line << QString();
            line << tabCell(cell);
        }
        text += line.join(u'\t') + QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

void SiteGridView::keyPressEvent(QKeyEvent* event) {
    // While a cell editor is open, the keys are left to the editor, so paste, copy and delete act
    // on its text and not on the grid.
    if (state() != QAbstractItemView::EditingState) {
        if (event->matches(QKeySequence::Paste)) {
            pasteText(QApplication::clipboard()->text());
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            copySelection();
            return;
        }
        // Delete and Backspace empty the selected cells without opening an editor.
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            m_model->clearCells(selectionModel()->selectedIndexes());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void SiteGridView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The index under the pointer is captured when the menu is built. Insert row needs a cell
    // there, and remove row needs a selection.
    const QModelIndex at = indexAt(event->pos());
    menu.addAction(QStringLiteral("粘贴"), this, [this] { pasteText(QApplication::clipboard()->text()); });
    menu.addAction(QStringLiteral("复制"), this, [this] { copySelection(); });
    menu.addSeparator();
    QAction* insert = menu.addAction(QStringLiteral("插入行"), this, [this, at] { m_model->insertRowAt(at.row()); });
    insert->setEnabled(at.isValid());
    QAction* remove = menu.addAction(QStringLiteral("删除行"), this, [this] {
        std::vector<int> rows;
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        m_model->removeRowsAt(std::move(rows));
    });
    remove->setEnabled(selectionModel()->hasSelection());
    menu.exec(event->globalPos());
}

} // namespace sp::gui::windows
