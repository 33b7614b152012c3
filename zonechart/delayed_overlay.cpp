/*
 * Keeps one shared entry per picture key, held in g_list and in a case-insensitive index, making
 * an entry on its first lookup from either a level section or a tiles.dat group and loading its
 * overlay on its first AddRef. Init makes an entry for every group in tiles.dat and marks it
 * global, so neither ClearAllNonGlobalTiles nor SubRef deletes it. A persistent entry takes a
 * reference as soon as it is made, so it loads at once. Append and Remove keep the list and the
 * index in step; Uninit deletes every entry.
 */
#include "zonechart/delayed_overlay.h"

#include "zonechart/zonechart_kernel.h"
#include "zonechart/zonechart_log.h"

#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"

#include "tessel/kv_ascii.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Filled by Init; FindDOverlay reads group sections from it.
KvInifile DELAYED_OVERLAY::g_iniTilesFile;
DELAYED_OVERLAY::EntryList DELAYED_OVERLAY::g_list;

namespace {

// Anything not equal to "true" under equi, such as "1" or "yes", reads as false.
bool IsTrue(const KvString& value) {
    return value.equi("true");
}

// "0,1,2,1" -> 0 1 2 1. Fields are trimmed; an empty field reads as 0 and a
// trailing comma adds nothing.
void ParseFrames(KvString text, std::vector<int>& frames) {
    // Appends to frames; each strtok takes a field off text, which ends the loop once text is used
    // up.
    while (!text.IsEmpty()) {
        KvString field = text.strtok(",");
        frames.push_back(field.trim(" \t\n\r").atol());
    }
}

// The entries of g_list by key, ignoring case, each name's in list order: a level can name
// thousands of pictures, and every section looks its own up. A key has at most two entries (a
// tile group asked for by name beside a plain picture of the same name).
using EntryIndex = std::unordered_map<std::string, std::vector<DELAYED_OVERLAY*>>;

// Built on first use and shared by every lookup; Append and Remove keep it in step with g_list.
EntryIndex& Index() {
    static EntryIndex* index = new EntryIndex; // never destroyed, like the entries left at exit
    return *index;
}

// Keys are lowered first, so "Tree.bmp" and "TREE.BMP" share one slot.
std::string Folded(const KvString& key) {
    return KvLowerCase(std::string(key.c_str(), static_cast<size_t>(key.GetLength())));
}

const std::vector<DELAYED_OVERLAY*>* EntriesKeyed(const KvString& key) {
    const auto found = Index().find(Folded(key));
    return found == Index().end() ? nullptr : &found->second;
}

} // namespace

DELAYED_OVERLAY::EntryList::~EntryList() {
    // A process that ends without Uninit still frees its pictures.
    for (POSITION pos = GetHeadPosition(); pos;) delete GetNext(pos);
    RemoveAll();
}

DELAYED_OVERLAY::~DELAYED_OVERLAY() {
    delete m_overlay;
}

// Makes every section of tiles.dat a global entry; a group that already has an entry keeps it and
// is only marked global.
void DELAYED_OVERLAY::Init(const KvString& file) {
    g_iniTilesFile = KvInifile(file);
    for (POSITION pos = g_iniTilesFile.GetFirstSection(); pos;) {
        KvInifile::SECTION section = g_iniTilesFile.GetNextSection(pos);
        FindDOverlay(section.Name())->m_global = true;
    }
}

// Deletes every entry, global ones included, and empties the index; any pointer to an entry is
// invalid afterwards.
void DELAYED_OVERLAY::Uninit() {
    for (POSITION pos = g_list.GetHeadPosition(); pos;) delete g_list.GetNext(pos);
    g_list.RemoveAll();
    Index().clear();
}

void DELAYED_OVERLAY::Append(DELAYED_OVERLAY* entry) {
    // The stored position lets Remove take the entry out of g_list without a search.
    entry->m_position = g_list.AddTail(entry);
    Index()[Folded(entry->m_key)].push_back(entry);
}

void DELAYED_OVERLAY::Remove(DELAYED_OVERLAY* entry) {
    if (entry->m_position) g_list.RemoveAt(entry->m_position);
    entry->m_position = nullptr;
    const auto found = Index().find(Folded(entry->m_key));
    if (found == Index().end()) return;
    std::vector<DELAYED_OVERLAY*>& entries = found->second;
    // Only this entry leaves the key's vector; a key left with none is dropped from the index.
    entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
    if (entries.empty()) Index().erase(found);
}

// Persistent is read only when withPersistent is set, so a level section cannot make its own
// picture persistent.
void DELAYED_OVERLAY::ReadFrameKeys(DELAYED_OVERLAY& entry, const KvInifile::SECTION& from,
                                    bool withPersistent) {
    entry.m_file = from.Get("Filename");
    entry.m_alphaMask = from.Get("AlphaMask");
    entry.m_cols = from.Get("Cols").atol();
    entry.m_rows = from.Get("Rows").atol();
    entry.m_numImages = from.Get("NumImages").atol();
    entry.m_colorKey = IsTrue(from.Get("ColorKey"));
    if (withPersistent) entry.m_persistent = IsTrue(from.Get("Persistent"));
    entry.m_animDelay = from.Get("AnimDelay").atol();
    entry.m_animationSet = from.Get("AnimationSet");
}

// Returns the tile-group entry of that name, skipping a plain picture of the same key; otherwise
// makes one from the tiles.dat section of that name, or an empty entry with a warning when there
// is none.
DELAYED_OVERLAY* DELAYED_OVERLAY::FindDOverlay(const KvString& name) {
    if (const std::vector<DELAYED_OVERLAY*>* entries = EntriesKeyed(name)) {
        for (DELAYED_OVERLAY* entry : *entries)
            if (entry->m_isTileGroup) return entry;
    }
    DELAYED_OVERLAY* entry = new DELAYED_OVERLAY;
    entry->m_isTileGroup = true;
    entry->m_key = name;
    KvInifile::SECTION group = g_iniTilesFile.GetSection(name);
    if (group.IsValid()) {
        // Groups asked for by name never take their animation from tiles.dat.
        ReadFrameKeys(*entry, group, true);
        // These are cleared after reading, so CheckFrames below never reports an AnimationSet for
        // such a group.
        entry->m_animDelay = 0;
        entry->m_animationSet.Empty();
        entry->CheckFrames(ZcWhere(g_iniTilesFile, name));
    } else {
        ZcWarn("tile group \"%s\" is not declared in %s; it stays empty", (const char*)name,
               (const char*)ZcTilesName(g_iniTilesFile));
    }
    // The first AddRef here loads the picture at once.
    if (entry->m_persistent) entry->AddRef();
    Append(entry);
    return entry;
}

// Filename takes precedence over TileGroup; with neither the section has no picture. An existing
// entry for the key is returned as it is (the first made), so this section's own Rows or ColorKey
// do not apply to it.
DELAYED_OVERLAY* DELAYED_OVERLAY::FindDOverlay(const KvInifile::SECTION& section) {
    KvString key = section.Get("Filename");
    bool groupRequest = false;
    if (key.IsEmpty()) {
        key = section.Get("TileGroup");
        if (key.IsEmpty()) return nullptr;
        groupRequest = true;
    }
    if (const std::vector<DELAYED_OVERLAY*>* entries = EntriesKeyed(key)) return entries->front();
    // Example: Rows 2, Cols 3 and NumImages 5 make a tiled picture from this section; any of them
    // 0 or missing makes it plain.
    bool tiled = !groupRequest && section.Get("Rows").atol() > 0 && section.Get("Cols").atol() > 0 &&
                 section.Get("NumImages").atol() > 0;

    // An unknown group is refused before anything is made.
    KvInifile::SECTION group;
    if (groupRequest) {
        group = g_iniTilesFile.GetSection(key);
        if (!group.IsValid()) {
            ZcWarn("%s: tile group \"%s\" is not declared in %s; the section has no picture",
                   (const char*)ZcWhere(section), (const char*)key, (const char*)ZcTilesName(g_iniTilesFile));
            return nullptr;
        }
    }

    DELAYED_OVERLAY* entry = new DELAYED_OVERLAY;
    entry->m_key = key;
    // A plain picture keeps only Filename, AlphaMask and ColorKey; its frame counts stay 0.
    entry->m_isTileGroup = tiled || groupRequest;
    if (groupRequest) {
        ReadFrameKeys(*entry, group, true);
        entry->CheckFrames(ZcWhere(g_iniTilesFile, key));
    } else if (tiled) {
        ReadFrameKeys(*entry, section, false);
        entry->CheckFrames(ZcWhere(section));
    } else {
        entry->m_file = key;
        entry->m_alphaMask = section.Get("AlphaMask");
        entry->m_colorKey = IsTrue(section.Get("ColorKey"));
    }
    if (entry->m_persistent) entry->AddRef();
    Append(entry);
    return entry;
}

// Example: Cols 3, Rows 2, NumImages 8 gives min(8, 6) = 6; the product is taken in 64 bits.
int DELAYED_OVERLAY::DeclaredFrames() const {
    if (!m_isTileGroup || m_cols <= 0 || m_rows <= 0 || m_numImages <= 0) return 0;
    int64_t cells = int64_t(m_cols) * m_rows;
    return int(std::min<int64_t>(m_numImages, cells));
}

// One warning per entry, listing everything the kernel would have to paper over.
void DELAYED_OVERLAY::CheckFrames(const KvString& where) const {
    KvString problems;
    auto add = [&problems](const char* text) {
        if (!problems.IsEmpty()) problems += "; ";
        problems += text;
    };
    if (m_file.IsEmpty()) add("no Filename");
    // NumImages is compared with Cols × Rows only when all three are above 0.
    if (m_cols <= 0 || m_rows <= 0 || m_numImages <= 0)
        add("Cols, Rows and NumImages must all be above 0");
    else if (int64_t(m_numImages) > int64_t(m_cols) * m_rows)
        add("NumImages is more than Cols x Rows");
    if (!m_animationSet.IsEmpty()) {
        std::vector<int> frames;
        ParseFrames(m_animationSet, frames);
        int count = DeclaredFrames();
        for (int frame : frames) {
            // With bad counts DeclaredFrames is 0, so any named frame is reported.
            if (frame < 0 || frame >= count) {
                add("AnimationSet names a frame the picture does not have");
                break;
            }
        }
    }
    if (!problems.IsEmpty()) ZcWarn("%s: %s", (const char*)where, (const char*)problems);
}

// Only the first reference of a cycle acts: an overlay already made is shown again, otherwise it
// is made and loaded now.
void DELAYED_OVERLAY::AddRef() {
    if (++m_refs > 1) return;
    ZonechartKernel& kernel = ZonechartKernel::Current();
    if (m_overlay) {
        kernel.Show(*m_overlay);
        return;
    }
    if (m_isTileGroup) {
        KvTiledOverlay* tiled = new KvTiledOverlay(480);
        m_overlay = tiled;
        kernel.LoadTiled(*tiled, m_file, m_alphaMask, m_colorKey, m_cols, m_rows, m_numImages);
        if (!m_animationSet.IsEmpty()) {
            std::vector<int> frames;
            ParseFrames(m_animationSet, frames);
            // The set reaches the kernel once; later cycles reuse the loaded overlay.
            m_animationSet.Empty();
            kernel.SetAnimationSet(*tiled, frames.data(), int(frames.size()));
        }
        kernel.SetAnimationDelay(*tiled, m_animDelay);
    } else {
        m_overlay = new KvOverlay(480);
        kernel.LoadPlain(*m_overlay, m_file, m_alphaMask, m_colorKey);
    }
}

// Calls at zero references do nothing. At the last one a global entry, or any entry when destroy
// is false, only hides its overlay and keeps it for the next AddRef; otherwise the entry removes
// and deletes itself and must not be used after.
void DELAYED_OVERLAY::SubRef(bool destroy) {
    if (m_refs == 0) return;
    if (--m_refs > 0) return;
    if (m_global || !destroy) {
        if (m_overlay) ZonechartKernel::Current().Hide(*m_overlay);
        return;
    }
    Remove(this);
    delete this;
}

void DELAYED_OVERLAY::ClearAllNonGlobalTiles() {
    // GetNext has already moved pos past the entry, so removing it keeps the walk valid; global
    // entries stay with their references and overlays.
    for (POSITION pos = g_list.GetHeadPosition(); pos;) {
        DELAYED_OVERLAY* entry = g_list.GetNext(pos);
        if (entry->m_global) continue;
        Remove(entry);
        delete entry;
    }
}
