#include "gui/charts/drawingview.h"

#include "gui/handin/drawingpainter.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

namespace sp::gui::charts {

namespace {

// The white border around the drawing, in pixels.
constexpr int kMargin = 8;
// The size it asks for: about its printed size on a screen of 96 dpi, within what a laptop shows.
constexpr double kPixelsPerMm = 96.0 / 25.4;
constexpr int kMaxHintWidth = 1000;
constexpr int kMaxHintHeight = 680;

} // namespace

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DrawingView::setDrawing(const sp::handin::Drawing& drawing) {
    m_drawing = drawing;
    setWindowTitle(QString::fromStdString(drawing.caption));
    updateGeometry();
    update();
}

QSize DrawingView::sizeHint() const {
    if (!(m_drawing.width > 0) || !(m_drawing.height > 0))
        return {640, 480};
    double w = m_drawing.width * kPixelsPerMm;
    double h = m_drawing.height * kPixelsPerMm;
    const double shrink = std::min({1.0, kMaxHintWidth / w, kMaxHintHeight / h});
    return {static_cast<int>(std::lround(w * shrink)) + 2 * kMargin,
            static_cast<int>(std::lround(h * shrink)) + 2 * kMargin};
}

QSize DrawingView::minimumSizeHint() const { return {200, 160}; }

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    handin::paintDrawing(painter, m_drawing, QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin));
}

} // namespace sp::gui::charts
