/*
 * Implements the KvString helpers on top of CString, plus the shared number parser KvAtol and
 * printf formatting into a new string. atol delegates to KvAtol, so both read numbers by the same
 * rule.
 */
#include "tessel/kv_string.h"

#include "tessel/kv_ascii.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

bool KvString::equi(const char* text) const {
    return CompareNoCase(text) == 0;
}

bool KvString::headequi(const char* prefix) const {
    // A null prefix counts as the empty prefix, which every string starts with.
    if (!prefix) return true;
    const char* s = c_str();
    for (; *prefix; ++prefix, ++s) {
        // Reaching the end of the string before the prefix ends means it is shorter, so false;
        // e.g. "ab" against "abc".
        if (!*s || KvAsciiLower(*s) != KvAsciiLower(*prefix)) return false;
    }
    return true;
}

KvString KvString::strtok(const char* delims) {
    const char* s = c_str();
    const size_t at = std::strcspn(s, delims ? delims : "");
    KvString head(s, static_cast<int>(at));
    // With no delimiter, strcspn stops at the terminator. Otherwise the rest starts one past the
    // delimiter, so "a,b" with "," answers "a" and leaves "b".
    if (s[at] == '\0') {
        Empty();
    } else {
        *this = KvString(s + at + 1);
    }
    return head;
}

KvString& KvString::trim(const char* chars) {
    TrimRight(chars);
    TrimLeft(chars);
    return *this;
}

int KvAtol(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    // The negative limit is 2147483648, one more than the positive one, so "-2147483648" survives
    // the final negation.
    const int64_t limit =
        negative ? -int64_t(std::numeric_limits<int32_t>::min()) : std::numeric_limits<int32_t>::max();
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit) value = limit; // saturate, keep reading the digits
    }
    return static_cast<int>(negative ? -value : value);
}

int KvString::atol() const {
    return KvAtol(c_str());
}

KvString& KvString::toupper() {
    MakeUpper();
    return *this;
}

KvString& KvString::terminate(const char* text) {
    if (!text || !*text) return *this;
    const int n = static_cast<int>(std::strlen(text));
    if (GetLength() < n || std::strcmp(c_str() + GetLength() - n, text) != 0) *this += text;
    return *this;
}

KvString& KvString::AppendInt(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    *this += buffer;
    return *this;
}

KvString FormatString(const char* format, ...) {
    KvString result;
    va_list args;
    va_start(args, format);
    result.FormatV(format, args);
    va_end(args);
    return result;
}
