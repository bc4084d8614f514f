/*
 * Lays out a hand-in calculation book as pages of placed text, rules, shades, frames and drawings.
 * layOutBook drives a Layouter in a fixed order: the title block, the basis or the chapters, the
 * pile table and each pile section. The Layouter writes through a Flow, which holds the current
 * height on the page and turns to a new page when a piece does not fit. Tables are sized by
 * columnWidths and split across pages with their header repeated. Running headers and footers are
 * added only once every page exists, because each footer shows the page count.
 */
#include "booklayout.h"

#include "chartlayout.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace sp::gui::handin {

using namespace sp::handin;

namespace {

// The first value is the size in points, the unit that cellPadding and columnWidths scale by.
const TextStyle kBody{10.5};
const TextStyle kStepTitle{10.5, true};
const TextStyle kSectionHeading{12, true};
const TextStyle kPileHeading{13, true};
const TextStyle kTitleStyle{20, true};
const TextStyle kSmallPrint{8, false, QColor(0x55, 0x55, 0x55)};
const TextStyle kWarning{10.5, false, QColor(0xB0, 0x00, 0x00)};
const TextStyle kTableText{9};
const TextStyle kCaption{10, true};
const TextStyle kFigureNote{9};
// A figure's height against the text width.
constexpr double kFigureAspect = 0.55;
// The text colour of flagged table rows; the next two colours shade table header rows and the
// ground of warning boxes.
const QColor kFlagged(0xD0, 0x00, 0x00);
const QColor kHeaderGround(0xE8, 0xE8, 0xE8);
const QColor kWarningGround(0xFD, 0xEE, 0xEE);

// Where the steps' titles, formula lines, notes and conclusions start, after the step number.
const double kIndent = mm(7);
// A formula line that does not fit goes on under itself, further in.
const double kContinuation = mm(8);

// The header lines of a column beyond the header list. Being a named constant, it lets the loops
// over a column's header lines bind a reference without making a temporary.
const std::vector<std::string> kNoLines;

// Puts `between` only between items, never before the first; no items give an empty string.
std::string join(const std::vector<std::string>& items, const std::string& between) {
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k)
        out += (k > 0 ? between : std::string()) + items[k];
    return out;
}

// "q_{pk} (kPa)" as two header lines, the symbol above its unit, so that narrow columns stay narrow.
std::vector<std::string> headerLines(const std::string& header) {
    // For "q_{pk} (kPa)", rfind finds the last " (" and the result is {"q_{pk}", "(kPa)"}:
    // substr(unit + 1) drops the blank. A header without " (" or not ending in ")" stays one line.
    const std::size_t unit = header.rfind(" (");
    if (unit == std::string::npos || header.back() != ')')
        return {header};
    return {header.substr(0, unit), header.substr(unit + 1)};
}

// A table to set: its header lines per column, its rows of markup cells, how each column's cells
// align, and which rows are drawn red.
struct TableModel {
    std::vector<std::vector<std::string>> header; // per column, empty when the table has no header
    std::vector<std::vector<std::string>> rows;
    // The size of align is the table's column count: columnWidths and table read it, not header or
    // rows, so a model with no align draws nothing.
    std::vector<Align> align;   // per column
    // A row past the end of flagged counts as not flagged.
    std::vector<bool> flagged;  // per row
    std::vector<double> widths; // fixed column widths; empty: sized to the texts
    TextStyle style = kTableText;
};

// A pile section's own table (module 2's rock layers): every cell in the middle of its column.
TableModel modelOf(const Table& table) {
    TableModel model;
    for (const std::string& header : table.headers)
        model.header.push_back(headerLines(header));
    model.rows = table.rows;
    // The column count comes from the headers, so a rock-layer table without headers has no
    // columns and table() sets nothing for it.
    model.align.assign(model.header.size(), Align::Centre);
    return model;
}

// The text on pages, top to bottom, with a new page of the same orientation when the next piece
// does not fit.
class Flow {
public:
    // Keeps a reference to the pages vector. The Layouter opens the first page in its constructor,
    // so page() and back() always have a page to return.
    explicit Flow(std::vector<PageContent>& pages) : m_pages(pages) {}

    // Each page's body comes from frameOf for its own orientation, and the next piece starts at
    // the body's top.
    void newPage(bool landscape) {
        m_pages.emplace_back();
        m_pages.back().landscape = landscape;
        m_frame = frameOf(landscape);
        y = m_frame.body.top();
    }
    PageContent& page() { return m_pages.back(); }
    const QRectF& body() const { return m_frame.body; }
    // A y within 0.5 of the body's top still counts as nothing set on this page yet.
    bool atTop() const { return y <= m_frame.body.top() + 0.5; }
    bool fits(double height) const { return y + height <= m_frame.body.bottom(); }
    // Turns to a new page unless `height` fits below, or nothing stands on this page yet.
    void need(double height) {
        // At a page's top the piece is set where it is, even when taller than the body. Without
        // this check a piece taller than any page would open empty page after empty page.
        if (!fits(height) && !atTop())
            newPage(m_pages.back().landscape);
    }
    // Space above a piece is dropped at a page's top, so a heading on a fresh page starts flush
    // with the body.
    void skip(double height) {
        if (!atTop())
            y += height;
    }

    // The top of the next piece in page coordinates. The Layouter moves it directly as it sets
    // lines and gaps.
    double y = 0;

private:
    std::vector<PageContent>& m_pages;
    PageFrame m_frame;
};

class Layouter {
public:
    // The first page is portrait and is opened before the title block is set.
    Layouter(const Typesetter& typesetter, std::vector<PageContent>& pages) : m_type(typesetter), m_flow(pages) {
        m_flow.newPage(false);
    }

    void titleBlock(const TitleBlock& title, const std::string& bookTitle, const std::string& programLine);
    void basis(const std::vector<std::string>& clauses);
    void chapter(const Chapter& chapter);
    void pile(const PileSection& pile, bool first, const PileHeadings& headings, const std::string& above);
    void pileTable(const Sheet& sheet, const std::string& caption);

private:
    double lineHeight(const TextStyle& style) const { return Typesetter::lineHeight(style); }
    void setLines(const std::vector<TextLine>& lines, const TextStyle& style, double x, Align align);
    void heading(const std::string& text, const TextStyle& style, double above, double below);
    void paragraph(const std::string& markup, const TextStyle& style, double indent, double hanging = 0);
    void field(const std::string& label, const std::string& value, double left, double right);
    void step(int number, const Step& step);
    void formula(const FormulaLine& line);
    void warning(const std::string& text);
    void figure(const LineChart& chart);
    void drawing(const Drawing& drawing);
    void entries(const std::vector<Entry>& entries);
    void table(const TableModel& model, double indent);
    std::vector<double> columnWidths(const TableModel& model, TextStyle& style, double available) const;

    const Typesetter& m_type;
    Flow m_flow;
};

// Sets each line on its baseline within one line height and moves y down. It never turns a page,
// so callers that must keep lines together check the room first.
void Layouter::setLines(const std::vector<TextLine>& lines, const TextStyle& style, double x, Align align) {
    const double height = lineHeight(style);
    const double baseline = m_type.baselineIn(style, height);
    for (const TextLine& line : lines) {
        m_type.place(line, style, QPointF(x, m_flow.y + baseline), align, m_flow.page());
        m_flow.y += height;
    }
}

void Layouter::heading(const std::string& text, const TextStyle& style, double above, double below) {
    // Kept with at least two lines of what follows it.
    m_flow.need(above + lineHeight(style) + below + 2 * lineHeight(kBody));
    m_flow.skip(above);
    setLines(m_type.wrap(text, style, m_flow.body().width()), style, m_flow.body().left(), Align::Left);
    m_flow.y += below;
}

void Layouter::paragraph(const std::string& markup, const TextStyle& style, double indent, double hanging) {
    const double width = m_flow.body().width() - indent;
    const std::vector<TextLine> lines = m_type.wrap(markup, style, width, width - hanging);
    const double height = lineHeight(style);
    const double baseline = m_type.baselineIn(style, height);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Room is checked line by line, so a paragraph may break between any two of its lines.
        m_flow.need(height);
        const double x = m_flow.body().left() + indent + (k > 0 ? hanging : 0);
        m_type.place(lines[k], style, QPointF(x, m_flow.y + baseline), Align::Left, m_flow.page());
        m_flow.y += height;
    }
}

// A label and its value on a line to sign or fill in: the value stands on the line, and with no
// value the line is left blank.
void Layouter::field(const std::string& label, const std::string& value, double left, double right) {
    const TextStyle style{11};
    const double height = lineHeight(style);
    const double baseline = m_type.baselineIn(style, height);
    const std::vector<TextLine> labelLine = m_type.wrap(label, style, right - left);
    // The label sits on the same baseline as the value's first line; only its first wrapped line
    // is set.
    m_type.place(labelLine.front(), style, QPointF(left, m_flow.y + baseline), Align::Left, m_flow.page());
    const double start = left + labelLine.front().width + mm(1);
    // The value wraps in what is left after the label, less 2 mm, but never narrower than 10 mm.
    std::vector<TextLine> lines = m_type.wrap(value, style, std::max(right - start - mm(2), mm(10)));
    for (const TextLine& line : lines) {
        m_type.place(line, style, QPointF(start + mm(1), m_flow.y + baseline), Align::Left, m_flow.page());
        // Each value line gets its own rule 1.5 mm under its baseline, running from the end of the
        // label to `right`.
        const double under = m_flow.y + baseline + mm(1.5);
        m_flow.page().rules.push_back({QLineF(start, under, right, under), pt(0.6)});
        m_flow.y += height;
    }
    // y is left on the field's last line; the caller adds its own step, as titleBlock adds one
    // line height.
    m_flow.y -= height; // the caller moves on
}

void Layouter::titleBlock(const TitleBlock& title, const std::string& bookTitle, const std::string& programLine) {
    const QRectF& body = m_flow.body();
    const double height = lineHeight(TextStyle{11});
    field("工程名称：", title.project, body.left(), body.right());
    m_flow.y += height;
    field("子项/部位：", title.part, body.left(), body.right());
    // The extra 8 mm separates the project lines from the book's title.
    m_flow.y += height + mm(8);

    setLines(m_type.wrap(bookTitle, kTitleStyle, body.width()), kTitleStyle, body.center().x(), Align::Centre);
    m_flow.y += mm(8);

    const double third = body.width() / 3;
    const std::pair<const char*, const std::string*> signers[] = {
        {"计算：", &title.calculatedBy}, {"校对：", &title.checkedBy}, {"审核：", &title.approvedBy}};
    // The three signers each take a third of the body, less 6 mm of gap. Each may wrap to several
    // lines, so y goes back to the row's top for every signer, and the lowest y reached is kept.
    double lowest = m_flow.y;
    for (int k = 0; k < 3; ++k) {
        const double top = m_flow.y;
        const double left = body.left() + k * third;
        field(signers[k].first, *signers[k].second, left, left + third - mm(6));
        lowest = std::max(lowest, m_flow.y);
        m_flow.y = top;
    }
    // lowest is the top of the tallest signer's last line, so one more line height moves below it,
    // and 2 mm more separates the date.
    m_flow.y = lowest + height + mm(2);
    field("日期：", title.date, body.left(), body.left() + third - mm(6));
    m_flow.y += height + mm(1);
    setLines(m_type.wrap(programLine, kSmallPrint, body.width()), kSmallPrint, body.left(), Align::Left);
    m_flow.y += mm(2);
    // A 1.2 pt rule across the body closes the title block.
    m_flow.page().rules.push_back({QLineF(body.left(), m_flow.y, body.right(), m_flow.y), pt(1.2)});
    m_flow.y += mm(2);
}

void Layouter::basis(const std::vector<std::string>& clauses) {
    heading("一、计算依据", kSectionHeading, mm(3), mm(1));
    // The standard's title and its number are printed together as one paragraph.
    paragraph(std::string(sp::handin::kStandardTitle) + kStandardNumber, kBody, kIndent);
    if (!clauses.empty())
        paragraph("采用条文：" + join(clauses, "、"), kBody, kIndent, mm(10));
}

// A chapter before the piles: its parts numbered as the steps are, each part's paragraphs and its
// table of labels and values.
void Layouter::chapter(const Chapter& chapter) {
    heading(chapter.heading, kSectionHeading, mm(3), mm(1));
    for (std::size_t k = 0; k < chapter.parts.size(); ++k) {
        const ChapterPart& part = chapter.parts[k];
        const double height = lineHeight(kStepTitle);
        // Room for the part's title and one body line, so a numbered title is not left alone at a
        // page's foot.
        m_flow.need(height + lineHeight(kBody));
        const double baseline = m_type.baselineIn(kStepTitle, height);
        const double left = m_flow.body().left();
        // The part's number is wrapped to the indent's width, and only its first line is placed,
        // in the margin beside the title.
        m_type.place(m_type.wrap(std::to_string(k + 1), kStepTitle, kIndent).front(), kStepTitle,
                     QPointF(left, m_flow.y + baseline), Align::Left, m_flow.page());
        setLines(m_type.wrap(part.title, kStepTitle, m_flow.body().width() - kIndent), kStepTitle, left + kIndent,
                 Align::Left);
        for (const std::string& text : part.paragraphs)
            paragraph(text, kBody, kIndent, mm(7));
        if (!part.entries.empty()) {
            m_flow.y += mm(1);
            entries(part.entries);
        }
        // Each part's number follows its position, starting at 1.
        m_flow.y += mm(1.5);
    }
}

// Labels and their values as a two-column table, the labels' column as wide as they need.
void Layouter::entries(const std::vector<Entry>& entries) {
    TableModel model;
    model.style = kBody;
    double labels = 0;
    for (const Entry& entry : entries) {
        model.rows.push_back({entry.label, entry.value});
        // Widths are measured in the body style, the style the table is set in.
        labels = std::max(labels, m_type.width(entry.label, kBody));
    }
    const double available = m_flow.body().width() - kIndent;
    // The labels' column is the widest label plus 2 mm of padding on each side, at most 45% of the
    // room. With 160 mm available, a 30 mm label gives 34 mm; a 90 mm label is held to 72 mm, and
    // the labels wrap.
    const double labelWidth = std::min(labels + 2 * mm(2), available * 0.45);
    // Fixed widths bypass columnWidths' sizing, so this table keeps the body size and never
    // shrinks. It has no header, so none is drawn on any page it runs to.
    model.widths = {labelWidth, available - labelWidth};
    model.align = {Align::Left, Align::Left};
    table(model, kIndent);
}

void Layouter::warning(const std::string& text) {
    const QRectF& body = m_flow.body();
    const double padding = mm(3);
    const std::vector<TextLine> lines = m_type.wrap(text, kWarning, body.width() - 2 * padding);
    // The box is the wrapped lines plus 2 mm above and 2 mm below them.
    const double height = lines.size() * lineHeight(kWarning) + 2 * mm(2);
    // Room is checked once for the whole box. setLines never turns a page, so the shade, the frame
    // and the text stay on the same page.
    m_flow.need(height);
    const QRectF box(body.left(), m_flow.y, body.width(), height);
    m_flow.page().shades.push_back({box, kWarningGround});
    m_flow.page().frames.push_back({box, pt(1.2), kWarning.colour});
    m_flow.y += mm(2);
    setLines(lines, kWarning, body.left() + padding, Align::Left);
    // The first 2 mm reaches the box's lower edge; the second leaves a gap under it.
    m_flow.y += mm(2) + mm(2);
}

void Layouter::formula(const FormulaLine& line) {
    const QRectF& body = m_flow.body();
    // The clause is set at the right with 4 mm clear of the formula, and that room is kept free on
    // every formula line.
    const double clauseWidth = line.clause.empty() ? 0 : m_type.width(line.clause, kBody) + mm(4);
    const double width = body.width() - kIndent - clauseWidth;
    // Lines after the first start kContinuation further in and are that much narrower, so they
    // still stop short of the clause.
    const std::vector<TextLine> lines = m_type.wrap(line.text, kBody, width, width - kContinuation);
    const double height = lineHeight(kBody);
    const double baseline = m_type.baselineIn(kBody, height);
    // A whole formula is kept on one page.
    m_flow.need(lines.size() * height);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const double x = body.left() + kIndent + (k > 0 ? kContinuation : 0);
        m_type.place(lines[k], kBody, QPointF(x, m_flow.y + baseline), Align::Left, m_flow.page());
        m_flow.y += height;
    }
    if (!line.clause.empty()) {
        const TextLine clause = m_type.wrap(line.clause, kBody, body.width()).front();
        // y has passed the last line, so y − height puts the clause on that line's baseline. A
        // three-line formula has its clause beside the third line, right-aligned to the body's
        // edge.
        m_type.place(clause, kBody, QPointF(body.right(), m_flow.y - height + baseline), Align::Right,
                     m_flow.page());
    }
}

// The chart at the text width with its caption under it, kept together on one page; the notes
// follow.
void Layouter::figure(const LineChart& chart) {
    const QRectF& body = m_flow.body();
    // The chart is 0.55 × the text width high: a 160 mm body gives an 88 mm chart.
    const double height = body.width() * kFigureAspect;
    const std::vector<TextLine> caption = m_type.wrap(chart.caption, kCaption, body.width());
    const double captionHeight = caption.size() * lineHeight(kCaption);
    // The room counts the 3 mm gap even though skip drops it at a page's top; chart and caption
    // are then set with no further page check.
    m_flow.need(mm(3) + height + mm(1) + captionHeight);
    m_flow.skip(mm(3));
    layOutLineChart(chart, QRectF(body.left(), m_flow.y, body.width(), height), m_type, m_flow.page());
    m_flow.y += height + mm(1);
    setLines(caption, kCaption, body.center().x(), Align::Centre);
    // The notes are paragraphs of their own and may go on to the next page.
    for (const std::string& note : chart.notes)
        paragraph(note, kFigureNote, kIndent, mm(7));
    m_flow.y += mm(1);
}

// The drawing at its size, centred, smaller where the page's body is smaller, kept on one page with
// its caption under it. It stays on the page it starts on, set smaller to the room left there,
// unless that would take more than a quarter off the size a page of its own gives it.
void Layouter::drawing(const Drawing& drawing) {
    const QRectF& body = m_flow.body();
    const std::vector<TextLine> caption = m_type.wrap(drawing.caption, kCaption, body.width());
    // The room the drawing needs beyond itself: 3 mm above, 1 mm before the caption, and the
    // caption's lines.
    const double around = mm(3) + mm(1) + lineHeight(kCaption) * caption.size();
    // The drawing's size in millimetres, at least 1 mm each way, so scaleIn never divides by zero.
    double width = mm(std::max(drawing.width, 1.0));
    double height = mm(std::max(drawing.height, 1.0));
    // The largest scale, at most 1, at which the drawing fits both the body's width and a given
    // height of room.
    const auto scaleIn = [&](double room) { return std::min({1.0, body.width() / width, room / height}); };
    const double whole = scaleIn(body.height() - around);
    double scale = scaleIn(body.bottom() - m_flow.y - around);
    // Example with a drawing 200 mm high that fits a whole page at scale 1. With 170 mm left on
    // the page, the room is 160 mm and the scale 0.8, so it stays smaller. With 120 mm left, the
    // room is 110 mm and the scale 0.55, so it moves to a new page at full size.
    if (scale < 0.75 * whole && !m_flow.atTop()) {
        m_flow.newPage(m_flow.page().landscape);
        scale = whole;
    }
    width *= scale;
    height *= scale;
    m_flow.skip(mm(3));
    // Centred across the body at the current y, at the scaled size.
    m_flow.page().drawings.push_back({drawing, QRectF(body.center().x() - width / 2, m_flow.y, width, height)});
    m_flow.y += height + mm(1);
    setLines(caption, kCaption, body.center().x(), Align::Centre);
    m_flow.y += mm(1);
}

void Layouter::step(int number, const Step& step) {
    const double height = lineHeight(kStepTitle);
    // Room for the step's title and, when it has formula lines, the first of them.
    m_flow.need(height + (step.lines.empty() ? 0 : lineHeight(kBody)));
    const double baseline = m_type.baselineIn(kStepTitle, height);
    const double left = m_flow.body().left();
    // The step's number stands in the indent, the title beside it.
    m_type.place(m_type.wrap(std::to_string(number), kStepTitle, kIndent).front(), kStepTitle,
                 QPointF(left, m_flow.y + baseline), Align::Left, m_flow.page());
    setLines(m_type.wrap(step.title, kStepTitle, m_flow.body().width() - kIndent), kStepTitle, left + kIndent,
             Align::Left);
    for (const FormulaLine& line : step.lines)
        formula(line);
    if (step.table) {
        // The rock-layer table is set with 1 mm above and below it, at the same indent as the
        // formulas.
        m_flow.y += mm(1);
        table(modelOf(*step.table), kIndent);
        m_flow.y += mm(1);
    }
    for (const std::string& note : step.notes)
        paragraph(note, kBody, kIndent, mm(7));
    m_flow.y += mm(1);
}

void Layouter::pile(const PileSection& pile, bool first, const PileHeadings& headings, const std::string& above) {
    // Every pile after the first starts a new portrait page. The first starts one only when the
    // page before is landscape, as when the pile table came first; otherwise it follows the basis
    // or chapters on the same page.
    if (!first || m_flow.page().landscape)
        m_flow.newPage(false);
    if (!above.empty())
        heading(above, kSectionHeading, m_flow.atTop() ? 0 : mm(3), mm(2));
    // Only the first pile gets 4 mm above its heading; later piles open their own page. With no
    // heading of its own, the pile's name is used.
    heading(pile.heading.empty() ? pile.pileName : pile.heading, kPileHeading, first ? mm(4) : 0, mm(0.5));
    const QRectF& body = m_flow.body();
    // A 0.8 pt rule under the pile's heading, across the body.
    m_flow.page().rules.push_back({QLineF(body.left(), m_flow.y, body.right(), m_flow.y), pt(0.8)});
    m_flow.y += mm(2);
    if (pile.warning)
        warning(*pile.warning);
    if (pile.drawing)
        drawing(*pile.drawing);

    // The inputs heading appears only when there are inputs or an input table to follow it.
    if (!pile.inputs.empty() || pile.inputTable) {
        heading(headings.inputs, kSectionHeading, mm(2), mm(1));
        if (!pile.inputs.empty())
            entries(pile.inputs);
        if (pile.inputTable) {
            m_flow.y += mm(2);
            table(modelOf(*pile.inputTable), kIndent);
        }
    }
    if (!pile.steps.empty()) {
        heading(headings.steps, kSectionHeading, mm(3), mm(1));
        for (std::size_t k = 0; k < pile.steps.size(); ++k)
            step(static_cast<int>(k) + 1, pile.steps[k]);
    }
    if (pile.figure)
        figure(*pile.figure);
    if (!pile.conclusions.empty()) {
        heading(headings.conclusions, kSectionHeading, mm(3), mm(1));
        for (const std::string& conclusion : pile.conclusions)
            paragraph(conclusion, kBody, kIndent, 0);
    }
}

void Layouter::pileTable(const Sheet& sheet, const std::string& caption) {
    // A sheet with no columns or no rows sets nothing, not even its page.
    if (sheet.sheetColumns.empty() || sheet.rows.empty())
        return;
    // The pile table gets a landscape page of its own, for its many columns.
    m_flow.newPage(true);
    setLines(m_type.wrap(caption, kPileHeading, m_flow.body().width()), kPileHeading, m_flow.body().center().x(),
             Align::Centre);
    m_flow.y += mm(2);

    TableModel model;
    for (const SheetColumn& column : sheet.sheetColumns) {
        // Each header is the column's title, with its unit in parentheses on a second line when it
        // has one.
        std::vector<std::string> lines{column.title};
        if (!column.unit.empty())
            lines.push_back("(" + column.unit + ")");
        model.header.push_back(lines);
    }
    // Figures to the right, so that their digits line up; words in the middle.
    model.align.assign(model.header.size(), Align::Centre);
    // A column is a column of figures until a non-empty cell that is not a number is found. Empty
    // cells and cells missing from short rows decide nothing. A column of "12.5", "" and "8" is
    // set right; one holding "否" is centred.
    std::vector<bool> figures(model.header.size(), true);
    for (const SheetRow& row : sheet.rows) {
        std::vector<std::string> cells;
        for (std::size_t c = 0; c < model.header.size(); ++c) {
            // A row shorter than the header gets empty cells for the missing columns.
            const SheetCell cell = c < row.size() ? row[c] : SheetCell{};
            cells.push_back(cell.text);
            if (!cell.number && !cell.text.empty())
                figures[c] = false;
        }
        model.rows.push_back(std::move(cells));
    }
    for (std::size_t c = 0; c < figures.size(); ++c)
        if (figures[c])
            model.align[c] = Align::Right;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        model.flagged.push_back(sheet.flagged(r));
    // No indent: the pile table takes the page's whole body width.
    table(model, 0);
}

// The room between a cell's rules and its text, less in a table set smaller.
double cellPadding(const TextStyle& style) { return mm(1.5) * style.points / kTableText.points; }

// Columns as wide as their widest text, the rest of the width shared out. When the texts do not
// fit on one line, headers break first: at their blanks, then down to half their length; when
// even that does not fit, the table is set smaller until it does: small figures can still be read,
// figures cut off at the page's edge cannot.
std::vector<double> Layouter::columnWidths(const TableModel& model, TextStyle& style, double available) const {
    const std::size_t columns = model.align.size();
    // Fixed widths are returned as given, and the style is not touched.
    if (!model.widths.empty())
        return model.widths;
    for (int attempt = 0;; ++attempt) {
        // Each column's width with its header on one line, broken at blanks, broken anywhere.
        std::vector<std::vector<double>> levels(3, std::vector<double>(columns, 0));
        for (std::size_t c = 0; c < columns; ++c) {
            double cells = 0;
            for (const std::vector<std::string>& row : model.rows)
                if (c < row.size())
                    cells = std::max(cells, m_type.width(row[c], style));
            std::array<double, 3> header{};
            for (const std::string& line : c < model.header.size() ? model.header[c] : kNoLines) {
                const double whole = m_type.width(line, style);
                // A header is never taken narrower than half its width. A 20 mm header whose
                // widest piece is 6 mm counts as 10 mm when broken anywhere.
                const double anywhere = std::max(m_type.widestPiece(line, style, Breaks::Anywhere), whole / 2);
                header[0] = std::max(header[0], whole);
                // Breaking at blanks is never counted narrower than breaking anywhere, so the
                // levels only narrow from 0 to 2.
                header[1] = std::max(header[1], std::max(m_type.widestPiece(line, style, Breaks::SpacesFirst), anywhere));
                header[2] = std::max(header[2], anywhere);
            }
            for (std::size_t k = 0; k < 3; ++k)
                levels[k][c] = std::max(cells, header[k]) + 2 * cellPadding(style);
        }
        std::array<double, 3> sums{};
        for (std::size_t k = 0; k < 3; ++k)
            sums[k] = std::accumulate(levels[k].begin(), levels[k].end(), 0.0);
        std::vector<double> widths(columns);
        if (sums[0] <= available) {
            // With room to spare, the surplus is shared equally: 150 mm of columns in 180 mm, over
            // 5 columns, adds 6 mm to each.
            for (std::size_t c = 0; c < columns; ++c)
                widths[c] = levels[0][c] + (available - sums[0]) / columns;
            return widths;
        }
        for (std::size_t k = 1; k < 3; ++k) {
            if (sums[k] > available)
                continue;
            // Between the two: each column keeps the share of its own narrowing that room allows.
            const double share = (available - sums[k]) / (sums[k - 1] - sums[k]);
            for (std::size_t c = 0; c < columns; ++c)
                widths[c] = levels[k][c] + share * (levels[k - 1][c] - levels[k][c]);
            return widths;
        }
        if (attempt == 8) { // the texts no longer shrink with the size (a font's smallest pixels)
            for (std::size_t c = 0; c < columns; ++c)
                widths[c] = levels[2][c] * available / sums[2];
            return widths;
        }
        // Widths grow with the size; a little less than the ratio leaves room for rounding.
        style.points *= std::max(0.5, available / sums[2] * 0.99);
    }
}

void Layouter::table(const TableModel& model, double indent) {
    const std::size_t columns = model.align.size();
    // No columns: nothing is set and y does not move.
    if (columns == 0)
        return;
    // A copy of the model's style, which columnWidths may shrink for this table alone.
    TextStyle style = model.style;
    const double left = m_flow.body().left() + indent;
    const std::vector<double> widths = columnWidths(model, style, m_flow.body().width() - indent);
    std::vector<double> edges{left};
    for (double w : widths)
        edges.push_back(edges.back() + w);
    const double right = edges.back();
    const double padding = cellPadding(style);
    // 1 mm above and below a cell's lines at 9 pt, in proportion at other sizes.
    const double vertical = mm(1.0) * style.points / kTableText.points;
    const double lineHeight = Typesetter::lineHeight(style, 1.35);
    const double baseline = m_type.baselineIn(style, lineHeight);

    struct Row {
        std::vector<std::vector<TextLine>> cells;
        double height = 0;
        QColor colour;
    };
    // Each cell wraps to its column's width less the padding on both sides. The row is as tall as
    // its tallest cell, and at least one line, so a row of empty cells still has height.
    auto setRow = [&](const std::vector<std::string>& texts, QColor colour) {
        Row row;
        row.colour = colour;
        std::size_t most = 1;
        for (std::size_t c = 0; c < columns; ++c) {
            std::vector<TextLine> lines;
            if (c < texts.size())
                lines = m_type.wrap(texts[c], style, widths[c] - 2 * padding);
            most = std::max(most, lines.size());
            row.cells.push_back(std::move(lines));
        }
        row.height = most * lineHeight + 2 * vertical;
        return row;
    };

    std::optional<Row> header;
    if (!model.header.empty()) {
        Row row;
        std::size_t most = 1;
        for (std::size_t c = 0; c < columns; ++c) {
            std::vector<TextLine> lines;
            for (const std::string& line : c < model.header.size() ? model.header[c] : kNoLines)
                for (TextLine& piece : m_type.wrap(line, style, widths[c] - 2 * padding, Breaks::SpacesFirst))
                    lines.push_back(std::move(piece));
            most = std::max(most, lines.size());
            row.cells.push_back(std::move(lines));
        }
        row.height = most * lineHeight + 2 * vertical;
        header = std::move(row);
    }

    // Shades a header row, draws its top rule and a rule at every column edge. The rule under a
    // row is the next row's top rule or the one close() draws.
    auto draw = [&](const Row& row, const std::vector<Align>& align, bool isHeader) {
        PageContent& page = m_flow.page();
        const double top = m_flow.y;
        if (isHeader)
            page.shades.push_back({QRectF(left, top, right - left, row.height), kHeaderGround});
        page.rules.push_back({QLineF(left, top, right, top)});
        for (double x : edges)
            page.rules.push_back({QLineF(x, top, x, top + row.height)});
        TextStyle cellStyle = style;
        cellStyle.colour = row.colour;
        for (std::size_t c = 0; c < columns; ++c) {
            const std::vector<TextLine>& lines = row.cells[c];
            // Lines in the middle of the row's height, so that a short cell sits level with a tall one.
            double y = top + (row.height - lines.size() * lineHeight) / 2 + baseline;
            for (const TextLine& line : lines) {
                const Align a = isHeader ? Align::Centre : align[c];
                const double x = a == Align::Left    ? edges[c] + padding
                                 : a == Align::Right ? edges[c + 1] - padding
                                                     : (edges[c] + edges[c + 1]) / 2;
                m_type.place(line, cellStyle, QPointF(x, y), a, page);
                y += lineHeight;
            }
        }
        m_flow.y += row.height;
    };
    auto close = [&] { m_flow.page().rules.push_back({QLineF(left, m_flow.y, right, m_flow.y)}); };

    const double headerHeight = header ? header->height : 0;
    bool started = false;
    for (std::size_t r = 0; r < model.rows.size(); ++r) {
        // Flagged rows are red; the rest take the colour of the table's style.
        const Row row = setRow(model.rows[r], r < model.flagged.size() && model.flagged[r] ? kFlagged : style.colour);
        // The header is drawn before the first row, and again on each new page when a row no
        // longer fits, after the table on the page before is closed.
        if (!started || !m_flow.fits(row.height)) {
            if (started) {
                close();
                m_flow.newPage(m_flow.page().landscape);
            } else {
                // The header and first row are kept together; need leaves them where they are at a
                // page's top.
                m_flow.need(headerHeight + row.height);
            }
            if (header)
                draw(*header, model.align, true);
            started = true;
        }
        draw(row, model.align, false);
    }
    // A table without rows draws nothing, not even its header.
    if (started)
        close();
}

// The running header from page 2 on (the project and the book's title over a rule) and the footer
// of every page (the program, and "第 n 页 共 m 页"), now that the number of pages is known.
void addRunningHeads(LaidOutBook& book, const std::string& bookTitle, const Typesetter& type) {
    // Running heads and footers use 9 pt text; the program line uses the small print.
    const TextStyle style{9};
    const int count = static_cast<int>(book.pages.size());
    for (int k = 0; k < count; ++k) {
        PageContent& page = book.pages[static_cast<std::size_t>(k)];
        // Each page takes the frame of its own orientation, so landscape pages get their heads in
        // their own places.
        const PageFrame frame = frameOf(page.landscape);
        const QRectF& body = frame.body;
        auto set = [&](const std::string& text, const TextStyle& s, double x, double y, Align align) {
            // Only the first wrapped line is placed, so each head stays on one line.
            type.place(type.wrap(text, s, body.width()).front(), s, QPointF(x, y), align, page);
        };
        // Page 1 holds the title block and gets no running header.
        if (k > 0) {
            set(book.project.toStdString(), style, body.left(), frame.headerBaseline, Align::Left);
            set(bookTitle, style, body.right(), frame.headerBaseline, Align::Right);
            page.rules.push_back({QLineF(body.left(), frame.headerRule, body.right(), frame.headerRule), pt(0.6)});
        }
        set(book.programLine.toStdString(), kSmallPrint, body.left(), frame.footerBaseline, Align::Left);
        set("第 " + std::to_string(k + 1) + " 页 共 " + std::to_string(count) + " 页", style, body.center().x(),
            frame.footerBaseline, Align::Centre);
    }
}

} // namespace

LaidOutBook layOutBook(const HandInBook& book, const Typesetter& typesetter) {
    LaidOutBook laidOut;
    laidOut.project = QString::fromStdString(book.title.project);
    laidOut.programLine = QString::fromStdString(book.programLine);
    // An empty book title falls back to kBookTitle; the same title is used on the title page and
    // in the running headers.
    const std::string title = book.bookTitle.empty() ? std::string(kBookTitle) : book.bookTitle;
    Layouter layouter(typesetter, laidOut.pages);
    layouter.titleBlock(book.title, title, book.programLine);
    // The basis section appears only when there are no chapters. Its clauses are gathered from all
    // piles, each kept once, in the order first met.
    if (book.chapters.empty()) {
        std::vector<std::string> clauses;
        for (const PileSection& pile : book.piles)
            for (const std::string& clause : pile.clauses)
                if (std::find(clauses.begin(), clauses.end(), clause) == clauses.end())
                    clauses.push_back(clause);
        layouter.basis(clauses);
    }
    for (const Chapter& chapter : book.chapters)
        layouter.chapter(chapter);
    const std::string& name = book.pileTable.sheetName;
    // With a table heading, the pile table comes before the piles under that heading. Without one,
    // it follows them as "附表  <sheet name>", or "桩表" when the sheet has no name. An empty sheet is
    // skipped either way.
    if (!book.tableHeading.empty())
        layouter.pileTable(book.pileTable, book.tableHeading);
    for (std::size_t k = 0; k < book.piles.size(); ++k)
        layouter.pile(book.piles[k], k == 0, book.pileHeadings, k == 0 ? book.pilesHeading : std::string());
    if (book.tableHeading.empty())
        layouter.pileTable(book.pileTable, "附表  " + (name.empty() ? std::string("桩表") : name));
    // Run once every page is laid out, so each footer's "共 m 页" gives the true count.
    addRunningHeads(laidOut, title, typesetter);
    return laidOut;
}

} // namespace sp::gui::handin
