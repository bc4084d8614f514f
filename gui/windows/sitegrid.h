#pragma once
// An editable grid of texts as a spreadsheet shows a table: numbered rows, lettered columns, the
// first row the column names (bold, on grey). A blank row and column at the end take what is
// typed or pasted next. Rows are kept exactly as given or typed, so that a table still being
// mended is kept as it stands; as a site::Table the rows carry the numbers the grid shows.

#include "engine/site/sitereader.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <string>
#include <vector>

namespace sp::gui::windows {

class SiteGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Rows = std::vector<std::vector<std::string>>;

    explicit SiteGridModel(QObject* parent = nullptr);

    void setRows(Rows rows);
    const Rows& rows() const { return m_rows; }
    // The grid as the site's readers take a file: row n of the grid is row n, blank rows left out.
    site::Table table() const;
    // A file's table as its rows stand in the file: a row the file numbers n goes to grid row n,
    // so that the grid numbers every row as the file's reader does.
    static Rows rowsOf(const site::Table& table);

    // Tab-separated rows (a spreadsheet's copy; quoted cells may hold tabs and line breaks) put
    // in at (row, column), the grid growing as needed.
    void paste(int row, int column, const QString& text);
    // The cells given emptied.
    void clearCells(const QModelIndexList& cells);
    void insertRowAt(int row);
    void removeRowsAt(std::vector<int> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A cell, a paste, a cleared or a removed row: what the engineer changed.
    void edited();

private:
    int widest() const;
    void setCell(std::size_t row, std::size_t column, std::string text, bool grow);
    Rows m_rows;
};

// The grid's view: Ctrl+V pastes at the current cell, Ctrl+C copies the selection as
// tab-separated rows, Delete empties the selected cells; its menu inserts and removes rows.
class SiteGridView : public QTableView {
    Q_OBJECT
public:
    explicit SiteGridView(SiteGridModel* model, QWidget* parent = nullptr);
    SiteGridModel* grid() const { return m_model; }
    void pasteText(const QString& text);
    // Shows and selects the cell of `row` (as numbered) under the column named `column`.
    void showCell(int row, const QString& column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void copySelection();
    SiteGridModel* m_model;
};

} // namespace sp::gui::windows
