/*
 * Prints the hand-in book through Qt's print preview. The book is laid out once, and each preview
 * repaint paints that layout on an A4 portrait, full-page printer, with landscape pages rotated.
 */
#include "gui/frame/bookprint.h"

#include "gui/handin/bookrenderer.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace sp::gui::frame {

void prepareBookPrinter(QPrinter& printer) {
    // A full page makes the printer's coordinates cover the whole sheet rather than only its
    // printable area.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QString::fromUtf8(sp::handin::kBookTitle));
}

int paintBookOn(QPrinter& printer, const handin::LaidOutBook& book) {
    prepareBookPrinter(printer);
    return handin::paintBook(book, printer, handin::LandscapePages::Rotated);
}

void showBookPreview(QWidget* parent, const sp::handin::HandInBook& book) {
    const handin::Typesetter typesetter;
    // The repaint lambda captures laidOut by reference. This holds because exec keeps the dialog
    // running until this function returns.
    const handin::LaidOutBook laidOut = handin::layOutBook(book, typesetter);
    QPrinter printer(QPrinter::HighResolution);
    // The printer is set up before the dialog opens, so its first preview already uses A4
    // portrait. paintBookOn sets it up again on each request.
    prepareBookPrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlg_PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("打印预览 - ") + QString::fromUtf8(sp::handin::kBookTitle));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&laidOut](QPrinter* target) { paintBookOn(*target, laidOut); });
    dialog.resize(900, 700);
    dialog.exec();
}

} // namespace sp::gui::frame
