// ASCII case folding for names of files, keys and settings (never the locale's rules).
#pragma once

#include <cstddef>
#include <string>

inline char KvAsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool KvEqualNoCase(const char* a, size_t an, const char* b, size_t bn) {
    if (an != bn) return false;
    for (size_t i = 0; i < an; ++i) {
        if (KvAsciiLower(a[i]) != KvAsciiLower(b[i])) return false;
    }
    return true;
}

inline bool KvEqualNoCase(const std::string& a, const std::string& b) {
    return KvEqualNoCase(a.data(), a.size(), b.data(), b.size());
}

inline std::string KvLowerCase(std::string s) {
    for (char& c : s) c = KvAsciiLower(c);
    return s;
}
