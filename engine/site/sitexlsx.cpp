// The first sheet of an .xlsx workbook: the zip archive opened in memory with libzip, its parts
// read with expat as they unpack. A workbook is refused when it unpacks to more than 200 MB or its
// first sheet spreads over more than five million cells, so that a small hostile file (a zip bomb,
// a lone cell in the last column of a million rows) cannot take the machine's memory.

#include "engine/site/sitecells.h"
#include "engine/site/sitereader.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace sp::site {

namespace {

constexpr std::size_t kUnpackedLimit = std::size_t{200} << 20;
constexpr std::size_t kCellLimit = 5'000'000;
constexpr std::size_t kColumnLimit = 16384; // column XFD, as far as a sheet goes
constexpr long kRowLimit = 1048576;

[[noreturn]] void damaged(const std::string& fileName, const std::string& why) {
    throw SiteError(fileName, 0, "", "the workbook is damaged (" + why + ")");
}

// The archive, read part by part; every part counts against one limit of unpacked bytes.
class Archive {
public:
    Archive(std::string_view bytes, const std::string& fileName) : fileName_(fileName) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source)
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (!zip_) {
            if (source)
                zip_source_free(source);
            throw SiteError(fileName, 0, "", "this is not an .xlsx workbook (it is not a zip archive)");
        }
    }
    ~Archive() { zip_discard(zip_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Feeds the part's bytes to `take` as they unpack; false when there is no such part.
    bool read(const std::string& name, const std::function<void(std::string_view)>& take) {
        const zip_int64_t index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return false;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
            stat.size > kUnpackedLimit - unpacked_)
            tooLarge();
        zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!file)
            damaged(fileName_, name + ": " + zip_strerror(zip_));
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
        std::string buffer(std::size_t{1} << 16, '\0');
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
            if (n < 0)
                damaged(fileName_, name + ": " + zip_file_strerror(file));
            if (n == 0)
                break;
            const auto size = static_cast<std::size_t>(n);
            if (size > kUnpackedLimit - unpacked_)
                tooLarge();
            unpacked_ += size;
            take(std::string_view(buffer.data(), size));
        }
        take({}); // the end
        return true;
    }

private:
    [[noreturn]] void tooLarge() const {
        throw SiteError(fileName_, 0, "", "the workbook is too large to read (it unpacks to more than 200 MB)");
    }

    std::string fileName_;
    zip_t* zip_ = nullptr;
    std::size_t unpacked_ = 0;
};

// The name after the namespace expat puts before it ("…/main|row" → "row").
std::string_view localName(const XML_Char* name) {
    const std::string_view s(name);
    const std::size_t bar = s.rfind('|');
    return bar == std::string_view::npos ? s : s.substr(bar + 1);
}

// The value of the attribute with this local name, in a namespace or not; nullptr when absent.
const XML_Char* attribute(const XML_Char** attributes, std::string_view local, bool namespaced) {
    for (const XML_Char** a = attributes; *a; a += 2) {
        const std::string_view name(a[0]);
        if ((name.find('|') != std::string_view::npos) == namespaced && localName(a[0]) == local)
            return a[1];
    }
    return nullptr;
}

// What a part's elements and text are taken by.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const XML_Char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view) {}
};

// One part of the archive through its handler. A handler's exception stops expat and is thrown
// again here, so that none crosses expat's C frames.
void parsePart(Archive& archive, const std::string& part, XmlHandler& handler, const std::string& fileName,
               bool needed) {
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(XML_ParserCreateNS(nullptr, '|'),
                                                                                         XML_ParserFree);
    if (!parser)
        throw std::bad_alloc();
    struct Context {
        XML_Parser parser;
        XmlHandler* handler;
        std::exception_ptr failure;
        bool doctype = false;
    } context{parser.get(), &handler, nullptr};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* c = static_cast<Context*>(data);
            try {
                c->handler->start(localName(name), attributes);
            } catch (...) {
                c->failure = std::current_exception();
                XML_StopParser(c->parser, XML_FALSE);
            }
        },
        [](void* data, const XML_Char* name) {
            auto* c = static_cast<Context*>(data);
            try {
                c->handler->end(localName(name));
            } catch (...) {
                c->failure = std::current_exception();
                XML_StopParser(c->parser, XML_FALSE);
            }
        });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* s, int length) {
        auto* c = static_cast<Context*>(data);
        try {
            c->handler->text(std::string_view(s, static_cast<std::size_t>(length)));
        } catch (...) {
            c->failure = std::current_exception();
            XML_StopParser(c->parser, XML_FALSE);
        }
    });
    // A workbook's parts have no document type; one declared is refused rather than expanded.
    XML_SetStartDoctypeDeclHandler(parser.get(), [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto* c = static_cast<Context*>(data);
        c->doctype = true;
        XML_StopParser(c->parser, XML_FALSE);
    });

    const bool found = archive.read(part, [&](std::string_view chunk) {
        if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(chunk.size()), chunk.empty()) == XML_STATUS_OK)
            return;
        if (context.failure)
            std::rethrow_exception(context.failure);
        if (context.doctype)
            damaged(fileName, part + " declares a document type");
        damaged(fileName, part + ", line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                              XML_ErrorString(XML_GetErrorCode(parser.get())));
    });
    if (!found && needed)
        throw SiteError(fileName, 0, "", "this is not an .xlsx workbook (it has no " + part + ")");
}

// The relationships of a part: Id → target, and the targets by the end of their type.
struct Relationships : XmlHandler {
    std::map<std::string, std::string> targets;
    std::vector<std::pair<std::string, std::string>> typed; // type, target

    void start(std::string_view name, const XML_Char** attributes) override {
        if (name != "Relationship")
            return;
        const XML_Char* id = attribute(attributes, "Id", false);
        const XML_Char* target = attribute(attributes, "Target", false);
        const XML_Char* type = attribute(attributes, "Type", false);
        if (!target)
            return;
        if (id)
            targets.emplace(id, target);
        if (type)
            typed.emplace_back(type, target);
    }
    void end(std::string_view) override {}

    std::optional<std::string> ofType(std::string_view ending) const {
        for (const auto& [type, target] : typed)
            if (std::string_view(type).ends_with(ending))
                return target;
        return std::nullopt;
    }
};

// The relationship id of the workbook's first sheet.
struct Workbook : XmlHandler {
    std::optional<std::string> firstSheet;
    void start(std::string_view name, const XML_Char** attributes) override {
        if (name != "sheet" || firstSheet)
            return;
        const XML_Char* id = attribute(attributes, "id", true);
        firstSheet = id ? id : "";
    }
    void end(std::string_view) override {}
};

// The shared strings, each the text of its runs; phonetic guides (rPh) are not part of it.
struct SharedStrings : XmlHandler {
    std::vector<std::string> strings;
    std::string current;
    bool inString = false, inText = false;
    int phonetic = 0;
    const std::string& fileName;
    explicit SharedStrings(const std::string& file) : fileName(file) {}

    void start(std::string_view name, const XML_Char**) override {
        if (name == "si") {
            inString = true;
            current.clear();
        } else if (name == "rPh") {
            ++phonetic;
        } else if (name == "t") {
            inText = inString && phonetic == 0;
        }
    }
    void end(std::string_view name) override {
        if (name == "si") {
            if (strings.size() >= kCellLimit)
                throw SiteError(fileName, 0, "", "the workbook is too large to read (more than 5 million strings)");
            strings.push_back(std::move(current));
            current.clear();
            inString = false;
        } else if (name == "rPh") {
            --phonetic;
        } else if (name == "t") {
            inText = false;
        }
    }
    void text(std::string_view s) override {
        if (inText)
            current.append(s);
    }
};

// The rows of a sheet, each cell placed by its reference.
struct SheetRows : XmlHandler {
    const std::vector<std::string>& shared;
    const std::string& fileName;
    Table table;
    std::size_t cells = 0; // cells held, blank ones included
    Table::Row row;
    bool inRow = false, inCell = false, inValue = false, inInline = false, inText = false;
    int phonetic = 0;
    long lastRow = 0;
    std::size_t column = 0, nextColumn = 0;
    std::string type, value;

    SheetRows(const std::vector<std::string>& strings, const std::string& file) : shared(strings), fileName(file) {}

    void start(std::string_view name, const XML_Char** attributes) override {
        if (name == "row") {
            long number = lastRow + 1;
            if (const XML_Char* r = attribute(attributes, "r", false)) {
                number = 0;
                for (const char* p = r; *p; ++p) {
                    if (*p < '0' || *p > '9' || number > kRowLimit)
                        damaged(fileName, std::string("a row numbered ") + r);
                    number = number * 10 + (*p - '0');
                }
            }
            if (number < 1 || number > kRowLimit)
                damaged(fileName, "a row numbered " + std::to_string(number));
            lastRow = number;
            row = Table::Row{static_cast<int>(number), {}};
            inRow = true;
            nextColumn = 0;
        } else if (name == "c" && inRow) {
            inCell = true;
            column = nextColumn;
            if (const XML_Char* r = attribute(attributes, "r", false))
                column = columnOf(r);
            const XML_Char* t = attribute(attributes, "t", false);
            type = t ? t : "n";
            value.clear();
        } else if (name == "v") {
            inValue = inCell;
        } else if (name == "is") {
            inInline = inCell;
        } else if (name == "rPh") {
            ++phonetic;
        } else if (name == "t") {
            inText = inInline && phonetic == 0;
        }
    }

    void end(std::string_view name) override {
        if (name == "v") {
            inValue = false;
        } else if (name == "is") {
            inInline = false;
        } else if (name == "t") {
            inText = false;
        } else if (name == "rPh") {
            --phonetic;
        } else if (name == "c" && inCell) {
            place();
            nextColumn = column + 1;
            inCell = false;
        } else if (name == "row" && inRow) {
            if (!blankRow(row.cells))
                table.rows.push_back(std::move(row));
            else
                cells -= row.cells.size();
            row = {};
            inRow = false;
        }
    }

    void text(std::string_view s) override {
        if (inValue || inText)
            value.append(s);
    }

    // A reference's column from 0: "A1" → 0, "AB7" → 27; the next column when it has no letters.
    std::size_t columnOf(const char* reference) const {
        std::size_t index = 0;
        int letters = 0;
        for (const char* p = reference; *p; ++p) {
            const char c = *p;
            const int letter = c >= 'A' && c <= 'Z' ? c - 'A' + 1 : c >= 'a' && c <= 'z' ? c - 'a' + 1 : 0;
            if (letter == 0)
                break;
            if (++letters > 3)
                damaged(fileName, std::string("a cell at ") + reference);
            index = index * 26 + static_cast<std::size_t>(letter);
        }
        if (letters == 0)
            return nextColumn;
        if (index > kColumnLimit)
            damaged(fileName, std::string("a cell at ") + reference);
        return index - 1;
    }

    // The cell's text as the sheet shows it.
    std::string cellText() const {
        if (type == "s") {
            std::size_t index = 0;
            const std::string_view digits = trimmedCell(value);
            bool read = !digits.empty() && digits.size() < 12;
            for (const char c : digits) {
                read = read && c >= '0' && c <= '9';
                index = index * 10 + static_cast<std::size_t>(c - '0');
            }
            if (!read || index >= shared.size())
                damaged(fileName, "a cell names a shared string that is not there");
            return shared[index];
        }
        if (type == "b")
            return value.empty() ? "" : trimmedCell(value) == "1" ? "TRUE" : "FALSE";
        if (type == "n")
            return value.empty() ? "" : shortestNumberText(value);
        return value; // inline and formula strings, errors ("#N/A"), dates as ISO text
    }

    void place() {
        std::string text = cellText();
        if (text.empty()) // an empty cell with a format of its own holds nothing to read
            return;
        if (column >= row.cells.size()) {
            cells += column + 1 - row.cells.size();
            if (cells > kCellLimit)
                throw SiteError(fileName, 0, "", "the first sheet is too large to read (more than 5 million cells)");
            row.cells.resize(column + 1);
        }
        row.cells[column] = std::move(text);
    }
};

std::string folderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// The relationships part of a part: "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string relationshipsOf(const std::string& part) {
    const std::string folder = folderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// A relationship's target as a part name: relative to `folder`, or to the archive's root when it
// starts with "/"; "." and ".." taken.
std::string resolve(const std::string& folder, std::string_view target) {
    const std::string joined = target.starts_with('/') ? std::string(target.substr(1)) : folder + std::string(target);
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view piece = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (piece.empty() || piece == ".")
            continue;
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(piece);
    }
    std::string out;
    for (const std::string_view piece : parts)
        out += (out.empty() ? "" : "/") + std::string(piece);
    return out;
}

} // namespace

Table parseXlsx(std::string_view bytes, const std::string& fileName) {
    Archive archive(bytes, fileName);

    // The workbook part, by the package's relationships, or where spreadsheet programs put it.
    std::string workbookPart = "xl/workbook.xml";
    Relationships package;
    parsePart(archive, "_rels/.rels", package, fileName, false);
    if (const auto target = package.ofType("/officeDocument"))
        workbookPart = resolve("", *target);

    Workbook workbook;
    parsePart(archive, workbookPart, workbook, fileName, true);
    if (!workbook.firstSheet)
        throw SiteError(fileName, 0, "", "the workbook has no sheet");
    Relationships parts;
    parsePart(archive, relationshipsOf(workbookPart), parts, fileName, true);
    const auto sheet = parts.targets.find(*workbook.firstSheet);
    if (sheet == parts.targets.end())
        damaged(fileName, "its first sheet has no part");

    SharedStrings shared(fileName);
    const std::string folder = folderOf(workbookPart);
    const auto sharedTarget = parts.ofType("/sharedStrings");
    parsePart(archive, sharedTarget ? resolve(folder, *sharedTarget) : folder + "sharedStrings.xml", shared, fileName,
              false);

    SheetRows rows(shared.strings, fileName);
    parsePart(archive, resolve(folder, sheet->second), rows, fileName, true);
    std::stable_sort(rows.table.rows.begin(), rows.table.rows.end(),
                     [](const Table::Row& a, const Table::Row& b) { return a.number < b.number; });
    return std::move(rows.table);
}

bool readsXlsx() { return true; }

} // namespace sp::site
