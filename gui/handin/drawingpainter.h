#pragma once
// A drawing painted: the same strokes, hatching and texts on the screen, in a PNG or SVG picture
// and on the pages of the book.

#include "engine/handin/drawing.h"

#include <QRectF>

class QPainter;

namespace sp::gui::handin {

// Paints `drawing` into `target` (in the painter's units), scaled the same both ways so that it
// keeps its shape, and centred; line widths and type sizes scale with it.
void paintDrawing(QPainter& painter, const sp::handin::Drawing& drawing, const QRectF& target);

// The box a label's text takes when painted, in the drawing's mm: its advance across, the font's
// ascent and descent down.
QRectF labelRect(const sp::handin::Label& label);

} // namespace sp::gui::handin
