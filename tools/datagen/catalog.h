// The files the game itself names (not through tiles.dat, templates or levels),
// with the frame grid and the transparency each is loaded with.
#pragma once

#include <vector>

namespace datagen {

enum class Transparency { Opaque, Mask, Key };

struct GamePicture {
    const char* name;
    const char* mask; // Transparency::Mask only
    int cols, rows, count;
    int frameW, frameH;
    Transparency transparency;
};

struct GameFont {
    const char* name;
    int width, height;
    bool blackBackground; // read by a font class, which takes the top-left pixel as background
};

const std::vector<GamePicture>& GamePictures();
const std::vector<GameFont>& GameFonts();
// Names under "Sounds\" of every wave the game and its hazards play.
const std::vector<const char*>& GameSounds();
// Songs under "Sounds\" the game names itself.
const std::vector<const char*>& GameSongs();

} // namespace datagen
