/*
 * Turns formula markup into sized and raised fragments, cuts the fragments into pieces that must
 * stay whole, packs those pieces greedily into lines of given widths, and adds each line's runs to
 * a page as text runs. parseMarkup feeds cut, cut feeds fill, and wrap chains the three; with
 * SpacesFirst, wrap tries again with breaks between Chinese characters when a line comes out too
 * wide. All measuring goes through one font-metrics cache per Typesetter, keyed by rounded pixel
 * size and boldness, so each style and script level builds its QFontMetricsF once.
 */
#include "richtext.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace sp::gui::handin {

namespace {

// A script is set at this share of the size of the text it belongs to.
constexpr double kScriptScale = 0.7;
// How far a subscript's baseline drops and a superscript's rises, in the em of the text it
// belongs to: low enough to read as an index, high enough to clear a preceding capital's middle.
constexpr double kSubscriptDrop = 0.2;
constexpr double kSuperscriptRise = 0.38;

// Code points in these ranges become units of their own in cut when ideographsBreak is set;
// anything below them, such as Latin letters and ASCII digits, only breaks at a blank.
bool isIdeograph(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// Marks a line must not start with, and marks it must not end with.
bool closingMark(char32_t c) {
    static const std::u32string marks = U"，。、；：？！）》」』】〕,.;:?!)%";
    return marks.find(c) != std::u32string::npos;
}
bool openingMark(char32_t c) {
    static const std::u32string marks = U"（《「『【〔(";
    return marks.find(c) != std::u32string::npos;
}

} // namespace

// Walks the UTF-8 bytes once with a stack of script levels: "_{" or "^{" pushes a level, "}" pops
// one, and the text between changes becomes one fragment of the level on top. Multi-byte sequences
// are never split, because their bytes are all above 0x7F and never match these ASCII marks.
// Example: "h_{r}^{2}" gives "h" (1, 0), "r" (0.7, -0.2) and "2" (0.7, 0.38).
std::vector<Fragment> parseMarkup(const std::string& markup) {
    struct Level {
        double scale;
        double rise;
    };
    std::vector<Level> levels{{1.0, 0.0}};
    std::vector<Fragment> fragments;
    std::string text;
    // An empty stretch makes no fragment, so "x_{}" yields only "x".
    auto flush = [&] {
        if (!text.empty())
            fragments.push_back({QString::fromUtf8(text), levels.back().scale, levels.back().rise});
        text.clear();
    };
    for (std::size_t k = 0; k < markup.size(); ++k) {
        const char ch = markup[k];
        // A '_' or '^' not followed by '{' stays in the text.
        if ((ch == '_' || ch == '^') && k + 1 < markup.size() && markup[k + 1] == '{') {
            flush();
            const Level outer = levels.back();
            const double shift = ch == '_' ? -kSubscriptDrop : kSuperscriptRise;
            // The shift is taken in the outer level's em and added to its rise, because every rise
            // is measured in the line's em. In "x^{a_{i}}", "i" gets scale 0.49 and rise 0.38 -
            // 0.2 * 0.7 = 0.24.
            levels.push_back({outer.scale * kScriptScale, outer.rise + shift * outer.scale});
            ++k;
            continue;
        }
        // A '}' with no script open stays in the text. A script never closed runs to the end and
        // is flushed by the last flush().
        if (ch == '}' && levels.size() > 1) {
            flush();
            levels.pop_back();
            continue;
        }
        text += ch;
    }
    flush();
    return fragments;
}

// Looks the candidates up in list order, with kBookFontFamily first.
QString bookFontFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const char* candidate : {kBookFontFamily, "Microsoft YaHei", "SimSun"})
        if (installed.contains(QString::fromUtf8(candidate)))
            return QString::fromUtf8(candidate);
    return QString::fromUtf8(kBookFontFamily);
}

Typesetter::Typesetter(const QString& family) : m_family(family) {}

Typesetter::~Typesetter() = default;

// A 10.5 pt style is 10.5 * 1200 / 72 = 175 dots; at script scale 0.7 that is 122.5, which lround
// makes 123. Sizes that would round to 0 are raised to 1.
QFont Typesetter::font(const TextStyle& style, double scale) const {
    QFont font(m_family);
    // Pixel sizes in dots, so that a painter scaled to another device scales the text with the rest.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pt(style.points) * scale))));
    font.setBold(style.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The key uses the same rounded pixel size as font(), so two scales that round alike share one
// entry. Entries stay for the Typesetter's life, and the returned reference lives as long.
const QFontMetricsF& Typesetter::metrics(const TextStyle& style, double scale) const {
    const Key key{static_cast<int>(std::lround(pt(style.points) * scale)), style.bold};
    auto found = m_metrics.find(key);
    if (found == m_metrics.end())
        found = m_metrics.emplace(key, std::make_unique<QFontMetricsF>(font(style, scale))).first;
    return *found->second;
}

// Adds each fragment's advance at its own scale; rises do not affect the width, and nothing is
// broken.
double Typesetter::width(const std::string& markup, const TextStyle& style) const {
    double total = 0;
    for (const Fragment& fragment : parseMarkup(markup))
        total += metrics(style, fragment.scale).horizontalAdvance(fragment.text);
    return total;
}

// Centres ascent plus descent in the line. For a 280-dot line and a font with ascent 150 and
// descent 40, the baseline is (280 - 190) / 2 + 150 = 195 dots below the line's top.
double Typesetter::baselineIn(const TextStyle& style, double lineHeight) const {
    const QFontMetricsF& m = metrics(style);
    return (lineHeight - (m.ascent() + m.descent())) / 2 + m.ascent();
}

// With ideographsBreak set, "嵌岩（桩）。" is cut into "嵌", "岩" and "（桩）。": the opening mark draws "桩"
// after it, and the closing marks join it. Without the flag, the whole string is one unit up to
// the next blank.
std::vector<Typesetter::Unit> Typesetter::cut(const std::vector<Fragment>& fragments, const TextStyle& style,
                                              bool ideographsBreak) const {
    // A blank ends a unit; each Chinese character is a unit of its own unless only blanks break;
    // a closing mark joins the unit before it as an opening mark joins the one after.
    std::vector<Unit> units;
    // Blanks gathered since the last non-blank; they become the space of the next unit. Leading
    // blanks are dropped because no unit exists yet, and trailing blanks are dropped because no
    // unit follows them.
    QString pendingSpace;
    int pendingFragment = 0;
    bool open = false;     // the last unit may still grow
    bool joinNext = false; // the last unit ended with an opening mark
    auto addTo = [](Unit& unit, int fragment, const QString& text) {
        if (unit.pieces.empty() || unit.pieces.back().fragment != fragment)
            unit.pieces.push_back({fragment, QString()});
        unit.pieces.back().text += text;
    };
    for (int f = 0; f < static_cast<int>(fragments.size()); ++f) {
        const QString& text = fragments[static_cast<std::size_t>(f)].text;
        for (int k = 0; k < text.size();) {
            // A surrogate pair is read as one code point, so it is never split between units; a
            // lone high surrogate at the end is taken as it stands.
            const char32_t c = text.at(k).isHighSurrogate() && k + 1 < text.size()
                                   ? QChar::surrogateToUcs4(text.at(k), text.at(k + 1))
                                   : text.at(k).unicode();
            const QString ch = text.mid(k, c > 0xFFFF ? 2 : 1);
            k += static_cast<int>(ch.size());
            // Only U+0020 separates units; other spaces, such as the thin space between digit
            // groups, join the unit they are in.
            if (c == U' ') {
                if (pendingSpace.isEmpty())
                    pendingFragment = f;
                pendingSpace += ch;
                open = false;
                joinNext = false;
                continue;
            }
            const bool ideograph = ideographsBreak && isIdeograph(c);
            // A blank before a character always starts a new unit, even before a closing mark.
            const bool joins =
                !units.empty() && pendingSpace.isEmpty() && ((open && !ideograph) || joinNext || closingMark(c));
            if (!joins) {
                Unit unit;
                unit.space = units.empty() ? QString() : pendingSpace;
                unit.spaceFragment = pendingFragment;
                units.push_back(std::move(unit));
            }
            pendingSpace.clear();
            addTo(units.back(), f, ch);
            open = !ideograph && !openingMark(c);
            joinNext = openingMark(c);
        }
    }
    // Widths are measured only after cutting, each piece at its fragment's scale and the space at
    // the scale of the fragment it came from.
    for (Unit& unit : units) {
        for (const Piece& piece : unit.pieces)
            unit.width += metrics(style, fragments[static_cast<std::size_t>(piece.fragment)].scale)
                              .horizontalAdvance(piece.text);
        if (!unit.space.isEmpty())
            unit.spaceWidth = metrics(style, fragments[static_cast<std::size_t>(unit.spaceFragment)].scale)
                                  .horizontalAdvance(unit.space);
    }
    return units;
}

// A unit that does not fit ends the line and starts the next one without its space. A unit wider
// than the limit still goes onto an empty line alone, and empty input gives one empty line.
std::vector<TextLine> Typesetter::fill(const std::vector<Fragment>& fragments, const std::vector<Unit>& units,
                                       const TextStyle& style, double firstWidth, double nextWidth) const {
    // Greedily, then each line's pieces set as runs of one script level each.
    std::vector<TextLine> lines;
    std::vector<const Unit*> current;
    double used = 0;
    auto finish = [&] {
        TextLine line;
        for (std::size_t u = 0; u < current.size(); ++u) {
            const Unit& unit = *current[u];
            std::vector<Piece> pieces;
            if (u > 0 && !unit.space.isEmpty())
                pieces.push_back({unit.spaceFragment, unit.space});
            pieces.insert(pieces.end(), unit.pieces.begin(), unit.pieces.end());
            for (const Piece& piece : pieces) {
                const Fragment& fragment = fragments[static_cast<std::size_t>(piece.fragment)];
                // Adjacent pieces of the same scale and rise merge into one run, and run positions
                // come from measuring the merged runs.
                if (!line.runs.empty() && line.runs.back().scale == fragment.scale &&
                    line.runs.back().rise == fragment.rise)
                    line.runs.back().text += piece.text;
                else
                    line.runs.push_back({0, piece.text, fragment.scale, fragment.rise});
            }
        }
        double x = 0;
        for (LineRun& run : line.runs) {
            run.x = x;
            x += metrics(style, run.scale).horizontalAdvance(run.text);
        }
        line.width = x;
        lines.push_back(std::move(line));
        current.clear();
        used = 0;
    };
    for (const Unit& unit : units) {
        // The limit is firstWidth until the first line is finished, and nextWidth after that.
        const double limit = lines.empty() ? firstWidth : nextWidth;
        const double add = current.empty() ? unit.width : unit.spaceWidth + unit.width;
        if (!current.empty() && used + add > limit) {
            finish();
            current.push_back(&unit);
            used = unit.width;
            continue;
        }
        current.push_back(&unit);
        used += add;
    }
    if (!current.empty() || lines.empty())
        finish();
    return lines;
}

std::vector<TextLine> Typesetter::wrap(const std::string& markup, const TextStyle& style, double firstWidth,
                                       double nextWidth, Breaks breaks) const {
    const std::vector<Fragment> fragments = parseMarkup(markup);
    // The words are kept whole only if every line then fits its width; one word wider than its
    // line makes the whole text fall back to breaking anywhere.
    if (breaks == Breaks::SpacesFirst) {
        std::vector<TextLine> lines = fill(fragments, cut(fragments, style, false), style, firstWidth, nextWidth);
        bool fits = true;
        for (std::size_t k = 0; k < lines.size(); ++k)
            fits = fits && lines[k].width <= (k == 0 ? firstWidth : nextWidth);
        if (fits)
            return lines;
    }
    return fill(fragments, cut(fragments, style, true), style, firstWidth, nextWidth);
}

// With SpacesFirst this measures whole words, giving the narrowest column at which wrap keeps
// every word whole.
double Typesetter::widestPiece(const std::string& markup, const TextStyle& style, Breaks breaks) const {
    double widest = 0;
    for (const Unit& unit : cut(parseMarkup(markup), style, breaks == Breaks::Anywhere))
        widest = std::max(widest, unit.width);
    return widest;
}

// Rise is in the style's em and raises the baseline, so y decreases: a subscript with rise -0.2 in
// 10.5 pt sits 0.2 * 175 = 35 dots lower.
void Typesetter::place(const TextLine& line, const TextStyle& style, QPointF start, Align align,
                       PageContent& page) const {
    double x = start.x();
    if (align == Align::Centre)
        x -= line.width / 2;
    else if (align == Align::Right)
        x -= line.width;
    const double em = pt(style.points);
    for (const LineRun& run : line.runs)
        page.texts.push_back(
            {QPointF(x + run.x, start.y() - run.rise * em), run.text, font(style, run.scale), style.colour});
}

} // namespace sp::gui::handin
