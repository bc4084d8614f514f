/*
 * Trims the blanks a designer types from cell text, and rewrites numeric text in its shortest form
 * that reads back as the same number. trimmedCell peels one blank at a time from each end: ASCII
 * whitespace, the two-byte no-break space or the three-byte ideographic space. blankRow and
 * shortestNumberText both build on it.
 */
#include "engine/site/sitecells.h"

#include <charconv>
#include <cmath>

namespace sp::site {

namespace {

// The length of the blank that `text` starts with, or 0.
std::size_t blankAtFront(std::string_view text) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        return 1;
    if (text.starts_with("\xC2\xA0")) // U+00A0
        return 2;
    if (text.starts_with("\xE3\x80\x80")) // U+3000
        return 3;
    return 0;
}

std::size_t blankAtBack(std::string_view text) {
    if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        return 1;
    if (text.ends_with("\xC2\xA0"))
        return 2;
    if (text.ends_with("\xE3\x80\x80"))
        return 3;
    return 0;
}

} // namespace

// Each call removes only one blank, so the loops repeat until neither end starts with one,
// whatever the mix of blank kinds.
std::string_view trimmedCell(std::string_view text) {
    while (std::size_t n = blankAtFront(text))
        text.remove_prefix(n);
    while (std::size_t n = blankAtBack(text))
        text.remove_suffix(n);
    return text;
}

bool blankRow(const std::vector<std::string>& cells) {
    for (const std::string& cell : cells)
        if (!trimmedCell(cell).empty())
            return false;
    return true;
}

std::string shortestNumberText(std::string_view text) {
    std::string_view s = trimmedCell(text);
    // from_chars does not take a leading '+', so it is dropped first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Any failure returns the original, untrimmed text, so "12 m" or "abc" passes through
    // unchanged.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::string(text);
    // Negative zero also compares equal, so "-0" and "0.000" both give "0".
    if (value == 0.0)
        return "0";
    const double size = std::fabs(value);
    // to_chars with a format and no precision gives the shortest round-trip digits, so 1E-3 prints
    // as 0.001. Magnitudes outside 1e-6 to 1e15 switch to general, which may use an exponent.
    const auto format = size >= 1e-6 && size < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, written.ptr);
}

} // namespace sp::site
