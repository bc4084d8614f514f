/*
 * Formats figures and strips formula markup for the hand-in book. plainText drops each "_{" or
 * "^{" mark with its closing brace. grouped prints a value in fixed notation, drops the minus of a
 * figure that shows as zero, then calls groupDigits to insert thin spaces. significant turns a
 * count of significant digits into decimals and calls grouped.
 */
#include "engine/handin/handinbook.h"

#include <cmath>
#include <cstdio>

namespace sp::handin {

namespace {
const std::string kThinSpace = "\u2009";
} // namespace

std::string plainText(const std::string& markup) {
    std::string out;
    out.reserve(markup.size());
    int open = 0; // braces opened by a script mark and not yet closed
    for (std::size_t k = 0; k < markup.size(); ++k) {
        const char ch = markup[k];
        // A '_' or '^' not followed by '{' is kept as text, and so is a '{' that no mark opened.
        if ((ch == '_' || ch == '^') && k + 1 < markup.size() && markup[k + 1] == '{') {
            ++open;
            ++k;
            continue;
        }
        // Only braces counted in `open` are dropped, so an unmatched '}' stays in the text.
        if (ch == '}' && open > 0) {
            --open;
            continue;
        }
        out += ch;
    }
    return out;
}

std::string groupDigits(const std::string& fixed) {
    std::size_t start = 0;
    while (start < fixed.size() && (fixed[start] == '-' || fixed[start] == '+'))
        ++start;
    const std::size_t point = fixed.find('.', start);
    const std::string sign = fixed.substr(0, start);
    const std::string whole = fixed.substr(start, point == std::string::npos ? std::string::npos : point - start);
    const std::string decimals = point == std::string::npos ? std::string() : fixed.substr(point + 1);

    std::string out = sign;
    if (whole.size() >= 4) {
        // The leading group takes the remainder: "1234567" has 7 digits, 7 % 3 = 1, giving "1 234
        // 567".
        const std::size_t lead = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
        out += whole.substr(0, lead);
        for (std::size_t k = lead; k < whole.size(); k += 3)
            out += kThinSpace + whole.substr(k, 3);
    } else {
        out += whole;
    }
    if (point == std::string::npos)
        return out;
    out += '.';
    if (decimals.size() >= 5) {
        // Decimals group from the point onwards: "7866667" gives "786 666 7".
        for (std::size_t k = 0; k < decimals.size(); k += 3)
            out += (k > 0 ? kThinSpace : std::string()) + decimals.substr(k, 3);
    } else {
        out += decimals;
    }
    return out;
}

std::string grouped(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // -0.001 at two decimals prints "-0.00"; no digit 1–9 is found, so the minus is erased.
    if (text == "-0" || text.rfind("-0.", 0) == 0) { // no minus on a figure that shows as zero
        bool zero = true;
        for (char ch : text)
            if (ch >= '1' && ch <= '9')
                zero = false;
        if (zero)
            text.erase(0, 1);
    }
    return groupDigits(text);
}

std::string significant(double value, int digits) {
    // Zero and non-finite values skip log10, which would give -inf or NaN.
    if (value == 0.0 || !std::isfinite(value))
        return grouped(value, digits - 1);
    // 0.78666666 gives floor(log10) = -1; with 7 digits that is 7 decimals. A large magnitude
    // gives a negative count, clamped to 0.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = digits - 1 - magnitude;
    return grouped(value, decimals > 0 ? decimals : 0);
}

std::string PileHeadings::numbered(int number, const std::string& title) const {
    static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    // 0 to 10 become Chinese numerals; other numbers stay decimal digits.
    const std::string digit = number >= 0 && number <= 10 ? kDigits[number] : std::to_string(number);
    return bracketed ? "（" + digit + "）" + title : digit + "、" + title;
}

} // namespace sp::handin
