/*
 * Reads decimal numbers from typed text. readStrict accepts only a whole decimal literal, with
 * blanks allowed around it. readLenient turns anything unreadable into 0.
 */
#include "engine/core/numbers.h"

#include <charconv>

namespace sp::core {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// [+-] digits [. digits] [e [+-] digits], or [+-] . digits [e ...]
bool isDecimalNumber(std::string_view s) {
    // At least one mantissa digit is needed, so "." and "e5" fail while ".5" and "5." pass. An
    // exponent needs its own digits, so "1e" fails.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == s.size();
}

} // namespace

std::optional<double> readStrict(std::string_view text) {
    std::string_view s = trimmed(text);
    if (!isDecimalNumber(s))
        return std::nullopt;
    // from_chars takes a leading minus but not a plus, so the plus is dropped once the grammar has
    // passed.
    if (s.front() == '+')
        s.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // "1e400" passes the grammar, but from_chars reports it out of range.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt; // out of the range of a double
    return value;
}

// Blank or invalid text reads as 0.0, which cannot be told apart from a typed zero.
double readLenient(std::string_view text) { return readStrict(text).value_or(0.0); }

} // namespace sp::core
