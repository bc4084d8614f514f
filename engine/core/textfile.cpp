/*
 * Converts text between UTF-8 and GBK, and writes pages of lines as GBK files. On Windows the
 * conversion goes through code page 936 one character at a time; elsewhere an iconv descriptor
 * converts the whole text and steps past each character it rejects. Both ways put "?" for a bad
 * character going to GBK, and the same three-byte sequence going to UTF-8, then go on. writePage
 * joins the lines with CRLF, converts them, and commits the file only when the bytes were
 * appended.
 */
#include "engine/core/textfile.h"

#include <algorithm>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace sp::core {

namespace {

// How many bytes the character that starts with `lead` takes: the step past a character that
// cannot be converted.
std::size_t utf8Length(unsigned char lead) {
    // An ASCII or continuation byte counts as one byte, so a stray continuation byte is stepped
    // past alone.
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

std::size_t gbkLength(unsigned char lead, std::size_t left) {
    // A lead of 0x81 or more takes its trail byte with it, unless it is the last byte.
    return lead >= 0x81 && left >= 2 ? 2 : 1;
}

} // namespace

#ifdef _WIN32

// Windows has code page 936 itself; the conversion goes character by character so that a character
// it cannot hold, or a broken one, is replaced alone, as iconv does it on the other systems.
namespace {

constexpr UINT kGbk = 936;

// The code point of the well-formed UTF-8 character at `s[i]` that is `length` bytes long, or -1.
long decodeUtf8(const std::string& s, std::size_t i, std::size_t length) {
    if (length < 2 || i + length > s.size())
        return -1;
    const auto lead = static_cast<unsigned char>(s[i]);
    // 0x7F >> length keeps the lead's payload bits: 5 for a two-byte lead, 4 for three bytes, 3
    // for four.
    long code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (b & 0x3F);
    }
    static constexpr long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms, values past U+10FFFF and surrogate code points are rejected. C0 80 decodes
    // to 0, below the 0x80 a two-byte form needs.
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}

void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string toGbk(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(lead);
        const long code = decodeUtf8(utf8, i, length);
        // A sequence cut off at the end advances only to the end, not past it.
        i += std::min(length, utf8.size() - i);
        if (code < 0) {
            out += '?';
            continue;
        }
        wchar_t units[2];
        int count = 1;
        // WideCharToMultiByte takes UTF-16, so a code point past the BMP goes as a surrogate pair:
        // U+20000 becomes D840 DC00.
        if (code >= 0x10000) {
            units[0] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            units[1] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            count = 2;
        } else {
            units[0] = static_cast<wchar_t>(code);
        }
        char bytes[8];
        BOOL replaced = FALSE;
        // WC_NO_BEST_FIT_CHARS stops a lookalike from standing in for a character GBK lacks. The
        // default character then sets replaced, and the whole character becomes one "?".
        const int n = ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes, "?", &replaced);
        if (n <= 0 || replaced)
            out += '?';
        else
            out.append(bytes, static_cast<std::size_t>(n));
    }
    return out;
}

std::string fromGbk(const std::string& gbk) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    // Most two-byte GBK characters become three UTF-8 bytes, so a mostly Chinese text grows by
    // about half.
    out.reserve(gbk.size() * 3 / 2);
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const std::size_t length = gbkLength(lead, gbk.size() - i);
        wchar_t unit = 0;
        // MB_ERR_INVALID_CHARS makes an invalid pair fail with 0, not convert to a default
        // character.
        const int n = ::MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk.data() + i, static_cast<int>(length), &unit, 1);
        // Windows gives GBK's user-defined areas private-use characters; iconv counts them as
        // no character, and so does this.
        const bool privateUse = unit >= 0xE000 && unit <= 0xF8FF;
        if (n == 1 && unit != 0xFFFD && !privateUse)
            appendUtf8(out, unit);
        else
            out += kReplacement;
        // A failing pair is stepped past whole, both bytes, as the iconv path does with gbkLength.
        i += length;
    }
    return out;
}

#else

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an unconvertible or malformed character is replaced by
    // `replacement` and the conversion goes on after it.
    std::string run(const std::string& in, const std::string& replacement, bool utf8Input) {
        std::string out;
        // iconv_open failed, so the text comes back unconverted.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return in;
        // Resets the descriptor's shift state before each conversion.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // POSIX iconv takes char** for its input but only reads through it.
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[4096];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1))
                continue;
            // E2BIG means the buffer is full; what fitted is already appended, and the loop goes
            // on with an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: replace one character and go on.
            out += replacement;
            std::size_t step = utf8Input ? utf8Length(static_cast<unsigned char>(*src))
                                         : gbkLength(static_cast<unsigned char>(*src), srcLeft);
            // An incomplete sequence at the end can be shorter than its lead says, so the step
            // never passes the end.
            if (step > srcLeft)
                step = srcLeft;
            src += step;
            srcLeft -= step;
        }
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

std::string toGbk(const std::string& utf8) {
    Converter converter("GBK", "UTF-8");
    return converter.run(utf8, "?", true);
}

std::string fromGbk(const std::string& gbk) {
    Converter converter("UTF-8", "GBK");
    return converter.run(gbk, "\xEF\xBF\xBD", false);
}

#endif

std::string encodePage(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        // Every line ends with CRLF, the last one included.
        text += "\r\n";
    }
    return toGbk(text);
}

WriteResult writePage(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    const std::string bytes = encodePage(lines);
    SafeFileWriter writer(file);
    // The file is committed only when all bytes were appended; the writer's result is returned
    // either way.
    if (writer.append(bytes))
        writer.commit();
    return writer.result();
}

} // namespace sp::core
