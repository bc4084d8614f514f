/*
 * Assembles a HandInBook from a document set: the given title block and program line, then each
 * pile entry's section in the documents' order, then the pile table from the documents' sheet. The
 * date and program-line helpers format the two texts the title block shows.
 */
#include "engine/report/handinassembly.h"

#include <cstdio>
#include <utility>

namespace sp::report {

handin::HandInBook bookOf(const ReportDocuments& documents, handin::TitleBlock title, std::string programLine) {
    handin::HandInBook book;
    book.title = std::move(title);
    book.programLine = std::move(programLine);
    const std::vector<handin::PileEntry>& entries = documents.entries();
    book.piles.reserve(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        handin::PileSection section = entries[k].section;
        // Pile numbers are 1-based positions in the entries, so the first unnamed section is given
        // the name of pile 1. The heading falls back to the name, which may itself have just been
        // filled in.
        if (section.pileName.empty())
            section.pileName = PileRegister::pileName(static_cast<int>(k) + 1);
        if (section.heading.empty())
            section.heading = section.pileName;
        book.piles.push_back(std::move(section));
    }
    book.pileTable = documents.pileSheet();
    return book;
}

std::string bookDate(const core::Moment& moment) {
    char text[48];
    std::snprintf(text, sizeof text, "%d年%d月%d日", moment.year, moment.month, moment.day);
    return text;
}

std::string programLine(const std::string& version) { return "SocketPile 嵌岩桩承载力计算 " + version; }

} // namespace sp::report
