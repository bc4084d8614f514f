#pragma once
// The pile-length table of a designed site on screen: the columns and texts of the table the
// files are written from, the piles without an answer in red, sorted by the figures themselves
// (not their texts) and, on demand, only the piles without an answer.

#include "engine/handin/handinbook.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace sp::gui::windows {

class SiteTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell sorts by: its number, or its text where it has none.
    static constexpr int kSortRole = Qt::UserRole + 1;
    // True on the rows of the piles without an answer.
    static constexpr int kFlaggedRole = Qt::UserRole + 2;

    explicit SiteTableModel(QObject* parent = nullptr);

    void setSheet(sp::handin::Sheet sheet);
    const sp::handin::Sheet& sheet() const { return m_sheet; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    sp::handin::Sheet m_sheet;
};

class SiteTableProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SiteTableProxy(QObject* parent = nullptr);
    void setOnlyFailed(bool only);
    bool onlyFailed() const { return m_onlyFailed; }

protected:
    // Figures by their numbers; a cell without one after every figure; texts in their natural
    // order (ZH2 before ZH10).
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    bool m_onlyFailed = false;
};

} // namespace sp::gui::windows
