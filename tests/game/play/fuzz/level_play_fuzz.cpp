// libFuzzer target: one level file played by the real game. Each input becomes level 1 of skill 1
// for a new application; the level start loads it (the game's factory makes its objects, the level
// map its tiles) and, when the game takes the level, the cab arrives and a second of the real
// loop runs on the headless kernel and back-end.

#include "game_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gamefuzz::GameFuzz& game = gamefuzz::GameFuzz::Get();
    game.WriteLevel(std::string(reinterpret_cast<const char*>(data), size));
    // The bundled game starts whatever the level holds: it is read only at the level start.
    if (game.Play(100) == gamefuzz::GameFuzz::Outcome::NotStarted) std::abort();
    return 0;
}
