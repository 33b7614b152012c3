// Rule set for the files the game names itself: pictures with their grids and
// transparency, fonts, sounds, songs and keyboard.ini.
#include "catalog.h"
#include "check_context.h"
#include "check_rules.h"
#include "picture_reader.h"

#include <cstring>

namespace datagen {

namespace {

// Sounds and songs are judged by their headers (at most 44 bytes); a file shorter than that is
// still seen whole.
constexpr size_t kHeadBytes = 64;

// Reads at most kHeadBytes and accepts either Ogg (the bytes "OggS" at offset 0) or RIFF WAVE
// ("RIFF" at 0 and "WAVE" at 8, with more than 44 bytes read). A WAVE file must also have "fmt "
// at offset 12, format code 1 (PCM) and 16 bits per sample.
void CheckSoundBytes(const CheckContext& ctx, const std::string& name, const std::string& file, int line) {
    ctx.RequireFile(name, file, line, "sound");
    // The headers tell; more than the first bytes is never looked at.
    Bytes b;
    ctx.root.Read(name, b, kHeadBytes);
    // A file of 4 bytes or fewer is never taken as Ogg.
    const bool ogg = b.size() > 4 && std::memcmp(b.data(), "OggS", 4) == 0;
    const bool wav =
        b.size() > 44 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
    if (!ogg && !wav) Fail(file, line, "sound \"" + name + "\" is neither Ogg Vorbis nor RIFF WAVE");
    if (wav) {
        // fmt chunk right after the header in our files: PCM, 16 bits.
        const uint16_t format = static_cast<uint16_t>(b[20] | (b[21] << 8));
        const uint16_t bits = static_cast<uint16_t>(b[34] | (b[35] << 8));
        if (std::memcmp(b.data() + 12, "fmt ", 4) != 0 || format != 1 || bits != 16)
            Fail(file, line, "sound \"" + name + "\" is not 16-bit PCM");
    }
}

} // namespace

// Level keys and the catalog pass bare names, and the sounds folder is added here.
void CheckSound(const CheckContext& ctx, const std::string& name, const std::string& file, int line) {
    CheckSoundBytes(ctx, "Sounds\\" + name, file, line);
}

// Expects the path to be complete. The layout required is "RIFF" at 0, "RMID" at 8, a "data" chunk
// id at 12, and, after that chunk's 4-byte size, the MIDI header "MThd" at 20.
void CheckSong(const CheckContext& ctx, const std::string& path, const std::string& file, int line) {
    ctx.RequireFile(path, file, line, "song");
    Bytes b;
    ctx.root.Read(path, b, kHeadBytes);
    const bool rmid =
        b.size() > 24 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "RMID", 4) == 0 &&
        std::memcmp(b.data() + 12, "data", 4) == 0 && std::memcmp(b.data() + 20, "MThd", 4) == 0;
    if (!rmid) Fail(file, line, "song \"" + path + "\" is not a RIFF RMID file holding a standard MIDI file");
}

void CheckGameFiles(const CheckContext& ctx) {
    const std::string game = "(named by the game)";
    for (const GamePicture& p : GamePictures()) {
        // A missing mask becomes an empty string, and only K rows load with the colour key.
        const LoadedPicture& pic = ctx.Load(p.name, p.mask ? p.mask : "", p.transparency == Transparency::Key,
                                            p.cols, p.rows, p.count, p.name, 0);
        // FrameW and FrameH come from the loaded picture divided by the catalog's grid, so a wrong
        // picture size shows up here as wrong frame sizes.
        if (pic.FrameW() != p.frameW || pic.FrameH() != p.frameH)
            Fail(p.name, 0,
                 "frames are " + std::to_string(pic.FrameW()) + " x " + std::to_string(pic.FrameH()) +
                     ", the game expects " + std::to_string(p.frameW) + " x " + std::to_string(p.frameH));
    }
    for (const GameFont& f : GameFonts()) {
        ctx.RequireFile(f.name, game, 0, "font");
        Bytes b;
        // The whole font file is read, because ReadPictureInfo needs its header fields.
        ctx.root.Read(f.name, b);
        PictureInfo info;
        std::string why;
        if (!ReadPictureInfo(b, info, why) || info.format != PictureFormat::Bmp || info.bitsPerPixel != 24 ||
            info.compressed)
            Fail(f.name, 0, "fonts must be 24-bit uncompressed BMP");
        if (info.width != f.width || info.height != f.height)
            Fail(f.name, 0,
                 "font picture is " + std::to_string(info.width) + " x " + std::to_string(info.height) +
                     ", its cell grid needs " + std::to_string(f.width) + " x " + std::to_string(f.height));
        // The font classes take the top-left pixel as the background; the digit strip is drawn opaque.
        const Canvas* c = ctx.root.Picture(f.name, why);
        const Rgba bg = c->Get(0, 0);
        // Only fonts flagged blackBackground need pixel (0, 0) to be pure black.
        if (f.blackBackground && (bg.r != 0 || bg.g != 0 || bg.b != 0))
            Fail(f.name, 0, "the top-left pixel must be the black background");
    }
    for (const char* s : GameSounds()) CheckSound(ctx, s, game, 0);
    // Songs get the folder prefix here, because CheckSong takes full paths.
    for (const char* s : GameSongs()) CheckSong(ctx, std::string("Sounds\\") + s, game, 0);

    IniFile keys;
    std::string why;
    ctx.RequireFile("keyboard.ini", game, 0, "key bindings");
    LoadIni(ctx.root.Resolve("keyboard.ini"), "keyboard.ini", keys, why);
    const IniSection* defs = keys.Find("KeyDefs");
    if (!defs) Fail("keyboard.ini", 0, "no [KeyDefs] section");
    // Every one of these bindings must be present in [KeyDefs]. A missing one is blamed on the
    // section's line.
    for (const char* name : {"Thrust Left", "Thrust Right", "Thrust Up", "Thrust Down", "Landing Gear",
                             "Toggle Radar", "Accept"})
        if (!defs->Has(name))
            Fail("keyboard.ini", defs->line, std::string("no binding for \"") + name + "\"");
    // The two values are compared without regard to case, so "SPACE" and "space" count as the same
    // key.
    if (EqualNoCase(defs->Get("Accept"), defs->Get("Landing Gear")))
        Fail("keyboard.ini", defs->LineOf("Accept"),
             "\"Accept\" and \"Landing Gear\" are bound to the same key");
}

} // namespace datagen
