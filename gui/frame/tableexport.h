#pragma once
// Exporting a table to a spreadsheet file from a window: the save dialog with its two file
// types, the type taken from the chosen name, and the warning when the file cannot be written.
// The documents layer exports its pile table this way, the optimisation page its result tables.

#include "engine/core/safefilewriter.h"
#include "gui/frame/documentexport.h"
#include "gui/frame/savemessages.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace sp::gui::frame {

enum class TableFormat { Xlsx, Csv };

struct TableTarget {
    std::filesystem::path path;
    TableFormat format = TableFormat::Xlsx;
};

// The dialog's file types.
QString tableFilters(); // "Excel 工作簿 (*.xlsx);;CSV UTF-8 (*.csv)"

// The file to write when the engineer chose `chosen`: a name ending in .csv (in any case) is CSV,
// one ending in .xlsx a workbook, and any other name becomes a workbook with ".xlsx" added.
TableTarget tableTarget(const QString& chosen);

// Asks for the file, opening in the documents folder at `fileName`; nothing when cancelled. A name
// without a suffix takes the type chosen in the dialog (see chooseSaveFile).
std::optional<TableTarget> chooseTableFile(const ExportContext& context, const QString& caption, const QString& fileName);

} // namespace sp::gui::frame
