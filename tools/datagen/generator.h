// One generator run: prepares the output folder, copies the hand-written files and
// writes every generated asset.
#pragma once

#include <string>

namespace datagen {

struct GeneratorOptions {
    std::string out;      // data root to write
    std::string src;      // folder of the hand-written files
    std::string fileList; // their names relative to src, one a line
    std::string only;     // generate only assets whose name contains this (for quick looks)
};

// 0 on success; throws or answers non-zero with a message on stderr otherwise.
int Generate(const GeneratorOptions& opt);

} // namespace datagen
