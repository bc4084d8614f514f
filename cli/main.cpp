// socketpile-cli: the calculations, reports and files of the desktop program without a window.

#include "calccommand.h"
#include "designcommand.h"
#include "optimisecommand.h"
#include "outputfiles.h"
#include "solvecommand.h"
#include "tableoutput.h"
#include "usageerror.h"

#include "engine/core/inputfile.h"
#include "engine/core/platform.h"
#include "engine/core/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Printed on standard error after every usage failure and on standard output for --help. The exit
// statuses it lists match the returns below: 2 from usageFailure and a failed read, 1 raised by
// checkedStandardOutput.
constexpr const char* kUsage =
    "usage: socketpile-cli calc FILE     [--out DIR] [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
    "       socketpile-cli optimise FILE [--out DIR] [--now \"YYYY-MM-DD HH:MM:SS\"] [--rows]\n"
    "       socketpile-cli solve FILE    [--out DIR] [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
    "       socketpile-cli --help\n"
    "       socketpile-cli --version\n"
    "\n"
    "FILE is a JSON document (UTF-8), or - for standard input.\n"
    "  --out DIR  write the files that \"保存\" / \"存盘\" would write into DIR (made if missing)\n"
    "  --now T    use the moment T for every time line instead of the local clock\n"
    "  --rows     (optimise) print the rows of the visible table after every step\n"
    "Beside them, calc takes --pdf F, and both take --xlsx F and --csv F:\n"
    "  --pdf F    (calc) write the calculation book to hand in as PDF\n"
    "  --xlsx F   write the pile table (calc) or the visible result table (optimise) as Excel\n"
    "  --csv F    the same table as CSV (UTF-8 with a byte-order mark)\n"
    "  F may be - for standard output (one of them only); the JSON lines are then left out.\n"
    "calc also takes a project file (.sppile): every pile of every module at its recorded time, one\n"
    "line each with its \"module\"; --out DIR writes each module's pages into DIR/module1/ and so on.\n"
    "solve takes calc's input with a \"target\" on each pile ({\"ra\": 9000, \"n\": 6000, \"step\": 50}: Ra,req\n"
    "and N in kN, the step of the depth in mm) and prints for each the least socket depth (module 2:\n"
    "the bottom layer's length) that carries it, calculated as calc calculates it.\n"
    "design BOREHOLES PILES [--settings FILE.json] [--out DIR] [--pdf F] [--xlsx F] [--csv F] [--now T]: every\n"
    "pile's length from its own borehole. BOREHOLES and PILES are CSV files (or .xlsx), a row per stratum and a\n"
    "row per pile; FILE.json holds the settings (method, step, minDepth, below, …). One JSON line per pile, and\n"
    "the pile-length table (桩长表): 桩长表.txt into --out DIR, a workbook to --xlsx, a CSV to --csv; --pdf F\n"
    "writes the book to hand in (the design basis, the table, each pile's profile and its working).\n"
    "A file it cannot use is named with the row and the column.\n"
    "Exit status: 0 input understood, 1 a file or standard output could not be written, 2 unusable input.\n";

// Standard output written straight to its descriptor, keeping the system's reason for the first
// write that failed (the C library's stream forgets it), after which it writes no more.
class StandardOutputBuffer : public std::streambuf {
public:
    // The put area is the whole buffer, so overflow runs only once 65536 bytes are pending.
    StandardOutputBuffer() { setp(m_buffer, m_buffer + sizeof m_buffer); }
    int error() const { return m_error; }

protected:
    // Empties the full buffer first, then stores c in the now empty one. Returning eof once a
    // write has failed puts the stream into a failed state, which checkedStandardOutput sees.
    int overflow(int c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    // Runs on each flush; -1 after a failure makes std::cout.flush() set badbit.
    int sync() override { return drain() ? 0 : -1; }

private:
    // Loops because a write can take fewer bytes than asked: with 65536 pending and 40000 taken,
    // the next call writes the other 25536. A negative result keeps errno and stops the loop.
    bool drain() {
        const char* data = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && m_error == 0) {
            const long n = sp::core::file::write(1, data, left);
            if (n < 0)
                m_error = errno;
            else {
                data += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        // Reset whether or not the write succeeded, so bytes that could not be written are dropped
        // and later output never piles up.
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return m_error == 0;
    }

    char m_buffer[1 << 16];
    // 0 while every write has succeeded; otherwise the first errno, never cleared.
    int m_error = 0;
};

// Never destroyed: the standard streams flush once more after main returns.
StandardOutputBuffer& standardOutput = *new StandardOutputBuffer;

// Everything printed must have reached its place: a full disk, /dev/full or a closed pipe behind
// standard output is a failed write like any file's.
int checkedStandardOutput(int status) {
    // Pushes the last buffered bytes through drain. Both the saved error and the stream state are
    // checked, since either can show a failure.
    std::cout.flush();
    if (standardOutput.error() == 0 && !std::cout.fail())
        return status;
    std::cerr << "socketpile-cli: cannot write standard output: " << std::strerror(standardOutput.error()) << "\n";
    return std::max(status, 1);
}

// Output that goes nowhere: the JSON lines while a file goes to standard output in their place.
class NullBuffer : public std::streambuf {
protected:
    // Each character and block is reported as taken, so the stream never fails and the commands
    // write to it as to any other.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Every usage problem ends with status 2: the message, then the full usage text, on standard
// error.
int usageFailure(const std::string& message) {
    std::cerr << "socketpile-cli: " << message << "\n" << kUsage;
    return 2;
}

// "-" reads standard input; any other name is taken as a UTF-8 path. On failure, problem gets the
// detail only when the failure is not Unreadable.
bool readDocument(const std::string& file, std::string& text, std::string& problem) {
    sp::core::InputText input =
        file == "-" ? sp::core::readInput(std::cin) : sp::core::readInputFile(sp::core::pathFromUtf8(file));
    if (!input.ok()) {
        const std::string name = file == "-" ? "standard input" : file;
        problem = "cannot read " + name;
        if (input.failure != sp::core::InputText::Failure::Unreadable)
            problem += ": " + input.problem;
        return false;
    }
    text = std::move(input.text);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The same bytes on every system: no "\r" added on Windows, and arguments read as UTF-8.
    sp::core::binaryStandardStreams();
    // Set before anything is printed, so --help and --version output also goes through the checked
    // buffer.
    std::cout.rdbuf(&standardOutput);
    const std::vector<std::string> args = sp::core::argumentsUtf8(argc, argv);
    if (args.empty())
        return usageFailure("no command given");
    // args[0] is taken as the command; help and version exit 0 unless printing them fails.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return checkedStandardOutput(0);
    }
    if (args[0] == "--version") {
        std::cout << "socketpile-cli " SOCKETPILE_VERSION "\n";
        return checkedStandardOutput(0);
    }
    const std::string command = args[0];
    // Checked before any option is parsed, so an unknown command is reported ahead of a bad
    // option.
    if (command != "calc" && command != "optimise" && command != "solve" && command != "design")
        return usageFailure("unknown command \"" + sp::core::excerpt(command) + "\"");

    std::string file;
    std::vector<std::string> siteFiles; // design: BOREHOLES and PILES
    std::string settings;               // design: --settings
    sp::cli::CommandOptions options;
    bool rows = false;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--out" || a == "--now" || a == "--pdf" || a == "--xlsx" || a == "--csv") {
            if (k + 1 >= args.size())
                return usageFailure(a + " needs a value");
            // The next argument is taken as it is, even one starting with "--": "--out --csv"
            // makes "--csv" the folder.
            std::string value = args[++k];
            // Only --now may be empty; parseMoment below judges that value.
            if (value.empty() && a != "--now")
                return usageFailure(a + " needs a " + (a == "--out" ? "folder" : "file") + ", not an empty name");
            // Standard output by any of its names (/dev/stdout, the file it goes to) is "-".
            if (a != "--now" && a != "--out" && sp::core::namesStandardOutput(value))
                value = sp::cli::kStandardOutput;
            if (a == "--out") {
                // --out skips the conversion above, so only a value equal to kStandardOutput
                // itself is refused here.
                if (value == sp::cli::kStandardOutput)
                    return usageFailure("--out takes a folder; - (standard output) is for --pdf, --xlsx and --csv");
                options.outDir = value;
            } else if (a == "--pdf") {
                options.pdfPath = value;
            } else if (a == "--xlsx") {
                // Refused at once when this build has no workbook writer.
                if (!sp::cli::kHasXlsx)
                    return usageFailure(std::string("--xlsx: ") + sp::cli::kNoXlsx);
                options.xlsxPath = value;
            } else if (a == "--csv") {
                options.csvPath = value;
            } else {
                // A repeated option keeps its last value, here and for the four file options.
                options.now = sp::core::parseMoment(value);
                if (!options.now)
                    return usageFailure("--now \"" + sp::core::excerpt(value) + "\" is not a moment of the form YYYY-MM-DD HH:MM:SS");
            }
        } else if (a == "--rows") {
            rows = true;
        } else if (command == "design" && a == "--settings") {
            if (k + 1 >= args.size())
                return usageFailure(a + " needs a value");
            settings = args[++k];
            if (settings.empty())
                return usageFailure("--settings needs a file, not an empty name");
        } else if (command == "design" && siteFiles.size() < 2 && (a == "-" || a.rfind("--", 0) != 0)) {
            if (a == "-")
                return usageFailure("design reads BOREHOLES and PILES by their names; - (standard input) is none");
            siteFiles.push_back(a);
        } else if (command != "design" && file.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
            file = a;
        } else {
            return usageFailure("unexpected argument \"" + sp::core::excerpt(a) + "\"");
        }
    }
    // These checks run after the loop, so they hold whatever order the options came in.
    if (command == "design") {
        if (siteFiles.size() < 2)
            return usageFailure("design needs BOREHOLES and PILES");
        if (rows)
            return usageFailure("design takes --settings, --out, --pdf, --xlsx, --csv and --now");
    } else if (file.empty()) {
        return usageFailure("no input FILE given");
    }
    if (command == "calc" && rows)
        return usageFailure("--rows belongs to optimise");
    if (command == "optimise" && !options.pdfPath.empty())
        return usageFailure("--pdf belongs to calc");
    if (command == "solve" &&
        (rows || !options.pdfPath.empty() || !options.xlsxPath.empty() || !options.csvPath.empty()))
        return usageFailure("solve takes --out and --now only");
    // Each match counts 1: "--pdf - --csv -" gives 2 and is refused.
    const int toStandardOutput = (options.pdfPath == sp::cli::kStandardOutput) +
                                 (options.xlsxPath == sp::cli::kStandardOutput) +
                                 (options.csvPath == sp::cli::kStandardOutput);
    if (toStandardOutput > 1)
        return usageFailure("only one of --pdf, --xlsx and --csv can go to standard output (-)");

    // A file on standard output takes the place of the JSON lines, which would spoil it.
    NullBuffer nowhere;
    std::ostream nothing(&nowhere);
    // With one file on standard output, the JSON lines go to nothing so they cannot mix into the
    // file's bytes.
    std::ostream& out = toStandardOutput > 0 ? nothing : std::cout;
    if (command == "design") {
        int status = 0;
        try {
            // design reads its files by name itself, so it skips readDocument.
            status = sp::cli::runDesign({siteFiles[0], siteFiles[1], settings}, options, out, std::cerr);
        } catch (const sp::cli::UsageError& e) {
            std::cerr << "socketpile-cli: " << e.what() << "\n";
            status = 2;
        }
        // A usage error still passes through this check, which keeps status 2 because it only
        // raises a status to 1.
        return checkedStandardOutput(status);
    }

    // Messages name the input by its last path component only: "data/a.json" gives "a.json".
    options.inputName = file == "-" ? "standard input" : sp::core::pathToUtf8(sp::core::pathFromUtf8(file).filename());
    std::string document;
    std::string problem;
    // Nothing has been printed to standard output yet, so a failed read exits 2 without checking
    // it.
    if (!readDocument(file, document, problem)) {
        std::cerr << "socketpile-cli: " << problem << "\n";
        return 2;
    }
    int status = 0;
    try {
        if (command == "calc")
            status = sp::cli::runCalc(document, options, out, std::cerr);
        else if (command == "solve")
            status = sp::cli::runSolve(document, options, out, std::cerr);
        else
            status = sp::cli::runOptimise(document, options, rows, out, std::cerr);
    } catch (const sp::cli::UsageError& e) {
        std::cerr << "socketpile-cli: " << e.what() << "\n";
        status = 2;
    }
    // Status 0 becomes 1 if standard output failed; 1 and 2 stay as they are.
    return checkedStandardOutput(status);
}
