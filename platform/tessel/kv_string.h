// KvString: CString with the engine's helpers (case-insensitive tests, tokens, numbers).
#pragma once

#include "mfc/c_string.h"

class KvString : public CString {
public:
    KvString() = default;
    KvString(const char* text) : CString(text) {}
    KvString(const char* text, int length) : CString(text, length) {}
    KvString(const CString& text) : CString(text) {}
    KvString(const KvString&) = default;
    KvString(KvString&&) noexcept = default;
    KvString& operator=(const KvString&) = default;
    KvString& operator=(KvString&&) noexcept = default;
    KvString& operator=(const char* text) {
        CString::operator=(text);
        return *this;
    }
    KvString& operator=(const CString& text) {
        CString::operator=(text);
        return *this;
    }

    // Equal to / starts with text, ignoring ASCII case.
    bool equi(const char* text) const;
    bool headequi(const char* prefix) const;

    // Cuts the text before the first delimiter, and the delimiter, off the front and answers
    // it. Without a delimiter the whole rest is answered and the string left empty.
    KvString strtok(const char* delims);
    KvString& trim(const char* chars = " \t\r\n");
    // Optional blanks, optional sign, decimal digits up to the first other character;
    // no digits -> 0; clamped to the int32 range.
    int atol() const;
    KvString& toupper();
    // Appends text unless the string already ends with it.
    KvString& terminate(const char* text);

    KvString& AppendInt(int value);
    KvString& operator+=(const char* text) {
        CString::operator+=(text);
        return *this;
    }
    KvString& operator+=(const CString& text) {
        CString::operator+=(text);
        return *this;
    }
    KvString& operator+=(char c) {
        CString::operator+=(c);
        return *this;
    }
};

// printf formatting into a new string (results of any length). Pass strings as .c_str().
KvString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number rule of KvString::atol for any text (null reads as 0).
int KvAtol(const char* text);
