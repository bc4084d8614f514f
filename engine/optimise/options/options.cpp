/*
 * Reads the option table into Options row by row, through RowReader's cell parsers, and counts the
 * candidates a set of options makes. readOptions reads the rows every module shares and then hands
 * the reader to the module's own rows. A parse failure leaves its error in the reading through the
 * reader, while a range check replaces the whole reading with a Check error. candidateCount
 * multiplies and adds range counts with saturating arithmetic, so an overflowing total stays at
 * the largest value and the page's limit check refuses it.
 */
#include "engine/optimise/options/options.h"

#include "engine/optimise/options/moduleoptionrows.h"
#include "engine/optimise/options/rowreader.h"

#include "engine/core/numbers.h"
#include "engine/module1/module1calc.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace sp::optimise {

namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

// A product above the maximum returns kSaturated; a zero a returns 0 without dividing.
std::uint64_t times(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kSaturated / a)
        return kSaturated;
    return a * b;
}

std::uint64_t plus(std::uint64_t a, std::uint64_t b) {
    return a > kSaturated - b ? kSaturated : a + b;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole number of the integer type of the grid: blanks around, an optional sign, digits.
std::optional<long long> readInteger(std::string_view text) {
    // Trims blanks and one leading plus, which from_chars would not accept; a minus is left for
    // from_chars to read.
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int value = 0; // 32 bits, as the grid's integers are
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole rest must be digits, so "12a" or "1.5" fail, and a value beyond int fails as out
    // of range.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::size_t codePointLength(unsigned char lead) {
    // The byte length of a UTF-8 sequence from its lead byte; a stray continuation byte counts as
    // 1, so scanning still advances.
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Characters 2 and 3 of a text counted in UTF-16 units, as the grade cells are read. Nothing when
// the first character takes two units: the second is then half a character, no digit.
std::optional<std::string_view> secondAndThirdCharacters(std::string_view text) {
    if (text.empty())
        return std::string_view();
    const std::size_t first = codePointLength(static_cast<unsigned char>(text[0]));
    if (first == 4)
        return std::nullopt;
    // end starts after the first character and takes up to two more, each clamped to the text's
    // end, e.g. "C30" gives "30".
    std::size_t end = std::min(first, text.size());
    for (int k = 0; k < 2 && end < text.size(); ++k)
        end = std::min(end + codePointLength(static_cast<unsigned char>(text[end])), text.size());
    const std::size_t begin = std::min(first, text.size());
    return text.substr(begin, end - begin);
}

} // namespace

long long clampCode(long long value, long long low, long long high) {
    // For example, clampCode(7, 1, 4) is 4 and clampCode(0, 1, 4) is 1.
    return std::min(std::max(value, low), high);
}

bool RowReader::integers(int row, long long (&out)[3]) {
    // Reads min, max and step in that order; the first unreadable cell records its error and ends
    // the row, leaving the later entries of out unset.
    for (int k = 0; k < 3; ++k) {
        const auto value = readInteger(cellText(row, kColMin + k));
        if (!value)
            return unread(row, kColMin + k);
        out[k] = *value;
    }
    return true;
}

bool RowReader::decimals(int row, double (&out)[3]) {
    for (int k = 0; k < 3; ++k) {
        const auto value = core::readStrict(cellText(row, kColMin + k));
        if (!value)
            return unread(row, kColMin + k);
        out[k] = *value;
    }
    return true;
}

bool RowReader::depths(DepthMode mode, double (&out)[3]) {
    for (int k = 0; k < 3; ++k) {
        std::string_view text = cellText(kRowDepth, kColMin + k);
        // In Multiples mode only the text before the first 'd' is parsed, e.g. "2.5d" gives 2.5; a
        // cell without 'd' is parsed as empty text.
        if (mode == DepthMode::Multiples) {
            const auto at = text.find('d');
            text = at == std::string_view::npos ? std::string_view() : text.substr(0, at);
        }
        const auto value = core::readStrict(text);
        if (!value)
            return unread(kRowDepth, kColMin + k);
        out[k] = *value;
    }
    return true;
}

bool RowReader::grades(long long (&out)[3]) {
    for (int k = 0; k < 3; ++k) {
        const std::string& text = cellText(kRowGrade, kColMin + k);
        std::optional<long long> value;
        // Min and max are read from their second and third characters and the step cell whole,
        // e.g. "C25", "C60", "5" give 25, 60 and 5.
        if (k < 2) {
            const auto digits = secondAndThirdCharacters(text);
            if (digits)
                value = readInteger(*digits);
        } else {
            value = readInteger(text);
        }
        if (!value)
            return unread(kRowGrade, kColMin + k);
        out[k] = *value;
    }
    return true;
}

bool RowReader::unread(int row, int column) {
    // Always returns false, so a parser can end a failed cell with return unread(...).
    m_error = unreadCell(m_table, row, column);
    return false;
}

// A Check error with column 0 and no options, so ok() is false for it.
OptionsReading checkFailed(int row, const char* message) {
    OptionsReading r;
    OptionError e;
    e.kind = OptionError::Kind::Check;
    e.row = row;
    e.message = message;
    r.error = e;
    return r;
}

OptionError unreadCell(const OptionTable& table, int row, int column) {
    OptionError e;
    e.kind = OptionError::Kind::Conversion;
    e.row = row;
    e.column = column;
    e.text = table.cell(row, column);
    // The message names the row's item text joined with the column header, together with the
    // cell's text.
    e.message = module1::conversionMessage(
        table.cell(row, kColItem) + optionColumns()[static_cast<std::size_t>(column)].header, e.text);
    return e;
}

std::uint64_t timesSaturating(std::uint64_t a, std::uint64_t b) {
    return times(a, b);
}

std::uint64_t Options::candidateCount() const {
    const ModuleOptionRows& rows = optionRowsOf(module);
    std::uint64_t integrity = 0;
    // integrity adds, for each basis value, the class count for basis 1 and the index count
    // otherwise, e.g. bases 1 to 2 with 3 classes and 4 indices give 7.
    for (double basis : bases.values())
        integrity = plus(integrity, basis == 1.0 ? classes.count() : indices.count());
    const std::uint64_t perSection = rows.candidatesPerSize(*this, integrity);
    const std::uint64_t methodLoop = rows.methodLoop(*this);
    std::uint64_t total = 0;
    // Round sections (code 1) count diameters only; the other codes multiply their sizes by the
    // method loop. For example, sections 1 to 2 with 3 diameters, 2 straights, loop 1 and
    // perSection 10 give (3 + 6) × 10 = 90.
    for (double code : sections.values()) {
        std::uint64_t sizes = 0;
        if (code == 1.0)
            sizes = diameter.count();
        else if (code == 2.0)
            sizes = times(times(diameter.count(), straight.count()), methodLoop);
        else if (code == 3.0)
            sizes = times(times(longSide.count(), shortSide.count()), methodLoop);
        else
            sizes = times(squareSide.count(), methodLoop);
        total = plus(total, times(sizes, perSection));
    }
    return total;
}

namespace {

// Rows 0 to 7, alike in every module. False when a row stops the reading; `reading` then holds
// why.
bool readSections(RowReader& read, Options& o, OptionsReading& reading) {
    long long n[3] = {};
    double x[3] = {};
    if (!read.integers(kRowSection, n))
        return false;
    // The codes are clamped to 1 to 4 and the step passes unclamped, e.g. 0 to 9 by 1 becomes 1 to
    // 4, four codes.
    o.sections = OptionRange::integers(clampCode(n[0], 1, 4), clampCode(n[1], 1, 4), n[2]);

    const struct {
        int row;
        OptionRange Options::*range;
        const char* negative;
    } sizes[] = {
        {kRowDiameter, &Options::diameter, "桩径不能为负值"},
        {kRowStraight, &Options::straight, "椭圆直段不能为负值"},
        {kRowLongSide, &Options::longSide, "矩形长边不能为负值"},
        {kRowShortSide, &Options::shortSide, "矩形短边不能为负值"},
        {kRowSquareSide, &Options::squareSide, "方形边长不能为负值"},
    };
    for (const auto& size : sizes) {
        if (!read.decimals(size.row, x))
            return false;
        // Only min and max must not be negative; a step not above zero is left to the range
        // builder, which then makes the two-value range.
        if (x[0] < 0.0 || x[1] < 0.0) {
            reading = checkFailed(size.row, size.negative);
            return false;
        }
        o.*size.range = OptionRange::decimals(x[0], x[1], x[2]);
    }

    // The mode comes from the min cell alone: a 'd' there makes all three cells be read as
    // multiples.
    o.depthMode = read.cellText(kRowDepth, kColMin).find('d') != std::string::npos ? DepthMode::Multiples
                                                                                   : DepthMode::Millimetres;
    if (!read.depths(o.depthMode, x))
        return false;
    o.depth = OptionRange::decimals(x[0], x[1], x[2]);

    if (!read.decimals(kRowFrk, x))
        return false;
    if (x[0] < 0.0 || x[1] < 0.0) {
        reading = checkFailed(kRowFrk, "岩石单轴抗压强度不能为负值");
        return false;
    }
    o.frk = OptionRange::decimals(x[0], x[1], x[2]);
    return true;
}

} // namespace

OptionsReading readOptions(const OptionTable& table) {
    OptionsReading reading;
    RowReader read(table, reading.error);
    Options o;
    o.module = table.module();
    // The module's rows are read only after the shared rows pass, and options is set only when
    // both do, so a failed reading never carries options.
    if (!readSections(read, o, reading) || !optionRowsOf(o.module).readRows(read, o, reading))
        return reading;
    reading.options = o;
    return reading;
}

} // namespace sp::optimise
