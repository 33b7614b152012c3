// Warnings and information lines: "hoverfare: warning: <library>: <text>" on stderr.
// Data-supplied text always goes through "%s", never into the format.
#pragma once

#include <string>
#include <vector>

enum KvLogLevel { KV_INFO = 0, KV_WARN = 1 };

// Each library names itself by defining KV_LOG_LIBRARY for its sources.
#ifndef KV_LOG_LIBRARY
#define KV_LOG_LIBRARY "game"
#endif

#define KvLog(level, ...) KvLogWrite(KV_LOG_LIBRARY, (level), __VA_ARGS__)
// Prints a warning the first time a key is seen in this run.
#define KvWarnOnce(key, ...) KvWarnOnceWrite(KV_LOG_LIBRARY, (key), __VA_ARGS__)

void KvLogWrite(const char* library, KvLogLevel level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void KvWarnOnceWrite(const char* library, const char* key, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Forgets the keys KvWarnOnce has seen (tests).
void KvResetWarnOnce();

// Collects every line logged while it lives (the innermost capture gets them).
// Tests use it to check "one warning naming the file".
class KvLogCapture {
public:
    // echo: still print the lines to stderr.
    explicit KvLogCapture(bool echo = false);
    ~KvLogCapture();
    KvLogCapture(const KvLogCapture&) = delete;
    KvLogCapture& operator=(const KvLogCapture&) = delete;

    // Complete lines as printed, without the newline.
    const std::vector<std::string>& Lines() const { return m_lines; }
    int Warnings() const;
    // Number of warning lines that contain text.
    int WarningsContaining(const char* text) const;
    bool Contains(const char* text) const;
    void Clear() { m_lines.clear(); }

    void Add(const std::string& line) { m_lines.push_back(line); }
    bool Echo() const { return m_echo; }

private:
    std::vector<std::string> m_lines;
    bool m_echo;
    KvLogCapture* m_outer;
};
