/*
 * Builds the Chinese texts a save shows. Each engine path is made absolute and given the
 * platform's separators before it reaches a message box or a label, so the engineer reads the full
 * location of the file.
 */
#include "gui/frame/savemessages.h"

#include "gui/frame/qttext.h"
#include "gui/frame/widgetcolours.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace sp::gui::frame {

namespace {

// A relative path resolves against the process's current folder, so the text names the folder the
// file actually went to.
QString fullPath(const std::string& path) {
    return QDir::toNativeSeparators(QFileInfo(q(path)).absoluteFilePath());
}

} // namespace

QString writeFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("无法保存文件：%1\n%2").arg(path, reason);
}

QString writeFailureText(const core::WriteResult& result) { return writeFailureText(q(result.path), q(result.reason)); }

QString writtenText(const QString& what, const core::WriteResult& result) {
    return QStringLiteral("%1：%2").arg(what, fullPath(result.path));
}

void showSavedPath(QLabel* label, const std::string& path) {
    label->setText(QStringLiteral("已保存：") + fullPath(path));
    setTextColour(label, core::kBlack);
}

} // namespace sp::gui::frame
