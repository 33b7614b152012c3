// Rule sets for the level files: parameters, the objects they build and the texts
// they show.
#include "check_rules.h"
#include "output.h"

#include "common/cannon_shot.h"
#include "common/game_rules.h"
#include "common/level_scaling.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace datagen {

// Holds the characters the earth font can draw. Titles and hints are uppercased before this test,
// so lowercase letters in them pass.
const char* const kEarthGlyphs = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$[]!\"' @%&-+.,:;\\/";
// Holds the characters the flying font can draw. Mission texts are tested as written, so a
// lowercase letter there fails.
const char* const kFlyingGlyphs = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.:$! ,()-'\";";

// Stops at the first character missing from glyphs and stores it in bad for the message. An empty
// text passes.
bool InGlyphs(const std::string& text, const std::string& glyphs, char& bad) {
    for (char c : text)
        if (glyphs.find(c) == std::string::npos) {
            bad = c;
            return false;
        }
    return true;
}

namespace {

using game_rules::kCabHeight;
using game_rules::kCabWidth;
// Size of one view. It is used for the start-view test, for whether a cannon and a climb fit on
// one screen, and, halved, for how far above a deck a roof is searched.
constexpr int kViewW = 800, kViewH = 544;
// Rows under the first taxi start's box that must hold nothing solid.
constexpr int kStartClearance = 150;
// The cab sets down at least 8 px beside a waiting passenger.
constexpr int kCustomerClearance = 8;

// Uppercases only ASCII a to z; every other byte is left as it is.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The match ignores case. A section whose Type is not in this list, or is empty, is treated as a
// plain tile by Sections.
bool IsObjectType(const std::string& t) {
    static const char* const kTypes[] = {"Pad",
                                         "MovingPad",
                                         "SpacePad",
                                         "OscillatingPad",
                                         "Gear",
                                         "Door",
                                         "GameSprite",
                                         "ActivatableSprite",
                                         "AnchoredGameSprite",
                                         "Trigger",
                                         "Shield",
                                         "Elevator",
                                         "RadarScrambler",
                                         "Laser",
                                         "BlackHole",
                                         "SpaceGuard",
                                         "WarpATron",
                                         "SecretBonus",
                                         "Cannon",
                                         "MiningBot",
                                         "BotPos",
                                         "MineTrigger",
                                         "Tentacle",
                                         "ShootingStar",
                                         "BeanstalkPad",
                                         "PingpongBall",
                                         "MachinePipe",
                                         "MachineStatic",
                                         "DustCloud"};
    for (const char* k : kTypes)
        if (EqualNoCase(t, k)) return true;
    return false;
}

// Pictures of these types count as solid ground, roof and wall in the clearance, roof and wall
// tests.
bool IsSolidType(const std::string& t) {
    for (const char* k : {"Land", "DeadlySubstance", "MovingLand", "Pad", "MovingPad"})
        if (EqualNoCase(t, k)) return true;
    return false;
}

// Checks one level file, throwing CheckFault at the first fault. Run reads the file into m_f and
// then applies the rule groups in order. Params must come before Sections, because it sets m_view,
// which FirstStart reads.
class LevelChecker {
public:
    // planetHasSecret tells whether the planet folder holds Level_006, which a WarpATron leads to.
    LevelChecker(const CheckContext& ctx, const std::string& folder, int planet, int level,
                 bool planetHasSecret)
        : m_ctx(ctx), m_folder(folder), m_level(level), m_hasSecret(planetHasSecret) {}

    // Repeats runs first, so every later Get or Find sees each key and section name only once.
    void Run() {
        const std::string shown = m_folder + Name();
        std::string why;
        LoadIni(m_ctx.root.Resolve(shown), shown, m_f, why);
        Repeats();
        Params();
        Texts();
        Sections();
    }

private:
    std::string Name() const {
        char buf[32];
        // For example, level 7 gives "Level_007.map".
        std::snprintf(buf, sizeof buf, "Level_%03d.map", m_level);
        return buf;
    }
    // The path the IniFile recorded, used as the file to blame in every fault of this level.
    const std::string& P() const { return m_f.path; }

    // A file value: the link form <a href="NAME">caption</a> names a file of the level's folder.
    std::string FileValue(const std::string& value, const std::string& folderIfPlain) const {
        // For example, <a href="Door.png">Exit</a> keeps the part after the first 8 characters,
        // cuts it at the first '>', and drops the quotes, giving the level folder plus Door.png. A
        // value of 8 characters or fewer is never taken as a link. Plain values get folderIfPlain
        // in front: "" for most keys, "Sounds\" for music.
        if (value.size() > 8 && EqualNoCase(value.substr(0, 8), "<a href=")) {
            std::string target = value.substr(8);
            target = target.substr(0, target.find('>'));
            target.erase(std::remove(target.begin(), target.end(), '"'), target.end());
            return m_folder + target;
        }
        return folderIfPlain + value;
    }

    // Section names are compared in lower case across the file, and keys in lower case within each
    // section. A section whose line is 0 gets no section name in the message.
    void Repeats() {
        std::set<std::string> names;
        for (const IniSection& s : m_f.sections)
            if (!names.insert(LowerAscii(s.name)).second)
                Fail(P(), s.line, "section name [" + s.name + "] used twice");
        auto keys = [&](const IniSection& s) {
            std::set<std::string> seen;
            for (const IniKey& k : s.keys)
                if (!seen.insert(LowerAscii(k.key)).second)
                    Fail(P(), k.line, "key " + k.key + " repeated" + (s.line ? " in [" + s.name + "]" : ""));
        };
        keys(m_f.unnamed);
        for (const IniSection& s : m_f.sections) keys(s);
    }

    // Any value that ParseInt rejects fails at that key's line. The section argument plays no part
    // in the result.
    long Int(const IniSection& s, const IniKey& k) const {
        long v = 0;
        if (!ParseInt(k.value, v))
            Fail(P(), k.line, k.key + " must be a whole number, not \"" + k.value + "\"");
        return v;
    }
    // A missing key or an empty value gives def. A non-empty value must parse, or the check fails.
    long IntOr(const IniSection& s, const std::string& key, long def) const {
        const IniKey* k = s.Find(key);
        return k && !k->value.empty() ? Int(s, *k) : def;
    }

    // For example, "EXPERT_Gravity" gives "Gravity", so expert values go through the same rules.
    // "EXPERT_" alone, at 7 characters, is returned unchanged.
    static std::string Base(const std::string& key) {
        return key.size() > 7 && EqualNoCase(key.substr(0, 7), "EXPERT_") ? key.substr(7) : key;
    }

    // Checks every key of the unnamed part, plain and EXPERT_ alike, through Base. The bounds and
    // wrap tests after the loop read only the plain keys.
    void Params() {
        const IniSection& u = m_f.unnamed;
        for (const char* k : {"Left", "Right", "Top", "Bottom"})
            if (!u.Has(k))
                Fail(P(), 1,
                     std::string("the level must set ") + k + " (the radar divides by the world's size)");
        for (const IniKey& k : u.keys) {
            const std::string b = Base(k.key);
            if (EqualNoCase(b, "Gravity")) Gravity(k);
            if (EqualNoCase(b, "Thrust")) Pair(k, "Thrust");
            if (EqualNoCase(b, "Scaling")) {
                char* end = nullptr;
                const double v = std::strtod(k.value.c_str(), &end);
                // The whole value must parse as a number between 0.5 and 2. For example, "1.5"
                // passes, "1.5x" fails on the trailing character, and "3" fails the range.
                if (end == k.value.c_str() || *end || v < 0.5 || v > 2)
                    Fail(P(), k.line, "Scaling must lie between 0.5 and 2");
            }
            // These keys are only required to be whole numbers.
            for (const char* n : {"Left", "Right", "Top", "Bottom", "WorldXStart", "WorldYStart", "Width",
                                  "FuelRate", "NumCars", "NumTrucks"})
                if (EqualNoCase(b, n)) Int(u, k);
            // Int is called twice on the same key and gives the same value both times.
            if (EqualNoCase(b, "PercentTank") && (Int(u, k) < 0 || Int(u, k) > 100))
                Fail(P(), k.line, "PercentTank must lie between 0 and 100");
            if (EqualNoCase(b, "NumRain") && (Int(u, k) < 0 || Int(u, k) > 300))
                Fail(P(), k.line, "NumRain must lie between 0 and 300");
            if (EqualNoCase(b, "FuelRate") && Int(u, k) <= 0) Fail(P(), k.line, "FuelRate must be above 0");
            // A link value names a file in the level's folder, and a plain value names one under
            // "Sounds\".
            if (EqualNoCase(b, "music") && !k.value.empty())
                CheckSong(m_ctx, FileValue(k.value, "Sounds\\"), P(), k.line);
            if (EqualNoCase(b, "sound") && !k.value.empty()) CheckSound(m_ctx, k.value, P(), k.line);
            // The template must exist and have Type Customer.
            if (EqualNoCase(b, "ForceLastMan")) {
                const TemplateInfo* t = m_ctx.Template(k.value);
                if (!t || !EqualNoCase(t->type, "Customer"))
                    Fail(P(), k.line, "ForceLastMan names no passenger kind");
            }
        }
        // The loop has already parsed these values, and the checks before it made all four keys
        // present. For example, Left=0 with Right=0 fails here.
        const long left = IntOr(u, "Left", 0), right = IntOr(u, "Right", 0);
        const long top = IntOr(u, "Top", 0), bottom = IntOr(u, "Bottom", 0);
        if (right <= left) Fail(P(), u.LineOf("Right"), "Right must be above Left");
        if (bottom <= top) Fail(P(), u.LineOf("Bottom"), "Bottom must be above Top");
        // For example, Width=3200 requires Left=0 and Right=3200 exactly.
        if (EqualNoCase(u.Get("Wrap"), "true")) {
            const long width = IntOr(u, "Width", 0);
            if (width <= 0) Fail(P(), u.LineOf("Width"), "a wrapping level needs a Width above 0");
            if (left != 0 || right != width)
                Fail(P(), u.LineOf("Left"), "a wrapping level spans Left=0 to Right=Width");
        }
        // The top-left corner of the first view, which FirstStart uses.
        m_view = {IntOr(u, "WorldXStart", 0), IntOr(u, "WorldYStart", 0)};
        // Only levels with Traffic=true need these pictures. Both are keyed strips one row high:
        // 10 frames for cars, 2 for trucks.
        if (EqualNoCase(u.Get("Traffic"), "true")) {
            for (const char* key : {"Cars", "Trucks"}) {
                const std::string v = u.Get(key);
                if (!EndsWithNoCase(v, ".png"))
                    Fail(P(), u.LineOf(key), std::string(key) + " must name a .png picture");
                m_ctx.Load(v, "", true, key[0] == 'C' ? 10 : 2, 1, key[0] == 'C' ? 10 : 2, P(),
                           u.LineOf(key));
                // Uppercases the name without its ".png" and adds "_SMALL.PNG". For example,
                // "Traffic\cars.png" gives "TRAFFIC\CARS_SMALL.PNG", which is loaded with the same
                // grid.
                const std::string small = Upper(v.substr(0, v.size() - 4)) + "_SMALL.PNG";
                m_ctx.Load(small, "", true, key[0] == 'C' ? 10 : 2, 1, key[0] == 'C' ? 10 : 2, P(),
                           u.LineOf(key));
            }
        }
    }

    // Accepts either the four-part well form, whose first part is matched with case ignored and
    // surrounding spaces trimmed, or a plain pair. The parsed values are thrown away; only their
    // form is checked.
    void Gravity(const IniKey& k) {
        const std::vector<std::string> parts = Split(k.value, ',');
        long v = 0;
        if (parts.size() == 4 && EqualNoCase(Trim(parts[0]), "Well")) {
            for (size_t i = 1; i < 4; ++i)
                if (!ParseInt(parts[i], v))
                    Fail(P(), k.line, "a gravity well is \"Well, x, y, strength\" in whole numbers");
            return;
        }
        if (parts.size() != 2 || !ParseInt(parts[0], v) || !ParseInt(parts[1], v))
            Fail(P(), k.line, "Gravity is \"fx, fy\" in whole numbers (a fraction adds nothing)");
    }

    // Checks only that the value is two whole numbers separated by a comma.
    void Pair(const IniKey& k, const std::string& what) {
        const std::vector<std::string> parts = Split(k.value, ',');
        long v = 0;
        if (parts.size() != 2 || !ParseInt(parts[0], v) || !ParseInt(parts[1], v))
            Fail(P(), k.line, what + " is \"x, y\" in whole numbers");
    }

    // Title and Hint are uppercased before every test. The Title must be non-empty, at most 40
    // characters, and drawable by the earth font. An optional Hint is split at backslashes into at
    // most 3 lines of at most 28 characters each; for example, "GO LEFT\THEN UP" gives 2 lines.
    void Texts() {
        const IniSection& u = m_f.unnamed;
        const std::string title = Upper(u.Get("Title"));
        char bad = 0;
        if (title.empty()) Fail(P(), 1, "the level has no Title");
        if (title.size() > 40) Fail(P(), u.LineOf("Title"), "Title is longer than 40 characters");
        if (!InGlyphs(title, kEarthGlyphs, bad))
            Fail(P(), u.LineOf("Title"), std::string("Title uses '") + bad + "', which the earth font lacks");
        const std::string hint = Upper(u.Get("Hint"));
        if (hint.empty()) return;
        const std::vector<std::string> lines = Split(hint, '\\');
        if (lines.size() > 3) Fail(P(), u.LineOf("Hint"), "Hint has more than 3 lines");
        for (const std::string& l : lines) {
            if (l.size() > 28)
                Fail(P(), u.LineOf("Hint"), "hint line \"" + l + "\" is longer than 28 characters");
            if (!InGlyphs(l, kEarthGlyphs, bad))
                Fail(P(), u.LineOf("Hint"),
                     std::string("Hint uses '") + bad + "', which the earth font lacks");
        }
    }

    // The picture a section shows, with its alpha, or false when it names none.
    bool SectionPicture(const IniSection& s, const std::string& group, int image, FrameView& frame) const {
        // A TileGroup wins over Filename. The Image index is clamped into the picture's frames;
        // for example, Image 12 with 4 frames shows frame 3, and -1 shows frame 0.
        if (!group.empty()) {
            const TileGroupInfo* g = m_ctx.Group(group);
            if (!g) Fail(P(), s.LineOf("TileGroup"), "tile group \"" + group + "\" is not in tiles.dat");
            const LoadedPicture& pic = m_ctx.LoadGroup(*g, P(), s.line);
            frame = pic.Frame(std::clamp(image, 0, pic.count - 1));
            return true;
        }
        const std::string file = s.Get("Filename");
        if (file.empty()) return false;
        int cols = static_cast<int>(IntOr(s, "Cols", 0)), rows = static_cast<int>(IntOr(s, "Rows", 0));
        int count = static_cast<int>(IntOr(s, "NumImages", 0));
        // If any grid key is missing or not above 0, the picture is treated as one single frame.
        if (cols <= 0 || rows <= 0 || count <= 0) cols = rows = count = 1;
        // An empty AlphaMask stays empty, so such a picture uses its own alpha unless
        // ColorKey=true.
        const LoadedPicture& pic =
            m_ctx.Load(FileValue(file, ""), FileValue(s.Get("AlphaMask"), ""),
                       EqualNoCase(s.Get("ColorKey"), "true"), cols, rows, count, P(), s.LineOf("Filename"));
        frame = pic.Frame(std::clamp(image, 0, pic.count - 1));
        return true;
    }

    // An elevator as placed. driver is set when its Orientation is Bottom.
    struct Lift {
        long x, y;
        bool driver;
    };

    // A drawn section at its world position. Tests count a pixel of its frame as solid where the
    // alpha is non-zero.
    struct Solid {
        const IniSection* s;
        long x, y;
        FrameView frame;
    };

    // Keeps only the text after the first colon, then splits at commas, trims, and drops empty
    // ids. For example, "Open: A, B,," gives A and B.
    std::vector<std::string> TriggerIds(const std::string& value) const {
        std::string v = value;
        const size_t colon = v.find(':');
        if (colon != std::string::npos) v = v.substr(colon + 1);
        std::vector<std::string> ids;
        for (const std::string& id : Split(v, ','))
            if (!Trim(id).empty()) ids.push_back(Trim(id));
        return ids;
    }

    // The first pass goes through the sections in file order. It checks local rules and records
    // pads, Ids, solids and hazards, so the rules that need an earlier section depend on file
    // order: a sign after its projector, a MiningBot after two BotPos, a BeanstalkPad after its
    // pad. A second pass resolves cross-references, and whole-level tests follow.
    void Sections() {
        std::vector<Solid> solids;
        // Maps each pad number to its section. padDecks holds a deck's x and width, and only pads
        // with a picture get one; padTops holds the deck's y.
        std::map<long, const IniSection*> pads;
        // Where each pad's deck starts and how wide it is, and its height.
        std::map<long, std::pair<long, long>> padDecks;
        std::map<long, long> padTops;
        // Where each laser's beam is when it is out: left, top, right, bottom.
        std::vector<std::array<long, 4>> beams;
        std::set<long> projectors, movingPassengerPads, anchors;
        std::set<std::string> pieceIds, objectIds, activatableIds, mineIds;
        std::vector<std::pair<const IniSection*, long>> customerPads, fuelPads;
        std::vector<const IniSection*> starts, triggersToResolve;
        int doors = 0, transporters = 0, botPositions = 0;
        bool padOneCustomer = false;
        std::vector<Lift> lifts;
        std::vector<std::pair<long, long>> leftPipes, rightPipes;
        std::vector<long> travellingStatics;
        std::vector<Solid> shields;
        std::vector<const IniSection*> cannons;
        // Objects with an Id and a picture, where they stand (a shield's passage among them).
        std::map<std::string, Solid> placed;

        for (const IniSection& s : m_f.sections) {
            for (const char* fileKey :
                 {"Filename", "AlphaMask", "FileName1", "FileName2", "FileName3", "FileName4"}) {
                // File keys are checked before the ShouldCreate skip below, so even sections left
                // out of the level must name existing files.
                const IniKey* k = s.Find(fileKey);
                if (k && !k->value.empty()) m_ctx.RequireFile(FileValue(k->value, ""), P(), k->line, "file");
            }
            for (const char* soundKey : {"ActivateSound", "DeactivateSound"})
                if (!s.Get(soundKey).empty()) CheckSound(m_ctx, s.Get(soundKey), P(), s.LineOf(soundKey));
            // A section with ShouldCreate=false is skipped by this pass unless
            // EXPERT_ShouldCreate=true.
            if (EqualNoCase(s.Get("ShouldCreate"), "false") &&
                !EqualNoCase(s.Get("EXPERT_ShouldCreate"), "true"))
                continue;
            const std::string piece = s.Get("Piece");
            const std::string id = s.Get("Id");
            const long x = IntOr(s, "XPos", 0), y = IntOr(s, "YPos", 0);
            const int image = static_cast<int>(IntOr(s, "Image", 0));
            // A piece section places a template. Taxi pieces are taxi starts, and the first one in
            // file order is the one FirstStart tests.
            if (!piece.empty()) {
                if (!id.empty()) pieceIds.insert(id);
                if (EqualNoCase(piece, "Taxi")) {
                    starts.push_back(&s);
                    continue;
                }
                const TemplateInfo* t = m_ctx.Template(piece);
                if (!t) Fail(P(), s.LineOf("Piece"), "no template named \"" + piece + "\"");
                // Customer and fuel pieces need a pad number from 1 to 9. Whether that pad exists
                // is tested after the pass, once every pad is known.
                if (EqualNoCase(t->type, "Customer") || EqualNoCase(t->type, "Fuel")) {
                    const long pad = IntOr(s, "Pad", 0);
                    if (pad < 1 || pad > 9)
                        Fail(P(), s.LineOf("Pad"), "a customer or fuel piece needs a Pad from 1 to 9");
                    (EqualNoCase(t->type, "Customer") ? customerPads : fuelPads).push_back({&s, pad});
                    if (pad == 1 && EqualNoCase(t->type, "Customer")) padOneCustomer = true;
                    continue;
                }
                if (EqualNoCase(piece, "Transporter")) ++transporters;
                if (EqualNoCase(piece, "Projector")) projectors.insert(IntOr(s, "Number", 0));
                // A sign's Image is its pad number minus 1. For example, Image=2 needs a Projector
                // with Number=3 earlier in the file.
                if (EqualNoCase(piece, "Number")) {
                    if (image < 0 || image > 8)
                        Fail(P(), s.LineOf("Image"), "a sign's Image is its pad number - 1 (0 to 8)");
                    if (!projectors.count(image + 1))
                        Fail(P(), s.line,
                             "the projector of pad " + std::to_string(image + 1) +
                                 " must come before its sign");
                }
                if (EqualNoCase(piece, "TRIGGER")) triggersToResolve.push_back(&s);
                if (piece == "MINE" && !id.empty()) mineIds.insert(id);
                // Solid pieces are drawn from their template's TileGroup and join the solids.
                if (IsSolidType(t->type)) {
                    FrameView frame;
                    if (SectionPicture(s, t->tileGroup, image, frame)) solids.push_back({&s, x, y, frame});
                }
                continue;
            }
            const std::string type = s.Get("Type");
            // A Type outside the object list, or a Pad section without a Pad key, is a plain tile.
            // It is solid only when its Type is a solid type.
            if (!IsObjectType(type) || (EqualNoCase(type, "Pad") && s.Get("Pad").empty())) {
                // A plain tile.
                FrameView frame;
                const std::string group = s.Get("TileGroup");
                const bool has = SectionPicture(s, group, image, frame);
                if (has && IsSolidType(type)) solids.push_back({&s, x, y, frame});
                continue;
            }
            if (!id.empty()) objectIds.insert(id);
            // Object picture rule: a plain Filename without Rows, an animated one with all three
            // frame keys, or a TileGroup with Rows.
            if (!s.Get("Filename").empty() && s.Has("Rows") &&
                (IntOr(s, "Cols", 0) <= 0 || IntOr(s, "Rows", 0) <= 0 || IntOr(s, "NumImages", 0) <= 0))
                Fail(P(), s.LineOf("Rows"),
                     "an animated object picture needs Cols, Rows and NumImages above 0");
            // An object drawn from a TileGroup needs a Rows value above 0.
            if (!s.Get("TileGroup").empty() && IntOr(s, "Rows", 0) <= 0)
                Fail(P(), s.LineOf("TileGroup"), "an object drawn from a TileGroup needs Rows");
            FrameView frame;
            // Objects are tested with frame 0, whatever their Image.
            const bool hasPicture = SectionPicture(s, s.Get("TileGroup"), 0, frame);
            if (hasPicture && !id.empty()) placed.insert({Upper(id), Solid{&s, x, y, frame}});
            const std::string inGame = s.Get("InGameType");
            const bool isPadType = EqualNoCase(type, "Pad") || EqualNoCase(type, "MovingPad") ||
                                   EqualNoCase(type, "SpacePad") || EqualNoCase(type, "OscillatingPad") ||
                                   EqualNoCase(type, "BeanstalkPad");
            // Pads, WarpATrons and objects whose InGameType is solid block the cab in the
            // clearance tests.
            if (hasPicture && (isPadType || IsSolidType(inGame) || EqualNoCase(type, "WarpATron")))
                solids.push_back({&s, x, y, frame});
            // A plain Pad always carries passengers. The other pad types do so only as follows: a
            // MovingPad with InGameType MovingPad or Pad, a SpacePad with an Orbit or InGameType
            // Pad, and an OscillatingPad that is an anchor.
            bool passengerPad = EqualNoCase(type, "Pad");
            if (EqualNoCase(type, "MovingPad")) {
                const bool anchor = EqualNoCase(s.Get("IsAnchor"), "true");
                // An anchor MovingPad needs a MoveTime above 0, and it registers its Anchor number
                // for riders to find in the second pass.
                if (anchor) {
                    if (IntOr(s, "MoveTime", 0) <= 0)
                        Fail(P(), s.LineOf("MoveTime"), "an anchor needs a MoveTime above 0");
                    anchors.insert(IntOr(s, "Anchor", 0));
                }
                passengerPad = EqualNoCase(inGame, "MovingPad") || EqualNoCase(inGame, "Pad");
                // Moving passenger pads are the only numbers a Gear's Id may name.
                if (EqualNoCase(inGame, "MovingPad")) movingPassengerPads.insert(IntOr(s, "Pad", 0));
            }
            if (EqualNoCase(type, "SpacePad"))
                passengerPad = !s.Get("Orbit").empty() || EqualNoCase(inGame, "Pad");
            if (EqualNoCase(type, "OscillatingPad")) passengerPad = EqualNoCase(s.Get("IsAnchor"), "true");
            // Pad numbers must be from 1 to 9 and unique. The deck is recorded only for a pad with
            // a picture, so pads without one escape the deck tests.
            if (passengerPad) {
                const long n = IntOr(s, "Pad", 0);
                if (n < 1 || n > 9)
                    Fail(P(), s.LineOf("Pad"), "pads are numbered 1 to 9 (the panel font has no 0)");
                if (pads.count(n)) Fail(P(), s.LineOf("Pad"), "pad " + std::to_string(n) + " exists twice");
                pads[n] = &s;
                if (hasPicture) padDecks[n] = {x, frame.Width()};
                padTops[n] = y;
                if (!s.Get("Activate").empty()) triggersToResolve.push_back(&s);
            }
            // Every Door is counted, and a level must end up with exactly one.
            if (EqualNoCase(type, "Door")) {
                ++doors;
                if (s.Get("FileName").empty())
                    Fail(P(), s.line, "the Door needs a FileName (its size is the exit)");
            }
            if (EqualNoCase(type, "ActivatableSprite") && !id.empty()) activatableIds.insert(id);
            if (EqualNoCase(type, "Shield") && hasPicture) shields.push_back({&s, x, y, frame});
            if (EqualNoCase(type, "Trigger") || EqualNoCase(type, "Shield") ||
                EqualNoCase(type, "MineTrigger"))
                triggersToResolve.push_back(&s);
            if ((EqualNoCase(type, "SecretBonus") || EqualNoCase(type, "MineTrigger")) && !hasPicture)
                Fail(P(), s.line, "[" + s.name + "] needs an opaque picture to be touched");
            if (EqualNoCase(type, "BotPos")) ++botPositions;
            // The count covers only BotPos sections earlier in the file.
            if (EqualNoCase(type, "MiningBot") && botPositions < 2)
                Fail(P(), s.line, "a MiningBot walks the BotPos sections before it: at least 2 are needed");
            if (EqualNoCase(type, "WarpATron")) Warp(s);
            // The section places the beam where it is out.
            if (EqualNoCase(type, "Laser") && hasPicture)
                beams.push_back({x, y, x + frame.Width(), y + frame.Height()});
            if (EqualNoCase(type, "Cannon")) {
                Cannon(s);
                cannons.push_back(&s);
            }
            if (EqualNoCase(type, "ShootingStar")) ShootingStar(s);
            if (EqualNoCase(type, "BeanstalkPad")) Beanstalk(s, pads);
            if (EqualNoCase(type, "Elevator"))
                lifts.push_back({x, y, EqualNoCase(s.Get("Orientation"), "Bottom")});
            // A pipe counts as a right piece when its uppercased Filename contains "RIGHT", and as
            // a left piece otherwise.
            if (EqualNoCase(type, "MachinePipe"))
                (Upper(s.Get("Filename")).find("RIGHT") != std::string::npos ? rightPipes : leftPipes)
                    .push_back({x, y});
            // Only StaticType 2 counts as travelling.
            if (EqualNoCase(type, "MachineStatic") && IntOr(s, "StaticType", 0) == 2)
                travellingStatics.push_back(x);
            if (EqualNoCase(type, "PingpongBall")) Pingpong(s);
            if (EqualNoCase(type, "RadarScrambler"))
                for (const char* k : {"Range", "OnTime", "OffTime"})
                    if (IntOr(s, k, 0) <= 0)
                        Fail(P(), s.LineOf(k), std::string("a RadarScrambler needs ") + k + " above 0");
        }

        // Cross-references, now that every section is known.
        for (const IniSection& s : m_f.sections) {
            // This pass visits every section, including those the first pass skipped for
            // ShouldCreate. Anchor numbers come only from sections the first pass kept.
            const std::string type = s.Get("Type");
            if (EqualNoCase(type, "MovingPad") && !EqualNoCase(s.Get("IsAnchor"), "true") &&
                !anchors.count(IntOr(s, "Anchor", 0)))
                Fail(P(), s.LineOf("Anchor"),
                     "no anchor MovingPad with Anchor=" + s.Get("Anchor") + " to ride");
            if (EqualNoCase(type, "Gear")) {
                const std::string id = s.Get("Id");
                long n = 0;
                // The Id must be "Gear" plus a number; for example, "Gear7" needs moving passenger
                // pad 7. "Gear" alone fails, being shorter than 5 characters.
                if (id.size() < 5 || !EqualNoCase(id.substr(0, 4), "Gear") || !ParseInt(id.substr(4), n) ||
                    !movingPassengerPads.count(n))
                    Fail(P(), s.LineOf("Id"),
                         "a Gear's Id is \"Gear\" + the number of a moving passenger pad");
            }
            // Ids are compared exactly as written, since the sets hold them unchanged.
            if (EqualNoCase(type, "AnchoredGameSprite") && !objectIds.count(s.Get("Anchor")))
                Fail(P(), s.LineOf("Anchor"), "Anchor names no level object Id");
            if (EqualNoCase(type, "SpacePad") && !s.Get("Orbit").empty() && !objectIds.count(s.Get("Orbit")))
                Fail(P(), s.LineOf("Orbit"), "Orbit names no level object Id");
        }
        // Which Ids a trigger may name depends on the section. Pieces and pads reach piece Ids, a
        // MineTrigger reaches MINE pieces, a Shield's Activate reaches any object Id (its
        // passage), and everything else reaches ActivatableSprite Ids.
        for (const IniSection* s : triggersToResolve) {
            const std::string type = s->Get("Type");
            const bool piece = !s->Get("Piece").empty() || EqualNoCase(type, "Pad") ||
                               EqualNoCase(type, "MovingPad") || EqualNoCase(type, "SpacePad") ||
                               EqualNoCase(type, "OscillatingPad");
            for (const char* key : {"Activate", "Deactivate"}) {
                if (!s->Has(key)) continue;
                const bool passage = EqualNoCase(type, "Shield") && std::string(key) == "Activate";
                for (const std::string& id : TriggerIds(s->Get(key))) {
                    const bool found = piece                              ? pieceIds.count(id) > 0
                                       : EqualNoCase(type, "MineTrigger") ? mineIds.count(id) > 0
                                       : passage                          ? objectIds.count(id) > 0
                                                                          : activatableIds.count(id) > 0;
                    if (!found)
                        Fail(P(), s->LineOf(key), "\"" + id + "\" names nothing that " + key + " can reach");
                }
            }
        }
        // This is the door count from the first pass.
        if (doors != 1) Fail(P(), 0, "a level needs exactly one Door, this one has " + std::to_string(doors));
        if (!pads.count(1)) Fail(P(), 0, "the level has no pad 1");
        // pads[1] exists here, because the test above has already failed otherwise.
        if (!padOneCustomer)
            Fail(P(), pads[1]->line, "pad 1 needs a customer (the first passenger waits there)");
        for (const auto& [s, n] : customerPads)
            if (!pads.count(n))
                Fail(P(), s->LineOf("Pad"),
                     "customer on pad " + std::to_string(n) + ", which does not exist");
        // The cab sets down beside the waiting customer, never on him: one side of him leaves room,
        // up to a laser beam that comes down to the deck beside him.
        for (const auto& [s, n] : customerPads) {
            // Customers on pads without a recorded deck are not tested.
            const auto deck = padDecks.find(n);
            if (deck == padDecks.end()) continue;
            // Starts with the whole deck. For example, a deck at x=100 that is 200 wide spans 100
            // to 300.
            long left = deck->second.first, right = left + deck->second.second;
            const long man = IntOr(*s, "XPos", 0), deckY = padTops[n];
            for (const auto& [beamLeft, beamTop, beamRight, beamBottom] : beams) {
                // Only beams that reach into the band from the deck's y up to one cab height above
                // it can narrow the room.
                if (beamTop >= deckY || beamBottom <= deckY - kCabHeight) continue;
                // A beam wholly right of the man moves the right end in, and one wholly left of
                // him moves the left end in.
                if (beamLeft >= man + game_rules::kPassengerWidth) right = std::min(right, beamLeft);
                if (beamRight <= man) left = std::max(left, beamRight);
            }
            // Fails only when neither side has room. For example, a man at x=150 on that deck has
            // 50 px on his left, so his right side must have kCabWidth + 8 free.
            if (man - left < kCabWidth + kCustomerClearance &&
                right - (man + game_rules::kPassengerWidth) < kCabWidth + kCustomerClearance)
                Fail(P(), s->LineOf("XPos"),
                     "the customer leaves no room for the cab on pad " + std::to_string(n) + " (" +
                         std::to_string(kCabWidth + kCustomerClearance) +
                         " px on one side of him, clear of any laser beam)");
        }
        for (const auto& [s, n] : fuelPads)
            if (!pads.count(n))
                Fail(P(), s->LineOf("Pad"), "fuel on pad " + std::to_string(n) + ", which does not exist");
        // Both cannon tests use the decks and tops gathered above.
        for (const IniSection* c : cannons) CannonFan(*c, padDecks, padTops);
        PadClimbs(cannons, solids, padDecks, padTops);
        // Each Taxi piece counts as one start.
        if (transporters > 0 && starts.size() < 2)
            Fail(P(), 0, "transporters need at least two taxi starts to move the cab between");
        if (starts.empty()) Fail(P(), 0, "the level has no taxi start");
        // Only the first start in file order is tested for open air.
        FirstStart(*starts.front(), solids);
        for (const Solid& shield : shields) ShieldClimb(shield, solids, placed, cannons);
        Lifts(lifts);
        // A left pipe needs a right pipe at the same y. Their x positions are not compared.
        for (const auto& left : leftPipes) {
            if (std::none_of(rightPipes.begin(), rightPipes.end(),
                             [&](const auto& r) { return r.second == left.second; }))
                Fail(P(), 0, "every left MachinePipe needs a right piece (a name with RIGHT) on its row");
        }
        // No pipes at all is allowed; exactly one left pipe fails.
        if (leftPipes.size() == 1) Fail(P(), 0, "machine pipes need two or more left pieces at different x");
        // No travelling static at all is allowed; exactly one fails.
        if (travellingStatics.size() == 1)
            Fail(P(), 0, "a travelling MachineStatic needs a second one at another x");
    }

    // The level's value of a key in one mode ("" or "EXPERT_"), or `def` where it has none.
    std::string ModeValue(const std::string& key, const std::string& mode, const std::string& def) const {
        const IniSection& u = m_f.unnamed;
        // Uses the key with the mode prefix when the level has it, and the plain key otherwise. An
        // empty result gives def. For example, in mode "EXPERT_" with only Gravity=0,5 set, the
        // value is "0,5".
        const std::string value = u.Has(mode + key) ? u.Get(mode + key) : u.Get(key);
        return value.empty() ? def : value;
    }

    // A force of the level (a plain pair: "Gravity" or "Thrust") in one mode, thousandths of px/s
    // per step, multiplied by the level's Scaling as the game multiplies it; false when it is not a
    // plain pair (a gravity well pulls elsewhere).
    bool Force(const std::string& key, const std::string& mode, const std::string& def, long& fx,
               long& fy) const {
        // A value that is not exactly two whole numbers, such as a gravity well, returns false,
        // and callers then skip that mode.
        const std::vector<std::string> parts = Split(ModeValue(key, mode, def), ',');
        if (parts.size() != 2 || !ParseInt(parts[0], fx) || !ParseInt(parts[1], fy)) return false;
        const float scaling = ReadLevelScaling(ModeValue("Scaling", mode, "1.0").c_str()).factor;
        // Clamped to int range before ScaleByLevel, which takes an int.
        fx = ScaleByLevel(int(std::clamp<long>(fx, INT_MIN, INT_MAX)), scaling);
        fy = ScaleByLevel(int(std::clamp<long>(fy, INT_MIN, INT_MAX)), scaling);
        return true;
    }

    // The vertical part of a force.
    bool VerticalForce(const std::string& key, const std::string& mode, const std::string& def,
                       long& fy) const {
        // The horizontal part is computed and thrown away.
        long fx = 0;
        return Force(key, mode, def, fx, fy);
    }

    // The cab's side thrust.
    bool SideForce(const std::string& mode, long& fx) const {
        // Without a Thrust key the game default kDefaultThrust is used. The vertical part is
        // thrown away.
        long fy = 0;
        return Force("Thrust", mode, game_rules::kDefaultThrust, fx, fy);
    }

    // A shield breaks only at its break speed: under its middle the cab needs the height to reach
    // that climbing from a standstill at full thrust, in either mode.
    void ShieldClimb(const Solid& shield, const std::vector<Solid>& solids,
                     const std::map<std::string, Solid>& placed,
                     const std::vector<const IniSection*>& cannons) const {
        // Whatever the shield's triggers name is left out of the floor search.
        std::set<std::string> switched;
        for (const char* key : {"Activate", "Deactivate"})
            for (const std::string& id : TriggerIds(shield.s->Get(key))) switched.insert(Upper(id));
        const long bottom = shield.y + shield.frame.Height();
        // A cab-wide column centred under the shield's middle.
        const long left = shield.x + shield.frame.Width() / 2 - kCabWidth / 2, right = left + kCabWidth;
        // The floor starts at the level's Bottom and moves up to the highest opaque row of any
        // other solid in the column below the shield.
        long floor = IntOr(m_f.unnamed, "Bottom", 0);
        for (const Solid& o : solids) {
            // What the shield switches is not there while it is closed, or stands above it.
            if (o.s == shield.s || switched.count(Upper(o.s->Get("Id")))) continue;
            for (int oy = 0; oy < o.frame.Height(); ++oy) {
                const long wy = o.y + oy;
                if (wy < bottom || wy >= floor) continue;
                for (int ox = 0; ox < o.frame.Width(); ++ox) {
                    const long wx = o.x + ox;
                    if (wx >= left && wx < right && o.frame.Get(ox, oy).a) {
                        floor = wy;
                        break;
                    }
                }
            }
        }
        // Each mode is tested on its own. A mode whose gravity or thrust is not a plain pair is
        // skipped.
        for (const char* mode : {"", "EXPERT_"}) {
            long gravity = 0, thrust = 0;
            if (!VerticalForce("Gravity", mode, "0, 0", gravity) ||
                !VerticalForce("Thrust", mode, game_rules::kDefaultThrust, thrust))
                continue;
            // The net upward force is thrust minus gravity. The room under the shield must be at
            // least the climb, plus how early the shield meets the cab, plus the cab's height.
            const game_rules::ShieldRunUp run = game_rules::RunUpToBreak(thrust - gravity);
            const long climb = long(run.climb), early = long(run.early);
            if (floor - bottom < climb + early + kCabHeight)
                Fail(P(), shield.s->line,
                     "[" + shield.s->name + "] is broken at " +
                         std::to_string(game_rules::kShieldBreakSpeed) +
                         " px/s, which the cab reaches after a climb of " + std::to_string(climb) + " px" +
                         (*mode ? " in EXPERT" : "") + "; the shield meets it " + std::to_string(early) +
                         " px early and the cab is " + std::to_string(kCabHeight) +
                         " px tall, but below it lie " + std::to_string(floor - bottom) + " px");
        }
        // Where a break-through sets the cab: its middle over the passage's middle.
        const auto passage = placed.find(Upper(Trim(shield.s->Get("Activate"))));
        // The whole Activate value, trimmed and uppercased, is looked up as a single Id, so a list
        // or a colon form finds nothing and the tests stop here.
        if (passage == placed.end()) return;
        const Solid& p = passage->second;
        // The cab is set down kShieldDropAbove above the passage's middle, with its middle on the
        // passage's middle x.
        const long dropY = p.y + p.frame.Height() / 2 - game_rules::kShieldDropAbove;
        ShieldFans(*shield.s, p.x + p.frame.Width() / 2, dropY, left, bottom, floor, cannons);
        const auto way = placed.find(Upper(Trim(shield.s->Get("Deactivate"))));
        // Without a Deactivate Id naming a placed object, there is no way out to test.
        if (way == placed.end()) return;
        const Solid& w = way->second;
        ShieldWayOut(*shield.s, p.x + p.frame.Width() / 2, dropY, w.x + w.frame.Width() / 2,
                     shield.y + shield.frame.Height() / 2, cannons);
    }

    // The break-through sets the cab down where the only way on is the one it opened (what the shield
    // deactivates, above the shield): across to over it, then down until its middle passes the
    // shield's. A player leaves
    // just after a shot; even at the quickest (full side thrust with no braking, then full thrust
    // down) the cab must be past every fan on that way before the next shot (the mode's shortest
    // pause) at the fastest fireball can reach it.
    void ShieldWayOut(const IniSection& shield, long spotX, long spotY, long wayX, long wayEnd,
                      const std::vector<const IniSection*>& cannons) const {
        // Each mode needs plain gravity and thrust pairs and positive accelerations across and
        // down; otherwise it is skipped.
        for (const std::string mode : {"", "EXPERT_"}) {
            long gravity = 0, side = 0, lift = 0;
            if (!VerticalForce("Gravity", mode, "0, 0", gravity) || !SideForce(mode, side) ||
                !VerticalForce("Thrust", mode, game_rules::kDefaultThrust, lift))
                continue;
            const double across = game_rules::Acceleration(side),
                         down = game_rules::Acceleration(lift + gravity);
            if (across <= 0 || down <= 0) continue;
            const bool expert = !mode.empty();
            const double pause = game_rules::ShortestPauseMs(expert) / 1000.0,
                         fastest = game_rules::FastestFireball(expert);
            // The horizontal leg first, then the drop, in 4-pixel steps along the whole path.
            const double run = std::fabs(double(wayX - spotX));
            for (const IniSection* c : cannons) {
                Gun gun;
                if (!GunIn(*c, mode, gun)) continue;
                const auto key = [&](const std::string& k) { return c->Has(mode + k) ? mode + k : k; };
                // Along the way in 4 px steps: the cab's middle, and when it gets there at the quickest.
                for (double d = 0;; d += 4) {
                    double x = 0, y = 0, t = 0;
                    // Times come from constant acceleration from a standstill, t = sqrt(2d / a).
                    // For example, with across = 200 and d = 100, t = 1.
                    if (d <= run) {
                        x = spotX + (wayX > spotX ? d : -d);
                        y = spotY;
                        t = std::sqrt(2 * d / across);
                    } else {
                        x = wayX;
                        y = spotY + (d - run);
                        t = std::sqrt(2 * run / across) + std::sqrt(2 * (d - run) / down);
                    }
                    // The walk stops once the cab's middle has passed the shield's middle.
                    if (y > wayEnd) break;
                    const double l = x - kCabWidth / 2.0, tp = y - kCabHeight / 2.0, r = x + kCabWidth / 2.0,
                                 b = y + kCabHeight / 2.0;
                    // Positions that no aim of this fan crosses are skipped.
                    if (AimsOver(gun, l, tp, r, b).empty()) continue;
                    // Takes the point of the cab's box, grown by half a fireball, nearest the
                    // gun's middle. reach is its distance less half the gun's height, never below
                    // 0.
                    const double nx = std::clamp(double(gun.cx), l - gun.ballW, r + gun.ballW),
                                 ny = std::clamp(double(gun.cy), tp - gun.ballH, b + gun.ballH);
                    const double reach = std::max(0.0, std::hypot(nx - gun.cx, ny - gun.cy) - gun.height / 2);
                    const double shot = pause + reach / fastest;
                    // The cab is safe at this point only if it gets there before the next shot
                    // could: the shortest pause plus the flight at the fastest fireball.
                    if (t < shot) continue;
                    char when[64];
                    std::snprintf(when, sizeof when, "%.1f s, a shot %.1f s", t, shot);
                    Fail(P(), c->LineOf(key("Angle")),
                         "[" + c->name + "]" + (mode.empty() ? "" : " in EXPERT") +
                             " can hit the cab on the way out that breaking [" + shield.name +
                             "] opens: at the quickest the cab is at (" + std::to_string(long(x)) + "," +
                             std::to_string(long(y)) + ") after " + when +
                             " after the last (it must be out of every fan before the next shot can come)");
                    break;
                }
            }
        }
    }

    // The cab's box at the start must lie wholly inside the first view, and nothing solid may be
    // in that box or the kStartClearance rows below it.
    void FirstStart(const IniSection& s, const std::vector<Solid>& solids) const {
        const long x = IntOr(s, "XPos", 0), y = IntOr(s, "YPos", 0);
        // For example, with the view at (0, 0), x must be at least 0 and x + kCabWidth at most
        // 800.
        if (x < m_view.first || y < m_view.second || x + kCabWidth > m_view.first + kViewW ||
            y + kCabHeight > m_view.second + kViewH)
            Fail(P(), s.line, "the first taxi start must lie inside the start view");
        // Open air: nothing solid in the cab's box or the 150 px below it.
        const long bottom = y + kCabHeight + kStartClearance;
        for (const Solid& o : solids) {
            for (int oy = 0; oy < o.frame.Height(); ++oy) {
                const long wy = o.y + oy;
                if (wy < y || wy >= bottom) continue;
                for (int ox = 0; ox < o.frame.Width(); ++ox) {
                    const long wx = o.x + ox;
                    if (wx >= x && wx < x + kCabWidth && o.frame.Get(ox, oy).a)
                        Fail(P(), s.line,
                             "the first taxi start must be in open air, " + std::to_string(kStartClearance) +
                                 " px above anything solid; [" + o.s->name + "] is in the way");
                }
            }
        }
    }

    // A level without elevators passes. Otherwise drivers set the floor heights and shafts. Each
    // car must share a driver's x but not a driver's y, and there must be exactly 3 drivers at 3
    // heights in 3 shafts, plus 3 cars.
    void Lifts(const std::vector<Lift>& lifts) const {
        if (lifts.empty()) return;
        std::set<long> floorY, shaftX;
        int drivers = 0, cars = 0;
        for (const Lift& l : lifts)
            if (l.driver) {
                ++drivers;
                floorY.insert(l.y);
                shaftX.insert(l.x);
            }
        for (const Lift& l : lifts)
            if (!l.driver) {
                ++cars;
                if (!shaftX.count(l.x))
                    Fail(P(), 0, "every elevator car must stand in a driver's shaft (same x)");
                if (floorY.count(l.y)) Fail(P(), 0, "an elevator car must not start at a floor height");
            }
        if (drivers != 3 || cars != 3 || floorY.size() != 3 || shaftX.size() != 3)
            Fail(P(), 0, "elevators need exactly 3 drivers at 3 heights in 3 shafts and 3 cars");
    }

    void Warp(const IniSection& s) const {
        // A WarpATron is refused when the planet has no Level_006.
        if (!m_hasSecret) Fail(P(), s.line, "a WarpATron leads to Level_006, which this planet lacks");
        const std::string file = s.Get("FileName");
        const size_t dot = file.rfind('.');
        if (dot == std::string::npos)
            Fail(P(), s.LineOf("FileName"), "the WarpATron picture needs an extension");
        // The touch area is the picture name with " collide" inserted before the extension. For
        // example, "Warp.png" needs "Warp collide.png".
        m_ctx.RequireFile(file.substr(0, dot) + " collide" + file.substr(dot), P(), s.LineOf("FileName"),
                          "touch area");
    }

    void Cannon(const IniSection& s) const {
        const std::string file = s.Get("Filename");
        const size_t slash = file.rfind('\\');
        if (slash == std::string::npos)
            Fail(P(), s.LineOf("Filename"), "a cannon's Filename must name its folder");
        const std::string dir = file.substr(0, slash);
        // The fireball picture, its mask and the collision sprite must sit in the cannon picture's
        // folder.
        for (const char* c : {"\\Fireball.png", "\\Fireball_mask.bmp", "\\gun_collision_sprite.png"})
            m_ctx.RequireFile(dir + c, P(), s.LineOf("Filename"), "cannon companion");
        if (IntOr(s, "NumImages", 1) > 10) Fail(P(), s.LineOf("NumImages"), "a cannon has at most 10 frames");
    }

    // A cannon as the game places it in one mode: its box, its middle (cx, cy), its height and Angle,
    // and half its fireball; false when the mode does not make it.
    struct Gun {
        // cx and cy are the middle of the gun's frame. ballW and ballH are half a fireball frame.
        int cx = 0, cy = 0, height = 0, angle = 0;
        double ballW = 0, ballH = 0;
        long left = 0, top = 0, right = 0, bottom = 0;
    };
    // Position, Angle and ShouldCreate come from the mode's keys where present, while the picture
    // and its grid come from the plain keys. The fireball is loaded as a strip of 4 frames.
    bool GunIn(const IniSection& s, const std::string& mode, Gun& gun) const {
        const std::string file = s.Get("Filename");
        const size_t slash = file.rfind('\\');
        if (slash == std::string::npos) return false;
        const auto key = [&](const std::string& k) { return s.Has(mode + k) ? mode + k : k; };
        if (EqualNoCase(s.Get(key("ShouldCreate")), "false")) return false;
        int cols = static_cast<int>(IntOr(s, "Cols", 0)), rows = static_cast<int>(IntOr(s, "Rows", 0));
        int count = static_cast<int>(IntOr(s, "NumImages", 0));
        if (cols <= 0 || rows <= 0 || count <= 0) cols = rows = count = 1;
        const LoadedPicture& pic = m_ctx.Load(FileValue(file, ""), FileValue(s.Get("AlphaMask"), ""), false,
                                              cols, rows, count, P(), s.LineOf("Filename"));
        const std::string dir = file.substr(0, slash);
        const LoadedPicture& ball =
            m_ctx.Load(FileValue(dir + "\\Fireball.png", ""), FileValue(dir + "\\Fireball_mask.bmp", ""),
                       false, 4, 1, 4, P(), s.LineOf("Filename"));
        gun.left = IntOr(s, key("XPos"), 0);
        gun.top = IntOr(s, key("YPos"), 0);
        gun.right = gun.left + pic.FrameW();
        gun.bottom = gun.top + pic.FrameH();
        gun.cx = static_cast<int>(gun.left + pic.FrameW() / 2);
        gun.cy = static_cast<int>(gun.top + pic.FrameH() / 2);
        gun.height = pic.FrameH();
        // C++ keeps the sign of %, so -30 stays -30, while 400 becomes 40.
        gun.angle = static_cast<int>(IntOr(s, key("Angle"), 0) % 360);
        gun.ballW = ball.FrameW() / 2.0;
        gun.ballH = ball.FrameH() / 2.0;
        return true;
    }

    // The aims of the gun's fan (whole degrees about its Angle) whose fireballs cross the box (left, top,
    // right, bottom) grown by half a fireball on every side: the fireball's middle leaves the muzzle
    // along the barrel and flies straight on through everything.
    static std::vector<long> AimsOver(const Gun& gun, double left, double top, double right, double bottom) {
        // Every whole degree of the fan is tried against the box grown by half a fireball.
        // Matching aims are normalised to 0 to 359; for example, -10 becomes 350.
        std::vector<long> aims;
        for (int aim = cannon_shot::FanFirst(gun.angle); aim <= cannon_shot::FanLast(gun.angle); ++aim)
            if (cannon_shot::ShotMeetsBox(gun.cx, gun.cy, gun.height, aim, cannon_shot::kPastAnyLevel, 1,
                                          left - gun.ballW, top - gun.ballH, right + gun.ballW,
                                          bottom + gun.ballH))
                aims.push_back(((aim % 360) + 360) % 360);
        return aims;
    }

    // Shows the first and last aims found. Callers pass only non-empty lists, and a fan across 0
    // can read "350 to 10".
    static std::string AimRange(const std::vector<long>& aims) {
        return std::to_string(aims.front()) + " to " + std::to_string(aims.back()) + " degrees";
    }

    // A cannon turns to any whole degree of its fan before each shot, and its
    // fireballs fly straight on through every module: a fan that crosses the space a cab takes on a
    // pad makes that pad a matter of luck (a landed cab cannot dodge while its passenger walks).
    void CannonFan(const IniSection& s, const std::map<long, std::pair<long, long>>& padDecks,
                   const std::map<long, long>& padTops) const {
        // For each mode the gun is placed in, any aim that crosses the space a cab would take on
        // any recorded deck fails.
        for (const std::string mode : {"", "EXPERT_"}) {
            Gun gun;
            if (!GunIn(s, mode, gun)) continue;
            const auto key = [&](const std::string& k) { return s.Has(mode + k) ? mode + k : k; };
            // The space of a cab anywhere on the deck.
            for (const auto& [n, deck] : padDecks) {
                // The box spans the deck's width and reaches from one cab height above the deck
                // down to the deck itself.
                const std::vector<long> aims = AimsOver(gun, deck.first, padTops.at(n) - kCabHeight,
                                                        deck.first + deck.second, padTops.at(n));
                if (!aims.empty())
                    Fail(P(), s.LineOf(key("Angle")),
                         "[" + s.name + "]" + (mode.empty() ? "" : " in EXPERT") + " fires over pad " +
                             std::to_string(n) + " at aims of " + AimRange(aims) + " (its fan, Angle +-" +
                             std::to_string(game_rules::kFanHalfDegrees) +
                             ", must miss the cab on every pad)");
            }
        }
    }

    // A pad in a room walled in on both sides and roofed over (a cellar under a hatch) is left
    // straight up, through the opening, with no way to turn until the cab's floor is over the roof: where a
    // fan crosses that whole climb, leaving is a race with the next shot that a player can lose whatever he
    // waits for. Over some stretch of such a deck as wide as the cab, no fan may cross the climb from the
    // deck to a cab's height over the roof's top (land over the deck up to half a screen above it).
    void PadClimbs(const std::vector<const IniSection*>& cannons, const std::vector<Solid>& solids,
                   const std::map<long, std::pair<long, long>>& padDecks,
                   const std::map<long, long>& padTops) const {
        // roof ends as the highest opaque row above the deck, searched from half a view above it
        // down to one cab height above it, within the deck's columns.
        for (const auto& [n, deck] : padDecks) {
            const long top = padTops.at(n), left = deck.first, right = deck.first + deck.second;
            long roof = LONG_MAX;
            for (const Solid& o : solids)
                for (int oy = 0; oy < o.frame.Height(); ++oy) {
                    const long wy = o.y + oy;
                    if (wy < top - kViewH / 2 || wy >= top - kCabHeight || wy >= roof) continue;
                    for (int ox = 0; ox < o.frame.Width(); ++ox) {
                        const long wx = o.x + ox;
                        if (wx >= left && wx < right && o.frame.Get(ox, oy).a) {
                            roof = wy;
                            break;
                        }
                    }
                }
            // Walled in on both sides too, closer to the deck than a cab's width, at the cab's height
            // over it: no way out but up.
            bool walledLeft = false, walledRight = false;
            // A wall counts only inside the band one cab height above the deck, and within a cab's
            // width beyond either end of the deck.
            for (const Solid& o : solids)
                for (int oy = 0; oy < o.frame.Height(); ++oy) {
                    const long wy = o.y + oy;
                    if (wy < top - kCabHeight || wy >= top) continue;
                    for (int ox = 0; ox < o.frame.Width(); ++ox) {
                        const long wx = o.x + ox;
                        if (!o.frame.Get(ox, oy).a) continue;
                        walledLeft |= wx < left && wx >= left - kCabWidth;
                        walledRight |= wx >= right && wx < right + kCabWidth;
                    }
                }
            // Decks without a roof, or open on either side, are not tested.
            if (roof == LONG_MAX || !walledLeft || !walledRight) continue;
            for (const std::string mode : {"", "EXPERT_"}) {
                const IniSection* blocker = nullptr;
                std::vector<long> blockerAims;
                bool free = false;
                // A cab-wide window slides across the deck 1 px at a time. One window that no fan
                // crosses is enough. A deck narrower than the cab tests no window and is passed.
                for (long x = left; x + kCabWidth <= right && !free; ++x) {
                    free = true;
                    for (const IniSection* c : cannons) {
                        Gun gun;
                        if (!GunIn(*c, mode, gun)) continue;
                        const std::vector<long> aims =
                            AimsOver(gun, x, roof - kCabHeight, x + kCabWidth, top);
                        if (aims.empty()) continue;
                        free = false;
                        if (!blocker) {
                            blocker = c;
                            blockerAims = aims;
                        }
                        break;
                    }
                }
                // Only a deck where every window is crossed fails, and the first cannon found
                // blocking is the one blamed.
                if (free || !blocker) continue;
                const auto key = [&](const std::string& k) { return blocker->Has(mode + k) ? mode + k : k; };
                Fail(P(), blocker->LineOf(key("Angle")),
                     "[" + blocker->name + "]" + (mode.empty() ? "" : " in EXPERT") + " fires at aims of " +
                         AimRange(blockerAims) + " across every climb out from under the roof over pad " +
                         std::to_string(n) + " (from the deck to " + std::to_string(roof - kCabHeight) + ")");
            }
        }
    }

    // A shield broken through sets the cab down, stopped, where the player has not seen it coming
    // from: no fireball may be able to cross that spot. And the climb that breaks it starts far
    // below, at full thrust with no way to stop: a fan across that climb must be on the screen where
    // the climb starts, or the player cannot wait there for a safe moment.
    void ShieldFans(const IniSection& shield, long spotX, long spotY, long climbLeft, long climbTop,
                    long climbBottom, const std::vector<const IniSection*>& cannons) const {
        // Two tests per cannon and mode. No aim may cross the cab-sized box centred on the drop
        // spot. And an aim that crosses the climb column from the shield's bottom to the floor
        // fails unless the gun and the cab on the floor fit within one view.
        for (const IniSection* c : cannons) {
            for (const std::string mode : {"", "EXPERT_"}) {
                Gun gun;
                if (!GunIn(*c, mode, gun)) continue;
                const auto key = [&](const std::string& k) { return c->Has(mode + k) ? mode + k : k; };
                const std::string who = "[" + c->name + "]" + (mode.empty() ? "" : " in EXPERT");
                std::vector<long> aims = AimsOver(gun, spotX - kCabWidth / 2, spotY - kCabHeight / 2,
                                                  spotX + kCabWidth / 2, spotY + kCabHeight / 2);
                if (!aims.empty())
                    Fail(P(), c->LineOf(key("Angle")),
                         who + " fires at aims of " + AimRange(aims) + " over the spot where [" +
                             shield.name + "] sets the cab down when it is broken through (" +
                             std::to_string(spotX) + "," + std::to_string(spotY) + ")");
                aims = AimsOver(gun, climbLeft, climbTop, climbLeft + kCabWidth, climbBottom);
                // The climb starts with the cab on the floor; one view holds it and the cannon, or not.
                const long viewLeft = std::min(climbLeft, gun.left),
                           viewRight = std::max(climbLeft + kCabWidth, gun.right);
                const long viewTop = std::min(climbBottom - kCabHeight, gun.top),
                           viewBottom = std::max(climbBottom, gun.bottom);
                // The box around both must be no larger than 800 x 544.
                const bool seen = viewRight - viewLeft <= kViewW && viewBottom - viewTop <= kViewH;
                if (!aims.empty() && !seen)
                    Fail(P(), c->LineOf(key("Angle")),
                         who + " fires at aims of " + AimRange(aims) + " across the climb that breaks [" +
                             shield.name + "], and is off the screen where that climb starts (" +
                             std::to_string(climbLeft) + "," + std::to_string(climbBottom - kCabHeight) +
                             ")");
            }
        }
    }

    void ShootingStar(const IniSection& s) const {
        const std::string file = s.Get("FileName");
        const size_t slash = file.rfind('\\');
        const std::string dir = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
        // Each of the 4 debris pictures and its mask must sit in the star picture's folder.
        for (int i = 1; i <= 4; ++i) {
            m_ctx.RequireFile(dir + "Debris" + std::to_string(i) + ".png", P(), s.LineOf("FileName"),
                              "star debris");
            m_ctx.RequireFile(dir + "Debris" + std::to_string(i) + "_mask.bmp", P(), s.LineOf("FileName"),
                              "star debris");
        }
        // The key names are built as MinStars/MaxStars and MinX/MaxX, but as VelXMin/VelXMax and
        // VelYMin/VelYMax. A missing key counts as 0.
        for (const char* pair : {"Stars", "X", "VelX", "VelY"}) {
            const std::string lo =
                std::string(pair == std::string("Stars") || pair == std::string("X") ? "Min" : "") + pair +
                (pair == std::string("Stars") || pair == std::string("X") ? "" : "Min");
            const std::string hi =
                std::string(pair == std::string("Stars") || pair == std::string("X") ? "Max" : "") + pair +
                (pair == std::string("Stars") || pair == std::string("X") ? "" : "Max");
            if (IntOr(s, lo, 0) > IntOr(s, hi, 0)) Fail(P(), s.LineOf(lo), lo + " must not exceed " + hi);
        }
    }

    void Beanstalk(const IniSection& s, const std::map<long, const IniSection*>& pads) const {
        const std::string file = s.Get("FileName");
        if (!EndsWithNoCase(file, "0.PNG"))
            Fail(P(), s.LineOf("FileName"), "a beanstalk's FileName ends in 0.PNG");
        // Drops the trailing "0.PNG" and uppercases the rest. For example, "Plants\Stalk0.png"
        // needs "PLANTS\STALK1.PNG" to "PLANTS\STALK3.PNG".
        const std::string stem = Upper(file.substr(0, file.size() - 5));
        for (int i = 1; i <= 3; ++i)
            m_ctx.RequireFile(stem + std::to_string(i) + ".PNG", P(), s.LineOf("FileName"),
                              "beanstalk stage");
        const long pad = IntOr(s, "Pad", 0);
        // The stalk carries a pad of its own section, which must come first.
        if (!pads.count(pad)) Fail(P(), s.LineOf("Pad"), "a BeanstalkPad comes after the section of its pad");
        const size_t slash = file.rfind('\\');
        // The flag picture is "Flag " plus the pad number plus ".png", in the beanstalk's folder.
        m_ctx.RequireFile((slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + "Flag " +
                              std::to_string(pad) + ".png",
                          P(), s.LineOf("FileName"), "beanstalk flag");
        if (IntOr(s, "NumImages", 0) < 4)
            Fail(P(), s.LineOf("NumImages"), "a beanstalk stage has at least 4 frames");
        (void)pads;
    }

    void Pingpong(const IniSection& s) const {
        const std::vector<std::string> a = Split(s.Get("Bounce1"), ','), b = Split(s.Get("Bounce2"), ',');
        long v1 = 0, v2 = 0;
        // Both bounces must be two-part values whose second parts parse to the same number.
        if (a.size() != 2 || b.size() != 2 || !ParseInt(a[1], v1) || !ParseInt(b[1], v2) || v1 != v2)
            Fail(P(), s.LineOf("Bounce1"), "Bounce1 and Bounce2 are \"x,y\" points at the same y");
        // A missing ArcTime counts as 4000 and passes.
        if (IntOr(s, "ArcTime", 4000) < 100) Fail(P(), s.LineOf("ArcTime"), "ArcTime must be 100 or more");
    }

    // A reference: the checker must not outlive the context it was given.
    const CheckContext& m_ctx;
    std::string m_folder;
    int m_level;
    bool m_hasSecret;
    IniFile m_f;
    // Set by Params from WorldXStart and WorldYStart.
    std::pair<long, long> m_view{0, 0};
};

} // namespace

// Visits the folders SKILL1 to SKILL4. Each one's directory is found by resolving its
// Level_001.map, so when Resolve gives an empty string the folder counts as having no levels.
// Levels are checked in ascending number, and each run stops at the first fault.
void CheckLevels(const CheckContext& ctx) {
    for (int planet = 1; planet <= 4; ++planet) {
        const std::string folder = "Levels\\SKILL" + std::to_string(planet) + "\\";
        std::set<int> levels;
        const std::string dir = ctx.root.Resolve(folder + "Level_001.map");
        // Keeps the part of the resolved path before the last '/'.
        const std::string disk = dir.empty() ? std::string() : dir.substr(0, dir.rfind('/'));
        for (const std::string& entry : disk.empty() ? std::vector<std::string>() : ctx.root.List(disk)) {
            int n = 0;
            char tail = 0;
            // Accepts only 13-character names of the form Level_NNN.map. The number must be
            // followed by another character for sscanf to return 2. For example, "Level_012.map"
            // gives 12.
            if (entry.size() == 13 && EqualNoCase(entry.substr(0, 6), "Level_") &&
                EqualNoCase(entry.substr(9), ".map") &&
                std::sscanf(entry.c_str() + 6, "%3d%c", &n, &tail) == 2)
                levels.insert(n);
        }
        if (levels.empty()) continue;
        // Any level in SKILL4 fails.
        if (planet == 4) Fail(folder + "Level_001.map", 0, "there are only three planets");
        // Each level above 1 needs the one before it, except level 6. For example, {1, 2, 3, 6}
        // passes, while {1, 3} fails at 3.
        for (int n : levels)
            if (n > 1 && n != 6 && !levels.count(n - 1))
                Fail(folder, 0,
                     "Level_" + std::to_string(n) +
                         " follows a missing level: levels run from 1 without gaps");
        for (int n : levels) LevelChecker(ctx, folder, planet, n, levels.count(6) > 0).Run();
    }
}

void CheckMissionTexts(const CheckContext& ctx) {
    // Each mission text must exist and is read whole.
    for (const char* planet : {"Zizaz7", "DAZERIRED", "CREDITS"}) {
        const std::string name = std::string("MissionText\\") + planet + ".mis";
        ctx.RequireFile(name, "(named by the game)", 0, "mission text");
        Bytes b;
        ctx.root.Read(name, b);
        const std::vector<std::string> lines = Split(std::string(b.begin(), b.end()), '\n');
        // Splitting at '\n' leaves an empty last element after a final newline, so 31 parts pass
        // only when the 31st is blank.
        if (lines.size() > 31 || (lines.size() == 31 && !Trim(lines.back()).empty()))
            Fail(name, 31, "a mission text holds at most 30 lines");
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string l = lines[i];
            // A trailing '\r' is dropped, so files with CR-LF line ends are measured the same.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            // A leading "[CENTER]" is removed before the length and glyph tests.
            if (l.rfind("[CENTER]", 0) == 0) l = l.substr(8);
            char bad = 0;
            // Line numbers in faults count from 1.
            if (l.size() > 40) Fail(name, static_cast<int>(i) + 1, "line longer than 40 characters");
            if (!InGlyphs(l, kFlyingGlyphs, bad))
                Fail(name, static_cast<int>(i) + 1,
                     std::string("'") + bad + "' has no glyph in the flying font");
        }
    }
}

} // namespace datagen
