/*
 * Implements pausable millisecond timers over the 64-bit tick clock; each timer links itself into
 * a process-wide intrusive list on construction and unlinks on destruction. Per-timer Pause and
 * Resume nest through m_depth: the outermost Pause freezes the elapsed time in m_frozen, and the
 * last Resume shifts m_start so the paused time is skipped. PauseAll and ResumeAll raise or lower
 * a global depth and apply the per-timer call to every listed timer. New timers copy that depth,
 * so one ResumeAll releases them.
 */
#include "tessel/kv_tick_count.h"

#include "win32/tick_clock.h"

#include <limits>

// Live timers form an intrusive list: joining and leaving cost no allocation, and a timer
// that is destroyed is never touched again by PauseAll.
struct KvTickCountRegistry {
    KvTickCount* head = nullptr;
    int depth = 0;
    int count = 0;

    static KvTickCountRegistry& Get() {
        // Never freed, so it stays valid for timer destructors that run during static teardown.
        static KvTickCountRegistry* registry = new KvTickCountRegistry; // never destroyed
        return *registry;
    }
    void Join(KvTickCount* t) {
        t->m_prev = nullptr;
        t->m_next = head;
        if (head) head->m_prev = t;
        head = t;
        ++count;
    }
    void Leave(KvTickCount* t) {
        if (t->m_prev)
            t->m_prev->m_next = t->m_next;
        else
            head = t->m_next;
        if (t->m_next) t->m_next->m_prev = t->m_prev;
        t->m_prev = t->m_next = nullptr;
        --count;
    }
};

namespace {

int64_t Now() {
    return static_cast<int64_t>(GetTickCount64());
}

} // namespace

KvTickCount::KvTickCount(bool running) : m_start(Now()), m_running(running) {
    KvTickCountRegistry& r = KvTickCountRegistry::Get();
    // Built during a pause: paused at the global depth, elapsed 0.
    m_depth = r.depth;
    r.Join(this);
}

// A copy is a separate timer: it joins the list at the head with its own links, never the
// source's.
KvTickCount::KvTickCount(const KvTickCount& other)
    : m_start(other.m_start), m_frozen(other.m_frozen), m_depth(other.m_depth), m_running(other.m_running) {
    KvTickCountRegistry::Get().Join(this);
}

KvTickCount& KvTickCount::operator=(const KvTickCount& other) {
    // Copies the timing, not the place in the registry.
    m_start = other.m_start;
    m_frozen = other.m_frozen;
    m_depth = other.m_depth;
    m_running = other.m_running;
    return *this;
}

KvTickCount::~KvTickCount() {
    KvTickCountRegistry::Get().Leave(this);
}

void KvTickCount::Restart() {
    m_running = true;
    m_start = Now();
    m_frozen = 0;
}

void KvTickCount::SetElapsedMs(int64_t ms) {
    m_running = true;
    // While paused, ElapsedMs answers m_frozen = ms; at the last Resume, m_start = now - ms keeps
    // that same value.
    m_start = Now() - ms;
    m_frozen = ms;
}

int64_t KvTickCount::ElapsedMs() const {
    if (!m_running) return 0;
    if (m_depth > 0) return m_frozen;
    return Now() - m_start;
}

DWORD KvTickCount::Elapsed() const {
    const int64_t e = ElapsedMs();
    if (e < 0) return 0;
    if (e > int64_t(std::numeric_limits<DWORD>::max())) return std::numeric_limits<DWORD>::max();
    return static_cast<DWORD>(e);
}

void KvTickCount::Pause() {
    // Only the outermost Pause freezes the time; e.g. started 500 ms ago and paused twice gives
    // m_frozen = 500 and depth 2.
    if (m_depth++ == 0) m_frozen = m_running ? Now() - m_start : 0;
}

void KvTickCount::Resume() {
    if (m_depth == 0) return;
    if (--m_depth == 0) m_start = Now() - m_frozen;
}

bool KvTickCount::IsDue(DWORD ms) {
    if (!m_running || m_depth > 0) return false;
    if (Now() - m_start < int64_t(ms)) return false;
    Restart();
    return true;
}

void KvTickCount::PauseAll() {
    KvTickCountRegistry& r = KvTickCountRegistry::Get();
    ++r.depth;
    for (KvTickCount* t = r.head; t; t = t->m_next) t->Pause();
}

void KvTickCount::ResumeAll() {
    KvTickCountRegistry& r = KvTickCountRegistry::Get();
    if (r.depth == 0) return;
    --r.depth;
    for (KvTickCount* t = r.head; t; t = t->m_next) t->Resume();
}

int KvTickCount::PauseAllDepth() {
    return KvTickCountRegistry::Get().depth;
}

int KvTickCount::LiveCount() {
    return KvTickCountRegistry::Get().count;
}
