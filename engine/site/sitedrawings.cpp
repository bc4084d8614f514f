#include "engine/site/sitedrawings.h"

#include "engine/core/geometry.h"
#include "engine/core/roundstep.h"
#include "engine/core/text.h"
#include "engine/site/sitedesign.h"
#include "engine/site/sitetables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace sp::site {

namespace {

using handin::Anchor;
using handin::Colour;
using handin::Drawing;
using handin::FillPattern;
using handin::Label;
using handin::LineStyle;
using handin::Point;
using handin::Shape;
using site::Borehole;
using site::Design;
using site::Pile;
using site::Reason;
using site::Stratum;

// ---- Colours: tints that tell the ground apart on screen and still read as greys on paper ----

constexpr Colour kSoilTint{244, 232, 196, 255};
constexpr Colour kWeatheredTint{228, 206, 184, 255}; // 全风化, 强风化
constexpr Colour kModerateTint{208, 218, 232, 255};  // 中风化
constexpr Colour kSlightTint{180, 198, 222, 255};    // 微风化
constexpr Colour kCaveTint{255, 255, 255, 255};
constexpr Colour kPatternInk{70, 70, 70, 255};
constexpr Colour kBoundary{110, 110, 110, 255};
constexpr Colour kPileInk{150, 150, 150, 255};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kRockHeadInk{0, 84, 190, 255};
constexpr Colour kZoneInk{0, 125, 70, 255};
constexpr Colour kFailureInk{200, 0, 0, 255};
constexpr Colour kLeaderInk{90, 90, 90, 255};

// Type sizes, mm.
constexpr double kTitleSize = 3.0;
constexpr double kTextSize = 2.5;
constexpr double kSmallSize = 2.2;
constexpr double kTinySize = 2.0;

// ---- Texts ----

std::string metres(long long mm) { return site::metresText(mm); }
std::string kilonewtons(double kn) { return core::fixedText(kn, 15, 0); }

// The width of a markup text set at `size` mm, estimated from the book's font: a Chinese
// character one em, Latin letters and digits a little over half, scripts at 0.7. A touch wide, so
// that what is spaced by it never touches.
double textWidth(const std::string& markup, double size) {
    double width = 0.0;
    double scale = 1.0;
    std::vector<double> levels;
    for (std::size_t k = 0; k < markup.size();) {
        const unsigned char c = static_cast<unsigned char>(markup[k]);
        if ((c == '_' || c == '^') && k + 1 < markup.size() && markup[k + 1] == '{') {
            levels.push_back(scale);
            scale *= 0.7;
            k += 2;
            continue;
        }
        if (c == '}' && !levels.empty()) {
            scale = levels.back();
            levels.pop_back();
            ++k;
            continue;
        }
        std::size_t bytes = 1;
        char32_t code = c;
        if (c >= 0xF0) {
            bytes = 4;
            code = 0x10000;
        } else if (c >= 0xE0) {
            bytes = 3;
            code = static_cast<char32_t>(((c & 0x0F) << 12) |
                                         ((k + 1 < markup.size() ? markup[k + 1] & 0x3F : 0) << 6) |
                                         (k + 2 < markup.size() ? markup[k + 2] & 0x3F : 0));
        } else if (c >= 0xC0) {
            bytes = 2;
            code = 0x100;
        }
        double em = 0.6; // digits, most letters, Greek, × and the like
        if (code >= 0x2000)
            em = code == 0x2264 || code == 0x2265 || code == 0x2212 ? 0.6 : 1.0; // ≤ ≥ − are narrow
        else if (code == ' ' || code == '.' || code == ',' || code == ':' || code == '(' || code == ')')
            em = 0.32;
        else if (code == 'm' || code == 'w' || code == 'M' || code == 'W')
            em = 0.92;
        else if (code >= 'A' && code <= 'Z')
            em = 0.7;
        width += em * scale * size;
        k += bytes;
    }
    return width;
}

// The height a line of text takes, with the room around it that keeps two lines apart.
double lineHeight(double size) { return size * 1.25; }

// ---- What is drawn, collected before it is put in order ----

struct Canvas {
    std::vector<Shape> shapes;
    std::vector<Shape> boxes; // white under labels that lie over fills, drawn over every other shape
    std::vector<Label> labels;

    Shape& add(std::vector<Point> points, bool closed, double width = 0.25, Colour colour = handin::kBlack,
               LineStyle style = LineStyle::Solid) {
        Shape s;
        s.points = std::move(points);
        s.closed = closed;
        s.width = width;
        s.colour = colour;
        s.style = style;
        shapes.push_back(std::move(s));
        return shapes.back();
    }
    Shape& line(Point a, Point b, double width = 0.25, Colour colour = handin::kBlack,
                LineStyle style = LineStyle::Solid) {
        return add({a, b}, false, width, colour, style);
    }
    Shape& rect(double x0, double y0, double x1, double y1, double width = 0.25, Colour colour = handin::kBlack) {
        return add({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true, width, colour);
    }
    void fill(Shape& s, FillPattern pattern, Colour colour) {
        s.fill = pattern;
        s.fillColour = colour;
    }
    void text(Point at, std::string text, double size, Anchor anchor, Colour colour = handin::kBlack,
              bool boxed = false) {
        if (boxed) {
            const double w = textWidth(text, size);
            const double h = size * 1.15;
            double x0 = at.x, y0 = at.y;
            if (anchor == Anchor::Top || anchor == Anchor::Centre || anchor == Anchor::Bottom)
                x0 -= w / 2;
            else if (anchor == Anchor::TopRight || anchor == Anchor::Right || anchor == Anchor::BottomRight)
                x0 -= w;
            if (anchor == Anchor::Left || anchor == Anchor::Centre || anchor == Anchor::Right)
                y0 -= h / 2;
            else if (anchor == Anchor::BottomLeft || anchor == Anchor::Bottom || anchor == Anchor::BottomRight)
                y0 -= h;
            Shape box;
            const double pad = 0.4;
            box.points = {{x0 - pad, y0 - pad / 2}, {x0 + w + pad, y0 - pad / 2}, {x0 + w + pad, y0 + h + pad / 2},
                          {x0 - pad, y0 + h + pad / 2}};
            box.closed = true;
            box.width = 0.0;
            box.fill = FillPattern::Solid;
            box.fillColour = kWhite;
            boxes.push_back(std::move(box));
        }
        labels.push_back({at, std::move(text), size, anchor, colour});
    }

    Drawing finish(std::string caption, double width, double height) {
        Drawing d;
        d.caption = std::move(caption);
        d.width = width;
        d.height = height;
        d.shapes = std::move(shapes);
        d.shapes.insert(d.shapes.end(), boxes.begin(), boxes.end());
        d.labels = std::move(labels);
        return d;
    }
};

// ---- Labels kept apart along one direction ----

// A label that wants to sit at `want` (its middle) and takes `extent` along the line it is spread
// on; the one with the lowest `priority` is left out first when not all fit.
struct Slot {
    double want = 0.0;
    double extent = 0.0;
    double priority = 0.0;
    bool placed = true;
    double at = 0.0;
};

// Places the slots in [low, high] so that no two come closer than `gap`, each as near to where it
// wants to be as its neighbours let it (a run of labels that would touch is centred on where its
// members want to be). What does not fit is left out, the lowest priority first.
void spread(std::vector<Slot>& slots, double low, double high, double gap) {
    std::vector<std::size_t> order(slots.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return slots[a].want < slots[b].want; });
    for (Slot& s : slots)
        s.placed = true;
    while (true) {
        std::vector<std::size_t> active;
        double total = 0.0;
        for (std::size_t i : order)
            if (slots[i].placed) {
                total += slots[i].extent + (active.empty() ? 0.0 : gap);
                active.push_back(i);
            }
        if (active.empty())
            return;
        if (total > high - low) {
            std::size_t weakest = active.front();
            for (std::size_t i : active)
                if (slots[i].priority < slots[weakest].priority)
                    weakest = i;
            slots[weakest].placed = false;
            continue;
        }
        // Runs of touching labels, each placed at the mean of what its members want.
        struct Run {
            std::size_t first, last; // into `active`
            double start, length;
        };
        std::vector<Run> runs;
        auto settle = [&](Run& r) {
            double offset = 0.0, sum = 0.0;
            for (std::size_t k = r.first; k <= r.last; ++k) {
                const Slot& s = slots[active[k]];
                sum += s.want - (offset + s.extent / 2);
                offset += s.extent + gap;
            }
            r.start = std::clamp(sum / static_cast<double>(r.last - r.first + 1), low, high - r.length);
        };
        for (std::size_t k = 0; k < active.size(); ++k) {
            Run r{k, k, 0.0, slots[active[k]].extent};
            settle(r);
            runs.push_back(r);
            while (runs.size() > 1) {
                Run& prev = runs[runs.size() - 2];
                Run& last = runs.back();
                if (prev.start + prev.length + gap <= last.start + 1e-9)
                    break;
                prev.last = last.last;
                prev.length += gap + last.length;
                runs.pop_back();
                settle(runs.back());
            }
        }
        for (const Run& r : runs) {
            double offset = r.start;
            for (std::size_t k = r.first; k <= r.last; ++k) {
                Slot& s = slots[active[k]];
                s.at = offset + s.extent / 2;
                offset += s.extent + gap;
            }
        }
        return;
    }
}

// ---- The vertical scale ----

// The drawing's scale 1:n, the least of the usual ones at which `span` mm of ground takes no more
// than `room` mm of paper.
double verticalScale(double span, double room) {
    static constexpr std::array<double, 7> kMultiples{1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0};
    for (double power = 10.0; power < 1e12; power *= 10.0)
        for (double m : kMultiples)
            if (span / (m * power) <= room)
                return m * power;
    return 1e12;
}

struct Vertical {
    long long top = 0; // the elevation at y = y0, mm
    double y0 = 0.0;
    double scale = 100.0; // 1:scale
    double y(long long elevation) const { return y0 + static_cast<double>(top - elevation) / scale; }
};

std::string scaleText(double scale) { return "1:" + core::generalText(scale); }

// Ticks at round elevations (m) with their labels, left of an axis at `x` from `yTop` to `yBottom`.
void elevationAxis(Canvas& c, const Vertical& v, double x, double yTop, double yBottom) {
    c.line({x, yTop}, {x, yBottom}, 0.3);
    const double top = static_cast<double>(v.top) / 1000.0;
    const double spanM = (yBottom - yTop) * v.scale / 1000.0;
    // About one tick every 12 mm of paper.
    const double step = core::roundStep(spanM / std::max(1.0, (yBottom - yTop) / 12.0));
    const int decimals = step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    const double first = std::floor(top / step) * step;
    for (double e = first; (top - e) * 1000.0 / v.scale <= (yBottom - yTop) + 1e-9; e -= step) {
        const double y = v.y(std::llround(e * 1000.0));
        if (y < yTop - 1e-9)
            continue;
        c.line({x - 1.2, y}, {x, y}, 0.25);
        c.text({x - 1.8, y}, core::fixedText(e, 15, decimals), kSmallSize, Anchor::Right);
    }
    c.text({x, yTop - 2.0}, "标高 (m)", kSmallSize, Anchor::Bottom);
}

// ---- The ground ----

enum class Look { Soil, Weathered, Moderate, Slight, Cave, Seam };

const char* lookName(Look look) {
    switch (look) {
    case Look::Soil: return "土层";
    case Look::Weathered: return "全、强风化岩";
    case Look::Moderate: return "中风化岩";
    case Look::Slight: return "微风化岩";
    case Look::Cave: return "溶洞";
    case Look::Seam: return "软弱夹层（不计入嵌岩）";
    }
    return "";
}

Colour rockTint(const Stratum& s) {
    if (!s.weathering)
        return kModerateTint;
    switch (*s.weathering) {
    case site::Weathering::Full:
    case site::Weathering::Strong: return kWeatheredTint;
    case site::Weathering::Moderate: return kModerateTint;
    case site::Weathering::Slight: return kSlightTint;
    }
    return kModerateTint;
}

Look rockLook(const Stratum& s) {
    if (!s.weathering)
        return Look::Moderate;
    switch (*s.weathering) {
    case site::Weathering::Full:
    case site::Weathering::Strong: return Look::Weathered;
    case site::Weathering::Moderate: return Look::Moderate;
    case site::Weathering::Slight: return Look::Slight;
    }
    return Look::Moderate;
}

// How each stratum of a hole looks: soil, rock by its weathering, a cave, or a weak seam (rock
// that is not sound with sound rock both above and below it in the hole).
std::vector<Look> looksOf(const Borehole& hole) {
    std::vector<Look> looks;
    const std::size_t n = hole.strata.size();
    std::vector<bool> soundAbove(n, false), soundBelow(n, false);
    for (std::size_t i = 1; i < n; ++i)
        soundAbove[i] = soundAbove[i - 1] || site::isSound(hole.strata[i - 1]);
    for (std::size_t i = n; i-- > 1;)
        soundBelow[i - 1] = soundBelow[i] || site::isSound(hole.strata[i]);
    for (std::size_t i = 0; i < n; ++i) {
        const Stratum& s = hole.strata[i];
        if (s.kind == site::Kind::Soil)
            looks.push_back(Look::Soil);
        else if (s.kind == site::Kind::Cave)
            looks.push_back(Look::Cave);
        else if (!site::isSound(s) && soundAbove[i] && soundBelow[i])
            looks.push_back(Look::Seam);
        else
            looks.push_back(rockLook(s));
    }
    return looks;
}

// The stratum's fill, and over it the pattern of a cave or a seam.
void groundRect(Canvas& c, const Stratum& s, Look look, double x0, double y0, double x1, double y1) {
    Shape& base = c.rect(x0, y0, x1, y1, 0.0);
    c.fill(base, FillPattern::Solid,
           look == Look::Soil ? kSoilTint : look == Look::Cave ? kCaveTint : rockTint(s));
    if (look == Look::Cave)
        c.fill(c.rect(x0, y0, x1, y1, 0.0), FillPattern::Hatch, kPatternInk);
    else if (look == Look::Seam)
        c.fill(c.rect(x0, y0, x1, y1, 0.0), FillPattern::CrossHatch, kPatternInk);
}

// A legend's swatch for a look, `w` × `h` mm at (x, y).
void lookSwatch(Canvas& c, Look look, double x, double y, double w, double h) {
    Stratum s;
    s.kind = look == Look::Soil ? site::Kind::Soil : look == Look::Cave ? site::Kind::Cave : site::Kind::Rock;
    s.weathering = look == Look::Weathered ? site::Weathering::Strong
                   : look == Look::Slight  ? site::Weathering::Slight
                                           : site::Weathering::Moderate;
    groundRect(c, s, look, x, y, x + w, y + h);
    c.rect(x, y, x + w, y + h, 0.2, kBoundary);
}

// ---- The legend: entries in rows under the drawing ----

struct Legend {
    std::vector<Look> looks; // in the order met, each once
    bool pile = false;
    bool failedPile = false;
    bool rockHead = false;
    bool socket = false;
    bool zone = false;

    void see(Look look) {
        if (std::find(looks.begin(), looks.end(), look) == looks.end())
            looks.push_back(look);
    }
};

void pileBody(Canvas& c, double x0, double y0, double x1, double y1, bool dashed) {
    Shape& white = c.rect(x0, y0, x1, y1, 0.0);
    c.fill(white, FillPattern::Solid, kWhite);
    Shape& body = c.rect(x0, y0, x1, y1, 0.35);
    c.fill(body, FillPattern::Dots, kPileInk);
    if (dashed) {
        body.style = LineStyle::Dash;
        body.colour = kFailureInk;
    }
}

void drawLegend(Canvas& c, Legend legend, double x0, double y0, double x1, const std::string& note) {
    std::sort(legend.looks.begin(), legend.looks.end());
    struct Entry {
        std::string text;
        int kind; // 0 a look, 1 pile, 2 failed pile, 3 rock head, 4 socket, 5 zone
        Look look;
    };
    std::vector<Entry> entries;
    for (Look look : legend.looks)
        entries.push_back({lookName(look), 0, look});
    if (legend.pile)
        entries.push_back({"桩身", 1, Look::Soil});
    if (legend.failedPile)
        entries.push_back({"未求得桩底的桩", 2, Look::Soil});
    if (legend.rockHead)
        entries.push_back({"岩面", 3, Look::Soil});
    if (legend.socket)
        entries.push_back({"完整基岩嵌岩段长度", 4, Look::Soil});
    if (legend.zone)
        entries.push_back({"桩端以下须为完整基岩的范围", 5, Look::Soil});

    const double swatchW = 7.0, swatchH = 3.2, rowH = 5.0;
    double x = x0, y = y0;
    c.text({x0, y0}, "图例", kSmallSize, Anchor::TopLeft);
    x += textWidth("图例", kSmallSize) + 3.0;
    for (const Entry& e : entries) {
        const double w = swatchW + 1.5 + textWidth(e.text, kSmallSize) + 4.0;
        if (x + w > x1 && x > x0 + 12.0) {
            x = x0 + textWidth("图例", kSmallSize) + 3.0;
            y += rowH;
        }
        const double mid = y + swatchH / 2 + 0.1;
        switch (e.kind) {
        case 0: lookSwatch(c, e.look, x, y, swatchW, swatchH); break;
        case 1: pileBody(c, x, y, x + swatchW, y + swatchH, false); break;
        case 2: pileBody(c, x, y, x + swatchW, y + swatchH, true); break;
        case 3: c.line({x, mid}, {x + swatchW, mid}, 0.35, kRockHeadInk, LineStyle::Dash); break;
        case 4:
            c.line({x, mid}, {x + swatchW, mid}, 0.25);
            c.line({x, mid - 1.0}, {x, mid + 1.0}, 0.25);
            c.line({x + swatchW, mid - 1.0}, {x + swatchW, mid + 1.0}, 0.25);
            break;
        case 5:
            c.add({{x, mid - 1.2}, {x, mid}, {x + swatchW, mid}, {x + swatchW, mid - 1.2}}, false, 0.3, kZoneInk);
            break;
        }
        c.text({x + swatchW + 1.5, mid}, e.text, kSmallSize, Anchor::Left);
        x += w;
    }
    if (!note.empty())
        c.text({x0, y + rowH + 0.5}, note, kSmallSize, Anchor::TopLeft);
}

// A label set in a column, kept apart from its neighbours: where it wanted to be, and whether it
// needs a leader from there.
struct ColumnLabel {
    std::string text;
    double want = 0.0;
    double size = kSmallSize;
    Colour colour = handin::kBlack;
    double priority = 0.0;
    double freeFrom = 0.0, freeTo = 0.0; // where it may sit without a leader (its stratum)
};

// Sets the labels down one column: left-anchored at `x` (right-anchored with `right`), spread in
// [low, high]. When any has to leave its free range, the column moves out to `crowdedX` and each
// label moved from where it wanted to be gets a leader from (`leaderX`, want).
void setColumn(Canvas& c, const std::vector<ColumnLabel>& labels, double x, double crowdedX, bool right,
               double leaderX, double low, double high, bool boxed) {
    std::vector<Slot> slots;
    for (const ColumnLabel& l : labels)
        slots.push_back({l.want, lineHeight(l.size), l.priority});
    spread(slots, low, high, 0.3);
    std::vector<bool> moved(labels.size(), false);
    bool crowded = false;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const double half = lineHeight(labels[k].size) / 2;
        const double y = slots[k].at;
        const bool free = y - half >= labels[k].freeFrom - 1e-9 && y + half <= labels[k].freeTo + 1e-9;
        moved[k] = slots[k].placed && !free && std::abs(y - labels[k].want) > 0.2;
        crowded = crowded || moved[k];
    }
    if (crowded)
        x = crowdedX;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        if (!slots[k].placed)
            continue;
        const ColumnLabel& l = labels[k];
        const double y = slots[k].at;
        if (moved[k])
            c.line({leaderX, l.want}, {right ? x + 0.4 : x - 0.4, y}, 0.15, kLeaderInk);
        c.text({x, y}, l.text, l.size, right ? Anchor::Right : Anchor::Left, l.colour, boxed);
    }
}

// What a pile is called in a drawing's title: its hole and section.
std::string sectionText(const Pile& pile) {
    std::string text = std::string(core::sectionItemText(pile.section)) + " ";
    if (core::isRectangular(pile.section))
        return text + core::generalText(pile.d) + " × " + core::generalText(pile.c) + " mm";
    text += "d = " + core::generalText(pile.d) + " mm";
    if (pile.section == core::SectionType::Oblong)
        text += "，c = " + core::generalText(pile.c) + " mm";
    return text;
}

// The figures a pile without an answer comes with (the largest Ra and its toe, or the least toe
// that carries and how deep the hole must go), as the table's remark gives them.
std::string failureFigures(const Design& design) {
    Design figures = design;
    figures.message.clear();
    return site::remarkText(figures);
}

// The drawn width of a pile, mm: in proportion to d, but wide enough to read.
double profilePileWidth(const Pile& pile) { return pile.d > 0.0 ? std::clamp(pile.d * 0.012, 7.0, 22.0) : 7.0; }

// Where a pile ends in a drawing, elevation in mm: the toe found, else the toe the rules got to.
std::optional<long long> drawnToe(const Design& design) {
    if (design.ok)
        return design.toe;
    if (design.reason == Reason::Hole && design.leastToe)
        return design.leastToe;
    if (design.reason == Reason::Unreachable && design.maxToe)
        return design.maxToe;
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A pile's profile

handin::Drawing pileProfile(const Borehole& hole, const Pile& pile, const Design& design,
                            const site::Settings& settings) {
    constexpr double kWidth = 160.0, kHeight = 200.0;
    constexpr double kAxisX = 20.0;
    constexpr double kBandLeft = 24.0, kBandRight = 92.0;
    constexpr double kPileX = 56.0;
    constexpr double kPlotTop = 24.0, kPlotBottom = 170.0;
    constexpr double kElevationX = 95.0, kElevationEnd = 108.0;
    constexpr double kNameX = 111.0;
    Canvas c;
    Legend legend;

    const long long zone = site::zoneBelow(pile, settings);
    const std::optional<long long> toe = drawnToe(design);
    const long long holeBottom = hole.collar - hole.depth();

    // The elevations the drawing takes in: the collar and the pile top down to the hole's bottom
    // and the zone under the toe (for a hole too shallow, the depth it must reach).
    long long top = std::max(hole.collar, pile.top);
    long long bottom = std::min(holeBottom, pile.top);
    if (toe)
        bottom = std::min(bottom, *toe - (design.ok || design.reason == Reason::Hole ? zone : 0));
    if (design.holeMustReach)
        bottom = std::min(bottom, *design.holeMustReach);
    if (top - bottom < 1000)
        bottom = top - 1000;
    const double room = kPlotBottom - kPlotTop - 6.0;
    Vertical v;
    v.scale = verticalScale(static_cast<double>(top - bottom), room);
    v.top = top;
    v.y0 = kPlotTop + 3.0;

    elevationAxis(c, v, kAxisX, kPlotTop, kPlotBottom);

    // The hole as a band of strata.
    const std::vector<Look> looks = looksOf(hole);
    std::vector<ColumnLabel> names, bottoms;
    for (std::size_t i = 0; i < hole.strata.size(); ++i) {
        const Stratum& s = hole.strata[i];
        const double y0 = v.y(hole.collar - hole.topOf(i));
        const double y1 = v.y(hole.collar - s.bottom);
        groundRect(c, s, looks[i], kBandLeft, y0, kBandRight, y1);
        legend.see(looks[i]);
        c.line({kBandLeft, y1}, {kElevationX, y1}, 0.2, kBoundary);
        ColumnLabel name;
        name.text = s.name;
        name.want = (y0 + y1) / 2;
        name.size = kTextSize;
        name.priority = y1 - y0;
        name.freeFrom = y0;
        name.freeTo = y1;
        names.push_back(name);
        ColumnLabel b;
        b.text = metres(hole.collar - s.bottom);
        b.want = y1 - lineHeight(kSmallSize) / 2; // sitting on its boundary
        b.priority = i + 1 == hole.strata.size() ? 1e9 : y1 - y0;
        b.freeFrom = y1 - lineHeight(kSmallSize) - 0.5;
        b.freeTo = y1 + 0.5;
        bottoms.push_back(b);
    }
    if (!hole.strata.empty()) {
        c.rect(kBandLeft, v.y(hole.collar), kBandRight, v.y(holeBottom), 0.3);
        // The ground line at the collar.
        c.line({kBandLeft - 2.0, v.y(hole.collar)}, {kBandRight + 2.0, v.y(hole.collar)}, 0.4);
    }
    setColumn(c, names, kNameX, kNameX, false, kElevationEnd + 0.5, kPlotTop, kPlotBottom, false);
    setColumn(c, bottoms, kElevationX + 0.8, kElevationX + 0.8, false, kElevationX, kPlotTop, kPlotBottom, false);
    // The hole's name over its band, with the collar.
    c.text({kBandLeft, v.y(top) - 1.0}, hole.name + "  孔口 " + metres(hole.collar), kSmallSize,
           Anchor::BottomLeft);

    const double w = profilePileWidth(pile);
    const double pileLeft = kPileX - w / 2, pileRight = kPileX + w / 2;
    const double yTop = v.y(pile.top);
    std::vector<ColumnLabel> left, right;
    auto leftLabel = [&](std::string text, double y, Colour colour = handin::kBlack) {
        ColumnLabel l;
        l.text = std::move(text);
        l.want = y;
        l.colour = colour;
        l.priority = 1.0;
        l.freeFrom = y - 2.0;
        l.freeTo = y + 2.0;
        left.push_back(l);
    };

    // The rock head, across the band.
    if (design.rockHead) {
        const double y = v.y(*design.rockHead);
        c.line({kBandLeft, y}, {kBandRight, y}, 0.4, kRockHeadInk, LineStyle::Dash);
        leftLabel("岩面 " + metres(*design.rockHead), y - lineHeight(kSmallSize) / 2, kRockHeadInk);
        legend.rockHead = true;
    }

    // The pile.
    if (toe) {
        const bool dashed = !design.ok;
        pileBody(c, pileLeft, yTop, pileRight, v.y(*toe), dashed);
        (dashed ? legend.failedPile : legend.pile) = true;
        const std::string what = design.ok ? "桩底 " : design.reason == Reason::Hole ? "可承载桩底 " : "R_{a}最大桩底 ";
        leftLabel(what + metres(*toe), v.y(*toe), design.ok ? handin::kBlack : kFailureInk);
    } else {
        // Only its top is known: a heavy line across where it would stand.
        c.line({pileLeft, yTop}, {pileRight, yTop}, 0.6, kFailureInk);
    }
    leftLabel("桩顶 " + metres(pile.top), yTop - lineHeight(kSmallSize) / 2);
    // Its name over its top where the ground leaves room (the title names it anyway).
    if (yTop - 1.0 - lineHeight(kTextSize) >= v.y(top) + 0.6)
        c.text({kPileX, yTop - 1.0}, pile.name, kTextSize, Anchor::Bottom, handin::kBlack, true);

    // The socket's pieces, sound ones with their lengths, the others passed through.
    const double dimX = pileRight + 2.5;
    auto dimension = [&](double y0, double y1, Colour colour, LineStyle style) {
        c.line({dimX, y0}, {dimX, y1}, 0.25, colour, style);
        c.line({dimX - 1.0, y0}, {dimX + 1.0, y0}, 0.25, colour);
        c.line({dimX - 1.0, y1}, {dimX + 1.0, y1}, 0.25, colour);
    };
    auto rightLabel = [&](std::string text, double y0, double y1, Colour colour, double priority) {
        ColumnLabel l;
        l.text = std::move(text);
        l.want = (y0 + y1) / 2;
        l.colour = colour;
        l.priority = priority;
        l.freeFrom = y0;
        l.freeTo = y1;
        right.push_back(l);
    };
    if (design.ok && design.rockHead) {
        std::vector<site::SocketPiece> pieces;
        site::cutSocket(hole, hole.collar - *design.rockHead, hole.collar - design.toe, pieces);
        for (const site::SocketPiece& p : pieces) {
            const double y0 = v.y(hole.collar - p.top), y1 = v.y(hole.collar - p.bottom);
            const std::string length = metres(p.length()) + " m";
            if (p.sound) {
                dimension(y0, y1, handin::kBlack, LineStyle::Solid);
                rightLabel(length, y0, y1, handin::kBlack, 10.0 + (y1 - y0));
            } else {
                dimension(y0, y1, kLeaderInk, LineStyle::Dot);
                rightLabel(length + " 不计", y0, y1, kLeaderInk, 5.0 + (y1 - y0));
            }
        }
        legend.socket = true;
    }

    // The ground under the toe that must be sound.
    if (toe && (design.ok || design.reason == Reason::Hole)) {
        const double y0 = v.y(*toe), y1 = v.y(*toe - zone);
        const double x = dimX;
        const double inside = std::min(y1, v.y(holeBottom));
        c.add({{x - 1.5, y0}, {x, y0}, {x, std::max(y0, inside)}}, false, 0.35, kZoneInk);
        if (inside < y1)
            c.line({x, std::max(y0, inside)}, {x, y1}, 0.35, kZoneInk, LineStyle::Dash);
        c.line({x, y1}, {x - 1.5, y1}, 0.35, kZoneInk);
        rightLabel("桩端以下 " + metres(zone) + " m", y0, y1, kZoneInk, 100.0);
        if (design.holeMustReach)
            rightLabel("须钻至 " + metres(*design.holeMustReach), y1, y1 + 3.0, kFailureInk, 90.0);
        legend.zone = true;
    }
    // Both columns beside the pile keep below the ground's line and the hole's name over it.
    const double columnsTop = v.y(top) + 0.6;
    setColumn(c, left, pileLeft - 1.5, pileLeft - 4.5, true, pileLeft - 0.3, columnsTop, kPlotBottom, true);
    setColumn(c, right, dimX + 2.0, dimX + 5.0, false, dimX + 1.2, columnsTop, kPlotBottom, true);

    // The title: the pile and its hole, and what was found.
    c.text({4.0, 4.0}, pile.name + "  钻孔 " + hole.name + "  " + sectionText(pile), kTitleSize, Anchor::TopLeft);
    std::string line2;
    if (design.ok) {
        line2 = "R_{a} = " + kilonewtons(design.ra) + " kN ≥ R_{a,req} = " + kilonewtons(pile.raRequired) +
                " kN    L = " + metres(design.length) + " m    有效嵌岩 " + metres(design.soundLength) + " m";
        c.text({4.0, 9.5}, line2, kTextSize, Anchor::TopLeft);
    } else {
        c.text({4.0, 9.5}, "R_{a,req} = " + kilonewtons(pile.raRequired) + " kN    " + site::reasonMessage(design.reason),
               kTextSize, Anchor::TopLeft, kFailureInk);
        std::string figures = failureFigures(design);
        if (design.reason == Reason::Rc && pile.n)
            figures = "R_{c} = " + kilonewtons(design.rc) + " kN < N = " + kilonewtons(*pile.n) + " kN";
        if (!figures.empty())
            c.text({4.0, 14.0}, figures, kSmallSize, Anchor::TopLeft, kFailureInk);
    }

    drawLegend(c, legend, 4.0, kPlotBottom + 6.0, kWidth - 4.0,
               "竖向比例 " + scaleText(v.scale) + "，桩宽示意；标高、长度单位 m");
    return c.finish(pile.name + " 桩身与钻孔剖面", kWidth, kHeight);
}

// ---------------------------------------------------------------------------------------------
// A section through a line of piles

// The settings are not read: a section shows what the designs found, the zones under the toes
// are each pile's profile's.
handin::Drawing siteSection(const site::Site& site, const std::vector<Design>& designs,
                            const std::vector<std::size_t>& line, const site::Settings& /*settings*/) {
    constexpr double kWidth = 250.0, kHeight = 150.0;
    constexpr double kAxisX = 16.0;
    constexpr double kLeft = 22.0, kRight = 243.0;
    constexpr double kPlotTop = 20.0, kPlotBottom = 116.0;
    Canvas c;
    Legend legend;

    // Stations: runs of piles on one hole, in the order given.
    struct Station {
        std::size_t hole = 0;
        std::vector<std::size_t> piles;
        double x = 0.0; // the hole column's middle
        double leftExtent = 0.0, rightExtent = 0.0;
    };
    std::vector<Station> stations;
    for (std::size_t p : line) {
        if (p >= site.piles.size() || site.piles[p].hole >= site.holes.size())
            continue;
        const std::size_t h = site.piles[p].hole;
        if (stations.empty() || stations.back().hole != h)
            stations.push_back({h, {}});
        stations.back().piles.push_back(p);
    }
    auto designOf = [&](std::size_t p) -> const Design* { return p < designs.size() ? &designs[p] : nullptr; };

    // Widths: a hole's column and each pile beside it, shrunk together when they do not fit.
    double columnW = 6.0, gapW = 1.2;
    auto pileW = [&](std::size_t p, double factor) {
        const double d = site.piles[p].d;
        return (d > 0.0 ? std::clamp(d * 0.005, 2.5, 7.0) : 2.5) * factor;
    };
    const double room = kRight - kLeft - 6.0;
    double f = 1.0;
    auto extents = [&](double factor) {
        double total = 0.0;
        for (Station& s : stations) {
            s.leftExtent = columnW * factor / 2;
            s.rightExtent = columnW * factor / 2;
            for (std::size_t p : s.piles)
                s.rightExtent += gapW * factor + pileW(p, factor);
            total += s.leftExtent + s.rightExtent;
        }
        return total + 4.0 * factor * static_cast<double>(stations.empty() ? 0 : stations.size() - 1);
    };
    if (const double need = extents(1.0); need > room)
        f = room / need;
    extents(f);

    // Distances along the line where every hole has X and Y.
    std::vector<double> distances; // from station k to k + 1, m
    bool measured = stations.size() > 1;
    for (std::size_t k = 0; k + 1 < stations.size() && measured; ++k) {
        const Borehole& a = site.holes[stations[k].hole];
        const Borehole& b = site.holes[stations[k + 1].hole];
        if (!a.x || !a.y || !b.x || !b.y)
            measured = false;
        else
            distances.push_back(std::hypot(*b.x - *a.x, *b.y - *a.y));
    }
    const double totalDistance = std::accumulate(distances.begin(), distances.end(), 0.0);
    bool toScale = true; // every gap in proportion to its distance, none held at the least it needs
    if (!(totalDistance > 0.0))
        measured = false;
    if (!stations.empty()) {
        std::vector<double> need(stations.size() > 1 ? stations.size() - 1 : 0);
        for (std::size_t k = 0; k + 1 < stations.size(); ++k)
            need[k] = stations[k].rightExtent + stations[k + 1].leftExtent + 4.0 * f;
        const double span = room - stations.front().leftExtent - stations.back().rightExtent;
        std::vector<double> gaps(need.size());
        if (measured) {
            // The scale at which the gaps, each at least what its stations need, fill the room.
            double lo = 0.0, hi = span / totalDistance * 2.0 + 1.0;
            for (int it = 0; it < 60; ++it) {
                const double s = (lo + hi) / 2;
                double sum = 0.0;
                for (std::size_t k = 0; k < need.size(); ++k)
                    sum += std::max(need[k], distances[k] * s);
                (sum > span ? hi : lo) = s;
            }
            for (std::size_t k = 0; k < need.size(); ++k) {
                gaps[k] = std::max(need[k], distances[k] * lo);
                toScale = toScale && distances[k] * lo >= need[k];
            }
        } else {
            for (std::size_t k = 0; k < need.size(); ++k)
                gaps[k] = need.empty() ? 0.0 : span / static_cast<double>(need.size());
        }
        const double used = std::accumulate(gaps.begin(), gaps.end(), 0.0) + stations.front().leftExtent +
                            stations.back().rightExtent;
        double x = kLeft + 3.0 + (room - used) / 2 + stations.front().leftExtent;
        for (std::size_t k = 0; k < stations.size(); ++k) {
            stations[k].x = x;
            if (k < gaps.size())
                x += gaps[k];
        }
    }

    // The elevations taken in.
    long long top = 0, bottom = 0;
    bool any = false;
    auto take = [&](long long e) {
        top = any ? std::max(top, e) : e;
        bottom = any ? std::min(bottom, e) : e;
        any = true;
    };
    for (const Station& s : stations) {
        const Borehole& hole = site.holes[s.hole];
        take(hole.collar);
        take(hole.collar - hole.depth());
        for (std::size_t p : s.piles) {
            take(site.piles[p].top);
            if (const Design* d = designOf(p))
                if (const std::optional<long long> toe = drawnToe(*d))
                    take(*toe);
        }
    }
    if (!any)
        top = 0, bottom = -1000;
    if (top - bottom < 1000)
        bottom = top - 1000;
    Vertical v;
    v.scale = verticalScale(static_cast<double>(top - bottom), kPlotBottom - kPlotTop - 4.0);
    v.top = top;
    v.y0 = kPlotTop + 2.0;
    elevationAxis(c, v, kAxisX, kPlotTop, kPlotBottom);

    struct Box {
        double x0, x1, y0, y1;
    };
    std::vector<Box> taken;
    auto free = [&](const Box& b) {
        for (const Box& t : taken)
            if (b.x0 < t.x1 && t.x0 < b.x1 && b.y0 < t.y1 && t.y0 < b.y1)
                return false;
        return true;
    };

    // Each hole's column, its name under it.
    for (const Station& s : stations) {
        const Borehole& hole = site.holes[s.hole];
        const std::vector<Look> looks = looksOf(hole);
        const double x0 = s.x - columnW * f / 2, x1 = s.x + columnW * f / 2;
        for (std::size_t i = 0; i < hole.strata.size(); ++i) {
            groundRect(c, hole.strata[i], looks[i], x0, v.y(hole.collar - hole.topOf(i)), x1,
                       v.y(hole.collar - hole.strata[i].bottom));
            legend.see(looks[i]);
            c.line({x0, v.y(hole.collar - hole.strata[i].bottom)}, {x1, v.y(hole.collar - hole.strata[i].bottom)},
                   0.15, kBoundary);
        }
        c.rect(x0, v.y(hole.collar), x1, v.y(hole.collar - hole.depth()), 0.3);
        const double nameY = v.y(hole.collar - hole.depth()) + 1.0;
        const double nameW = textWidth(hole.name, kSmallSize);
        c.text({s.x, nameY}, hole.name, kSmallSize, Anchor::Top);
        taken.push_back({s.x - nameW / 2 - 0.3, s.x + nameW / 2 + 0.3, nameY, nameY + lineHeight(kSmallSize)});
    }

    // The ground line and the rock head, each joined from hole to hole.
    std::vector<Point> ground;
    for (const Station& s : stations) {
        const double y = v.y(site.holes[s.hole].collar);
        ground.push_back({s.x - s.leftExtent - 1.0, y});
        ground.push_back({s.x + s.rightExtent + 1.0, y});
    }
    if (ground.size() > 1)
        c.add(ground, false, 0.35);
    std::vector<Point> head;
    auto flushHead = [&] {
        if (head.size() > 1)
            c.add(head, false, 0.4, kRockHeadInk, LineStyle::Dash);
        head.clear();
    };
    for (const Station& s : stations) {
        std::optional<long long> rock;
        for (std::size_t p : s.piles)
            if (const Design* d = designOf(p); d && d->rockHead)
                rock = rock ? std::max(*rock, *d->rockHead) : *d->rockHead;
        if (!rock) {
            flushHead();
            continue;
        }
        legend.rockHead = true;
        head.push_back({s.x - s.leftExtent - 1.0, v.y(*rock)});
        head.push_back({s.x + s.rightExtent + 1.0, v.y(*rock)});
    }
    flushHead();

    // The piles, their names above them in as many rows as keep them apart, their toes under them.
    std::vector<std::string> failures;
    for (const Station& s : stations) {
        double x = s.x + columnW * f / 2;
        for (std::size_t p : s.piles) {
            const Pile& pile = site.piles[p];
            const double w = pileW(p, f);
            x += gapW * f;
            const double x0 = x, x1 = x + w, mid = x + w / 2;
            x += w;
            const Design* d = designOf(p);
            const std::optional<long long> toe = d ? drawnToe(*d) : std::nullopt;
            const bool ok = d && d->ok;
            const double yTop = v.y(pile.top);
            if (toe) {
                pileBody(c, x0, yTop, x1, v.y(*toe), !ok);
                (ok ? legend.pile : legend.failedPile) = true;
            } else {
                c.line({x0, yTop}, {x1, yTop}, 0.6, kFailureInk);
            }
            if (!ok)
                failures.push_back(pile.name + "（" + (d ? site::reasonLabel(d->reason) : "未计算") + "）");
            // The name: the lowest free row over the pile's top.
            const double nameW = textWidth(pile.name, kSmallSize);
            const double rowH = lineHeight(kSmallSize);
            for (int row = 0; row < 6; ++row) {
                const double yb = yTop - 0.8 - row * rowH;
                const Box b{mid - nameW / 2 - 0.3, mid + nameW / 2 + 0.3, yb - rowH, yb};
                if (!free(b) && row < 5)
                    continue;
                taken.push_back(b);
                if (row > 0)
                    c.line({mid, yTop}, {mid, yb - 0.1}, 0.15, kLeaderInk);
                c.text({mid, yb}, pile.name, kSmallSize, Anchor::Bottom, ok ? handin::kBlack : kFailureInk, true);
                break;
            }
        }
    }
    // The toes' elevations, each under its pile where there is room.
    for (const Station& s : stations) {
        double x = s.x + columnW * f / 2;
        for (std::size_t p : s.piles) {
            const double w = pileW(p, f);
            x += gapW * f;
            const double mid = x + w / 2;
            x += w;
            const Design* d = designOf(p);
            if (!d || !d->ok)
                continue;
            const std::string text = metres(d->toe);
            const double tw = textWidth(text, kTinySize);
            const double rowH = lineHeight(kTinySize);
            for (int row = 0; row < 4; ++row) {
                const double yt = v.y(d->toe) + 0.6 + row * rowH;
                const Box b{mid - tw / 2 - 0.3, mid + tw / 2 + 0.3, yt, yt + rowH};
                if (!free(b))
                    continue;
                taken.push_back(b);
                if (row > 0)
                    c.line({mid, v.y(d->toe)}, {mid, yt}, 0.15, kLeaderInk);
                c.text({mid, yt}, text, kTinySize, Anchor::Top, handin::kBlack, true);
                break;
            }
        }
    }

    // The distances between the holes along the line.
    if (measured) {
        const double y = kPlotBottom + 4.0;
        for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
            const double a = stations[k].x, b = stations[k + 1].x;
            c.line({a, y}, {b, y}, 0.2);
            c.line({a, y - 1.0}, {a, y + 1.0}, 0.2);
            c.line({b, y - 1.0}, {b, y + 1.0}, 0.2);
            const std::string text = core::fixedText(distances[k], 15, 2) + " m";
            if (textWidth(text, kTinySize) + 1.0 < b - a)
                c.text({(a + b) / 2, y - 0.4}, text, kTinySize, Anchor::Bottom);
        }
    }

    // The title.
    std::string title = "剖面";
    if (!line.empty() && line.front() < site.piles.size() && line.back() < site.piles.size())
        title += " " + site.piles[line.front()].name + " — " + site.piles[line.back()].name;
    c.text({4.0, 4.0}, title, kTitleSize, Anchor::TopLeft);
    if (!failures.empty()) {
        std::string text = "未求得桩底：";
        for (std::size_t k = 0; k < failures.size(); ++k)
            text += (k ? "、" : "") + failures[k];
        c.text({4.0 + textWidth(title, kTitleSize) + 6.0, 4.4}, text, kSmallSize, Anchor::TopLeft, kFailureInk);
    }
    drawLegend(c, legend, 4.0, kPlotBottom + 10.0, kWidth - 4.0,
               "竖向比例 " + scaleText(v.scale) +
                   (!measured ? "，水平示意" : toScale ? "，水平按孔距" : "，水平不按比例（孔距见标注）") +
                   "，桩宽示意；标高、孔距单位 m");
    std::string caption = "桩位剖面";
    if (!line.empty() && line.front() < site.piles.size() && line.back() < site.piles.size())
        caption = site.piles[line.front()].name + "—" + site.piles[line.back()].name + " 桩位剖面";
    return c.finish(caption, kWidth, kHeight);
}

} // namespace sp::site
