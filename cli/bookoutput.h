#pragma once
// socketpile-cli calc --pdf: the calculation book to hand in, from the piles the command computed;
// design --pdf: the site's book, from the piles it designed.

#include "engine/core/moment.h"
#include "engine/handin/handinbook.h"
#include "engine/report/reportdocuments.h"
#include "engine/site/site.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace sp::cli {

// Writes the book of `documents` to `path`; returns the exit status (0, or 1 when the file could
// not be written, with the reason on `err`).
int writeBookPdf(const report::ReportDocuments& documents, const handin::TitleBlock& title, const std::string& path,
                 std::ostream& err);

// Writes the book of the designed site to `path`, its title block dated `at` and its names left
// blank to sign; the same exit status.
int writeSiteBookPdf(const site::Site& site, const std::vector<site::Design>& designs, const site::Settings& settings,
                     const core::Moment& at, const std::string& path, std::ostream& err);

} // namespace sp::cli
