#include "engine/site/sitereader.h"

namespace sp::site {

SiteError::SiteError(std::string file, int row, std::string column, const std::string& message)
    : std::runtime_error(message), file_(std::move(file)), row_(row), column_(std::move(column)) {}

Table parseCsv(std::string_view, const std::string& fileName) { throw SiteError(fileName, 0, "", "not built yet"); }
Table parseXlsx(std::string_view, const std::string& fileName) { throw SiteError(fileName, 0, "", "not built yet"); }
Table readTable(const std::filesystem::path& path) { throw SiteError(path.string(), 0, "", "not built yet"); }
bool readsXlsx() { return false; }
std::vector<Borehole> readBoreholes(const Table&, const std::string& fileName) {
    throw SiteError(fileName, 0, "", "not built yet");
}
std::vector<Pile> readPiles(const Table&, const std::string& fileName, const std::vector<Borehole>&, const Settings&) {
    throw SiteError(fileName, 0, "", "not built yet");
}
Site readSite(const std::filesystem::path& boreholes, const std::filesystem::path&, const Settings&) {
    throw SiteError(boreholes.string(), 0, "", "not built yet");
}

} // namespace sp::site
