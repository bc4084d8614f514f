/*
 * Adapts the engine's result table to a Qt table model that holds no cell data of its own. The row
 * count and each cell's text and header are read from the table only when a view asks, the column
 * count is the fixed kResultColumns, alignment comes from the module's column list, and text
 * colour comes from the optional per-row callback. refresh() resets the model so every view reads
 * everything again.
 */
#include "gui/optimise/resulttablemodel.h"

#include "engine/optimise/results/sortstate.h"

namespace sp::gui::optimise {

using namespace sp::optimise;

ResultTableModel::ResultTableModel(const ResultTable* table, ModuleKind module, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_module(module) {}

void ResultTableModel::refresh() {
    beginResetModel();
    endResetModel();
    // Header texts come from the table too, so views are told to read them again over every
    // column, 0 to kResultColumns - 1.
    emit headerDataChanged(Qt::Horizontal, 0, kResultColumns - 1);
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would be a cell asking for children; a flat table has none, so only the root
    // reports rows.
    return parent.isValid() ? 0 : static_cast<int>(m_table->rowCount());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kResultColumns; }

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(m_table->cell(row, index.column()));
    case Qt::TextAlignmentRole:
        // The module's column list says per column whether it is centred; any other column is
        // left-aligned and vertically centred.
        return resultColumns(m_module)[static_cast<std::size_t>(index.column())].centred
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // With no colour callback set, an empty QVariant leaves the view's own text colour.
        return m_rowColour ? m_rowColour(row) : QVariant();
    default:
        return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(m_table->header(section));
}

} // namespace sp::gui::optimise
