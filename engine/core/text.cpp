/*
 * Measures and pads text by display columns and formats numbers for reports. fixedText takes an
 * 18-digit decimal expansion from snprintf and does the rounding and digit placing itself.
 * precisionText chooses the decimals, or first truncates to tens or hundreds. excerpt cuts long
 * values for messages at a UTF-8 character boundary.
 */
#include "engine/core/text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sp::core {

namespace {

// Decodes one UTF-8 sequence at `i`; an invalid byte is taken as one code point of its own.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
        extra = 3;
        cp = b0 & 0x07;
    } else if (b0 >= 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    }
    // A byte of 0xF8 or more, a lone continuation byte, or a sequence that would run past the end
    // advances one byte only.
    if (b0 >= 0xF8 || (b0 >= 0x80 && b0 < 0xC0) || i + extra >= s.size()) {
        ++i;
        return b0;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += 1 + extra;
    return cp;
}

// fill is added once per missing column, whatever its own width. A count of 0 or less adds
// nothing, so a text wider than width comes back unchanged.
std::string repeat(std::string_view fill, int times) {
    std::string out;
    for (int k = 0; k < times; ++k)
        out += fill;
    return out;
}

} // namespace

int displayWidth(std::string_view utf8) {
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = nextCodePoint(utf8, i);
        // The bytes E4 B8 AD decode to U+4E2D, inside the wide range, and count 2.
        if (cp > 0xFFFF)
            width += 2; // a surrogate pair, both units outside the wide range
        else if (cp >= 0x1000 && cp <= 0x9FA5)
            width += 2;
        else
            width += 1;
    }
    return width;
}

std::string spaces(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

std::string padLeft(std::string_view text, std::string_view fill, int width) {
    return repeat(fill, width - displayWidth(text)) + std::string(text);
}

std::string padRight(std::string_view text, std::string_view fill, int width) {
    return std::string(text) + repeat(fill, width - displayWidth(text));
}

std::string padCentre(std::string_view text, std::string_view fill, int width) {
    const int n = width - displayWidth(text);
    if (n <= 0)
        return std::string(text);
    // n = 5 puts 3 fills on the left and 2 on the right.
    const int right = n / 2;
    const int left = n - right;
    return repeat(fill, left) + std::string(text) + repeat(fill, right);
}

std::string fixedText(double value, int significant, int decimals) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const int n = decimals < 0 ? 0 : decimals;
    const int precision = significant < 1 ? 1 : significant;

    // The exact binary value rounded to 18 significant decimal digits.
    std::array<char, 64> buf{};
    // The text reads d.ddddddddddddddddde±XX: one digit, the point at index 1, 17 digits from
    // index 2, and the e at index 19. For 1234.5 this gives the digits 12345000… and an exponent
    // of 4.
    std::snprintf(buf.data(), buf.size(), "%.17e", std::fabs(value));
    std::string digits;
    digits += buf[0];
    digits.append(buf.data() + 2, 17);
    int exponent = std::atoi(buf.data() + 20) + 1; // value = 0.digits × 10^exponent
    if (value == 0.0) {
        digits = std::string(18, '0');
        exponent = 1;
    }

    // Kept digits are the integer places plus the decimals, capped by significant and by the 18
    // available. For 0.006 with 2 decimals, the exponent is -2 and keep is 0: nothing is kept, and
    // the next digit, 6, rounds up.
    int keep = exponent + n;
    if (keep > precision)
        keep = precision;
    if (keep > 18)
        keep = 18;

    std::string kept;
    if (keep >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(keep));
        const char next = keep < 18 ? digits[static_cast<std::size_t>(keep)] : '0';
        if (next >= '5') {
            int pos = keep - 1;
            while (pos >= 0 && kept[static_cast<std::size_t>(pos)] == '9') {
                kept[static_cast<std::size_t>(pos)] = '0';
                --pos;
            }
            if (pos >= 0) {
                ++kept[static_cast<std::size_t>(pos)];
            } else {
                // Every kept digit was 9, or none was kept: a new leading 1 gains one integer
                // place. 0.006 thus becomes kept "1" with exponent -1, printed as 0.01.
                kept.insert(kept.begin(), '1');
                ++exponent;
            }
        }
    }

    // 123456789 with 6 significant digits has exponent 9, above 6, and prints as 1.23457E+08.
    if (exponent > precision) {
        // Too many integer digits for the limit: exponent form with `precision` digits.
        std::snprintf(buf.data(), buf.size(), "%.*E", precision - 1, value);
        return buf.data();
    }

    // Positions past the kept digits, or before them when the exponent is negative, read as 0.
    auto digitAt = [&](int position) -> char {
        return position >= 0 && position < static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(position)]
                                                                          : '0';
    };
    std::string integer;
    for (int pos = 0; pos < exponent; ++pos)
        integer += digitAt(pos);
    if (integer.empty())
        integer = "0";
    std::string fraction;
    for (int j = 1; j <= n; ++j)
        fraction += digitAt(exponent + j - 1);

    // A value that rounds to all zeros prints without a minus sign: -0.001 with 2 decimals gives
    // 0.00.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += integer;
    if (n > 0)
        out += "." + fraction;
    return out;
}

std::string generalText(double value) {
    std::array<char, 64> buf{};
    // Fifteen digits drop binary noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf.data(), buf.size(), "%.15g", value);
    std::string text = buf.data();
    const auto e = text.find('e');
    if (e == std::string::npos)
        return text;
    // Write an exponent as 1.5E-5 rather than 1.5e-05.
    std::string mantissa = text.substr(0, e);
    const int exponent = std::atoi(text.c_str() + e + 1);
    return mantissa + "E" + std::to_string(exponent);
}

namespace {
constexpr std::array<const char*, 5> kPrecisionItems = {"两位小数", "一位小数", "个位取整", "十位取整", "百位取整"};
}

const char* precisionItem(Precision p) { return kPrecisionItems[static_cast<std::size_t>(p)]; }

bool precisionFromItem(std::string_view item, Precision& out) {
    for (std::size_t k = 0; k < kPrecisionItems.size(); ++k) {
        if (item == kPrecisionItems[k]) {
            out = static_cast<Precision>(k);
            return true;
        }
    }
    return false;
}

std::string precisionText(double value, Precision precision, int significant) {
    switch (precision) {
    case Precision::TwoDecimals:
        return fixedText(value, significant, 2);
    case Precision::OneDecimal:
        return fixedText(value, significant, 1);
    case Precision::Units:
        return fixedText(value, significant, 0);
    case Precision::Tens:
        // Truncation goes toward zero: 1257.8 gives 1250, and -1257.8 gives -1250.
        return fixedText(std::trunc(value / 10.0) * 10.0, significant, 0);
    case Precision::Hundreds:
        return fixedText(std::trunc(value / 100.0) * 100.0, significant, 0);
    }
    return fixedText(value, significant, 0);
}

std::string excerpt(std::string_view value, std::size_t characters) {
    // A character starts at every byte that is not a continuation byte; a run of stray
    // continuation bytes counts one character per four bytes, so that no text escapes the cut.
    std::size_t count = 0;
    std::size_t length = 0; // bytes of the character being counted
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto b = static_cast<unsigned char>(value[i]);
        // length 0 covers a value that opens with a continuation byte; length 4 starts a new count
        // inside a run of continuation bytes. With characters = 2, "abc" reaches its third
        // character with count 2 and returns "ab…"; an empty value returns empty.
        if ((b & 0xC0) != 0x80 || length == 0 || length == 4) {
            if (count == characters)
                return std::string(value.substr(0, i)) + "…";
            ++count;
            length = 0;
        }
        ++length;
    }
    return std::string(value);
}

} // namespace sp::core
