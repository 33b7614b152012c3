// libFuzzer target: one level file played by the real game. The application is started once on
// the bundled data; each input becomes level 1 of skill 1, is loaded by START_LEVEL (the game's
// factory makes its objects, the level map its tiles), and plays a few frames of the real loop on
// the headless kernel and back-end before the level is cleared.

#include "game_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gamefuzz::GameFuzz& game = gamefuzz::GameFuzz::Get();
    game.WriteLevel(std::string(reinterpret_cast<const char*>(data), size));
    game.Play(4);
    return 0;
}
