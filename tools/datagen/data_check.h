// The data checks run after every generation: the data root must hold everything the
// game, tiles.dat, the templates and the levels name, in the forms the game loads.
#pragma once

#include <string>

namespace datagen {

struct CheckResult {
    bool ok = true;
    std::string message; // "<file>:<line>: <what is wrong>" for the first fault
};

CheckResult CheckDataRoot(const std::string& root);

} // namespace datagen
