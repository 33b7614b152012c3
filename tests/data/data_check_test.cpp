// The data checks catch each kind of fault in an otherwise good data root, and name
// the file (and line) to blame. Every case mutates a copy of the generated root.
#include "data_check.h"
#include "temp_dir.h"

#include "common/game_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The rules as the checks' messages quote them.
const std::string kBreakSpeed = std::to_string(game_rules::kShieldBreakSpeed) + " px/s";
// Both strings are spliced into expected messages below, so changing kShieldBreakSpeed or
// kCabHeight moves the expected text with it, but the unit wording must stay exactly as the check
// prints it.
const std::string kCabTall = std::to_string(game_rules::kCabHeight) + " px tall";
// The edge of the fan about a cannon's Angle, on its `side` (-1 the lower aims, 1 the higher).
std::string FanEdge(int angle, int side) {
    // The half-width is added or subtracted as is, e.g. FanEdge(336, -1) is 336 minus
    // kFanHalfDegrees, and the sum is not reduced modulo 360, so expected texts built with it
    // match only while the check prints the edge in the same form.
    return std::to_string(angle + side * game_rules::kFanHalfDegrees);
}

// This sets how a case damages its copy of the root: Replace swaps the first match of from for to,
// Remove deletes the file, CopyOver overwrites it with another file of the root, and Append adds
// to at the end.
enum class Op { Replace, Remove, CopyOver, Append };

// The from and to fields are null where the op does not use them, and the test reads each pointer
// only for the ops that its field comment names.
struct Case {
    const char* label;
    Op op;
    const char* file;
    const char* from; // Replace: text to find; CopyOver: source file
    const char* to;   // Replace: new text; Append: text
    // The check's message must contain this text for the right place to be blamed; it need not be
    // the changed file, e.g. removing Level_006.map is blamed on Level_003.map and a wrong title
    // mask on title.jpg.
    const char* fileInMessage;
    // This is a std::string rather than a pointer so that cases can build their text from
    // game_rules constants while the table is initialised.
    std::string expected;
};

// Each entry is one fault on a fresh copy of the bundled root. The from text must occur verbatim
// in the built data, and only its first occurrence is replaced, so several key lines are joined to
// pick the intended section, as with the MAN on pad 2 at XPos=664. The hint case lengthens the
// hint to 37 characters, past the 28 that its message quotes.
const Case kCases[] = {
    {"start not in open air", Op::Replace, "Levels/SKILL1/Level_001.map", "XPos=368\nYPos=200",
     "XPos=368\nYPos=300", "Level_001.map:", "open air"},
    {"start outside the view", Op::Replace, "Levels/SKILL1/Level_001.map", "XPos=368\nYPos=200",
     "XPos=780\nYPos=200", "Level_001.map:", "inside the start view"},
    {"pad number twice", Op::Replace, "Levels/SKILL1/Level_001.map", "Pad=3\nFilename", "Pad=2\nFilename",
     "Level_001.map:", "exists twice"},
    {"pad number 0", Op::Replace, "Levels/SKILL1/Level_001.map", "Pad=3\nFilename", "Pad=0\nFilename",
     "Level_001.map:", "1 to 9"},
    {"customer on a missing pad", Op::Replace, "Levels/SKILL1/Level_001.map", "Piece=MAN\nPad=2",
     "Piece=MAN\nPad=7", "Level_001.map:", "does not exist"},
    {"customer in the middle of his pad", Op::Replace, "Levels/SKILL1/Level_001.map",
     "Piece=MAN\nPad=2\nXPos=664", "Piece=MAN\nPad=2\nXPos=624", "Level_001.map:", "no room for the cab"},
    {"pad 1 without customer", Op::Replace, "Levels/SKILL1/Level_001.map", "Piece=MAN\nPad=1",
     "Piece=MAN\nPad=3", "Level_001.map:", "pad 1 needs a customer"},
    {"missing picture", Op::Replace, "Levels/SKILL1/Level_001.map", "sky1.png", "sky9.png",
     "Level_001.map:", "does not exist"},
    {"name climbing out", Op::Replace, "Levels/SKILL1/Level_001.map", "Art\\Vuzeverivu\\sky1.png",
     "..\\sky1.png", "Level_001.map:", "climbs out"},
    {"fractional gravity", Op::Replace, "Levels/SKILL1/Level_001.map", "Gravity=0, 500", "Gravity=0, 0.5",
     "Level_001.map:", "whole numbers"},
    {"bad gravity well", Op::Replace, "Levels/SKILL1/Level_001.map", "Gravity=0, 500",
     "Gravity=Well, 10, x, 5", "Level_001.map:", "gravity well"},
    {"missing world key", Op::Replace, "Levels/SKILL1/Level_001.map", "Right=800\n", "",
     "Level_001.map:", "Right"},
    {"repeated key", Op::Replace, "Levels/SKILL1/Level_001.map", "ZPos=1000", "ZPos=1000\nZPos=900",
     "Level_001.map:", "repeated"},
    {"section name twice", Op::Replace, "Levels/SKILL1/Level_001.map", "[Pad3]", "[Pad2]",
     "Level_001.map:", "used twice"},
    {"title glyph", Op::Replace, "Levels/SKILL1/Level_001.map", "Title=FIRST FARE", "Title=FIRST FARE?",
     "Level_001.map:", "earth font"},
    {"hint too long", Op::Replace, "Levels/SKILL1/Level_001.map", "LAND SLOWLY ON A PAD",
     "LAND SLOWLY ON A PAD, A VERY SLOW ONE", "Level_001.map:", "28 characters"},
    {"sign before its projector", Op::Replace, "Levels/SKILL1/Level_001.map", "Piece=Projector\nNumber=1",
     "Piece=Projector\nNumber=5", "Level_001.map:", "projector of pad 1"},
    {"two doors", Op::Append, "Levels/SKILL1/Level_001.map", nullptr,
     "\n[Door2]\nType=Door\nFileName=Art\\Common\\door.png\n", "Level_001.map", "exactly one Door"},
    {"wrap without width", Op::Replace, "Levels/SKILL1/Level_001.map", "Left=0", "Wrap=true\nLeft=0",
     "Level_001.map:", "Width above 0"},
    {"unknown template", Op::Replace, "Levels/SKILL1/Level_001.map", "Piece=MAN\nPad=2", "Piece=MANX\nPad=2",
     "Level_001.map:", "no template"},
    {"song in link form missing", Op::Replace, "Levels/SKILL1/Level_001.map", "music=vuzeverivu.rmi",
     "music=<a href=\"nothere.rmi\">X</a>", "Level_001.map:", "nothere.rmi"},
    {"level after a gap", Op::CopyOver, "Levels/SKILL1/Level_008.map", "Levels/SKILL1/Level_001.map", nullptr,
     "SKILL1", "missing level"},
    {"warp without a secret level", Op::Remove, "Levels/SKILL1/Level_006.map", nullptr, nullptr,
     "Level_003.map:", "Level_006"},
    {"unknown passenger kind", Op::Replace, "Levels/SKILL1/Level_002.map", "ForceLastMan=OLDMAN",
     "ForceLastMan=NOBODY", "Level_002.map:", "passenger kind"},
    {"moving pad without anchor", Op::Replace, "Levels/SKILL1/Level_002.map",
     "Anchor=1\nFilename=Art\\Common\\pad3", "Anchor=2\nFilename=Art\\Common\\pad3",
     "Level_002.map:", "no anchor"},
    {"gear of no moving pad", Op::Replace, "Levels/SKILL1/Level_002.map", "Id=Gear3", "Id=Gear5",
     "Level_002.map:", "Gear"},
    {"small traffic picture missing", Op::Remove, "Art/Vuzeverivu/City/CARS_SMALL.PNG", nullptr, nullptr,
     "Level_002.map:", "CARS_SMALL.PNG"},
    {"shield without the height to ram it", Op::Replace, "Levels/SKILL2/Level_003.map", "XPos=488\nYPos=1980",
     "XPos=488\nYPos=1000", "Level_003.map:", kBreakSpeed},
    {"cannon whose fan crosses a pad", Op::Replace, "Levels/SKILL2/Level_003.map",
     "XPos=800\nYPos=736\nAngle=27", "XPos=880\nYPos=736\nAngle=30",
     "Level_003.map:", "[Cannon1] fires over pad 4 at aims of " + FanEdge(30, -1) + " to 14"},
    {"shield that sets the cab down in a cannon's fan", Op::Replace, "Levels/SKILL2/Level_003.map",
     "Filename=Art\\Common\\floorplate.png\nXPos=790\nYPos=244",
     "Filename=Art\\Common\\passage.png\nXPos=380\nYPos=234", "Level_003.map:",
     "[Cannon1] fires at aims of 29 to 36 degrees over the spot where [Shield1] sets the cab down"},
    {"shield rammed through a fan out of sight", Op::Replace, "Levels/SKILL2/Level_003.map",
     "XPos=520\nYPos=596", "XPos=520\nYPos=526", "Level_003.map:",
     "[Cannon1] fires at aims of 40 to " + FanEdge(27, 1) +
         " degrees across the climb that breaks [Shield1], and is off the screen"},
    {"cannon of EXPERT only whose fan crosses a pad", Op::Replace, "Levels/SKILL2/Level_004.map",
     "XPos=680\nYPos=696\nAngle=340", "XPos=680\nYPos=696\nAngle=0",
     "Level_004.map:", "[Cannon3] in EXPERT fires over pad 2"},
    {"cannon turned over a pad in EXPERT", Op::Replace, "Levels/SKILL2/Level_004.map",
     "XPos=1512\nYPos=68\nAngle=76", "XPos=1512\nYPos=68\nAngle=76\nEXPERT_Angle=170",
     "Level_004.map:", "[Cannon2] in EXPERT fires over pad 5 at aims of"},
    // 2-4's right cannon where it once stood: beside the cellar, across the hatch over pad 5.
    {"cannon across the only way out of a cellar", Op::Replace, "Levels/SKILL2/Level_004.map",
     "XPos=1512\nYPos=68\nAngle=76", "XPos=1250\nYPos=696\nAngle=336", "Level_004.map:",
     "[Cannon2] fires at aims of " + FanEdge(336, -1) +
         " to 340 degrees across every climb out from under the roof over pad 5 (from the deck to 464)"},
    // Each rule that reads EXPERT_ keys, broken by the EXPERT value alone.
    {"gravity fraction in EXPERT only", Op::Replace, "Levels/SKILL1/Level_001.map", "EXPERT_Gravity=0, 650",
     "EXPERT_Gravity=0, 6.5", "Level_001.map:", "whole numbers"},
    {"tank share out of range in EXPERT only", Op::Replace, "Levels/SKILL1/Level_006.map",
     "EXPERT_PercentTank=35", "EXPERT_PercentTank=135", "Level_006.map:", "PercentTank must lie between"},
    {"shield out of reach in EXPERT's gravity only", Op::Replace, "Levels/SKILL2/Level_003.map",
     "EXPERT_Gravity=0, 750", "EXPERT_Gravity=0, 1500",
     "Level_003.map:", "px in EXPERT; the shield meets it"},
    {"shield out of reach with EXPERT's thrust only", Op::Replace, "Levels/SKILL2/Level_003.map",
     "EXPERT_Gravity=0, 750", "EXPERT_Gravity=0, 750\nEXPERT_Thrust=1200, 1200",
     "Level_003.map:", "px in EXPERT; the shield meets it"},
    // The level's Scaling takes from the thrust and the gravity alike, as in play: the standard
    // game's climb (thrust 2000 less gravity 650, three quarters of it) no longer fits.
    {"shield out of reach at the level's Scaling", Op::Replace, "Levels/SKILL2/Level_003.map",
     "EXPERT_Gravity=0, 750", "EXPERT_Gravity=0, 750\nScaling=0.75",
     "Level_003.map:", "px; the shield meets it"},
    // The well 2-3 had: a plain climb to the break speed fitted in EXPERT, but the shield meets the
    // rising cab up to the kernel's longest step before it touches, too slow. The climb and how early
    // the shield meets it are the check's own reckoning for EXPERT's gravity and the default thrust.
    {"shield met too early in EXPERT's gravity", Op::Replace, "Levels/SKILL2/Level_003.map",
     "XPos=488\nYPos=1980", "XPos=488\nYPos=1880", "Level_003.map:",
     "[Shield1] is broken at " + kBreakSpeed +
         ", which the cab reaches after a climb of 1202 px in EXPERT; the shield meets it 29 px early and "
         "the cab is " +
         kCabTall + ", but below it lie 1260 px"},
    {"cannon moved across a shield's climb in EXPERT", Op::Replace, "Levels/SKILL2/Level_003.map",
     "EXPERT_XPos=420\nEXPERT_YPos=64\nEXPERT_Angle=280", "EXPERT_YPos=756", "Level_003.map:",
     "[Cannon1] in EXPERT fires at aims of 47 to " + FanEdge(27, 1) +
         " degrees across the climb that breaks [Shield1]"},
    {"cannon moved over a pad in EXPERT", Op::Replace, "Levels/SKILL2/Level_004.map",
     "XPos=1512\nYPos=68\nAngle=76",
     "XPos=1512\nYPos=68\nAngle=76\nEXPERT_XPos=1180\nEXPERT_YPos=696\nEXPERT_Angle=336",
     "Level_004.map:", "[Cannon2] in EXPERT fires over pad"},
    // 2-3's cannon as it stood on the lane's floor in both modes: in the standard game the cab is out
    // of the shaft before the next shot can reach it, with EXPERT's quicker shots it is not.
    {"way out of a shield's chamber under fire in EXPERT", Op::Replace, "Levels/SKILL2/Level_003.map",
     "EXPERT_XPos=420\nEXPERT_YPos=64\nEXPERT_Angle=280", "",
     "Level_003.map:", "[Cannon1] in EXPERT can hit the cab on the way out that breaking [Shield1] opens"},
    // The standard game's cannon nearer the shaft and turned up: a shot can reach the way down the
    // shaft before the cab is through.
    {"way out of a shield's chamber under fire", Op::Replace, "Levels/SKILL2/Level_003.map",
     "XPos=800\nYPos=736\nAngle=27", "XPos=760\nYPos=736\nAngle=22",
     "Level_003.map:", "[Cannon1] can hit the cab on the way out that breaking [Shield1] opens"},
    {"cannon moved across the way out of a cellar in EXPERT", Op::Replace, "Levels/SKILL2/Level_004.map",
     "XPos=1512\nYPos=68\nAngle=76",
     "XPos=1512\nYPos=68\nAngle=76\nEXPERT_XPos=1250\nEXPERT_YPos=696\nEXPERT_Angle=336", "Level_004.map:",
     "[Cannon2] in EXPERT fires at aims of " + FanEdge(336, -1) + " to 340 degrees across every climb out"},
    {"trigger names nothing", Op::Replace, "Levels/SKILL1/Level_003.map", "Activate=Gate1,Hatch1",
     "Activate=Gate1,Hatch9", "Level_003.map:", "Hatch9"},
    {"customer with no room up to the laser", Op::Replace, "Levels/SKILL1/Level_004.map",
     "Piece=WOMAN\nPad=2\nXPos=388", "Piece=WOMAN\nPad=2\nXPos=400", "Level_004.map:", "clear of any laser"},
    {"frame outside the strip", Op::Replace, "Pieces/MAN.PCE", "RANGE(20|24)", "RANGE(20|40)",
     "MAN.PCE:", "outside the 32 frames"},
    {"one-frame animation that never ends", Op::Replace, "Pieces/MAN.PCE", "Animation=0,0", "Animation=0",
     "MAN.PCE:", "two frames"},
    {"left walk going right", Op::Replace, "Pieces/MAN.PCE", "Speed=-45", "Speed=45",
     "MAN.PCE:", "walk left"},
    {"stray comma", Op::Replace, "Pieces/Taxi.PCE", "Animation=0,1,2\n", "Animation=0,1,2,\n",
     "Taxi.PCE:", "stray comma"},
    {"jet in its sputter half", Op::Replace, "Pieces/Taxi.PCE", "Animation=2,3\n", "Animation=2,9\n",
     "Taxi.PCE:", "sputter"},
    {"delay of 0", Op::Replace, "Pieces/Taxi.PCE", "AnimationDelay=40", "AnimationDelay=0",
     "Taxi.PCE:", "above 0"},
    {"missing voice", Op::Remove, "Sounds/voices/Slug/Die.ogg", nullptr, nullptr, "SLUG.PCE:", "Die.ogg"},
    {"frames do not fit the grid", Op::Replace, "tiles.dat", "NumImages=22", "NumImages=23",
     "tiles.dat:", "do not fit"},
    {"grid does not divide the picture", Op::Replace, "tiles.dat", "Cols=11", "Cols=12",
     "tiles.dat:", "does not divide"},
    {"open gate that closes its passage", Op::Replace, "tiles.dat",
     "Sprites\\vslider_mask.bmp\nCols=11\nRows=1\nNumImages=11",
     "Sprites\\vslider_mask.bmp\nCols=1\nRows=1\nNumImages=1", "tiles.dat:", "open frame of [VSlider]"},
    {"missing tile group of a template", Op::Replace, "Pieces/Crate.PCE", "TileGroup=Crate",
     "TileGroup=Crates", "Crate.PCE:", "not in tiles.dat"},
    {"mask of the wrong size", Op::CopyOver, "title_mask.bmp", "bonus_star_mask.bmp", nullptr, "title.jpg",
     "alpha mask"},
    {"keyed picture without the key", Op::CopyOver, "radarborder.png", "Loading.png", nullptr,
     "radarborder.png", "magenta key"},
    {"picture of the wrong frame size", Op::CopyOver, "panel.png", "Loading.png", nullptr, "panel.png",
     "the game expects"},
    {"font of the wrong size", Op::CopyOver, "Fonts/hsfont.bmp", "Fonts/earthfont.bmp", nullptr, "hsfont.bmp",
     "font picture"},
    {"missing game sound", Op::Remove, "Sounds/Wind.ogg", nullptr, nullptr, "(named by the game)",
     "Wind.ogg"},
    {"sound that is no sound", Op::CopyOver, "Sounds/Wind.ogg", "panel.png", nullptr, "(named by the game)",
     "neither Ogg"},
    {"mission text in lower case", Op::Append, "MissionText/Zizaz7.mis", nullptr, "good luck\n",
     "Zizaz7.mis:", "flying font"},
    {"accept on the gear key", Op::Replace, "keyboard.ini", "Accept=0x0d", "Accept=0x20",
     "keyboard.ini:", "same key"},
};

// Shown in test names and failures instead of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

// Parameterised over kCases; each instance makes its own temporary directory, so no case sees
// another's changes.
class DataCheckCase : public ::testing::TestWithParam<Case> {};

TEST_P(DataCheckCase, NamesTheFault) {
    const Case& c = GetParam();
    TempDir tmp;
    const std::string root = tmp / "data";
    // The whole built data directory is copied recursively; because no error_code is passed,
    // fs::copy throws on failure, and gtest reports that as a failed test.
    fs::copy(HOVERFARE_BUILD_DATA_DIR, root, fs::copy_options::recursive);
    // Case paths use forward slashes and are relative to the root, and so is the source path of
    // CopyOver.
    const std::string target = root + "/" + c.file;
    switch (c.op) {
    case Op::Replace: {
        std::string text = ReadText(target);
        const size_t at = text.find(c.from);
        // This guards against drift in the bundled data: if the from text vanished, the root would
        // stay intact and the test would fail only later, on the check passing, far from the
        // cause.
        ASSERT_NE(at, std::string::npos) << "fixture text not found: " << c.from;
        // Exactly strlen(from) characters are replaced at the first match; an empty to deletes the
        // text, as in the missing-world-key case.
        text.replace(at, std::string(c.from).size(), c.to);
        WriteText(target, text);
        break;
    }
    case Op::Remove:
        // fs::remove returns false when the file was not there, which would mean the case names a
        // path that the built root lacks.
        ASSERT_TRUE(fs::remove(target));
        break;
    case Op::CopyOver:
        // Without overwrite_existing, copy_file reports an error when the target exists; with it,
        // the target is replaced, or created if absent.
        fs::copy_file(root + "/" + c.from, target, fs::copy_options::overwrite_existing);
        break;
    case Op::Append:
        // The text goes after the file's last byte, so it carries its own leading newline where it
        // must start a new line, as the [Door2] case does.
        WriteText(target, ReadText(target) + c.to);
        break;
    }
    const datagen::CheckResult r = datagen::CheckDataRoot(root);
    // This is ASSERT rather than EXPECT because there is no point searching the message of a root
    // that passed.
    ASSERT_FALSE(r.ok) << c.label;
    // Both substrings are looked for anywhere in the message, in either order; a check that names
    // the fault but blames another file fails here.
    EXPECT_NE(r.message.find(c.fileInMessage), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
}

// Turns a label into a gtest name by replacing each character that is not a letter or digit with
// '_', e.g. "one-frame animation that never ends" becomes one_frame_animation_that_never_ends;
// labels must stay distinct after this, since gtest rejects duplicate parameter names.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n;
    for (const char* p = info.param.label; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// One test is instantiated per kCases entry and named by CaseName.
INSTANTIATE_TEST_SUITE_P(Faults, DataCheckCase, ::testing::ValuesIn(kCases), CaseName);

// This is the baseline for the fault cases: the unmodified built root must pass, so that each
// fault case's failure comes from its one change.
TEST(DataCheck, BundledDataPasses) {
    const datagen::CheckResult r = datagen::CheckDataRoot(HOVERFARE_BUILD_DATA_DIR);
    EXPECT_TRUE(r.ok) << r.message;
}

// The spot a shield's break-through sets the cab on, out of every fan in the standard game and
// reached only by the EXPERT aim: 2-3's passage moved to the hall's right, where no pad lies in the
// turned fan, and its cannon turned to the right in EXPERT only.
TEST(DataCheck, ShieldSpotInAFanOfExpertOnly) {
    TempDir tmp;
    const std::string root = tmp / "data";
    fs::copy(HOVERFARE_BUILD_DATA_DIR, root, fs::copy_options::recursive);
    const std::string level = root + "/Levels/SKILL2/Level_003.map";
    // Each call rereads the level file, so successive replacements build on each other.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string text = ReadText(level);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << "fixture text not found: " << from;
        text.replace(at, from.size(), to);
        WriteText(level, text);
    };
    replace("floorplate.png\nXPos=790\nYPos=244", "floorplate.png\nXPos=1100\nYPos=700");
    datagen::CheckResult r = datagen::CheckDataRoot(root);
    // The root must pass at this point, so the failure below comes from the second change alone.
    ASSERT_TRUE(r.ok) << r.message;
    // This keeps EXPERT_Angle=280 but drops the EXPERT position keys, so the only difference from
    // the passing root is where the EXPERT cannon stands.
    replace("EXPERT_XPos=420\nEXPERT_YPos=64\nEXPERT_Angle=280", "EXPERT_Angle=280");
    r = datagen::CheckDataRoot(root);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.message.find("Level_003.map:"), std::string::npos) << r.message;
    // The two halves of the sentence are matched separately because the test does not fix the aim
    // range printed between them.
    EXPECT_NE(r.message.find("[Cannon1] in EXPERT fires at aims of"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("over the spot where [Shield1] sets the cab down"), std::string::npos)
        << r.message;
}

TEST(DataCheck, MissingRootIsReportedNotCrashed) {
    TempDir tmp;
    // The path tmp / "nothing" is never created; the check must return a failed result carrying a
    // message rather than throw.
    const datagen::CheckResult r = datagen::CheckDataRoot(tmp / "nothing");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("not a folder"), std::string::npos);
}

} // namespace
