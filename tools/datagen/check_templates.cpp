// Rule sets for tiles.dat and the piece templates: the groups the game and the
// templates ask for, their frame rules, the animation sections and the voices.
#include "check_rules.h"
#include "output.h"
#include "voice.h"

#include "common/game_rules.h"

#include <algorithm>

namespace datagen {

namespace {

// One row of the table of tile groups the game itself needs. A frameW of 0 turns the size check
// off, so only the frame count is checked for that row.
struct RequiredGroup {
    const char* name;
    int count; // exact frame count, or the minimum when atLeast
    int frameW, frameH;
    bool atLeast;
};

// The cab's frames are its box, the one the level checks fit into the levels' gaps.
using game_rules::kCabHeight;
using game_rules::kCabWidth;

// CheckTileGroups checks every row: the group must exist and be Persistent=true, and it must have
// the exact frame count, or at least that many when atLeast is set. Rows with a non-zero width
// must also match that width and height. TransporterStatic has a 0 x 0 size, so only its count of
// 12 is checked.
const RequiredGroup kGameGroups[] = {
    {"Taxi", 22, kCabWidth, kCabHeight, false},
    {"TaxiDamaged", 22, kCabWidth, kCabHeight, false},
    {"Explosion", 8, 64, 48, false},
    {"Debris", 12, 12, 12, false},
    {"JetX", 16, 24, 12, false},
    {"JetY", 16, 12, 24, false},
    {"JetXTurbo", 16, 24, 12, false},
    {"JetYTurbo", 16, 12, 24, false},
    {"Bonuses", 6, 28, 28, true},
    {"BonusBalloons", 6, 32, 44, true},
    {"Number1", 6, 40, 40, false},
    {"Number2", 6, 40, 40, false},
    {"Number3", 6, 40, 40, false},
    {"Number4", 6, 40, 40, false},
    {"Number5", 6, 40, 40, false},
    {"Number6", 6, 40, 40, false},
    {"Number7", 6, 40, 40, false},
    {"Number8", 6, 40, 40, false},
    {"Number9", 6, 40, 40, false},
    {"TransporterStatic", 12, 0, 0, false},
};

// Reads a whole-number key. If the key is absent, it returns 0, and it fails at the section's line
// when the key is required. If the value will not parse, it fails at the key's own line.
int IntKey(const IniFile& f, const IniSection& s, const std::string& key, bool required) {
    const IniKey* k = s.Find(key);
    if (!k) {
        if (required) Fail(f.path, s.line, "[" + s.name + "] has no " + key);
        return 0;
    }
    long v = 0;
    if (!ParseInt(k->value, v)) Fail(f.path, k->line, key + " is not a whole number: \"" + k->value + "\"");
    return static_cast<int>(v);
}

// The result of one animation check: how many frames it plays and the highest frame index.
// maxFrame stays -1 when the list is empty, which a looping section may have.
struct Frames {
    int count = 0;
    int maxFrame = -1;
};

// Reads one animation section; fails on anything that would make it play wrongly.
Frames CheckAnimation(const IniFile& f, const IniSection& s, int targetFrames, bool mustAnimate) {
    const std::string where = "[" + s.name + "] ";
    // Every call in this file passes mustAnimate as true. The Animate value is compared without
    // case, so "TRUE" passes.
    if (mustAnimate && !EqualNoCase(s.Get("Animate"), "true"))
        Fail(f.path, s.LineOf("Animate"), where + "must have Animate=true or it is skipped");
    // The delays are checked only for their count and sign, never against the number of frames.
    // For example, "3,3,5" is three positive delays and passes, while "3,0" fails on the 0.
    const IniKey* delays = s.Find("AnimationDelay");
    if (!delays || delays->value.empty())
        Fail(f.path, s.line, where + "has no AnimationDelay: the animation would have no frames");
    const std::vector<std::string> d = Split(delays->value, ',');
    if (d.size() > 256) Fail(f.path, delays->line, where + "more than 256 delays");
    for (const std::string& t : d) {
        long v = 0;
        if (!ParseInt(t, v) || v <= 0)
            Fail(f.path, delays->line,
                 where + "every delay must be a whole number above 0, not \"" + Trim(t) + "\"");
    }
    Frames out;
    const IniKey* anim = s.Find("Animation");
    std::vector<int> frames;
    // With no Animation value, the section plays every frame of the group in order; for a target
    // of 22 that is 0..21.
    if (!anim || anim->value.empty()) {
        for (int i = 0; i < targetFrames; ++i) frames.push_back(i);
    } else {
        // Each comma token adds frames in one of three forms: a plain number, RANGE(a|b), or
        // {frame|delay}. Any other form fails, and so does an empty token such as the one between
        // two commas in "1,,2".
        for (const std::string& raw : Split(anim->value, ',')) {
            const std::string t = Trim(raw);
            long a = 0, b = 0;
            if (t.empty()) Fail(f.path, anim->line, where + "empty token in Animation (a stray comma)");
            if (ParseInt(t, a)) {
                frames.push_back(static_cast<int>(a));
            } else if (t.size() > 6 && EqualNoCase(t.substr(0, 6), "RANGE(") && t.back() == ')') {
                const std::vector<std::string> ab = Split(t.substr(6, t.size() - 7), '|');
                if (ab.size() != 2 || !ParseInt(ab[0], a) || !ParseInt(ab[1], b))
                    Fail(f.path, anim->line, where + "bad RANGE token \"" + t + "\"");
                for (long i = a; i != b; i += (b > a ? 1 : -1)) frames.push_back(static_cast<int>(i));
            } else if (t.size() > 2 && t[0] == '{' && t.back() == '}') {
                const std::vector<std::string> fd = Split(t.substr(1, t.size() - 2), '|');
                if (fd.size() != 2 || !ParseInt(fd[0], a) || !ParseInt(fd[1], b) || b <= 0)
                    Fail(f.path, anim->line, where + "bad {frame|delay} token \"" + t + "\"");
                frames.push_back(static_cast<int>(a));
            } else {
                Fail(f.path, anim->line, where + "token \"" + t + "\" adds no frame");
            }
        }
    }
    // When the target is 0, as it is when the group is missing, any frame at all fails here. The
    // fault is reported at the Animation line, or at the section line when that key is absent.
    for (int fr : frames)
        if (fr < 0 || fr >= targetFrames)
            Fail(f.path, anim ? anim->line : s.line,
                 where + "frame " + std::to_string(fr) + " outside the " + std::to_string(targetFrames) +
                     " frames");
    // A looping section passes even with no frames. A non-looping one needs at least two, counted
    // after RANGE has been expanded.
    const bool loops = EqualNoCase(s.Get("Loop"), "true");
    if (!loops && frames.size() < 2)
        Fail(f.path, anim ? anim->line : s.line,
             where + "a non-looping animation needs two frames or it never ends");
    out.count = static_cast<int>(frames.size());
    for (int fr : frames) out.maxFrame = std::max(out.maxFrame, fr);
    return out;
}

// Any Loop value other than "true", compared without case, counts as not looping, so an absent key
// must be paired with loop set to false.
void RequireLoop(const IniFile& f, const IniSection& s, bool loop) {
    if (EqualNoCase(s.Get("Loop"), "true") != loop)
        Fail(f.path, s.LineOf("Loop"), "[" + s.name + "] must " + (loop ? "" : "not ") + "loop");
}

// The PARAMETERS section is dereferenced without a check. This relies on CheckTemplates having
// already failed any template that lacks it.
void CheckTaxi(const CheckContext& ctx, const TemplateInfo& t) {
    const IniFile& f = t.ini;
    const IniSection* p = f.Find("PARAMETERS");
    if (!EqualNoCase(t.tileGroup, "Taxi"))
        Fail(f.path, p->LineOf("TileGroup"),
             "the cab returns to the group named \"Taxi\" after a repair: TileGroup must be Taxi");
    // If ctx has no Debris group, each range is only checked for 0 <= first <= last. When the
    // group exists, last must also be below its frame count.
    const TileGroupInfo* debris = ctx.Group("Debris");
    // The keys Debris0 to Debris9 must all exist. With 12 Debris frames, "2,5" passes, while
    // "2,12" fails because the last frame must be 11 or lower.
    for (int i = 0; i < 10; ++i) {
        const std::string key = "Debris" + std::to_string(i);
        const IniKey* k = p->Find(key);
        if (!k) Fail(f.path, p->line, "no " + key + " range");
        const std::vector<std::string> r = Split(k->value, ',');
        long a = 0, b = 0;
        if (r.size() != 2 || !ParseInt(r[0], a) || !ParseInt(r[1], b) || a < 0 || b < a ||
            (debris && b >= debris->count))
            Fail(f.path, k->line, key + " must be \"first,last\" within the Debris frames");
    }
    // LEFT and RIGHT draw on JetX, and DOWN and UP on JetY. This gives 12 sections named
    // JET_<phase>_<dir>, and only the IDLE phase may loop.
    const char* dirs[4] = {"LEFT", "RIGHT", "DOWN", "UP"};
    for (int d = 0; d < 4; ++d) {
        const TileGroupInfo* g = ctx.Group(d < 2 ? "JetX" : "JetY");
        const int frames = g ? g->count : 0;
        for (const char* phase : {"START", "IDLE", "STOP"}) {
            const std::string name = std::string("JET_") + phase + "_" + dirs[d];
            const IniSection* s = f.Find(name);
            if (!s) Fail(f.path, 0, "no [" + name + "] section");
            RequireLoop(f, *s, std::string(phase) == "IDLE");
            const Frames fr = CheckAnimation(f, *s, frames, true);
            // Only the first half of the jet strip may be used. With 16 JetX frames, the highest
            // allowed frame is 7.
            if (fr.maxFrame >= frames / 2)
                Fail(f.path, s->LineOf("Animation"), "[" + name + "] uses the sputter half of the jet strip");
        }
    }
}

// Runs for every template whose Type is Customer. It checks the three groups, the fixed sections
// and the voice files.
void CheckPassenger(const CheckContext& ctx, const TemplateInfo& t) {
    const IniFile& f = t.ini;
    const IniSection* p = f.Find("PARAMETERS");
    for (const char* key : {"FadeGroup", "ChuteGroup"}) {
        const std::string g = p->Get(key);
        if (g.empty() || !ctx.Group(g))
            Fail(f.path, p->LineOf(key), std::string(key) + " names no tile group of tiles.dat");
    }
    const TileGroupInfo* anim = ctx.Group(t.tileGroup);
    if (!anim) Fail(f.path, p->LineOf("TileGroup"), "a passenger needs a TileGroup of tiles.dat");
    // Every g is non-null here because each of the three names was checked above. Only TileGroup
    // and FadeGroup are held to the passenger size; the size of ChuteGroup is never checked.
    for (const char* key : {"TileGroup", "FadeGroup", "ChuteGroup"}) {
        const TileGroupInfo* g = ctx.Group(std::string(key) == "TileGroup" ? t.tileGroup : p->Get(key));
        // As wide as the level checks take a passenger to be.
        if (std::string(key) != "ChuteGroup" && (g->frameW != game_rules::kPassengerWidth || g->frameH != 40))
            Fail(f.path, p->LineOf(key),
                 "passenger frames must be " + std::to_string(game_rules::kPassengerWidth) +
                     " x 40 so that every kind suits one spawn point");
    }
    // The rule for one required passenger section. The loop field uses 1 for must loop, 0 for must
    // not loop and -1 for either.
    struct Sec {
        const char* name;
        int loop;  // 1 must loop, 0 must not, -1 either
        int speed; // +1 positive, -1 negative, 0 any
    };
    const Sec secs[18] = {{"STATIC", -1, 0},
                          {"WAVE_START", 0, 0},
                          {"WAVE_IDLE", 1, 0},
                          {"WAVE_FINISH", 0, 0},
                          {"TURN_RIGHT", -1, 0},
                          {"WALK_RIGHT_START", -1, 1},
                          {"WALK_RIGHT_IDLE", 1, 1},
                          {"STOP_RIGHT_START", -1, 1},
                          {"STOP_RIGHT_MIDDLE", -1, 1},
                          {"STOP_RIGHT_FINISH", -1, 0},
                          {"TURN_LEFT", -1, 0},
                          {"WALK_LEFT_START", -1, -1},
                          {"WALK_LEFT_IDLE", 1, -1},
                          {"STOP_LEFT_START", -1, -1},
                          {"STOP_LEFT_MIDDLE", -1, -1},
                          {"STOP_LEFT_FINISH", -1, 0},
                          {"GET_IN", 0, 0},
                          {"DIE", 0, 0}};
    for (const Sec& sec : secs) {
        const IniSection* s = f.Find(sec.name);
        if (!s) Fail(f.path, 0, std::string("no [") + sec.name + "] section");
        if (sec.loop >= 0) RequireLoop(f, *s, sec.loop == 1);
        CheckAnimation(f, *s, anim->count, true);
        // An absent Speed is read as 0. Sections with a sign rule therefore need the key itself;
        // for example, WALK_LEFT_IDLE needs something like Speed=-2.
        long speed = 0;
        if (s->Has("Speed") && !ParseInt(s->Get("Speed"), speed))
            Fail(f.path, s->LineOf("Speed"), "Speed is not a whole number");
        if ((sec.speed > 0 && speed <= 0) || (sec.speed < 0 && speed >= 0))
            Fail(f.path, s->LineOf("Speed"),
                 std::string("[") + sec.name + "] must walk " +
                     (sec.speed > 0 ? "right (Speed above 0)" : "left (Speed below 0)") +
                     " or the walk never arrives");
    }
    // Each word from VoiceWords becomes voices\<folder>\<word>.ogg. The path is handed to
    // CheckSound with the line of the Voices key.
    const std::string voices = p->Get("Voices");
    if (voices.empty()) Fail(f.path, p->line, "no Voices folder");
    for (const std::string& word : VoiceWords())
        CheckSound(ctx, "voices\\" + voices + "\\" + word + ".ogg", f.path, p->LineOf("Voices"));
}

} // namespace

// This must run before CheckTemplates, because the template checks look groups up in ctx.groups,
// which only this function fills.
void CheckTileGroups(CheckContext& ctx) {
    const std::string path = ctx.root.Resolve("tiles.dat");
    // An empty result from Resolve is taken to mean that tiles.dat is absent.
    if (path.empty()) Fail("tiles.dat", 0, "missing");
    IniFile f;
    std::string why;
    LoadIni(path, "tiles.dat", f, why);
    for (const IniSection& s : f.sections) {
        TileGroupInfo g;
        g.name = s.name;
        g.line = s.line;
        // The keys are lower-cased, so [Taxi] followed by [TAXI] counts as declared twice.
        if (ctx.groups.count(LowerAscii(s.name)))
            Fail(f.path, s.line, "tile group [" + s.name + "] declared twice");
        for (const char* unused : {"AnimDelay", "AnimationSet"})
            if (s.Has(unused))
                Fail(f.path, s.LineOf(unused), std::string(unused) + " is never read for tile groups");
        g.file = s.Get("Filename");
        if (g.file.empty()) Fail(f.path, s.line, "[" + s.name + "] has no Filename");
        g.mask = s.Get("AlphaMask");
        g.key = EqualNoCase(s.Get("ColorKey"), "true");
        g.cols = IntKey(f, s, "Cols", true);
        g.rows = IntKey(f, s, "Rows", true);
        g.count = IntKey(f, s, "NumImages", true);
        // The frame size is taken from the loaded picture, not from the Cols and Rows keys. That
        // is why the group is stored only after loading.
        const LoadedPicture& pic = ctx.LoadGroup(g, f.path, s.line);
        g.frameW = pic.FrameW();
        g.frameH = pic.FrameH();
        ctx.groups[LowerAscii(s.name)] = g;
    }
    // The required groups are checked only after every section has been read, so their order in
    // tiles.dat does not matter.
    for (const RequiredGroup& r : kGameGroups) {
        const TileGroupInfo* g = ctx.Group(r.name);
        if (!g) Fail(f.path, 0, std::string("the game needs the tile group [") + r.name + "]");
        const IniSection* s = f.Find(r.name);
        if (!EqualNoCase(s->Get("Persistent"), "true"))
            Fail(f.path, s->line, std::string("[") + r.name + "] must be Persistent=true (made at start-up)");
        // For example, Bonuses passes with 7 frames and fails with 5, while Taxi fails with 23
        // because it needs exactly 22.
        if (r.atLeast ? g->count < r.count : g->count != r.count)
            Fail(f.path, s->LineOf("NumImages"),
                 std::string("[") + r.name + "] needs " + (r.atLeast ? "at least " : "") +
                     std::to_string(r.count) + " frames");
        if (r.frameW && (g->frameW != r.frameW || g->frameH != r.frameH))
            Fail(f.path, s->line,
                 std::string("[") + r.name + "] frames must be " + std::to_string(r.frameW) + " x " +
                     std::to_string(r.frameH));
        // The prefix test with rfind at position 0 selects the four Jet rows. The code that
        // follows treats the second half of their frames as the sputter.
        if (g->count % 2 != 0 && std::string(r.name).rfind("Jet", 0) == 0)
            Fail(f.path, s->LineOf("NumImages"),
                 "jet strips need an even frame count (the second half is the sputter)");
    }
    // Nothing may hide the explosion once it has played: its last frame is empty.
    const TileGroupInfo* ex = ctx.Group("Explosion");
    // The Explosion count is exactly 8 at this point, so this reads frame 7.
    const FrameView last = ctx.LoadGroup(*ex, f.path, ex->line).Frame(ex->count - 1);
    if (last.AnyOpaque()) Fail(f.path, ex->line, "the last frame of [Explosion] must be empty");
    // Sliding doors are solid in every frame: an open one (frame 0) keeps only the posts at the two
    // ends of its passage, so that the cab fits through.
    constexpr int kPost = 6;
    // The sliders are skipped here when they are absent. The orientation comes from the open
    // frame's shape. For a 12 x 60 frame, rows 6 to 53 must have no pixel with a non-zero a in any
    // of the 12 columns.
    for (const char* name : {"VSlider", "HSlider"}) {
        const TileGroupInfo* g = ctx.Group(name);
        if (!g) continue;
        const FrameView open = ctx.LoadGroup(*g, f.path, g->line).Frame(0);
        const bool tall = open.Height() > open.Width();
        const int length = tall ? open.Height() : open.Width(), across = tall ? open.Width() : open.Height();
        for (int along = kPost; along < length - kPost; ++along)
            for (int a = 0; a < across; ++a)
                if ((tall ? open.Get(a, along) : open.Get(along, a)).a)
                    Fail(f.path, g->line,
                         std::string("the open frame of [") + name + "] must be clear between the " +
                             std::to_string(kPost) + " px posts at the ends of its passage");
    }
}

// Only entries ending in ".PCE", matched with case, are read. The template name is the entry
// without those four characters, and it is stored under a lower-cased key, so names differing only
// in case replace one another.
void CheckTemplates(CheckContext& ctx) {
    const std::string dir = ctx.root.Path() + "/Pieces";
    bool sawMine = false;
    for (const std::string& entry : ctx.root.List(dir)) {
        if (entry.size() < 4 || entry.substr(entry.size() - 4) != ".PCE") continue;
        TemplateInfo t;
        t.name = entry.substr(0, entry.size() - 4);
        std::string why;
        LoadIni(dir + "/" + entry, "Pieces\\" + entry, t.ini, why);
        const IniSection* p = t.ini.Find("PARAMETERS");
        // Requiring PARAMETERS here is what lets CheckTaxi and CheckPassenger dereference it
        // without a check.
        if (!p || p->keys.empty()) Fail(t.ini.path, 0, "no [PARAMETERS] with a key: no template is made");
        t.type = p->Get("Type");
        t.tileGroup = p->Get("TileGroup");
        // TileGroup is optional, but a named group must exist.
        if (!t.tileGroup.empty() && !ctx.Group(t.tileGroup))
            Fail(t.ini.path, p->LineOf("TileGroup"), "TileGroup \"" + t.tileGroup + "\" is not in tiles.dat");
        // Without a TileGroup the target is 0, so any frame fails. A default, empty frame list
        // passes only if Loop=true.
        if (EqualNoCase(p->Get("Animate"), "true")) {
            const TileGroupInfo* g = ctx.Group(t.tileGroup);
            CheckAnimation(t.ini, *p, g ? g->count : 0, true);
        }
        // This comparison is exact, unlike the lower-cased map key, so a file named mine.PCE is
        // stored but still fails the check below.
        if (t.name == "MINE") sawMine = true;
        ctx.templates[LowerAscii(t.name)] = t;
    }
    // These 16 templates must all be present before any per-kind rule runs.
    for (const char* need : {"Taxi", "Fuel", "Trigger", "Transporter", "Number", "Projector", "MAN", "WOMAN",
                             "OLDMAN", "ROBOT", "SLUG", "ALIEN", "ALIEN2", "VSLIDER", "HSLIDER", "MINE"})
        if (!ctx.Template(need))
            Fail("Pieces", 0, std::string("the game needs the template ") + need + ".PCE");
    if (!sawMine)
        Fail("Pieces", 0,
             "the mine template must be spelled MINE.PCE: mine triggers compare the name exactly");
    // The per-kind rules run only after every template is loaded. Taxi is matched by name and
    // passengers by Type. The Number sections are checked against the count of Number1, which
    // CheckTileGroups guarantees is 6.
    for (const auto& [key, t] : ctx.templates) {
        if (EqualNoCase(t.name, "Taxi")) CheckTaxi(ctx, t);
        if (EqualNoCase(t.type, "Customer")) CheckPassenger(ctx, t);
        if (EqualNoCase(t.name, "Number")) {
            for (const char* s : {"ANIM_START", "ANIM_LOOP"}) {
                const IniSection* sec = t.ini.Find(s);
                if (!sec) Fail(t.ini.path, 0, std::string("no [") + s + "] section");
                CheckAnimation(t.ini, *sec, ctx.Group("Number1")->count, true);
            }
        }
    }
}

} // namespace datagen
