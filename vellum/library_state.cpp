#include "library_state.h"

#include <new>

LibraryState& Library() {
    // Never destroyed, and never on the heap: a surface released during static destruction
    // still finds the list, and nothing is left behind when the module is unloaded (the
    // list frees its blocks when its last surface leaves).
    alignas(LibraryState) static unsigned char storage[sizeof(LibraryState)];
    static LibraryState* state = new (storage) LibraryState;
    return *state;
}
