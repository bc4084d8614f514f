#pragma once
// What a save says, worded once for the whole program: where a file was written, and why one could
// not be.

#include "engine/core/safefilewriter.h"

#include <QString>

#include <string>

class QLabel;

namespace sp::gui::frame {

// "无法保存文件：<path>\n<reason>", as every save of the program words it.
QString writeFailureText(const QString& path, const QString& reason);
QString writeFailureText(const core::WriteResult& result);

// "<what>：<full path>", where an export wrote.
QString writtenText(const QString& what, const core::WriteResult& result);

// "已保存：<full path>" on a window's label, in black: where a save wrote, so the engineer can find it.
void showSavedPath(QLabel* label, const std::string& path);

} // namespace sp::gui::frame
