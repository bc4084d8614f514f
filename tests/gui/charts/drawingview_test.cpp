// A drawing painted: scaled to fit and centred, the solid fills, the hatching as lines with paper
// between them, and the labels; a DrawingView saved as PNG and SVG gives the drawing, the SVG as
// vectors and texts.

#include "gui/charts/drawingview.h"
#include "gui/charts/savechart.h"
#include "gui/handin/drawingpainter.h"

#include "guitest.h"

#include "engine/site/sitedrawings.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitereader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace sp;
using handin::Anchor;
using handin::FillPattern;

namespace {

handin::Shape rectangle(double x, double y, double w, double h) {
    handin::Shape s;
    s.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    s.closed = true;
    return s;
}

// 100 × 50 mm: a red solid square at the left, a hatched one at the right, a label under them.
handin::Drawing sample() {
    handin::Drawing d;
    d.caption = "ZH1 桩身与钻孔剖面";
    d.width = 100;
    d.height = 50;
    handin::Shape solid = rectangle(10, 10, 20, 20);
    solid.fill = FillPattern::Solid;
    solid.fillColour = {220, 30, 30, 255};
    solid.width = 0;
    handin::Shape hatched = rectangle(60, 10, 30, 20);
    hatched.fill = FillPattern::Hatch;
    hatched.fillColour = handin::kBlack;
    d.shapes = {solid, hatched};
    d.labels.push_back({{50, 40}, "Q_{rk} 溶洞 1046.20", 4.0, Anchor::Top, handin::kBlack});
    return d;
}

// A hole of many thin strata, rock and caves by turns under 2 m of soil, and a pile on it.
site::Site thinStrata() {
    site::Site s;
    site::Borehole h;
    h.name = "ZT1";
    h.collar = 1000000;
    h.x = 0.0;
    h.y = 0.0;
    auto add = [&](long long bottom, const char* name, site::Kind kind, site::Weathering w) {
        site::Stratum st;
        st.bottom = bottom;
        st.name = name;
        st.kind = kind;
        if (kind == site::Kind::Rock) {
            st.weathering = w;
            st.integrity = site::Integrity::FairlyIntact;
            st.frk = 30.0;
        }
        h.strata.push_back(st);
    };
    add(2000, "粉质黏土", site::Kind::Soil, site::Weathering::Moderate);
    for (int k = 0; k < 12; ++k)
        add(2150 + 150 * k, k % 2 ? "溶洞" : "中风化灰岩", k % 2 ? site::Kind::Cave : site::Kind::Rock,
            site::Weathering::Moderate);
    add(40000, "微风化白云岩", site::Kind::Rock, site::Weathering::Slight);
    s.holes = {h};
    site::Pile p;
    p.name = "ZA1";
    p.d = 1000;
    p.top = 998000;
    p.raRequired = 3000;
    s.piles = {p, p};
    s.piles[1].name = "ZA2";
    s.piles[1].raRequired = 1e7;
    return s;
}

bool dark(QRgb p) { return qGray(p) < 128; }
bool red(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }

// The share of a rectangle's pixels that pass a test.
template <class Test> double share(const QImage& image, QRect r, Test test) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return static_cast<double>(n) / (r.width() * r.height());
}

} // namespace

class DrawingViewTest : public QObject {
    Q_OBJECT
private slots:
    void paintsScaledAndCentred();
    void viewSavesThePictureAndVectors();
    void siteDrawingsSetNoTextOverAnother();
};

void DrawingViewTest::paintsScaledAndCentred() {
    // A 400 × 400 target: scaled 4 px/mm, the drawing's 200 px height centred, from y = 100.
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        gui::handin::paintDrawing(painter, sample(), QRectF(0, 0, 400, 400));
    }
    // The solid square at (10, 10)–(30, 30) mm: pixels (40, 140)–(120, 220).
    QVERIFY(share(image, QRect(44, 144, 72, 72), red) > 0.99);
    QVERIFY(share(image, QRect(0, 0, 400, 96), [](QRgb p) { return p == qRgb(255, 255, 255); }) == 1.0);
    // The hatching: lines with paper between them, neither blank nor solid; no red in it.
    const QRect hatch(244, 144, 112, 72);
    const double ink = share(image, hatch, dark);
    QVERIFY2(ink > 0.05 && ink < 0.5, qPrintable(QString::number(ink)));
    QVERIFY(share(image, hatch, red) == 0.0);
    // Every row and every column of the hatched square meets a line (45°, 6 px apart).
    for (int y = hatch.top(); y <= hatch.bottom(); y += 3)
        QVERIFY(share(image, QRect(hatch.left(), y, hatch.width(), 1), dark) > 0.0);
    // The label under the squares, set from y = 160 px downwards around x = 200, about 16 px high.
    const double text = share(image, QRect(100, 262, 200, 16), dark);
    QVERIFY2(text > 0.03, qPrintable(QString::number(text)));
    QVERIFY(share(image, QRect(0, 300, 400, 100), dark) == 0.0);
}

void DrawingViewTest::viewSavesThePictureAndVectors() {
    gui::charts::DrawingView view;
    view.setDrawing(sample());
    QCOMPARE(view.drawing(), sample());
    view.resize(416, 216);
    view.show();
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("profile.png"));
    const QString svg = dir.filePath(QStringLiteral("profile.svg"));
    QVERIFY(gui::charts::saveChart(&view, png).ok);
    QVERIFY(gui::charts::saveChart(&view, svg).ok);

    QImage image(png);
    QCOMPARE(image.size(), view.size() * gui::charts::kPngScale);
    image = image.convertToFormat(QImage::Format_RGB32);
    // 400 × 200 inside an 8 px border, three times over: 12 px/mm from (24, 24).
    QVERIFY(share(image, QRect(24 + 10 * 12 + 6, 24 + 10 * 12 + 6, 228, 228), red) > 0.99);
    const double ink = share(image, QRect(24 + 60 * 12 + 6, 24 + 10 * 12 + 6, 348, 228), dark);
    QVERIFY2(ink > 0.03 && ink < 0.5, qPrintable(QString::number(ink)));

    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("<svg")));
    QVERIFY(!text.contains(QStringLiteral("<image")));
    QVERIFY(text.contains(QStringLiteral("<path")) || text.contains(QStringLiteral("<polyline")));
    QVERIFY(text.contains(QStringLiteral("溶洞 1046.20")));
    QVERIFY(text.contains(QStringLiteral("ZH1 桩身与钻孔剖面")));
}

// Every profile of the example site, a section through each of its rows and one through them all,
// and a hole crowded with thin strata, measured with the font they are painted in: no text covers
// another, and every text lies on the paper.
void DrawingViewTest::siteDrawingsSetNoTextOverAnother() {
    const site::Settings settings;
    const site::Site s = site::readSite(SOCKETPILE_EXAMPLES "/site/boreholes.csv",
                                        SOCKETPILE_EXAMPLES "/site/piles.csv", settings);
    const std::vector<site::Design> designs = site::designSite(s, settings);
    std::vector<handin::Drawing> drawings;
    std::map<double, std::vector<std::size_t>> rows;
    for (std::size_t k = 0; k < s.piles.size(); ++k) {
        drawings.push_back(site::pileProfile(s.holes[s.piles[k].hole], s.piles[k], designs[k], settings));
        rows[s.holes[s.piles[k].hole].y.value_or(0.0)].push_back(k);
    }
    QCOMPARE(rows.size(), std::size_t{3});
    std::vector<std::size_t> all;
    for (const auto& [y, line] : rows) {
        drawings.push_back(site::siteSection(s, designs, line, settings));
        all.insert(all.end(), line.begin(), line.end());
    }
    drawings.push_back(site::siteSection(s, designs, all, settings));
    const site::Site thin = thinStrata();
    const std::vector<site::Design> thinDesigns = site::designSite(thin, settings);
    for (std::size_t k = 0; k < thin.piles.size(); ++k)
        drawings.push_back(site::pileProfile(thin.holes[0], thin.piles[k], thinDesigns[k], settings));
    drawings.push_back(site::siteSection(thin, thinDesigns, {0, 1}, settings));

    for (const handin::Drawing& d : drawings) {
        const QRectF paper(0, 0, d.width, d.height);
        std::vector<QRectF> boxes;
        for (const handin::Label& l : d.labels) {
            const QRectF box = gui::handin::labelRect(l);
            QVERIFY2(paper.contains(box), qPrintable(QString::fromStdString(d.caption + ": " + l.text)));
            boxes.push_back(box);
        }
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                QVERIFY2(!boxes[a].intersects(boxes[b]),
                         qPrintable(QString::fromStdString(d.caption + ": " + d.labels[a].text + " / " +
                                                           d.labels[b].text)));
    }
}

SOCKETPILE_QTEST_MAIN(DrawingViewTest)
#include "drawingview_test.moc"
