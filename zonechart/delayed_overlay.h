#pragma once
// One shared, reference-counted picture per picture file or tiles.dat tile group.
// It is made on its first reference (at start-up for persistent groups), hidden
// when the last reference goes and shown again on the next one, so a file is read
// once however many tiles and handles copy it.

#include "engine_headers/list.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

class KvOverlay;

class DELAYED_OVERLAY {
public:
    // Owns the entries: whatever Uninit did not delete goes with the library.
    class EntryList : public LIST<DELAYED_OVERLAY*> {
    public:
        ~EntryList() override;
    };

    // The parsed tiles.dat.
    static KvInifile g_iniTilesFile;
    // Every entry, in creation order.
    static EntryList g_list;

    static void Init(const KvString& file);
    static void Uninit();
    // The picture a level section names; null when it names none.
    static DELAYED_OVERLAY* FindDOverlay(const KvInifile::SECTION& section);
    // The tile group of that name; never null (an undeclared name gives an empty entry).
    static DELAYED_OVERLAY* FindDOverlay(const KvString& name);
    static void ClearAllNonGlobalTiles();

    void AddRef();
    void SubRef(bool destroy);
    bool ColorKey() const { return m_colorKey; }
    bool IsTileGroup() const { return m_isTileGroup; }
    KvOverlay* Overlay() const { return m_overlay; }

    ~DELAYED_OVERLAY();
    DELAYED_OVERLAY(const DELAYED_OVERLAY&) = delete;
    DELAYED_OVERLAY& operator=(const DELAYED_OVERLAY&) = delete;

    // Read-only views for the library's tile checks and for tests.
    int Refs() const { return m_refs; }
    const KvString& Key() const { return m_key; }
    const KvString& File() const { return m_file; }
    bool IsGlobal() const { return m_global; }
    bool IsPersistent() const { return m_persistent; }
    // The number of frames the picture declares (cols x rows caps it); 0 for a plain one.
    int DeclaredFrames() const;

private:
    DELAYED_OVERLAY() = default;
    // Into g_list and the index by name; Remove takes it out of both (and deletes nothing).
    static void Append(DELAYED_OVERLAY* entry);
    static void Remove(DELAYED_OVERLAY* entry);
    static void ReadFrameKeys(DELAYED_OVERLAY& entry, const KvInifile::SECTION& from, bool withPersistent);
    void CheckFrames(const KvString& where) const;

    int m_refs = 0;
    POSITION m_position = nullptr; // in g_list
    KvOverlay* m_overlay = nullptr;
    KvString m_key;
    KvString m_file;
    KvString m_alphaMask;
    int m_cols = 0;
    int m_rows = 0;
    int m_numImages = 0;
    bool m_colorKey = false;
    bool m_isTileGroup = false;
    bool m_persistent = false;
    bool m_global = false;
    int m_animDelay = 0;
    KvString m_animationSet;
};
