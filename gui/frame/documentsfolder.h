#pragma once
// Where "保存" writes: the user's documents folder, made when it does not exist yet; the home
// folder where the platform reports none; never the filesystem root. A window or the project may
// be given a folder of its own instead (a test's).

#include <QString>

#include <optional>

class QWidget;

namespace sp::gui::frame {

class MessageSink;

// Empty when no usable folder exists (then nothing is written).
QString documentsFolder();
// `chosen` where one was given, else the user's documents folder.
QString documentsFolder(const QString& chosen);

// Makes the folder when missing; false when it cannot be made or is the root.
bool prepareFolder(const QString& folder, QString& problem);
// The folder made ready for a save; nothing, after the warning "无法保存文件：…", when it cannot
// be made.
std::optional<QString> preparedFolder(const QString& folder, MessageSink& messages, QWidget* parent);

// A save dialog opens in `folder`, made if it is not there yet; one that cannot be made is left
// to the dialog.
QString folderForDialog(const QString& folder);

} // namespace sp::gui::frame
