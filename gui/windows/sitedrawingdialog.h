#pragma once
// A drawing of the site in a window of its own beside the site window: a pile's profile with its
// calculation, or a section through chosen piles; "保存图表…" saves the drawing as PNG or SVG as
// the chart windows do.

#include "gui/charts/chartwindow.h"

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace sp::gui::windows {

class SiteDrawingDialog : public QDialog {
    Q_OBJECT
public:
    // `drawing` is taken into the dialog; `calculation` (rich text) beside it, none when empty.
    SiteDrawingDialog(const QString& title, QWidget* drawing, const QString& calculation,
                      const charts::ChartServices& services, QWidget* parent = nullptr);

    QWidget* drawing() const { return m_drawing; }
    // The calculation as plain text; empty without one.
    QString calculation() const;
    // "保存图表…": asks for a file and writes the drawing, then says where.
    void saveDrawing();

private:
    charts::ChartServices m_services;
    QWidget* m_drawing = nullptr;
    QTextBrowser* m_calculation = nullptr;
};

} // namespace sp::gui::windows
