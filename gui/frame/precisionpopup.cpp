#include "gui/frame/precisionpopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace sp::gui::frame {

PrecisionPopup::PrecisionPopup(QPushButton* button, QWidget* layer)
    : QListWidget(layer), m_button(button), m_layer(layer) {
    setObjectName(QStringLiteral("popbox_jingdu"));
    for (int k = 0; k < 5; ++k)
        addItem(QString::fromUtf8(core::precisionItem(static_cast<core::Precision>(k))));
    setCurrentRow(static_cast<int>(core::kDefaultPrecision));
    setFixedSize(110, 5 * 22 + 6);
    hide();
    connect(this, &QListWidget::currentRowChanged, this, [this] { emit chosen(isVisible()); });
    connect(m_button, &QPushButton::clicked, this, &PrecisionPopup::toggle);
}

core::Precision PrecisionPopup::precision() const {
    const int row = currentRow();
    return row >= 0 ? static_cast<core::Precision>(row) : core::kDefaultPrecision;
}

void PrecisionPopup::setPrecision(core::Precision precision) {
    const QSignalBlocker blocker(this);
    setCurrentRow(static_cast<int>(precision));
}

void PrecisionPopup::toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    const QPoint corner = m_button->mapTo(m_layer, QPoint(m_button->width(), m_button->height()));
    move(corner.x() - width(), corner.y() + 2);
    show();
    raise();
    // Clicks land on the window's children, so only the application sees them all; the filter
    // goes again once the popup is hidden.
    qApp->installEventFilter(this);
}

bool PrecisionPopup::eventFilter(QObject* watched, QEvent* event) {
    if (!isVisible()) {
        qApp->removeEventFilter(this);
        return false;
    }
    // Escape that no control of the window took, wherever the focus is.
    if (event->type() == QEvent::KeyPress && watched == window() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // The button toggles the popup itself; a click in the popup chooses.
    const bool own = target == m_button || target == this || isAncestorOf(target);
    if (target->window() == window() && !own)
        hide();
    return false;
}

} // namespace sp::gui::frame
