// CSV text as a designer's spreadsheet program saves it: UTF-8 with or without a byte-order mark,
// or GBK (what Excel and WPS write on a Chinese system when told "CSV"), with RFC 4180 quotes.
//
// Rows are numbered as the spreadsheet program shows them: each line one row, blank lines
// included, and a line break inside quotes part of its cell, not a new row.

#include "engine/site/sitecells.h"
#include "engine/site/sitereader.h"

#include "engine/core/textfile.h"

namespace sp::site {

namespace {

// Whether `bytes` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool validUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned long code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (n - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (b & 0x3F);
        }
        static constexpr unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// A file that is plainly not CSV text, said so rather than read as rows of nonsense.
void refuseOtherFormats(std::string_view bytes, const std::string& fileName) {
    if (bytes.starts_with("PK\x03\x04"))
        throw SiteError(fileName, 0, "", "this is an Excel workbook, not CSV text; name it .xlsx");
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        throw SiteError(fileName, 0, "", "this is an old Excel .xls workbook; save it as .xlsx or as CSV");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw SiteError(fileName, 0, "", "this is UTF-16 text; save it as CSV in UTF-8 or GBK");
}

} // namespace

Table parseCsv(std::string_view bytes, const std::string& fileName) {
    refuseOtherFormats(bytes, fileName);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    std::string decoded;
    if (!validUtf8(bytes)) {
        decoded = core::fromGbk(std::string(bytes));
        bytes = decoded;
    }

    Table table;
    int row = 1;           // the row the current line is, as a spreadsheet numbers it
    Table::Row record{row, {}};
    std::string field;
    bool quoted = false;   // inside a quoted field
    bool wasQuoted = false; // the current field began with a quote
    int quoteRow = 0;      // where the open quote is

    const auto endField = [&] {
        record.cells.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        if (!blankRow(record.cells))
            table.rows.push_back(std::move(record));
        record = Table::Row{++row, {}};
    };

    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && bytes[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                quoted = false;
            } else {
                field += c;
            }
            ++i;
            continue;
        }
        if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteRow = row;
        } else if (c == ',') {
            endField();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            endRecord();
        } else {
            // A quote inside an unquoted field, or after a closed one, is kept as it stands.
            field += c;
        }
        ++i;
    }
    if (quoted)
        throw SiteError(fileName, quoteRow, "", "a quote opened in this row is never closed");
    if (!field.empty() || wasQuoted || !record.cells.empty())
        endRecord();
    return table;
}

} // namespace sp::site
