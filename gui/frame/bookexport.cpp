/*
 * Exports the hand-in book as a PDF or shows its print preview. Both first require a pile in the
 * documents, then ask for the title-block names. PDF export further asks for a file, ensures a
 * .pdf suffix, writes under a wait cursor and reports the result through the message sink.
 * Cancelling at any step returns without a message.
 */
#include "gui/frame/documentexport.h"

#include "engine/charts/capacityfigure.h"
#include "gui/frame/booknames.h"
#include "gui/frame/bookprint.h"
#include "gui/frame/documentsfolder.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/qttext.h"
#include "gui/handin/bookrenderer.h"
#include "engine/report/handinassembly.h"

#include <QDir>
#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>

#include <filesystem>

namespace sp::gui::frame {

namespace {

bool holdsPiles(const ExportContext& context) {
    // documents may be null; both null documents and an empty pile register stop the export before
    // any dialog appears.
    return context.documents && context.documents->pileRegister().count() > 0;
}

// The names for the title block, asked of the engineer and remembered for next time.
std::optional<sp::handin::TitleBlock> askNames(const ExportContext& context) {
    DialogBookNames dialog;
    // A caller may put its own BookNames in the context; otherwise the stack dialog answers.
    BookNames* names = context.names ? context.names : &dialog;
    std::optional<sp::handin::TitleBlock> given = names->askNames(context.parent, rememberedNames());
    if (given) {
        // Only accepted names are stored. The date is set afterwards from context.now, and
        // rememberNames keeps only the table's fields.
        rememberNames(*given);
        given->date = report::bookDate(context.now);
    }
    return given;
}

sp::handin::HandInBook bookOf(const ExportContext& context, const sp::handin::TitleBlock& title) {
    return sp::charts::bookWithFigures(*context.documents, title, report::programLine(SOCKETPILE_VERSION));
}

// "嵌岩桩计算书_<工程名称>.pdf", the project's name cleared of what a file name cannot hold.
QString suggestedName(const std::string& project) {
    QString name = q(project).trimmed();
    // Backslash, slash, colon, *, ?, ", <, >, | and control characters become "_", so "A/B 楼"
    // gives "A_B 楼". Trimming first makes a blank project name fall back to the plain default
    // name.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("嵌岩桩计算书.pdf") : QStringLiteral("嵌岩桩计算书_%1.pdf").arg(name);
}

} // namespace

void exportBookPdf(const ExportContext& context) {
    if (!holdsPiles(context))
        return;
    const std::optional<sp::handin::TitleBlock> title = askNames(context);
    if (!title)
        return;
    std::optional<QString> path =
        chooseSaveFile(*context.files, *context.messages, context.parent, QStringLiteral("导出PDF"),
                       QDir(folderForDialog(context.documentsFolder)).filePath(suggestedName(title->project)),
                       QStringLiteral("PDF 文件 (*.pdf)"));
    if (!path)
        return;
    // The check ignores case, so "x.PDF" is kept as given.
    if (!path->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        *path += QStringLiteral(".pdf");

    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The path as the platform names files (UTF-16 on Windows, UTF-8 here).
    const std::filesystem::path target = pathOf(*path);
    const core::WriteResult written = handin::writePdf(bookOf(context, *title), target);
    // The cursor is restored right after writing, before any message box, whether or not writing
    // succeeded.
    QGuiApplication::restoreOverrideCursor();
    if (!written.ok) {
        context.messages->warn(context.parent,
                               QStringLiteral("无法导出PDF：%1\n%2").arg(QDir::toNativeSeparators(*path), q(written.reason)));
        return;
    }
    context.messages->inform(context.parent, QStringLiteral("计算书已导出：%1").arg(QDir::toNativeSeparators(*path)));
}

void printBook(const ExportContext& context) {
    if (!holdsPiles(context))
        return;
    const std::optional<sp::handin::TitleBlock> title = askNames(context);
    if (!title)
        return;
    // Printing needs no file path; the preview dialog does the rest.
    showBookPreview(context.parent, bookOf(context, *title));
}

} // namespace sp::gui::frame
