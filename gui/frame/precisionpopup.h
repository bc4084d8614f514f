#pragma once
// The precision popup: the five ways the results are rounded, in a list that floats over the input
// layer under its button ("≈"). The button opens and closes it; Escape or a click elsewhere in the
// window closes it choosing nothing; a click in it chooses.

#include "engine/core/text.h"

#include <QListWidget>

class QPushButton;

namespace sp::gui::frame {

class PrecisionPopup : public QListWidget {
    Q_OBJECT
public:
    // The popup over `layer`, opened under `button`; hidden until the button is pressed.
    PrecisionPopup(QPushButton* button, QWidget* layer);

    core::Precision precision() const;
    // Shows `precision` without announcing it as chosen.
    void setPrecision(core::Precision precision);

signals:
    // A precision was chosen; `whileOpen` when in the open popup (the window then calculates),
    // otherwise it waits for the next calculation.
    void chosen(bool whileOpen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();

    QPushButton* m_button;
    QWidget* m_layer;
};

} // namespace sp::gui::frame
