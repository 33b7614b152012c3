// libFuzzer target: one piece template file (*.PCE) as the game reads it at start-up, then used by
// a level. A first line "; NAME" (a comment to the ini reader) names the template; the input takes
// the place of the bundled template of that name in the piece folder, for this input only, or is a
// template of its own ("FuzzPiece") when none has the name. A new application starts on that
// folder (it may refuse to: without a usable "Taxi" there is no cab); the level places the piece in
// each of its roles (a plain piece, a customer and a fuel stop at pad 1) and a second of the real
// game runs.

#include "game_fuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string NameOf(const std::string& text) {
    if (text.compare(0, 2, "; ") != 0) return "FuzzPiece";
    std::string name = text.substr(2, text.find_first_of("\r\n") - 2);
    bool usable = !name.empty() && name.size() <= 32;
    for (char c : name) usable = usable && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_');
    return usable ? name : "FuzzPiece";
}

// A small level (a pad and the cab's start) with the piece added in every role.
std::string LevelWith(const std::string& name) {
    std::string level = "Title=PIECES\nLeft=0\nRight=1600\nTop=0\nBottom=600\n"
                        "[Pad1]\nType=Pad\nPad=1\nFilename=Art\\Common\\pad1.png\nXPos=200\nYPos=400\n"
                        "[Start]\nPiece=Taxi\nPad=1\nXPos=232\nYPos=250\n";
    const char* roles[][2] = {{"FuzzPlain", "XPos=400\nYPos=200\n"},
                              {"FuzzCustomer", "XPos=260\nYPos=360\nPad=1\nRandom=false\n"},
                              {"FuzzFuel", "XPos=320\nYPos=360\nPad=1\n"}};
    for (const auto& role : roles) level += std::string("[") + role[0] + "]\nPiece=" + name + "\n" + role[1];
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gamefuzz::GameFuzz& game = gamefuzz::GameFuzz::Get();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = NameOf(text);
    game.WritePiece(name, text);
    game.WriteLevel(LevelWith(name));
    game.Play(100);
    return 0;
}
