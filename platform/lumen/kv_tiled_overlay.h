#pragma once
// KvTiledOverlay: a picture cut into frames (row by row) that can play them as an animation on
// the kernel's pausable clock.

#include "lumen/kv_overlay.h"

#include <cstdint>
#include <vector>

namespace lumen {
// A pausable timer whose elapsed time can be set (animations, shakes, timed moves).
class KernelClock : public KvTickCount {
public:
    explicit KernelClock(bool running = true) : KvTickCount(running) {}
    using KvTickCount::SetElapsedMs;
};
} // namespace lumen

// The whole animation state, to save and restore (a value, nothing to free).
struct KvAnimationInfo {
    std::vector<int> set;
    bool useRange = false;
    int first = 0;
    int last = 0;
    int delay = 0;
    int frame = 0;
    bool running = false;
    bool oneShot = false;
    bool reverse = false;
    int64_t elapsed = 0;
};

class KvTiledOverlay : public KvOverlay {
public:
    explicit KvTiledOverlay(int depth = 480);
    ~KvTiledOverlay() override;

    using KvOverlay::InitCopy;
    using KvOverlay::InitKeyed;
    using KvOverlay::InitMasked;
    // Frames numbered row by row, each (width / cols) x (height / rows); at most cols x rows.
    bool InitMasked(const char* file, const char* mask, int cols, int rows, int count);
    bool InitKeyed(const char* file, bool colorKey, int cols, int rows, int count);
    bool InitKeyed(const char* file, const char* mask, int cols, int rows, int count) = delete;
    // Shares the source's picture and grid; withAnimation also takes its frame list and delay.
    bool InitCopy(const KvTiledOverlay* source, bool withAnimation = true);
    // A plain picture cut into frames.
    bool InitFromPlain(const KvOverlay* source, int cols, int rows, int count);

    // Shows a frame; true only when the frame changed; out of range: ignored, false.
    virtual bool SetCurrentImage(int index);
    void IncrementImage();
    int GetImageWidth() const { return Width(); }
    int GetImageHeight() const { return Height(); }

    void SetAnimationSet(const int* frames, int count);
    void SetAnimationRange(int first, int last);
    void SetAnimationDelay(int ms) { m_delay = ms; }
    int GetAnimationDelay() const { return m_delay; }
    void StartAnimation(bool oneShot = false, bool reverse = false);
    void StopAnimation() { m_running = false; }
    bool IsAnimating() const { return m_running; }

    KvAnimationInfo GetAnimationInfo() const;
    void SetAnimationInfo(const KvAnimationInfo& info);

    // A one-shot play ended.
    virtual void OnAnimationEnd() {}

    bool NeedsRedraw() const override { return m_running || m_redraw != 0; }

protected:
    friend class lumen::Kernel;
    void OnPictureChanged() override;
    // Moves the animation to the frame its clock asks for; true when a one-shot just ended.
    bool AdvanceAnimation();
    void CopyAnimationFrom(const KvTiledOverlay& other);

private:
    int EntryCount() const;
    int EntryFrame(int entry) const;
    void RebuildEntries();

    std::vector<int> m_set;     // as the game gave it
    std::vector<int> m_entries; // the playable frames of the set
    bool m_useRange = false;
    int m_first = 0;
    int m_last = 0;
    int m_delay = 0;
    bool m_running = false;
    bool m_oneShot = false;
    bool m_reverse = false;
    lumen::KernelClock m_animClock{false};
};
