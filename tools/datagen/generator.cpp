/*
 * Builds a data root in three steps. PrepareOutput empties or creates the output folder and stamps
 * it with the marker file. CopyTextFiles copies the listed hand-written files, and then each asset
 * from AllAssets writes itself through one Output. The marker lets a later run tell its own folder
 * apart from any other.
 */
#include "generator.h"

#include "asset_list.h"
#include "output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace datagen {

namespace fs = std::filesystem;

namespace {

const char* const kMarker = ".datagen";

// Empties the output folder, but only one that this program made: a folder with
// other content is never wiped.
void PrepareOutput(const fs::path& out) {
    std::error_code ec;
    if (fs::exists(out, ec)) {
        if (!fs::is_directory(out, ec)) throw std::runtime_error("not a folder: " + out.string());
        // An empty folder is taken over even without the marker.
        const bool empty = fs::is_empty(out, ec);
        if (!empty && !fs::exists(out / kMarker, ec))
            throw std::runtime_error("refusing to overwrite " + out.string() +
                                     ": it was not made by datagen");
        // Every entry goes, the old marker too; it is written afresh below.
        for (const fs::directory_entry& e : fs::directory_iterator(out)) fs::remove_all(e.path());
    } else {
        fs::create_directories(out);
    }
    std::ofstream(out / kMarker) << "made by datagen; the whole folder is rewritten on every run\n";
}

Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CopyTextFiles(const GeneratorOptions& opt, Output& out) {
    if (opt.fileList.empty()) return;
    std::ifstream list(opt.fileList);
    if (!list) throw std::runtime_error("cannot read the file list " + opt.fileList);
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Any "..", even inside a name like "a..b", and any leading '/' are refused, so reads stay
        // under src and writes under the output.
        if (line.find("..") != std::string::npos || line[0] == '/')
            throw std::runtime_error("bad name in the file list: " + line);
        out.WriteFile(line, ReadFile(fs::path(opt.src) / line));
    }
}

} // namespace

int Generate(const GeneratorOptions& opt) {
    PrepareOutput(opt.out);
    Output out(opt.out);
    CopyTextFiles(opt, out);
    for (const Asset& a : AllAssets()) {
        if (!opt.only.empty() && a.name.find(opt.only) == std::string::npos) continue;
        try {
            a.make(out);
        } catch (const std::exception& e) {
            // The first failing asset stops the run, with its name put in front of the message.
            throw std::runtime_error(a.name + ": " + e.what());
        }
    }
    return 0;
}

} // namespace datagen
