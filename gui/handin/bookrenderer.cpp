/*
 * Paints laid-out pages onto a paged device and packages the result as PDF bytes or as a PDF file.
 * paintBook walks the pages in order. When landscape pages are turned it switches the device's
 * page layout for each page; otherwise it rotates the painter onto portrait paper. It hands each
 * page to paintPage, which draws the page's element lists in a fixed back-to-front order. pdfOf
 * lays the book out and paints it into an in-memory PDF writer, and writePdf passes those bytes
 * through a SafeFileWriter that commits only after the append succeeds.
 */
#include "bookrenderer.h"

#include "drawingpainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <string_view>

namespace sp::gui::handin {

using namespace sp::handin;

namespace {

QPageLayout pageLayout(bool landscape) {
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Layers go from back to front: shades, rules, frames, strokes, embedded drawings, then every text
// run on top.
void paintPage(QPainter& painter, const PageContent& page) {
    for (const Shade& shade : page.shades)
        painter.fillRect(shade.rect, shade.colour);
    painter.setBrush(Qt::NoBrush);
    for (const Rule& rule : page.rules) {
        painter.setPen(QPen(Qt::black, rule.width, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(rule.line);
    }
    for (const Frame& frame : page.frames) {
        painter.setPen(QPen(frame.colour, frame.width));
        painter.drawRect(frame.rect);
    }
    for (const Stroke& stroke : page.strokes) {
        QPen pen(stroke.colour, stroke.width, stroke.style, Qt::FlatCap, Qt::RoundJoin);
        painter.setPen(pen);
        if (stroke.closed) {
            // A closed stroke is filled only when its fill colour has some alpha, and the brush is
            // cleared again so the following shapes stay unfilled.
            painter.setBrush(stroke.fill.alpha() > 0 ? QBrush(stroke.fill) : QBrush(Qt::NoBrush));
            painter.drawPolygon(stroke.points);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.drawPolyline(stroke.points);
        }
    }
    for (const PlacedDrawing& placed : page.drawings) {
        // Save and restore keep each drawing's painter state from leaking into the next drawing
        // and into the text.
        painter.save();
        paintDrawing(painter, placed.drawing, placed.rect);
        painter.restore();
    }
    // After strokes or drawings the pen carries some other width and style, so it is reset to
    // plain black before the colour check below.
    if (!page.strokes.empty() || !page.drawings.empty())
        painter.setPen(QPen(Qt::black));
    for (const TextRun& run : page.texts) {
        // Font and pen are changed only when a run differs from the previous one.
        if (painter.font() != run.font)
            painter.setFont(run.font);
        if (painter.pen().color() != run.colour)
            painter.setPen(run.colour);
        painter.drawText(run.origin, run.text);
    }
}

} // namespace

int paintBook(const LaidOutBook& book, QPagedPaintDevice& device, LandscapePages landscape) {
    if (book.pages.empty())
        return 0;
    const bool turned = landscape == LandscapePages::Turned;
    // The first page's layout has to be set before begin() opens the page. Later pages get their
    // layout just before newPage().
    device.setPageLayout(pageLayout(turned && book.pages.front().landscape));
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    // Page content is in units of kDotsPerInch per inch, and this ratio maps those units to device
    // pixels.
    const double scale = device.logicalDpiX() / kDotsPerInch;
    for (std::size_t k = 0; k < book.pages.size(); ++k) {
        const PageContent& page = book.pages[k];
        if (k > 0) {
            if (turned)
                device.setPageLayout(pageLayout(page.landscape));
            if (!device.newPage())
                return 0;
        }
        painter.save();
        painter.scale(scale, scale);
        if (!turned && page.landscape) {
            // The landscape page's top to the paper's left edge, where the book is bound.
            painter.translate(0, portraitFrame().size.height());
            // Applied in this order, a landscape point (x, y) lands at (y, H − x), where H is the
            // portrait height. So (0, 0) goes to the paper's bottom-left corner.
            painter.rotate(-90);
        }
        paintPage(painter, page);
        painter.restore();
    }
    // A failure to finish the output also reports 0 pages.
    return painter.end() ? static_cast<int>(book.pages.size()) : 0;
}

QByteArray pdfOf(const HandInBook& book) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in this block so that it is gone before the buffer's bytes are read.
        QPdfWriter writer(&buffer);
        // With the resolution equal to kDotsPerInch, paintBook's scale comes out as 1.
        writer.setResolution(static_cast<int>(kDotsPerInch));
        // An empty book title falls back to kBookTitle.
        writer.setTitle(QString::fromStdString(book.bookTitle.empty() ? std::string(kBookTitle) : book.bookTitle));
        writer.setCreator(QString::fromStdString(book.programLine));
        const Typesetter typesetter;
        if (paintBook(layOutBook(book, typesetter), writer, LandscapePages::Turned) == 0)
            return {};
    }
    return buffer.data();
}

core::WriteResult writePdf(const HandInBook& book, const std::filesystem::path& path) {
    const QByteArray bytes = pdfOf(book);
    // Nothing is written to path when the drawing failed.
    if (bytes.isEmpty())
        return {false, path.string(), "the book could not be drawn as PDF"};
    core::SafeFileWriter out(path);
    // Commit happens only after a successful append. Otherwise result() reports the failure and
    // the temporary file is not put in place.
    if (out.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        out.commit();
    return out.result();
}

} // namespace sp::gui::handin
