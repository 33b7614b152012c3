#pragma once
// The level map: finds the levels of each skill, makes one current, loads its
// file (parameters, world limits, tiles) and hands the other sections and the
// piece template files to the game through three hooks. The game's application
// class derives from it.

#include "engine_headers/level.h"
#include "engine_headers/list.h"
#include "engine_headers/refs.h"
#include "lumen/kv_overlay.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_rect.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

#include <string_view>
#include <unordered_map>
#include <vector>

struct TILE;

class KvZonechart {
public:
    KvZonechart();
    virtual ~KvZonechart();
    // One level map per process: copying would share tiles and pictures.
    KvZonechart(const KvZonechart&) = delete;
    KvZonechart& operator=(const KvZonechart&) = delete;

    // Start-up: tiles.dat, the piece templates, the level folder. 0 when the
    // graphics kernel is not open.
    int Init(const KvString& root);
    void Uninit();

    void SetLevelDir(const KvString& dir);
    bool Exists(const LEVEL& level) const;
    unsigned NumObjects(const LEVEL& level) const;
    bool SetCurrLevel(LEVEL level);
    bool IncrementLevel();
    bool Load(LEVEL level);
    virtual void Reload();
    void ResetWorld();
    KvString GetParameter(const KvString& key, const KvString& def);
    void SetParameter(const KvString& key, const KvString& value);
    KvInifile& Inifile() { return m_ini; }
    void Clear(bool all);
    void SetMaxSkillLevel(unsigned n);
    void RandomizeLevel(const LIST<unsigned>& skills);

    // Free-standing copies of shared pictures; the handle never is null, but may
    // hold no overlay when there is nothing to copy.
    SMART_POINTER<KvOverlay> Tile(const KvInifile::SECTION& section);
    SMART_POINTER<KvTiledOverlay> TileGroup(const KvInifile::SECTION& section);
    SMART_POINTER<KvTiledOverlay> TileGroup(const KvString& name);

    // Operations on the loaded level's tiles, by section name (case-sensitive).
    CRect TileRect(const KvString& name) const;
    void ShowTile(const KvString& name, bool show);
    void TurnDraw(const KvInifile::SECTION& section, bool on);
    bool IntersectsTile(const KvInifile::SECTION& section, CPoint point) const;
    void ScrollAllTiles(int dx, int dy);

    // Hooks, called in file order while a level loads (and OnPieceFile at Init).
    virtual bool OnTileSection(const KvInifile::SECTION& section);
    virtual void OnPieceSection(const KvInifile::SECTION& section);
    virtual void OnPieceFile(const KvInifile& ini, KvString fileName);

protected:
    unsigned m_maxSkill = 0;
    std::vector<unsigned> m_levelCounts; // levels of each skill (index skill - 1)
    KvInifile m_ini;
    KvString m_levelDir;
    LIST<TILE*> m_tiles;
    LEVEL m_currLevel;
    KvString m_rootDir;

private:
    KvString FileName(const LEVEL& level) const;
    TILE* FindTile(const KvString& name) const;
    void LoadPieces(const KvString& folder);
    void CountLevels();
    void ApplyWorld();
    void DoClear(bool all);
    void DoSetLevelDir(const KvString& dir);
    KvString ResolveLink(const KvString& key, const KvString& value) const;
    // True (with a warning) while Init or Reload walks its files: a hook must not
    // pull the ini or the tiles out from under the walk.
    bool Refused(const char* operation) const;

    bool m_countsKnown = false;
    int m_walking = 0;
    // The tiles with a picture by name (case-sensitive), the first of a name in m_tiles; the
    // keys are the tiles' own names, which never change while the tile lives.
    std::unordered_map<std::string_view, TILE*> m_tileByName;
};
