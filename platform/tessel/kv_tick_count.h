// KvTickCount: a pausable timer on the frame clock (64-bit ms, signed elapsed time).
#pragma once

#include "win32/windows_types.h"

#include <cstdint>

class KvTickCount {
public:
    // Running: starts now. Not running: reads 0 and is never due until the first Restart.
    explicit KvTickCount(bool running = true);
    KvTickCount(const KvTickCount& other);
    KvTickCount& operator=(const KvTickCount& other);
    ~KvTickCount();

    // start = now; while paused the frozen time becomes 0 and the timer stays paused.
    void Restart();
    // Frozen value while paused, 0 while not running, else now - start (may be negative).
    int64_t ElapsedMs() const;
    // ElapsedMs clamped to 0..0xFFFFFFFF.
    DWORD Elapsed() const;
    bool IsPaused() const { return m_depth > 0; }
    bool IsRunning() const { return m_running; }
    // Nested per timer.
    void Pause();
    void Resume();
    // Running, not paused and at least ms elapsed: restarts and answers true.
    bool IsDue(DWORD ms);

    // Every live timer, nested. A timer made while PauseAll is in force starts paused at
    // the current depth, so the matching ResumeAll releases it.
    static void PauseAll();
    static void ResumeAll();
    static int PauseAllDepth();
    static int LiveCount();

protected:
    // Makes the timer running with the given elapsed time (start = now - ms, or the frozen
    // value while paused): how paths start part-way or after a delay.
    void SetElapsedMs(int64_t ms);

private:
    friend struct KvTickCountRegistry;

    int64_t m_start = 0;
    int64_t m_frozen = 0;
    int m_depth = 0;
    bool m_running = true;
    KvTickCount* m_prev = nullptr;
    KvTickCount* m_next = nullptr;
};
