/*
 * Loads levels from a root folder holding tiles.dat, Pieces\*.PCE and a level folder of
 * SKILLn\Level_NNN.map files, turning each section of the current level into a TILE or a piece
 * hook call. The level's unnamed section sets the kernel's wrap, scroll limits and start position.
 * m_walking counts walks of Init and Reload; while it is nonzero Init, Uninit, SetLevelDir, the
 * level changes, Reload and Clear are refused, so a hook run during a walk cannot clear what is
 * being built. Level counts for a random choice are cached until SetMaxSkillLevel or Uninit.
 */
#include "zonechart/kv_zonechart.h"

#include "zonechart/delayed_overlay.h"
#include "zonechart/tile.h"
#include "zonechart/zonechart_kernel.h"
#include "zonechart/zonechart_log.h"
#include "zonechart/zonechart_paths.h"

#include "lumen/lumen.h"
#include "tessel/kv_path.h"
#include "tessel/kv_random.h"
#include "tessel/kv_win_app.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// A skill or level of 0 names no level.
bool Names(const LEVEL& level) {
    return level.skill != 0 && level.level != 0;
}

// Scroll takes the opposite of a start position; INT_MIN has no opposite.
int Opposite(int value) {
    // Example: a start of 100 scrolls by -100; INT_MIN scrolls by INT_MAX, one short.
    return value == INT_MIN ? INT_MAX : -value;
}

// Marks a walk of Init or Reload for as long as it lives.
class WalkScope {
public:
    // The count is restored on every way out of the scope, exceptions included.
    explicit WalkScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~WalkScope() { --m_depth; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    int& m_depth;
};

} // namespace

KvZonechart::KvZonechart() = default;

KvZonechart::~KvZonechart() {
    DoClear(true);
}

// Warns and returns true while a walk is running.
bool KvZonechart::Refused(const char* operation) const {
    if (m_walking == 0) return false;
    ZcWarn("%s refused: the level map is still reading its files (called from a hook?)", operation);
    return true;
}

int KvZonechart::Init(const KvString& root) {
    if (Refused("Init")) return 0;
    // Fails with 0 before the root is stored.
    if (!ZonechartKernel::Current().Initialized()) return 0;
    m_rootDir = root;
    // Names are appended to the root directly.
    if (!m_rootDir.IsEmpty() && !ZcEndsWithSeparator(m_rootDir)) m_rootDir += "\\";
    {
        WalkScope walk(m_walking);
        DELAYED_OVERLAY::Init(m_rootDir + "tiles.dat");
        // tiles.dat is read first, so a piece hook run by LoadPieces can already look its groups
        // up.
        LoadPieces(m_rootDir + "Pieces\\");
    }
    // The internal form is used, so this is not refused; it runs after the walk has ended.
    DoSetLevelDir("Levels");
    return 1;
}

void KvZonechart::LoadPieces(const KvString& folder) {
    // Every *.PCE file in the folder goes to OnPieceFile with its bare file name; the hook does
    // nothing here.
    LIST<KvInifile> files = KvInifile::LoadAllInifiles(folder, "*.PCE", true);
    for (POSITION pos = files.GetHeadPosition(); pos;) {
        const KvInifile& ini = files.GetNext(pos);
        OnPieceFile(ini, ExtractFileName(ini.FileName()));
    }
}

// Forgets the level, every picture and the cached counts; the level folder and maximum skill stay.
void KvZonechart::Uninit() {
    if (Refused("Uninit")) return;
    DoClear(true);
    DELAYED_OVERLAY::Uninit();
    m_levelCounts.clear();
    m_countsKnown = false;
}

void KvZonechart::SetLevelDir(const KvString& dir) {
    if (Refused("SetLevelDir")) return;
    DoSetLevelDir(dir);
}

void KvZonechart::DoSetLevelDir(const KvString& dir) {
    m_levelDir = dir;
    m_levelDir.terminate("\\");
    // A relative folder is taken under the root.
    if (IsRelativePath(m_levelDir)) m_levelDir = m_rootDir + m_levelDir;
    // Changing the folder forgets the current level and its file but leaves its tiles in place.
    m_currLevel = LEVEL();
    m_ini = KvInifile();
}

// Example: skill 2, level 7 gives the level folder followed by SKILL2\Level_007.map; numbers above
// 999 print in full.
KvString KvZonechart::FileName(const LEVEL& level) const {
    KvString name = m_levelDir;
    name += FormatString("SKILL%u\\", unsigned(level.skill));
    name += FormatString("Level_%03u.map", unsigned(level.level));
    return name;
}

bool KvZonechart::Exists(const LEVEL& level) const {
    // A part 0 names no level, whatever files lie around.
    if (!Names(level)) return false;
    return KvWinApp::FileExists(FileName(level));
}

// Reads the file from disk on each call; 0 when the level does not exist.
unsigned KvZonechart::NumObjects(const LEVEL& level) const {
    if (!Exists(level)) return 0;
    KvInifile ini(FileName(level));
    return unsigned(ini.NumSections());
}

// Clears first, so a missing level leaves nothing loaded, whereas IncrementLevel keeps the current
// level when the next one is missing; neither builds tiles, which only Reload does.
bool KvZonechart::SetCurrLevel(LEVEL level) {
    if (Refused("SetCurrLevel")) return false;
    DoClear(true);
    if (!Exists(level)) return false;
    m_currLevel = level;
    m_ini = KvInifile(FileName(level));
    return true;
}

bool KvZonechart::IncrementLevel() {
    if (Refused("IncrementLevel")) return false;
    LEVEL next(m_currLevel.skill, m_currLevel.level + 1);
    if (!Exists(next)) return false;
    DoClear(true);
    m_currLevel = next;
    m_ini = KvInifile(FileName(next), true, false);
    return true;
}

// Clears and sets the level even when its file is missing, then builds tiles and the world;
// returns true only when the file existed and loaded.
bool KvZonechart::Load(LEVEL level) {
    if (Refused("Load")) return false;
    DoClear(true);
    if (!Names(level)) return false;
    m_currLevel = level;
    KvString name = FileName(level);
    bool found = KvWinApp::FileExists(name);
    if (found) {
        m_ini = KvInifile(name, true, false);
    } else {
        // The level still gets the default world below, so the view stays sane.
        ZcWarn("level file %s not found; level (%u, %u) is empty", (const char*)name, unsigned(level.skill),
               unsigned(level.level));
        m_ini = KvInifile();
    }
    Reload();
    ResetWorld();
    return found && m_ini.IsLoaded();
}

// Deletes the tiles and non-global pictures but keeps the level and its file, then rebuilds the
// tiles from the sections in order; ApplyWorld runs before the first section is handled.
void KvZonechart::Reload() {
    if (Refused("Reload")) return;
    DoClear(false);
    if (!Names(m_currLevel)) return;
    WalkScope walk(m_walking);
    // A copy shares the data and keeps it alive whatever a hook does.
    KvInifile ini = m_ini;
    POSITION pos = ini.GetFirstSection();
    ApplyWorld();
    while (pos) {
        KvInifile::SECTION section = ini.GetNextSection(pos);
        // A section with a Piece key goes only to OnPieceSection; any other becomes a TILE when
        // OnTileSection accepts it, which the default always does.
        if (!section.Get("Piece").IsEmpty()) {
            OnPieceSection(section);
        } else if (OnTileSection(section)) {
            TILE* tile = new TILE(section);
            m_tiles.AddTail(tile);
            // A later tile of the same name is never the one found by name.
            if (tile->m_shared)
                m_tileByName.emplace(
                    std::string_view(tile->m_name.c_str(), static_cast<size_t>(tile->m_name.GetLength())),
                    tile);
        }
    }
}

// Example: Wrap true, Width 2000, a 640-wide screen wraps at 2000 with left and right spanning the
// whole int range; Width 500 warns and falls back to Left and Right, defaulting to 0 and 640. Top
// and Bottom default to 0 and 480.
void KvZonechart::ApplyWorld() {
    ZonechartKernel& kernel = ZonechartKernel::Current();
    bool wrap = GetParameter("Wrap", "false").equi("true");
    int left = 0;
    int right = 0;
    if (wrap) {
        int width = GetParameter("Width", "").atol();
        int screen = LUMEN::ScrXRes();
        if (width < screen) {
            // The kernel refuses such a wrap; without a sane fall-back the view
            // would scroll over the whole int range.
            ZcWarn(
                "%s: Wrap is true but Width %d is not a wrap width of at least %d; the level does not wrap",
                (const char*)FileName(m_currLevel), width, screen);
            wrap = false;
        }
        if (wrap) {
            kernel.SetWrap(width, -1);
            kernel.UseScalingWhenWrapping(GetParameter("UseScalingWhenWrapping", "").equi("true"));
            left = INT_MIN;
            right = INT_MAX;
        }
    }
    if (!wrap) {
        kernel.SetWrap(-1, -1);
        left = GetParameter("Left", "0").atol();
        right = GetParameter("Right", "640").atol();
    }
    int top = GetParameter("Top", "0").atol();
    int bottom = GetParameter("Bottom", "480").atol();
    // Only a warning: the limits still go to the kernel.
    if (right <= left || bottom <= top)
        ZcWarn("%s: the world rectangle (%d, %d, %d, %d) is empty; Right must be above Left and Bottom above "
               "Top",
               (const char*)FileName(m_currLevel), left, top, right, bottom);
    RECT limits = {left, top, right, bottom};
    kernel.SetScrollLimits(limits);
}

// The start is applied as a scroll by its opposite: WorldXStart 200 scrolls by -200.
void KvZonechart::ResetWorld() {
    ZonechartKernel& kernel = ZonechartKernel::Current();
    kernel.ResetWorld();
    int x = GetParameter("WorldXStart", "0").atol();
    int y = GetParameter("WorldYStart", "0").atol();
    const auto unreachable = [this](const char* key, int value) {
        if (value == INT_MIN)
            ZcWarn("%s: %s %d is one past the farthest start the view can scroll to; it starts at %d",
                   (const char*)FileName(m_currLevel), key, value, INT_MIN + 1);
    };
    unreachable("WorldXStart", x);
    unreachable("WorldYStart", y);
    kernel.Scroll(Opposite(x), Opposite(y));
}

// Reads the unnamed section; an empty value with a non-empty default writes the default into
// m_ini, so later reads find it. A value starting with an a href tag becomes a path through
// ResolveLink.
KvString KvZonechart::GetParameter(const KvString& key, const KvString& def) {
    KvInifile::SECTION unnamed = m_ini.NullSection();
    KvString value = unnamed.Get(key);
    if (value.IsEmpty() && !def.IsEmpty()) {
        unnamed.Put(key, def);
        value = def;
    }
    if (value.headequi("<a href=")) return ResolveLink(key, value);
    return value;
}

// <a href="Sounds\wind.ogg">Wind</a> names a file beside the level file.
KvString KvZonechart::ResolveLink(const KvString& key, const KvString& value) const {
    KvString rest = value;
    // Example: for <a href="Sounds\wind.ogg">Wind</a> everything up to '=' is dropped, the text up
    // to '>' is kept and its quotes trimmed, giving Sounds\wind.ogg, which is then joined to the
    // level file's folder.
    rest.strtok("=");
    KvString path = rest.strtok(">");
    path.trim("\"");
    KvString result = IsRelativePath(path) ? ExtractDirectory(FileName(m_currLevel)) + path : path;
    // Reading it is refused anyway; say here which level and key asked for it.
    if (!ZcInsideRoot(result, m_rootDir))
        ZcWarn("%s: parameter \"%s\" links outside the data root (%s); the file will not be read",
               (const char*)FileName(m_currLevel), (const char*)key, (const char*)result);
    // The path is returned even when it lies outside the root.
    return result;
}

// Not refused during a walk; it writes into the current file's unnamed section.
void KvZonechart::SetParameter(const KvString& key, const KvString& value) {
    m_ini.NullSection().Put(key, value);
}

void KvZonechart::Clear(bool all) {
    if (Refused("Clear")) return;
    DoClear(all);
}

// The name index is emptied before the tiles are deleted, so it never holds a deleted tile; every
// non-global picture then goes whatever its reference count.
void KvZonechart::DoClear(bool all) {
    m_tileByName.clear();
    while (!m_tiles.IsEmpty()) delete m_tiles.RemoveHead();
    if (all) {
        m_ini = KvInifile();
        m_currLevel = LEVEL();
    }
    DELAYED_OVERLAY::ClearAllNonGlobalTiles();
}

void KvZonechart::SetMaxSkillLevel(unsigned n) {
    m_maxSkill = n;
    m_levelCounts.clear();
    m_countsKnown = false;
}

// With m_maxSkill 0 the skills are counted up from 1 while level 1 exists. Each skill's levels are
// counted up from 1 until the first gap, so levels after a missing number are not counted.
void KvZonechart::CountLevels() {
    if (m_countsKnown) return;
    if (m_maxSkill == 0) {
        while (Exists(LEVEL(m_maxSkill + 1, 1))) ++m_maxSkill;
    }
    m_levelCounts.assign(m_maxSkill, 0);
    for (unsigned skill = 1; skill <= m_maxSkill; ++skill) {
        unsigned& count = m_levelCounts[skill - 1];
        while (Exists(LEVEL(skill, count + 1))) ++count;
    }
    m_countsKnown = true;
}

// Picks evenly among the counted levels of the listed skills, or of every skill when the list is
// empty; a skill listed twice weighs double. With no level found, chosen stays a level
// SetCurrLevel refuses, leaving nothing loaded.
void KvZonechart::RandomizeLevel(const LIST<unsigned>& skills) {
    CountLevels();
    // The candidates are counted in place; the chosen index is then walked to.
    auto levelsOf = [this](unsigned skill) -> unsigned {
        return skill >= 1 && skill <= m_maxSkill ? m_levelCounts[skill - 1] : 0;
    };
    LIST<unsigned> all;
    const LIST<unsigned>* order = &skills;
    if (skills.IsEmpty()) {
        for (unsigned skill = 1; skill <= m_maxSkill; ++skill) all.AddTail(skill);
        order = &all;
    }
    uint64_t total = 0;
    for (POSITION pos = order->GetHeadPosition(); pos;) total += levelsOf(order->GetNext(pos));
    LEVEL chosen;
    if (total > 0) {
        // Example: skills 1 and 3 with 4 and 2 levels give a total of 6; index 5 passes skill 1's
        // four, leaving 1, so skill 3 level 2 is chosen. A total above INT_MAX is capped, so the
        // last levels cannot be picked.
        uint64_t index = uint64_t(RandomRange(0, int(std::min<uint64_t>(total, INT_MAX) - 1)));
        for (POSITION pos = order->GetHeadPosition(); pos;) {
            unsigned skill = order->GetNext(pos);
            unsigned count = levelsOf(skill);
            if (index < count) {
                chosen = LEVEL(skill, unsigned(index) + 1);
                break;
            }
            index -= count;
        }
    }
    SetCurrLevel(chosen);
}

// By default every section without a Piece key becomes a tile and the piece hooks do nothing.
bool KvZonechart::OnTileSection(const KvInifile::SECTION&) {
    return true;
}
void KvZonechart::OnPieceSection(const KvInifile::SECTION&) {}
void KvZonechart::OnPieceFile(const KvInifile&, KvString) {}
