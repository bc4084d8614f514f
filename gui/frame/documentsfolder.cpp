/*
 * Picks the folder saves write to and makes it exist before a write, turning a failure into the
 * warning the message sink shows.
 */
#include "gui/frame/documentsfolder.h"

#include "gui/frame/messagesink.h"
#include "gui/frame/savemessages.h"

#include <QDir>
#include <QStandardPaths>

namespace sp::gui::frame {

QString documentsFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}

QString documentsFolder(const QString& chosen) { return chosen.isEmpty() ? documentsFolder() : chosen; }

bool prepareFolder(const QString& folder, QString& problem) {
    // An empty folder or the filesystem root is refused before mkpath is tried.
    if (folder.isEmpty() || QDir(folder).isRoot()) {
        problem = QStringLiteral("没有可用的文档文件夹");
        return false;
    }
    // mkpath also returns true when the folder already exists, so false means it could not be
    // made.
    if (!QDir().mkpath(folder)) {
        problem = QStringLiteral("无法创建文件夹");
        return false;
    }
    return true;
}

std::optional<QString> preparedFolder(const QString& folder, MessageSink& messages, QWidget* parent) {
    QString problem;
    if (!prepareFolder(folder, problem)) {
        messages.warn(parent, writeFailureText(folder, problem));
        return std::nullopt;
    }
    return folder;
}

QString folderForDialog(const QString& folder) {
    // The result of mkpath is ignored: a folder that cannot be made is still handed to the dialog.
    QDir().mkpath(folder);
    return folder;
}

} // namespace sp::gui::frame
