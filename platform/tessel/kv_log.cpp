/*
 * Formats log lines, escapes control characters in the text, and sends each line to the innermost
 * KvLogCapture and to stderr. Process-wide state holds the active capture and the keys KvWarnOnce
 * has used. Captures nest: each saves the previous one and restores it when destroyed.
 */
#include "tessel/kv_log.h"

#include <cstdarg>
#include <cstdio>
#include <set>

namespace {

struct LogState {
    KvLogCapture* capture = nullptr;
    std::set<std::string> onceKeys;
};

LogState& State() {
    // Never freed, so logging keeps working during static destruction.
    static LogState* state = new LogState;
    return *state;
}

// Control characters from data (a stray CR in a file name, a newline in a value) would break or
// hide the line: they are shown escaped, one line per message.
void AppendEscaped(std::string& line, const std::string& text) {
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass unchanged, so UTF-8 text survives; DEL and bytes below 0x20
        // other than CR, LF and tab become \xNN, for example DEL gives \x7F.
        if (u >= 0x20 && u != 0x7F) {
            line += c;
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            line += "\\x";
            line += kHex[u >> 4];
            line += kHex[u & 15];
        }
    }
}

__attribute__((format(printf, 3, 0))) std::string FormatLine(const char* library, KvLogLevel level,
                                                             const char* format, va_list args) {
    if (!format) return std::string();
    char small[512];
    va_list copy;
    // The first try uses a copy, so args stays usable for a second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0 && static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else if (n > 0) {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    std::string line = level == KV_WARN ? "hoverfare: warning: " : "hoverfare: ";
    line += library ? library : "game";
    line += ": ";
    AppendEscaped(line, text);
    return line;
}

void Emit(const std::string& line) {
    KvLogCapture* capture = State().capture;
    if (capture) capture->Add(line);
    if (!capture || capture->Echo()) std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void KvLogWrite(const char* library, KvLogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = FormatLine(library, level, format, args);
    va_end(args);
    Emit(line);
}

void KvWarnOnceWrite(const char* library, const char* key, const char* format, ...) {
    // A null key counts as "", so all null keys share one slot.
    if (!State().onceKeys.insert(key ? key : "").second) return;
    va_list args;
    va_start(args, format);
    const std::string line = FormatLine(library, KV_WARN, format, args);
    va_end(args);
    Emit(line);
}

void KvResetWarnOnce() {
    State().onceKeys.clear();
}

KvLogCapture::KvLogCapture(bool echo) : m_echo(echo), m_outer(State().capture) {
    State().capture = this;
}

KvLogCapture::~KvLogCapture() {
    // Restores the outer capture only if this one is still the active capture.
    if (State().capture == this) State().capture = m_outer;
}

int KvLogCapture::Warnings() const {
    return WarningsContaining("");
}

int KvLogCapture::WarningsContaining(const char* text) const {
    int n = 0;
    for (const std::string& line : m_lines) {
        // 20 is the length of the warning prefix FormatLine writes; an empty text matches every
        // warning line, which Warnings relies on.
        if (line.compare(0, 20, "hoverfare: warning: ") == 0 &&
            line.find(text ? text : "") != std::string::npos)
            ++n;
    }
    return n;
}

bool KvLogCapture::Contains(const char* text) const {
    for (const std::string& line : m_lines) {
        if (line.find(text ? text : "") != std::string::npos) return true;
    }
    return false;
}
