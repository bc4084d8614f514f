// The site's drawings painted to PNG files, to look at: every pile's profile and a section through
// each row of piles of a site (by default the example site), at 10 pixels to the millimetre.
//   site_drawing_demo FOLDER [BOREHOLES PILES]
#include "gui/handin/drawingpainter.h"

#include "engine/charts/sitedrawings.h"
#include "engine/project/sitesettings.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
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
            if (!save(charts::pileProfile(s.holes[pile.hole], pile, designs[k], settings), folder.filePath(name)))
                return 1;
        }
        // A row: the piles whose holes share a Y, in the file's order; piles of holes without one
        // make a row of their own.
        std::map<double, std::vector<std::size_t>> rows;
        for (std::size_t k = 0; k < s.piles.size(); ++k) {
            const site::Borehole& hole = s.holes[s.piles[k].hole];
            rows[hole.y ? *hole.y : -1e300].push_back(k);
        }
        int n = 0;
        for (const auto& [y, line] : rows)
            if (!save(charts::siteSection(s, designs, line, settings),
                      folder.filePath(QStringLiteral("section-%1.png").arg(++n))))
                return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
