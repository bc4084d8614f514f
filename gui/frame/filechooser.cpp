/*
 * Turns the desktop's file dialogs into optional paths that are empty on cancel. On top of any
 * FileChooser, it builds the rule that gives a suffix-less save name the suffix of the chosen
 * filter. DialogFileChooser reads back the selected filter; the base saveFileChoice leaves it
 * empty, so chooseSaveFile falls back to the first filter.
 */
#include "gui/frame/filechooser.h"

#include "gui/frame/messagesink.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace sp::gui::frame {

std::optional<QString> DialogFileChooser::saveFileName(QWidget* parent, const QString& caption,
                                                       const QString& suggested, const QString& filters) {
    // QFileDialog returns an empty string when cancelled, which becomes nothing here.
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, filters);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> DialogFileChooser::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                                       const QString& filters) {
    const QString path = QFileDialog::getOpenFileName(parent, caption, folder, filters);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<SaveChoice> DialogFileChooser::saveFileChoice(QWidget* parent, const QString& caption,
                                                            const QString& suggested,
                                                            const QString& filters) {
    QString filter;
    // The dialog writes the filter shown at acceptance into `filter`.
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggested, filters, &filter);
    if (path.isEmpty())
        return std::nullopt;
    return SaveChoice{path, filter};
}

std::optional<SaveChoice> FileChooser::saveFileChoice(QWidget* parent, const QString& caption,
                                                      const QString& suggested, const QString& filters) {
    const std::optional<QString> path = saveFileName(parent, caption, suggested, filters);
    if (!path)
        return std::nullopt;
    // An empty filter tells chooseSaveFile that the dialog did not report one.
    return SaveChoice{*path, {}};
}

namespace {

// "png" of "PNG 图片 (*.png)"; empty for a filter without one.
QString suffixOf(const QString& filter) {
    // Static, so the pattern is built once. It captures the first suffix only: "文本文件 (*.txt)"
    // gives "txt", and "Images (*.png *.jpg)" gives "png".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

std::optional<QString> chooseSaveFile(FileChooser& files, MessageSink& messages, QWidget* parent,
                                      const QString& caption, const QString& suggested,
                                      const QString& filters) {
    const std::optional<SaveChoice> choice = files.saveFileChoice(parent, caption, suggested, filters);
    // An empty path counts as a cancel too.
    if (!choice || choice->path.isEmpty())
        return std::nullopt;
    // A suffix already typed is kept even when it differs from the filter's: "结果.pdf" chosen under
    // the .txt filter stays as typed.
    if (!QFileInfo(choice->path).suffix().isEmpty())
        return choice->path;
    const QString chosenFilter =
        choice->filter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : choice->filter;
    const QString suffix = suffixOf(chosenFilter);
    if (suffix.isEmpty())
        return choice->path;
    // For example, "结果" under "(*.txt)" becomes "结果.txt".
    const QString path = choice->path + QLatin1Char('.') + suffix;
    // Refusing to replace cancels the whole save, not only the added suffix.
    if (QFileInfo::exists(path) &&
        !messages.askToReplace(
            parent, QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path))))
        return std::nullopt;
    return path;
}

} // namespace sp::gui::frame
