#pragma once
// A drawing on screen: the engine's drawing (a pile's profile, a site's section) on white, scaled
// to fit the widget and centred. saveChart writes it as it shows it: a PNG drawn again at the
// larger scale, an SVG of its lines, fills and texts.

#include "engine/handin/drawing.h"

#include <QWidget>

namespace sp::gui::charts {

class DrawingView : public QWidget {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);

    // Shows `drawing`; its caption becomes the widget's title (an SVG saved from it is named so).
    void setDrawing(const sp::handin::Drawing& drawing);
    const sp::handin::Drawing& drawing() const { return m_drawing; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    sp::handin::Drawing m_drawing;
};

} // namespace sp::gui::charts
