/*
 * Sets and reads back a widget's text colour through its palette. The palette belongs to the
 * editable drop-down's line edit, or else to the widget itself. The role depends on the widget's
 * kind: WindowText for labels, Text for the rest.
 */
#include "gui/frame/widgetcolours.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace sp::gui::frame {

namespace {

// The widget whose palette shows the text: an editable drop-down shows it in its line edit.
QWidget* textWidget(QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        return combo->lineEdit();
    return widget;
}

QPalette::ColorRole roleOf(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) ? QPalette::WindowText : QPalette::Text;
}

} // namespace

void setTextColour(QWidget* widget, core::Colour colour) {
    QWidget* target = textWidget(widget);
    QPalette palette = target->palette();
    const QColor c = QColor::fromRgba(colour);
    palette.setColor(roleOf(target), c);
    // A drop-down also gets ButtonText. It is set on the same palette as the text role, which is
    // the line edit's when the drop-down is editable.
    if (qobject_cast<QComboBox*>(widget))
        palette.setColor(QPalette::ButtonText, c);
    target->setPalette(palette);
}

core::Colour textColour(const QWidget* widget) {
    // Reads the same widget and role that setTextColour writes, so a colour set there comes back
    // as the same ARGB value.
    const QWidget* target = textWidget(const_cast<QWidget*>(widget));
    return target->palette().color(roleOf(target)).rgba();
}

} // namespace sp::gui::frame
