/*
 * Shows a rock-layer grid in a QTableWidget whose private delegate changes only how cells look and
 * are edited. Number columns display two decimals while the cell keeps its text, the share-bar
 * column is drawn as a progress bar, weathering and integrity edit through fixed lists, and other
 * line editors take numeric keystrokes only. show() fills the cells under m_filling, so the
 * itemChanged connection reports only the engineer's edits, with the layer counted from 1.
 */
#include "gui/windows/rocklayerview.h"

#include "engine/core/numbers.h"
#include "engine/module2/module2form.h"
#include "engine/module2/module2settings.h"
#include "gui/optimise/columnwidths.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace sp::gui::windows {

namespace {

// A column counts as numeric unless it is one of the seven listed text, popup or bar columns.
bool isNumberColumn(int column) {
    return column != module2::kColLayer && column != module2::kColWeathering &&
           column != module2::kColIntegrity && column != module2::kColShare &&
           column != module2::kColShareBar && column != module2::kColRemark &&
           column != module2::kColHardness;
}

// Number cells show two decimals; the popup columns offer their lists; the share column is a bar.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int column = index.column();
        if (isNumberColumn(column)) {
            // Only text readStrict accepts is reformatted, e.g. "3.5" shows as "3.50"; text it
            // rejects shows as it stands.
            if (const auto v = core::readStrict(option->text.toStdString()))
                option->text = QString::number(*v, 'f', 2);
        }
        // Columns up to and including the share column are centred and later ones left-aligned, so
        // this depends on the column order module2 defines.
        option->displayAlignment =
            (column <= module2::kColShare ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.column() != module2::kColShareBar) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const std::string text = index.data().toString().toStdString();
        // One trailing '%' is dropped before reading, so "45%" and "45" both give 45; an empty
        // text is passed to readLenient as it is.
        const double share =
            core::readLenient(text.empty() || text.back() != '%' ? text : text.substr(0, text.size() - 1));
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(2, 3, -2, -3);
        bar.minimum = 0;
        bar.maximum = 100;
        // The share is clamped to 0–100 and truncated, e.g. 130 draws 100, -5 draws 0, 45.7 draws
        // 45.
        bar.progress = static_cast<int>(share < 0 ? 0 : (share > 100 ? 100 : share));
        bar.state = option.state | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const int column = index.column();
        // The two popup columns get a non-editable list, so their cells can only take an entry of
        // the module2 list.
        if (column == module2::kColWeathering || column == module2::kColIntegrity) {
            auto* box = new QComboBox(parent);
            for (const auto& item : column == module2::kColWeathering ? module2::weatheringItems()
                                                                      : module2::integrityClassItems())
                box->addItem(QString::fromStdString(item));
            return box;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Number cells take numeric keystrokes only.
            static const QRegularExpression numeric(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
            line->setValidator(new QRegularExpressionValidator(numeric, line));
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentText(index.data().toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, box->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

RockLayerView::RockLayerView(QWidget* parent)
    : QTableWidget(module2::kMaxLayers, module2::kColumnCount, parent) {
    setObjectName(QStringLiteral("StringGrid_QB2"));
    setItemDelegate(new CellDelegate(this));
    QStringList headers;
    for (int column = 0; column < module2::kColumnCount; ++column)
        headers << QString::fromUtf8(module2::columnHeader(column));
    setHorizontalHeaderLabels(headers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setSectionsMovable(false);
    // Each column is widened to its header and, for numbers, its widest value.
    for (int column = 0; column < module2::kColumnCount; ++column) {
        // A designed width of 0 falls back to the column's current width; number columns are also
        // measured against the widest two-decimal value.
        const int designed = module2::columnWidth(column);
        const QStringList cells =
            isNumberColumn(column) ? QStringList{optimise::widestTwoDecimalValue()} : QStringList{};
        setColumnWidth(column,
                       optimise::fittedColumnWidth(*this, *horizontalHeader(), cells, {headers[column]},
                                                   designed ? designed : columnWidth(column)));
    }
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // row + 1 turns the table row into the layer number the handler expects; edits made with
        // no handler set are dropped.
        if (!m_filling && m_edited)
            m_edited(item->row() + 1, item->column(), item->text());
    });
}

void RockLayerView::onEdited(std::function<void(int, int, const QString&)> handler) {
    m_edited = std::move(handler);
}

void RockLayerView::show(const module2::RockLayerGrid& grid) {
    // Setting a cell's text fires itemChanged, so the flag is raised for the whole fill to keep it
    // from reaching m_edited.
    m_filling = true;
    setRowCount(grid.layerCount());
    for (int row = 0; row < grid.layerCount(); ++row) {
        for (int column = 0; column < module2::kColumnCount; ++column) {
            // Cells are created on first use and reused afterwards; rows past layerCount were
            // already removed by setRowCount.
            QTableWidgetItem* cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            cell->setText(QString::fromStdString(grid.cell(row + 1, column)));
            // Flags are reset on every show so a cell's editability always follows
            // module2::cellEditable for its column.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (module2::cellEditable(column))
                flags |= Qt::ItemIsEditable;
            cell->setFlags(flags);
        }
    }
    m_filling = false;
}

} // namespace sp::gui::windows
