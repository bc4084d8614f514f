// The site's drawings painted to PNG files, to look at: every pile's profile, a section through
// each row of piles of a site (by default the example site) and one through all its piles in the
// file's order, at 10 pixels to the millimetre.
//   site_drawing_demo FOLDER [BOREHOLES PILES]
#include "gui/charts/drawingview.h"
#include "gui/handin/drawingpainter.h"

#include "engine/site/sitedrawings.h"
#include "engine/project/sitesettings.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"

#include <QDir>
#include <QApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <exception>
#include <map>

using namespace sp;

namespace {

bool save(const handin::Drawing& drawing, const QString& path) {
    constexpr double kPixelsPerMm = 10.0;
    QImage image(static_cast<int>(drawing.width * kPixelsPerMm), static_cast<int>(drawing.height * kPixelsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    gui::handin::paintDrawing(painter, drawing, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    return image.save(path);
}

// The drawings at their size in mm, one to an A4 page of a PDF, as a book prints them.
bool savePdf(const std::vector<handin::Drawing>& drawings, const QString& path) {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(1200);
    QPainter painter(&pdf);
    const double dotsPerMm = pdf.resolution() / 25.4;
    for (std::size_t k = 0; k < drawings.size(); ++k) {
        const handin::Drawing& d = drawings[k];
        if (k > 0) {
            pdf.setPageOrientation(d.width > d.height ? QPageLayout::Landscape : QPageLayout::Portrait);
            pdf.newPage();
        } else {
            pdf.setPageOrientation(d.width > d.height ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        gui::handin::paintDrawing(painter, d, QRectF(10 * dotsPerMm, 10 * dotsPerMm, d.width * dotsPerMm, d.height * dotsPerMm));
    }
    return painter.end();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: site_drawing_demo FOLDER [BOREHOLES PILES]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const std::string examples = SOCKETPILE_EXAMPLES;
    const std::string boreholes = argc == 4 ? argv[2] : examples + "/site/boreholes.csv";
    const std::string piles = argc == 4 ? argv[3] : examples + "/site/piles.csv";
    try {
        const site::Settings settings = project::readSiteSettings(examples + "/site/settings.json");
        const site::Site s = site::readSite(boreholes, piles, settings);
        const std::vector<site::Design> designs = site::designSite(s, settings);
        for (std::size_t k = 0; k < s.piles.size(); ++k) {
            const site::Pile& pile = s.piles[k];
            const QString name = QString::fromStdString(pile.name) + QStringLiteral(".png");
            if (!save(site::pileProfile(s.holes[pile.hole], pile, designs[k], settings), folder.filePath(name)))
                return 1;
        }
        // A row: the piles whose holes share a Y, in the file's order; piles of holes without one
        // make a row of their own.
        std::map<double, std::vector<std::size_t>> rows;
        for (std::size_t k = 0; k < s.piles.size(); ++k) {
            const site::Borehole& hole = s.holes[s.piles[k].hole];
            rows[hole.y ? *hole.y : -1e300].push_back(k);
        }
        std::vector<std::size_t> all(s.piles.size());
        for (std::size_t k = 0; k < all.size(); ++k)
            all[k] = k;
        if (!save(site::siteSection(s, designs, all, settings), folder.filePath(QStringLiteral("section-all.png"))))
            return 1;
        // As the window shows them: a profile and a section in a DrawingView of a usual size.
        gui::charts::DrawingView view;
        view.setDrawing(site::pileProfile(s.holes[s.piles[3].hole], s.piles[3], designs[3], settings));
        view.resize(520, 640);
        if (!view.grab().save(folder.filePath(QStringLiteral("view-profile.png"))))
            return 1;
        view.setDrawing(site::siteSection(s, designs, all, settings));
        view.resize(900, 560);
        if (!view.grab().save(folder.filePath(QStringLiteral("view-section.png"))))
            return 1;
        if (!savePdf({site::pileProfile(s.holes[s.piles[3].hole], s.piles[3], designs[3], settings),
                      site::siteSection(s, designs, all, settings)},
                     folder.filePath(QStringLiteral("drawings.pdf"))))
            return 1;
        int n = 0;
        for (const auto& [y, line] : rows)
            if (!save(site::siteSection(s, designs, line, settings),
                      folder.filePath(QStringLiteral("section-%1.png").arg(++n))))
                return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
