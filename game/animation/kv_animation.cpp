#include "animation/kv_animation.h"

#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_string.h"
#include "win32/tick_clock.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int g_live = 0;

const char* const kBlanks = " \t\n\r";

// A number as data writes it: optional sign, then at least one digit. Anything else is not a
// number ("", "-", "(3)").
bool ParseNumber(KvString text, int& value) {
    text.trim(kBlanks);
    const char* s = text.c_str();
    if (*s == '+' || *s == '-') ++s;
    if (*s < '0' || *s > '9') return false;
    value = text.atol();
    return true;
}

// The text between `open` and `close` after position `from`; false when either is missing.
bool Between(const KvString& token, int from, char open, char close, KvString& out, int& end) {
    const int a = token.Find(open, from);
    if (a < 0) return false;
    const int b = token.Find(close, a + 1);
    if (b < 0) return false;
    out = token.Mid(a + 1, b - a - 1);
    end = b;
    return true;
}

bool OnlyFrameCharacters(const KvString& token) {
    return std::strspn(token.c_str(), "1234567890*+-/()") == size_t(token.GetLength());
}

// One token of "Animation"; malformed tokens add nothing.
void AddToken(KvFrameList& frames, const KvString& token, unsigned delay) {
    int a = 0, b = 0;
    if (OnlyFrameCharacters(token)) {
        if (ParseNumber(token, a) && a >= 0) frames.Add(unsigned(a), delay);
        return;
    }
    if (token.headequi("RANGE")) {
        KvString first, second;
        int end = 0, ignored = 0;
        if (!Between(token, 0, '(', '|', first, end)) return;
        if (!Between(token, end - 1, '|', ')', second, ignored)) return;
        if (ParseNumber(first, a) && ParseNumber(second, b)) frames.AddRange(a, b, delay);
        return;
    }
    if (token.GetLength() > 0 && token[0] == '{') {
        KvString frame, own;
        int end = 0, ignored = 0;
        if (!Between(token, 0, '{', '|', frame, end)) return;
        if (!Between(token, end - 1, '|', '}', own, ignored)) return;
        if (ParseNumber(frame, a) && a >= 0 && ParseNumber(own, b))
            frames.Add(unsigned(a), b < 0 ? 0u : unsigned(b));
    }
}

} // namespace

KvAnimation::KvAnimation(KvFrameList list, KvTiledOverlay* overlay)
    : frameCount(int(list.Count())), target(overlay), frames(list) {
    ++g_live;
    ComputeCycle();
}

KvAnimation::KvAnimation(const KvInifile::SECTION& section, KvTiledOverlay* overlay) {
    ++g_live;
    loop = section.Get("Loop").equi("true");

    KvString text = section.Get("AnimationDelay");
    std::vector<unsigned> delays;
    while (!text.IsEmpty()) {
        if (delays.size() == MaxDelays) return; // too many: no frames, no target
        KvString token = text.strtok(",");
        token.trim(kBlanks);
        const int d = token.atol();
        delays.push_back(d < 0 ? 0u : unsigned(d));
    }
    if (delays.empty()) return;

    text = section.Get("Animation");
    if (text.IsEmpty()) {
        // Every frame of the target's strip.
        int n = overlay ? overlay->GetImageCount() : 0;
        if (n > int(KvFrameList::MaxFrames)) n = int(KvFrameList::MaxFrames);
        for (int i = 0; i < n; ++i) frames.Add(unsigned(i), delays[size_t(i) % delays.size()]);
    } else {
        size_t next = 0;
        while (!text.IsEmpty()) {
            KvString token = text.strtok(",");
            token.trim(kBlanks);
            AddToken(frames, token, delays[next]);
            next = (next + 1) % delays.size();
        }
    }

    target = overlay;
    frameCount = int(frames.Count());
    ComputeCycle();
    if (section.Get("Animate").equi("true") && CanPlay()) {
        playing = true;
        Reset(GetTickCount());
    }
}

KvAnimation::~KvAnimation() {
    --g_live;
}

int KvAnimation::LiveCount() {
    return g_live;
}

unsigned KvAnimation::DelayOf(int index) const {
    const unsigned d = frames.Get(unsigned(index)).delay;
    return d < 1 ? 1 : d; // a frame always lasts a moment, or a loop never leaves it
}

void KvAnimation::ComputeCycle() {
    m_cycle = 0;
    for (int i = 0; i < frameCount; ++i) m_cycle += DelayOf(i);
}

void KvAnimation::Reset(DWORD time) {
    if (!CanPlay()) return;
    startTime = time;
    frameIndex = reverse ? frameCount - 1 : 0;
}

void KvAnimation::Start(DWORD time) {
    if (!CanPlay()) return;
    playing = true;
    Reset(time);
}

void KvAnimation::Update(DWORD time) {
    if (!playing || !CanPlay()) return;
    if (frameIndex < 0 || frameIndex >= frameCount) frameIndex = 0;
    // Tick counts wrap: the signed difference; a time before the start counts as none.
    const int32_t diff = int32_t(time - startTime);
    Advance(diff < 0 ? 0 : diff);
    const unsigned image = frames.Get(unsigned(frameIndex)).image;
    if (image < unsigned(target->GetImageCount())) target->SetCurrentImage(int(image));
}

void KvAnimation::Advance(long long elapsed) {
    // A loop (and a single frame, which wraps onto itself) comes back to the same frame after
    // one whole pass: skip whole passes at once.
    if ((loop || frameCount == 1) && m_cycle > 0 && elapsed >= m_cycle) {
        const long long skipped = elapsed - elapsed % m_cycle;
        startTime += DWORD(skipped);
        elapsed -= skipped;
    }
    for (;;) {
        const unsigned delay = DelayOf(frameIndex);
        if (elapsed < delay) return;
        elapsed -= delay;
        startTime += delay;
        if (!reverse) {
            ++frameIndex;
            if (!loop && frameIndex == frameCount - 1) {
                Stop(); // ends on its last frame, shown without waiting for its delay
                return;
            }
            frameIndex %= frameCount;
        } else if (frameIndex > 0) {
            --frameIndex;
            if (!loop && frameIndex == 0) {
                Stop();
                return;
            }
        } else {
            frameIndex = frameCount - 1;
        }
    }
}
