/*
 * Small factories that create parented, object-named Qt controls, so each is owned and deleted by
 * its Qt parent.
 */
#include "gui/frame/framewidgets.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace sp::gui::frame {

QPushButton* frameButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // An empty hint leaves the button without a tooltip.
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QPushButton* smallButton(QWidget* parent, const char* name, const QString& text, const QString& hint, int size) {
    QPushButton* b = frameButton(parent, name, text, hint);
    // Applies frameButton's naming and tooltip rules, then fixes the button to a square of `size`
    // pixels.
    b->setFixedSize(size, size);
    return b;
}

QLabel* titleLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setPixelSize(24);
    // A fixed 24-pixel bold font, independent of the page views' slider.
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    // The colour goes into the WindowText role, the one a QLabel draws its text in.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace sp::gui::frame
