// Shared pieces of the level-map tests: a private data root, a kernel that records
// every call the library makes, and a level map that records its hooks.
#pragma once

#include "zonechart/delayed_overlay.h"
#include "zonechart/kv_zonechart.h"
#include "zonechart/tile.h"
#include "zonechart/zonechart_kernel.h"

#include "tessel/kv_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

// A temporary folder made the data root for as long as it lives.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    // Absolute, ends with '/'.
    const std::string& Path() const { return m_path; }
    // Writes a file ('\' or '/' separators, folders made as needed) and makes the
    // resolver see it.
    void Write(const std::string& relative, const std::string& text);
    // A 24-bit picture of w x h pixels, each pixel a colour of its own, with a
    // magenta top-left pixel (for colour keys).
    void WritePicture(const std::string& relative, int w, int h);

private:
    std::string m_path;
    std::string m_previousRoot;
};

// Records each kernel call as text ("SetWrap(-1, -1)"), and forwards it to the real
// kernel unless told not to.
class RecordingKernel : public ZonechartKernel {
public:
    RecordingKernel();
    ~RecordingKernel() override;

    std::vector<std::string> calls;
    bool initialized = true;
    bool forward = true;

    // Calls whose text starts with prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    int Count(const std::string& prefix) const { return int(Matching(prefix).size()); }
    void Note(const std::string& text) { calls.push_back(text); }

    bool Initialized() override;
    void SetWrap(int width, int height) override;
    void UseScalingWhenWrapping(bool on) override;
    void SetScrollLimits(const RECT& limits) override;
    void ResetWorld() override;
    void Scroll(int dx, int dy) override;
    void ForceRedrawAll() override;
    void LoadPlain(KvOverlay& overlay, const KvString& file, const KvString& mask, bool colorKey) override;
    void LoadTiled(KvTiledOverlay& overlay, const KvString& file, const KvString& mask, bool colorKey,
                   int cols, int rows, int count) override;
    void SetAnimationSet(KvTiledOverlay& overlay, const int* frames, int count) override;
    void SetAnimationDelay(KvTiledOverlay& overlay, int ms) override;
    void Show(KvOverlay& overlay) override;
    void Hide(KvOverlay& overlay) override;
    void CopyPlain(KvOverlay& overlay, const KvOverlay* source) override;
    void CopyTiled(KvTiledOverlay& overlay, const KvTiledOverlay* source) override;
    void SetCurrentImage(KvTiledOverlay& overlay, int frame) override;
    void StartAnimation(KvTiledOverlay& overlay, bool oneShot, bool reverse) override;
    void SetZPos(KvOverlay& overlay, int z) override;
    void SetWorldPos(KvOverlay& overlay, int x, int y) override;
    void SetType(KvOverlay& overlay, const KvString& type) override;
    void RegisterThis(KvOverlay& overlay) override;
    void UnregisterThis(KvOverlay& overlay) override;
    void ClipToPlayfield(KvOverlay& overlay, bool on) override;
    void SetGroup(KvOverlay& overlay, int group) override;
    void UseGlobalTransforms(KvOverlay& overlay, bool on) override;
    void UseGlobalLightingEffects(KvOverlay& overlay, bool on) override;
    void ReadPixel(KvOverlay& overlay) override;
    void SetDraw(KvOverlay& overlay, bool on) override;
    void MirrorImage(KvOverlay& overlay, bool x, bool y) override;
    void SetAngle(KvOverlay& overlay, int degrees) override;
    void Set1000Angle(KvOverlay& overlay, int thousandths) override;

private:
    ZonechartKernel* m_previous;
};

// A level map that writes its hook calls into the kernel's record ("tile A",
// "piece B", "file Fuel"), so hooks and kernel calls share one order.
class TestMap : public KvZonechart {
public:
    explicit TestMap(RecordingKernel& kernel) : m_kernel(kernel) {}

    std::set<std::string> refuseTiles; // OnTileSection answers false for these
    // Runs inside every section hook.
    std::function<void(TestMap&, const KvInifile::SECTION&)> inHook;
    std::function<void(TestMap&, const KvInifile&)> inPieceFile;
    std::vector<std::string> pieceFileKeys; // "<name>:<value of [PARAMETERS] Id>"

    bool OnTileSection(const KvInifile::SECTION& section) override;
    void OnPieceSection(const KvInifile::SECTION& section) override;
    void OnPieceFile(const KvInifile& ini, KvString fileName) override;

    // Views of the protected members.
    LEVEL CurrLevel() const { return m_currLevel; }
    const KvString& LevelDir() const { return m_levelDir; }
    const KvString& RootDir() const { return m_rootDir; }
    unsigned MaxSkill() const { return m_maxSkill; }
    const std::vector<unsigned>& LevelCounts() const { return m_levelCounts; }
    int TileCount() const { return m_tiles.GetCount(); }
    TILE* TileAt(unsigned index) const { return m_tiles[index]; }
    // The tiles' names, "-" for those without a picture.
    std::vector<std::string> TileNames() const;

private:
    RecordingKernel& m_kernel;
};

// A fresh root, a recording kernel and a level map, torn down in order.
class ZonechartTest : public ::testing::Test {
protected:
    ZonechartTest();
    ~ZonechartTest() override;

    // Init of the map on the temporary root.
    void StartMap();
    // Warnings of the level map only (the kernel's own about missing pictures are not counted).
    int MapWarnings() const { return log.WarningsContaining("zonechart:"); }
    // Entries of the shared list, in order.
    static std::vector<DELAYED_OVERLAY*> Entries();
    static DELAYED_OVERLAY* EntryKeyed(const char* key);

    TempRoot root;
    RecordingKernel kernel;
    TestMap map{kernel};
    KvLogCapture log;
};

// Sections of ini text held in memory.
KvInifile IniText(const std::string& text, const char* name = "memory.map");
KvInifile::SECTION SectionOf(const KvInifile& ini, const char* name);
