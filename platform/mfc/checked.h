// Index and position failures of the containers: a clear failure, never memory corruption.
#pragma once

#include <cassert>
#include <stdexcept>

namespace mfc {

// Asserts in debug builds; throws std::out_of_range otherwise.
[[noreturn]] inline void IndexFailure(const char* what) {
    assert(!"container index or position out of range");
    throw std::out_of_range(what);
}

} // namespace mfc
