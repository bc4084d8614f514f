/*
 * An application-wide event filter. On a QFileDialog's Polish event, it swaps in a proxy over the
 * dialog's file model that formats the displayed size and date with a default-constructed QLocale.
 * Every other column and role passes through unchanged.
 */
#include "gui/frame/filedialoglocale.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace sp::gui::frame {

namespace {

// The columns of the dialog's file model.
constexpr int kSizeColumn = 1;
// In QFileSystemModel the columns are name, size, type and date modified.
constexpr int kDateColumn = 3;

} // namespace

QVariant FileDialogLocale::Model::data(const QModelIndex& index, int role) const {
    // Without a QFileSystemModel source, the identity data is returned as it stands.
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != kSizeColumn && index.column() != kDateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // Directories show an empty size instead of a formatted one.
    if (index.column() == kSizeColumn)
        return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
    return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
}

bool FileDialogLocale::eventFilter(QObject* watched, QEvent* event) {
    // Before the dialog is first drawn; the model is set once.
    if (event->type() == QEvent::Polish)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched);
            dialog && !dynamic_cast<Model*>(dialog->proxyModel()))
            dialog->setProxyModel(new Model(dialog));
    return QObject::eventFilter(watched, event);
}

} // namespace sp::gui::frame
