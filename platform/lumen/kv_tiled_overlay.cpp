/*
 * Cuts a picture into a grid of frames and plays a chosen list of them on a pausable clock. The
 * list is given either as an explicit set or as a first-to-last range. RebuildEntries filters
 * either one into m_entries, keeping only frames below the current frame count, and runs again
 * whenever the set, the range or the picture changes. StartAnimation restarts the clock, and
 * AdvanceAnimation picks the frame from the elapsed time divided by the delay. GetAnimationInfo
 * and SetAnimationInfo save and restore the whole state as one value.
 */
#include "lumen/kv_tiled_overlay.h"

#include "lumen/kernel.h"
#include "lumen/picture.h"

#include <algorithm>

KvTiledOverlay::KvTiledOverlay(int depth) : KvOverlay(depth) {
    m_isTiled = true;
}

KvTiledOverlay::~KvTiledOverlay() = default;

bool KvTiledOverlay::InitMasked(const char* file, const char* mask, int cols, int rows, int count) {
    return TakePicture(lumen::Picture::LoadMasked(file, mask), cols, rows, count, file);
}

bool KvTiledOverlay::InitKeyed(const char* file, bool colorKey, int cols, int rows, int count) {
    return TakePicture(lumen::Picture::LoadKeyed(file, colorKey), cols, rows, count, file);
}

bool KvTiledOverlay::InitCopy(const KvTiledOverlay* source, bool withAnimation) {
    bool ok = KvOverlay::InitCopy(source);
    // The animation is taken only after the base copy succeeds, so the rebuilt entries are checked
    // against the copied grid.
    if (ok && withAnimation) CopyAnimationFrom(*source);
    return ok;
}

bool KvTiledOverlay::InitFromPlain(const KvOverlay* source, int cols, int rows, int count) {
    if (!KvOverlay::InitCopy(source)) return false;
    return SetGrid(cols, rows, count, "(copy)");
}

void KvTiledOverlay::CopyAnimationFrom(const KvTiledOverlay& other) {
    m_set = other.m_set;
    m_useRange = other.m_useRange;
    m_first = other.m_first;
    m_last = other.m_last;
    m_delay = other.m_delay;
    // Only the list and the delay are copied; the entries are refiltered against this overlay's
    // own frame count, and the running, one-shot and reverse flags stay as they were.
    RebuildEntries();
}

void KvTiledOverlay::OnPictureChanged() {
    // A new picture starts at frame 0 with no animation running.
    m_running = false;
    // The entries are refiltered because the new picture may have a different frame count.
    RebuildEntries();
}

bool KvTiledOverlay::SetCurrentImage(int index) {
    // A repeat of the current frame is refused so callers can tell when a redraw is needed; with
    // no frames every index is refused.
    if (index < 0 || index >= m_count || index == m_frame) return false;
    m_frame = index;
    return true;
}

void KvTiledOverlay::IncrementImage() {
    // With no frames there is nothing to step to, and the modulo below would divide by zero. For
    // example, with 4 frames, frame 3 steps to 0.
    if (m_count <= 0) return;
    SetCurrentImage((m_frame + 1) % m_count);
}

void KvTiledOverlay::SetAnimationSet(const int* frames, int count) {
    m_set.clear();
    // A null pointer or a count of zero or less leaves the set empty, which EntryCount treats as
    // every frame in order.
    if (frames && count > 0) m_set.assign(frames, frames + count);
    m_useRange = false;
    RebuildEntries();
}

void KvTiledOverlay::SetAnimationRange(int first, int last) {
    // The bounds are kept raw and are checked only when the entries are rebuilt, so a range may be
    // set before the picture has its frames.
    m_set.clear();
    m_useRange = true;
    m_first = first;
    m_last = last;
    RebuildEntries();
}

void KvTiledOverlay::RebuildEntries() {
    m_entries.clear();
    if (m_useRange) {
        // Walks from first toward last in steps of 1 or -1, both ends included; int64_t keeps f +=
        // step from overflowing at the int limits. Frames outside [0, m_count) are skipped, but
        // the walk goes on. For example, first 5, last 2 and 4 frames give {3, 2}.
        int step = m_last >= m_first ? 1 : -1;
        for (int64_t f = m_first;; f += step) {
            if (f >= 0 && f < m_count) m_entries.push_back(static_cast<int>(f));
            // The walk stops at last, or once more than 2^20 entries have been gathered.
            if (f == m_last || m_entries.size() > 1u << 20) break;
        }
    } else {
        // The set keeps its order and duplicates; only out-of-range frames are dropped.
        for (int f : m_set)
            if (f >= 0 && f < m_count) m_entries.push_back(f);
    }
}

int KvTiledOverlay::EntryCount() const {
    // With a range or a non-empty set, the filtered entries count even when none survived (then 0,
    // which stops the animation); with neither, every frame plays.
    if (m_useRange || !m_set.empty()) return static_cast<int>(m_entries.size());
    return m_count;
}

int KvTiledOverlay::EntryFrame(int entry) const {
    // entry must be below EntryCount; there is no check here.
    if (m_useRange || !m_set.empty()) return m_entries[size_t(entry)];
    return entry;
}

void KvTiledOverlay::StartAnimation(bool oneShot, bool reverse) {
    // Rebuilt first, so a frame count that changed since the list was given is taken into account.
    RebuildEntries();
    m_oneShot = oneShot;
    m_reverse = reverse;
    int n = EntryCount();
    // With no playable frame the animation stays stopped and the shown frame is kept.
    if (n <= 0) {
        m_running = false;
        return;
    }
    m_running = true;
    m_animClock.Restart();
    SetCurrentImage(EntryFrame(reverse ? n - 1 : 0));
}

bool KvTiledOverlay::AdvanceAnimation() {
    if (!m_running) return false;
    int n = EntryCount();
    if (n <= 0) {
        m_running = false;
        return false;
    }
    // A delay of zero or less falls back to 10 ms per frame.
    int64_t delay = m_delay > 0 ? m_delay : 10;
    int64_t elapsed = std::max<int64_t>(0, m_animClock.ElapsedMs());
    int64_t k = elapsed / delay;
    bool ended = false;
    int64_t index;
    // For example, with 4 entries, a 100 ms delay and 450 ms elapsed, k is 4: a one-shot stops on
    // index 3, while a loop shows 4 % 4 = 0.
    if (m_oneShot && k >= n) {
        index = n - 1;
        m_running = false;
        ended = true;
    } else {
        index = k % n;
    }
    // The index is mirrored after the choice, so a reversed one-shot ends on entry 0.
    if (m_reverse) index = n - 1 - index;
    SetCurrentImage(EntryFrame(static_cast<int>(index)));
    // True only on the call that stops a one-shot; later calls return false because m_running is
    // then false.
    return ended;
}

KvAnimationInfo KvTiledOverlay::GetAnimationInfo() const {
    KvAnimationInfo info;
    info.set = m_set;
    info.useRange = m_useRange;
    info.first = m_first;
    info.last = m_last;
    info.delay = m_delay;
    info.frame = m_frame;
    info.running = m_running;
    info.oneShot = m_oneShot;
    info.reverse = m_reverse;
    // The elapsed time is read from the clock even when the animation is stopped.
    info.elapsed = m_animClock.ElapsedMs();
    return info;
}

void KvTiledOverlay::SetAnimationInfo(const KvAnimationInfo& info) {
    m_set = info.set;
    m_useRange = info.useRange;
    m_first = info.first;
    m_last = info.last;
    m_delay = info.delay;
    m_oneShot = info.oneShot;
    m_reverse = info.reverse;
    // The saved frame is refused if it is beyond the current frame count. The animation runs only
    // if some entry is playable, and the clock takes the saved elapsed time so play resumes at the
    // same point.
    RebuildEntries();
    SetCurrentImage(info.frame);
    m_running = info.running && EntryCount() > 0;
    m_animClock.SetElapsedMs(info.elapsed);
}
