#pragma once
// The few kinds of control the frame's layers are made of, named as the windows have always named
// their controls.

#include <QString>

class QColor;
class QLabel;
class QPushButton;
class QWidget;

namespace sp::gui::frame {

QPushButton* frameButton(QWidget* parent, const char* name, const QString& text, const QString& hint = {});
// A square button of `size` pixels (the "©", "≈", "★", page and delete-last buttons).
QPushButton* smallButton(QWidget* parent, const char* name, const QString& text, const QString& hint, int size);
// A layer's heading: large, bold, centred, in `colour`.
QLabel* titleLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour);

} // namespace sp::gui::frame
