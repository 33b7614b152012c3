// The songs: short General MIDI loops in RIFF "RMID" files.
#include "asset_list.h"
#include "midi.h"

namespace datagen {

namespace {

// Runs the full pipeline in order: ComposeSong builds the music from the style, EncodeSmf turns it
// into Standard MIDI File bytes, and WrapRmid puts those bytes in the RIFF container before they
// are written under name.
void Song(Output& out, const std::string& name, const SongStyle& style) {
    out.WriteFile(name, WrapRmid(EncodeSmf(ComposeSong(style))));
}

// Fills only the six positional fields of SongStyle; every other field keeps its default until a
// caller overrides it, as the lead, pad, bass and arp programs, drums and melodyDensity are below.
SongStyle Style(const std::string& name, int bpm, int root, bool minor, std::vector<int> chords,
                int repeats) {
    SongStyle s;
    s.name = name;
    s.bpm = bpm;
    s.rootKey = root;
    s.minor = minor;
    // chords is taken by value, so moving it into the style avoids a second copy of the vector.
    s.chords = std::move(chords);
    s.repeats = repeats;
    return s;
}

} // namespace

// Each entry pairs an output path with a captureless lambda, so nothing is composed until the list
// runs it. The path given to Song repeats the entry's key by hand, so a rename must change both
// strings.
void AddSongAssets(AssetList& list) {
    list.push_back(
        {"Sounds\\vuzeverivu.rmi", [](Output& out) {
             // The arguments are, in order, name, bpm, rootKey, minor, chords and repeats; the
             // chord numbers are passed unchanged to ComposeSong.
             SongStyle s = Style("vuzeverivu", 104, 57, false, {0, 5, 3, 4}, 4); // warm dusk, major
             s.leadProgram = 11;                                                 // vibraphone
             s.padProgram = 89;                                                  // warm pad
             s.bassProgram = 33;                                                 // finger bass
             s.arpProgram = 4;                                                   // electric piano
             Song(out, "Sounds\\vuzeverivu.rmi", s);
         }});
    list.push_back({"Sounds\\zizaz7.rmi", [](Output& out) {
                        SongStyle s = Style("zizaz7", 120, 52, true, {0, 0, 5, 4}, 4);
                        s.leadProgram = 29; // overdriven guitar
                        s.bassProgram = 38;
                        Song(out, "Sounds\\zizaz7.rmi", s);
                    }});
    list.push_back({"Sounds\\dazerired.rmi", [](Output& out) {
                        SongStyle s = Style("dazerired", 96, 50, true, {0, 3, 5, 4}, 4);
                        s.leadProgram = 81;
                        s.padProgram = 91;
                        s.melodyDensity = 0.45;
                        Song(out, "Sounds\\dazerired.rmi", s);
                    }});
    list.push_back({"Sounds\\warpzone.rmi", [](Output& out) {
                        SongStyle s = Style("warpzone", 138, 55, true, {0, 6, 5, 4}, 5);
                        s.leadProgram = 80;
                        Song(out, "Sounds\\warpzone.rmi", s);
                    }});
    list.push_back({"Sounds\\intermission.rmi", [](Output& out) {
                        SongStyle s = Style("intermission", 90, 60, false, {0, 3, 4, 0}, 2);
                        // Turns off the drum part for this song; the other songs keep the default.
                        s.drums = false;
                        s.leadProgram = 88;
                        Song(out, "Sounds\\intermission.rmi", s);
                    }});
    // The file name is capitalized while the style name is not; only the path decides where the
    // file goes.
    list.push_back({"Sounds\\Mission.rmi", [](Output& out) {
                        SongStyle s = Style("mission", 84, 55, true, {0, 5, 2, 4}, 3);
                        s.drums = false;
                        s.leadProgram = 48; // strings
                        Song(out, "Sounds\\Mission.rmi", s);
                    }});
    // Song writes to whatever path it is given, so this song lands under Levels rather than
    // Sounds.
    list.push_back({"Levels\\SKILL2\\mines.rmi", [](Output& out) {
                        SongStyle s = Style("mines", 112, 45, true, {0, 1, 0, 6}, 4);
                        s.leadProgram = 87;
                        Song(out, "Levels\\SKILL2\\mines.rmi", s);
                    }});
}

} // namespace datagen
