/*
 * Shows a handin::Sheet as a read-only table and wraps it in a proxy that sorts and filters it.
 * Besides the display roles, the model answers kSortRole with a cell's number when it has one and
 * with its text otherwise. It answers kFlaggedRole with the row's flag, which also turns the row
 * red. The proxy sorts by kSortRole and, when set to failed rows only, keeps just the rows whose
 * first cell reports the flag.
 */
#include "gui/windows/sitetablemodel.h"

#include "gui/frame/qttext.h"

#include <QBrush>
#include <QCollator>
#include <QColor>

namespace sp::gui::windows {

using frame::q;

SiteTableModel::SiteTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SiteTableModel::setSheet(sp::handin::Sheet sheet) {
    beginResetModel();
    m_sheet = std::move(sheet);
    endResetModel();
}

int SiteTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_sheet.rows.size());
}

int SiteTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_sheet.sheetColumns.size());
}

QVariant SiteTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto r = static_cast<std::size_t>(index.row());
    const auto c = static_cast<std::size_t>(index.column());
    const sp::handin::SheetRow& row = m_sheet.rows[r];
    // A row shorter than the sheet's columns shows empty cells past its end.
    if (c >= row.size())
        return {};
    const sp::handin::SheetCell& cell = row[c];
    switch (role) {
    case Qt::DisplayRole:
        return q(cell.text);
    case Qt::ToolTipRole:
        // 说明 and 穿越 may be long: the whole text on the pointer.
        return cell.text.size() > 12 ? QVariant(q(cell.text)) : QVariant();
    case kSortRole:
        return cell.number ? QVariant(*cell.number) : QVariant(q(cell.text));
    case kFlaggedRole:
        return m_sheet.flagged(r);
    case Qt::ForegroundRole:
        return m_sheet.flagged(r) ? QVariant(QBrush(Qt::red)) : QVariant();
    case Qt::TextAlignmentRole:
        // Cells that carry a number are right-aligned and the rest left-aligned, both centred
        // vertically.
        return cell.number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SiteTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical || role != Qt::DisplayRole || section < 0 ||
        static_cast<std::size_t>(section) >= m_sheet.sheetColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const sp::handin::SheetColumn& column = m_sheet.sheetColumns[static_cast<std::size_t>(section)];
    // A unit goes on a second header line in brackets: title L with unit m reads "L\n(m)".
    return column.unit.empty() ? q(column.title) : q(column.title) + QStringLiteral("\n(") + q(column.unit) + u')';
}

SiteTableProxy::SiteTableProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(SiteTableModel::kSortRole);
}

void SiteTableProxy::setOnlyFailed(bool only) {
    // An unchanged setting returns at once, so no refilter runs.
    if (only == m_onlyFailed)
        return;
    m_onlyFailed = only;
    invalidateRowsFilter();
}

bool SiteTableProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(SiteTableModel::kSortRole), b = right.data(SiteTableModel::kSortRole);
    // A double in the sort role marks a figure; anything else is compared as text.
    const bool aNumber = a.typeId() == QMetaType::Double, bNumber = b.typeId() == QMetaType::Double;
    if (aNumber && bNumber)
        return a.toDouble() < b.toDouble();
    if (aNumber != bNumber) {
        // Figures before empty cells and words whichever way the column is sorted.
        const bool numberFirst = sortOrder() == Qt::AscendingOrder;
        // With an ascending sort, a figure on the left returns true. With a descending sort it
        // returns false, and because the proxy reverses the comparison, figures still come first.
        return aNumber == numberFirst;
    }
    // Built once, for the Chinese locale in numeric mode, so runs of digits compare by their
    // value.
    static const QCollator natural = [] {
        QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        collator.setNumericMode(true);
        return collator;
    }();
    const int order = natural.compare(a.toString(), b.toString());
    // Texts that compare equal keep the table's order.
    return order != 0 ? order < 0 : left.row() < right.row();
}

bool SiteTableProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (!m_onlyFailed)
        return true;
    // The flag belongs to the whole row, so column 0 is enough to read it.
    return sourceModel()->index(row, 0, parent).data(SiteTableModel::kFlaggedRole).toBool();
}

} // namespace sp::gui::windows
