// Reading a large site: 3,000 boreholes of ten strata each (30,000 rows), as an .xlsx workbook
// written in the benchmark's setup with libxlsxwriter and as a UTF-8 CSV file, from the disk to
// the holes and strata. The workbook must read in well under 2 s.

#include "engine/site/sitereader.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace sp::site;

namespace {

// 3,000 holes of ten layers each give 30,000 data rows below the header.
constexpr int kHoles = 3000;

// The rows of the site, header first, as texts and numbers.
struct Value {
    std::string text;
    double number = 0.0;
    bool isNumber = false;
};

std::vector<std::vector<Value>> siteRows() {
    std::vector<std::vector<Value>> rows;
    // Eleven columns; each data row below has the same eleven cells in the same order.
    rows.push_back({{"钻孔编号"}, {"孔口标高"}, {"X"}, {"Y"}, {"层底深度"}, {"岩土名称"}, {"类别"}, {"风化程度"}, {"完整程度"},
                    {"完整性指数"}, {"frk"}});
    // n makes a numeric cell. A default Value, with empty text and isNumber false, is a blank
    // cell.
    const auto n = [](double v) { return Value{"", v, true}; };
    struct Layer {
        const char *name, *kind, *weathering, *integrity;
        double thickness, kv, frk;
    };
    static const Layer layers[] = {
        {"素填土", "土", "", "", 1.2, 0, 0},          {"粉质黏土", "土", "", "", 2.35, 0, 0},
        {"强风化灰岩", "岩", "强风化", "破碎", 1.1, 0, 0}, {"中风化灰岩", "岩", "中风化", "较完整", 2.5, 0.62, 32.5},
        {"溶洞", "洞", "", "", 0.8, 0, 0},             {"中风化灰岩", "岩", "中风化", "较破碎", 1.75, 0.5, 28.4},
        {"溶洞", "洞", "", "", 1.3, 0, 0},             {"中风化灰岩", "岩", "中风化", "完整", 3.0, 0.8, 41.2},
        {"微风化灰岩", "岩", "微风化", "完整", 4.25, 0.85, 55.8}, {"微风化白云岩", "岩", "微风化", "较完整", 6.0, 0.7, 60.1},
    };
    for (int h = 0; h < kHoles; ++h) {
        double bottom = 0.0;
        for (std::size_t k = 0; k < std::size(layers); ++k) {
            const Layer& l = layers[k];
            // Each layer's bottom adds its thickness plus 0.001 × (h % 97), so the holes differ.
            // Hole 0 gives bottoms of 1.2 and 3.55; hole 10 gives 1.21 and 3.57.
            bottom += l.thickness + 0.001 * (h % 97);
            std::vector<Value> row = {{"ZK" + std::to_string(h + 1)}};
            // Collar, X and Y appear only on a hole's first row and stay blank below it. X = 3.5 ×
            // (h % 60) and Y = 4.25 × (h / 60) lay the holes on a grid 60 wide and 50 deep.
            row.push_back(k == 0 ? n(1200.0 + 0.013 * h) : Value{});
            row.push_back(k == 0 ? n(3.5 * (h % 60)) : Value{});
            row.push_back(k == 0 ? n(4.25 * (h / 60)) : Value{});
            row.push_back(n(bottom));
            row.push_back({l.name});
            row.push_back({l.kind});
            row.push_back({l.weathering});
            row.push_back({l.integrity});
            // A kv or frk of zero in the table is written as a blank cell, not as 0.
            row.push_back(l.kv > 0 ? n(l.kv) : Value{});
            row.push_back(l.frk > 0 ? n(l.frk) : Value{});
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// The files, written once into a folder of the benchmark's own, removed at exit.
struct SiteFiles {
    // The folder name is fixed under the system temp directory, so each run writes over and then
    // removes the same folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "socketpile_site_read_bench";
    std::filesystem::path xlsx = folder / "holes.xlsx";
    std::filesystem::path csv = folder / "holes.csv";

    SiteFiles() {
        std::filesystem::create_directories(folder);
        const auto rows = siteRows();
        lxw_workbook* book = workbook_new(xlsx.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "钻孔");
        // Binary mode keeps each line ending a bare '\n' on every platform.
        std::ofstream out(csv, std::ios::binary);
        char number[32];
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const Value& v = rows[r][c];
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                // The comma goes before every cell but the first, blank cells included, so every
                // CSV line keeps all eleven columns.
                if (c > 0)
                    out << ',';
                if (v.isNumber) {
                    worksheet_write_number(sheet, row, col, v.number, nullptr);
                    // "%.15g" keeps at most 15 significant digits, so 3.55 is written as 3.55
                    // rather than with its binary tail.
                    std::snprintf(number, sizeof number, "%.15g", v.number);
                    out << number;
                } else if (!v.text.empty()) {
                    worksheet_write_string(sheet, row, col, v.text.c_str(), nullptr);
                    out << v.text;
                }
            }
            out << '\n';
        }
        // libxlsxwriter assembles and writes the .xlsx file only when the workbook is closed.
        workbook_close(book);
    }
    // The SiteFiles object is a static, so the folder is removed at program exit.
    ~SiteFiles() { std::filesystem::remove_all(folder); }
};

const SiteFiles& files() {
    // The files are made once, on the first call. The call happens when a benchmark's argument is
    // evaluated, before readHoles enters its timed loop, so writing them is never timed.
    static const SiteFiles made;
    return made;
}

void readHoles(benchmark::State& state, const std::filesystem::path& file) {
    std::size_t strata = 0;
    for (auto _ : state) {
        // Each iteration reads the file from disk and builds the holes, so both steps are timed.
        const std::vector<Borehole> holes = readBoreholes(readTable(file), file.string());
        strata = 0;
        for (const Borehole& hole : holes)
            strata += hole.strata.size();
        benchmark::DoNotOptimize(strata);
    }
    state.counters["strata"] = static_cast<double>(strata);
    // The file's size is reported in MiB (1,048,576 bytes).
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1048576.0;
}

} // namespace

static void BM_ReadBoreholesXlsx(benchmark::State& state) { readHoles(state, files().xlsx); }
BENCHMARK(BM_ReadBoreholesXlsx)->Unit(benchmark::kMillisecond);

static void BM_ReadBoreholesCsv(benchmark::State& state) { readHoles(state, files().csv); }
BENCHMARK(BM_ReadBoreholesCsv)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
