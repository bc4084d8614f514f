// Shows one chart widget over real data in a window of its own, to look at under Xvfb:
//   chart_views_demo capacity|resistance|space
#include "gui/charts/capacitychartview.h"
#include "gui/charts/designspacechartview.h"
#include "gui/charts/resistancechartview.h"

#include "optimisetestsupport.h"

#include "engine/module2/module2calc.h"
#include "engine/optimise/optimisepage.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QTimer>

using namespace sp;

// Picks a chart from argv[1], or the capacity chart when it is absent, and shows it in its own
// window. Any argv[2] changes the mode's behaviour: in "paint" it is the output file, in the
// default branch it selects a second set of inputs, and for the design-space views it turns on the
// hover.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("capacity");
    // Declared outside the branches because the design-space views keep a pointer to
    // page.visibleTable(), so page must outlive view until app.exec() returns.
    optimise::OptimisePage page;
    std::unique_ptr<QWidget> view;
    if (which == QLatin1String("resistance")) {
        module2::Inputs in;
        const char* rows[][4] = {{"1.0", "中风化", "较破碎", "10"}, {"2.0", "微风化", "完整", "40"},
                                 {"0.5", "中风化", "较完整", "20"}};
        // The layer count is set before any cell is written; grid rows run from 1 to 3 while
        // rows[] runs from 0 to 2.
        in.grid.setLayerCount(3);
        for (int i = 1; i <= 3; ++i) {
            in.grid.setCell(i, module2::kColLr, rows[i - 1][0]);
            in.grid.setCell(i, module2::kColWeathering, rows[i - 1][1]);
            in.grid.setCell(i, module2::kColIntegrity, rows[i - 1][2]);
            in.grid.setCell(i, module2::kColFrk, rows[i - 1][3]);
            // The remaining columns of each layer are set to empty strings.
            for (int c : {module2::kColKv, module2::kColC1, module2::kColC2, module2::kColQpk, module2::kColQsrk})
                in.grid.setCell(i, c, "");
        }
        auto v = std::make_unique<gui::charts::ResistanceChartView>();
        v->setBars(charts::resistanceBars(module2::calculate(in)));
        view = std::move(v);
    } else if (which == QLatin1String("paint") && argc > 2) {
        // The capacity chart painted into a rectangle of an A4-like page, written to argv[2].
        module1::Inputs in;
        in.section = core::SectionType::Round;
        in.d = "1150";
        in.c = "0";
        in.hr = "2.0d";
        in.frk = "10";
        in.integrity = "完整";
        // An image file is written instead of showing a window.
        QImage page(1240, 1754, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        // adjusted(-1, -1, 0, 0) moves the top-left corner out by one pixel, so the frame lies
        // just around the rectangle the chart is painted into.
        painter.drawRect(QRect(100, 200, 1040, 640).adjusted(-1, -1, 0, 0));
        gui::charts::paintCapacityChart(painter, QRectF(100, 200, 1040, 640), charts::capacityCurve(in));
        painter.end();
        // Returns before the event loop starts: 0 if the image was saved, 1 otherwise.
        return page.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    } else if (which == QLatin1String("space3")) {
        // Replaces the shared page with a Module3 page; it must be run before designSpace() reads
        // it.
        page = optimise::OptimisePage(optimise::ModuleKind::Module3);
        page.run(core::kDefaultPrecision);
        auto v = std::make_unique<gui::charts::DesignSpaceChartView>();
        v->resize(1300, 700);
        v->setSpace(charts::designSpace(page), &page.visibleTable());
        view = std::move(v);
    } else if (which == QLatin1String("space")) {
        using namespace optimise;
        // Each row gets three values, except the two filter rows, which get two.
        test::editRows(page, {{kRowSection, {"1", "1", "1"}},
                              {kRowDiameter, {"800", "2000", "100"}},
                              {kRowDepth, {"1.0d", "4.0d", "0.5d"}},
                              {kRowFrk, {"20", "50", "10"}},
                              {kRowBasis, {"1", "1", "1"}},
                              {kRowClass, {"1", "1", "1"}},
                              {kRowGrade, {"C30", "C30", "5"}},
                              {kRowProcess, {"2", "2", "2"}},
                              {kRowFilterRa, {"12000", "16000"}},
                              {kRowFilterRc, {"", ""}}});
        // Run after the edits, so the design space comes from the edited rows.
        page.run(core::kDefaultPrecision);
        auto v = std::make_unique<gui::charts::DesignSpaceChartView>();
        v->resize(1300, 700);
        v->setSpace(charts::designSpace(page), &page.visibleTable());
        view = std::move(v);
    } else {
        module1::Inputs in;
        in.section = core::SectionType::Round;
        // Any second argument switches all three of these inputs to the second set.
        in.d = argc > 2 ? "1500" : "1150";
        in.c = "0";
        in.hr = "2.0d";
        in.frk = argc > 2 ? "40" : "10";
        in.integrity = argc > 2 ? "较破碎" : "完整";
        charts::CurveRequest request;
        request.raRequired = 4000.0;
        request.axialForce = 9000.0;
        auto v = std::make_unique<gui::charts::CapacityChartView>();
        v->setCurve(charts::capacityCurve(in, request));
        view = std::move(v);
    }
    // The window title is the mode string, which makes the windows easy to tell apart.
    view->setWindowTitle(which);
    view->resize(1300, 700);
    view->move(0, 0);
    view->show();
    // "hover": the pointer goes to the cheapest candidate, to see its tooltip.
    if (auto* space = qobject_cast<gui::charts::DesignSpaceChartView*>(view.get());
        space && argc > 2 && space->space().cheapest)
        QTimer::singleShot(1000, space, [space] {
            // Runs one second after show(). The point is in viewport coordinates, so it is mapped
            // to global coordinates and moved one pixel right and down before the cursor is
            // placed.
            const QPointF at = space->positionOfRow(*space->space().cheapest);
            QCursor::setPos(space->viewport()->mapToGlobal(at.toPoint() + QPoint(1, 1)));
        });
    return app.exec();
}
