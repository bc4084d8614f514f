/*
 * Asks where to write a table, takes the file type from the chosen name, and writes the pile
 * table. chooseTableFile opens the save dialog in the documents folder and hands the answer to
 * tableTarget. exportPileTable then picks the CSV or the workbook writer from the target's format.
 * It reports the outcome through the context's message sink: a warning with the reason, or the
 * full path written.
 */
#include "gui/frame/tableexport.h"

#include "engine/export/sheetfiles.h"
#include "gui/frame/filechooser.h"
#include "gui/frame/messagesink.h"
#include "gui/frame/qttext.h"

#include <QDir>
#include <QFileInfo>

namespace sp::gui::frame {

QString tableFilters() { return QStringLiteral("Excel 工作簿 (*.xlsx);;CSV UTF-8 (*.csv)"); }

TableTarget tableTarget(const QString& chosen) {
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    // Only the suffix's case is folded: "桩表.CSV" is written as CSV under exactly that name.
    if (suffix == QLatin1String("csv"))
        return {pathOf(chosen), TableFormat::Csv};
    // Any other suffix is kept and ".xlsx" is added after it: "piles.txt" becomes
    // "piles.txt.xlsx", so the written file's suffix matches its workbook format.
    const QString path = suffix == QLatin1String("xlsx") ? chosen : chosen + QStringLiteral(".xlsx");
    return {pathOf(path), TableFormat::Xlsx};
}

std::optional<TableTarget> chooseTableFile(const ExportContext& context, const QString& caption,
                                           const QString& fileName) {
    const QString suggested = QDir(context.documentsFolder).filePath(fileName);
    const std::optional<QString> chosen =
        chooseSaveFile(*context.files, *context.messages, context.parent, caption, suggested, tableFilters());
    if (!chosen)
        return std::nullopt;
    return tableTarget(*chosen);
}

// A pile table is a few rows, written at once on the window's thread.
void exportPileTable(const ExportContext& context) {
    // With no documents or an empty pile register there is nothing to export, and no dialog opens.
    if (!context.documents || context.documents->pileRegister().count() == 0)
        return;
    const std::optional<TableTarget> target =
        chooseTableFile(context, QStringLiteral("导出Excel"), QStringLiteral("嵌岩桩桩表.xlsx"));
    if (!target)
        return;
    const sp::handin::Sheet sheet = context.documents->pileSheet();
    const core::WriteResult written = target->format == TableFormat::Csv ? sheets::writeCsv(sheet, target->path)
                                                                         : sheets::writeXlsx({&sheet}, target->path);
    if (!written.ok)
        context.messages->warn(context.parent, writeFailureText(written));
    else
        context.messages->inform(context.parent, writtenText(QStringLiteral("桩表已导出"), written));
}

} // namespace sp::gui::frame
