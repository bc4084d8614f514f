/*
 * Maps the command line's output paths to writers, exit statuses and folder lists, with
 * kStandardOutput as the console and every other path as a file. Both reported and makeFolder
 * return 0 on success, or 1 after printing one "cannot write" line on err.
 */
#include "outputfiles.h"

#include "engine/core/platform.h"

#include <filesystem>
#include <ostream>

namespace sp::cli {

std::string targetName(const std::string& path) {
    return path == kStandardOutput ? "standard output" : path;
}

std::unique_ptr<core::SafeFileWriter> openTarget(const std::string& path) {
    if (path == kStandardOutput)
        return std::make_unique<core::SafeFileWriter>(core::SafeFileWriter::StandardOutput{});
    return std::make_unique<core::SafeFileWriter>(core::pathFromUtf8(path));
}

int reported(const core::WriteResult& written, std::ostream& err) {
    if (written.ok)
        return 0;
    err << "socketpile-cli: cannot write " << written.path << ": " << written.reason << "\n";
    return 1;
}

int makeFolder(const std::string& folder, std::ostream& err) {
    std::error_code error;
    // The error_code overload reports a failure in `error` instead of throwing, and a folder that
    // already exists leaves `error` clear.
    std::filesystem::create_directories(core::pathFromUtf8(folder), error);
    if (!error)
        return 0;
    err << "socketpile-cli: cannot write " << folder << ": " << error.message() << "\n";
    return 1;
}

std::vector<std::string> outputFolders(const CommandOptions& options) {
    std::vector<std::string> folders;
    if (!options.outDir.empty())
        folders.push_back(options.outDir);
    // Only these three file options are walked; a folder shared by several of them, or by --out,
    // is listed once for each.
    for (const std::string* file : {&options.pdfPath, &options.xlsxPath, &options.csvPath}) {
        if (file->empty() || *file == kStandardOutput)
            continue;
        const std::filesystem::path folder = core::pathFromUtf8(*file).parent_path();
        // A bare name such as "out.csv" has an empty parent, so "." stands for the working folder.
        folders.push_back(folder.empty() ? std::string(".") : core::pathToUtf8(folder));
    }
    return folders;
}

} // namespace sp::cli
