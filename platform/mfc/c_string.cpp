/*
 * Implements CString on a std::string member, so length, lookup and editing all work on bytes.
 * Positions and counts arrive as int and are clamped or checked against GetLength before they
 * reach std::string: out-of-range Left, Right and Mid arguments shrink to fit the text, while
 * GetAt and SetAt report through mfc::IndexFailure. Case changes and the no-argument trims handle
 * only ASCII letters and the six C blank characters. Comparisons fold their result to -1, 0 or 1.
 * Format routes through FormatV, which measures the result first and allocates only when it is
 * long.
 */
#include "mfc/c_string.h"

#include "mfc/checked.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// ASCII-only case mapping: bytes outside the letter range, including those above 127, pass through
// unchanged, and no locale is consulted.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// The six characters isspace accepts in the C locale; only the no-argument trims use them.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

// Copies at most length bytes and stops earlier at a NUL: CString("abc", 10) holds "abc" and
// CString("abcdef", 2) holds "ab". Null text or a length of zero or less leaves the string empty.
CString::CString(const char* text, int length) {
    if (text && length > 0) m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
}

// A repeat of zero or less gives an empty string; CString('x', 3) is "xxx".
CString::CString(char c, int repeat) {
    if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), c);
}

CString& CString::operator=(const char* text) {
    // Assigning from our own buffer (s = s.c_str() + n) stays valid: assign copies first.
    if (text)
        m_text.assign(std::string(text));
    else
        m_text.clear();
    return *this;
}

CString& CString::operator=(char c) {
    m_text.assign(1, c);
    return *this;
}

char CString::GetAt(int index) const {
    // Both bounds are checked on the int before it becomes an unsigned index, so a negative index
    // never wraps into a huge position.
    if (index < 0 || index >= GetLength()) mfc::IndexFailure("CString index out of range");
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char c) {
    if (index < 0 || index >= GetLength()) mfc::IndexFailure("CString index out of range");
    m_text[static_cast<size_t>(index)] = c;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text) m_text.append(std::string(text));
    return *this;
}

CString& CString::operator+=(char c) {
    m_text += c;
    return *this;
}

CString CString::Left(int count) const {
    // Clamping to the range 0 through GetLength() makes Left(-1) empty and Left(99) the whole
    // text, instead of failing.
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.substr(0, static_cast<size_t>(count)).c_str());
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    CString r;
    // After clamping, size minus count cannot underflow: on "hello", Right(2) starts at 3 and
    // gives "lo", and Right(9) gives the whole text.
    r.m_text = m_text.substr(m_text.size() - static_cast<size_t>(count));
    return r;
}

CString CString::Mid(int first) const {
    // The whole length as count takes everything from first on, because the two-argument Mid
    // clamps it to what remains.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // first is clamped before count, so GetLength() - first is never negative. On "hello", Mid(1,
    // 10) clamps count to 4 and gives "ello", and Mid(7, 2) gives an empty string.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    CString r;
    r.m_text = m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return r;
}

int CString::Find(char c, int start) const {
    if (start < 0) start = 0;
    // A start at or past the end answers -1 without searching.
    if (start >= GetLength()) return -1;
    const size_t at = m_text.find(c, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* text, int start) const {
    if (!text) return -1;
    if (start < 0) start = 0;
    // Unlike the char overload, start may equal the length, so an empty pattern matches at the
    // end: Find("", 5) on "hello" is 5.
    if (start > GetLength()) return -1;
    const size_t at = m_text.find(text, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const {
    const size_t at = m_text.rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(char oldChar, char newChar) {
    int count = 0;
    for (char& c : m_text) {
        if (c == oldChar) {
            c = newChar;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty pattern would match at every position without advancing, so it replaces nothing and
    // answers 0. A null newText deletes each match.
    if (!oldText || !*oldText) return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    std::string out;
    int count = 0;
    size_t pos = 0;
    // Builds the result in out by copying the gap before each match and then the replacement. The
    // search resumes after the match, so matches never overlap and replacement text is never
    // searched: replacing "aa" with "b" in "aaa" gives "ba" and a count of 1.
    for (;;) {
        const size_t at = m_text.find(from, pos);
        if (at == std::string::npos) break;
        out.append(m_text, pos, at - pos);
        out += to;
        pos = at + from.size();
        ++count;
    }
    // Only a changed string is rebuilt; the tail after the last match is appended before the swap.
    if (count) {
        out.append(m_text, pos, std::string::npos);
        m_text.swap(out);
    }
    return count;
}

int CString::Remove(char c) {
    const size_t before = m_text.size();
    // The count is how far the erase-remove shrank the string.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), c), m_text.end());
    return static_cast<int>(before - m_text.size());
}

void CString::MakeUpper() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), Upper);
}

void CString::MakeLower() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), Lower);
}

void CString::TrimLeft() {
    size_t i = 0;
    while (i < m_text.size() && IsBlank(m_text[i])) ++i;
    m_text.erase(0, i);
}

void CString::TrimLeft(char c) {
    // A one-character set ending in a NUL lets the set overloads do the work. Passing the NUL
    // character gives an empty set, which trims nothing.
    const char set[2] = {c, 0};
    TrimLeft(set);
}

void CString::TrimLeft(const char* chars) {
    if (!chars) return;
    // When every character is in the set, find_first_not_of answers npos and the whole text is
    // erased.
    const size_t i = m_text.find_first_not_of(chars);
    m_text.erase(0, i == std::string::npos ? m_text.size() : i);
}

void CString::TrimRight() {
    size_t n = m_text.size();
    while (n > 0 && IsBlank(m_text[n - 1])) --n;
    m_text.resize(n);
}

void CString::TrimRight(char c) {
    const char set[2] = {c, 0};
    TrimRight(set);
}

void CString::TrimRight(const char* chars) {
    if (!chars) return;
    const size_t i = m_text.find_last_not_of(chars);
    // npos means every character is in the set, so the text becomes empty; otherwise it is cut
    // just after the last kept character.
    m_text.resize(i == std::string::npos ? 0 : i + 1);
}

int CString::Compare(const char* text) const {
    // A null argument compares as the empty string. strcmp stops at the first NUL, and its sign is
    // folded to -1, 0 or 1.
    const int r = std::strcmp(m_text.c_str(), text ? text : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* text) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    // Lowers each byte as ASCII and then compares them as unsigned, so bytes above 127 sort after
    // ASCII. The loop ends at the first difference or at the shared terminating NUL.
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(Lower(static_cast<char>(*a)));
        const unsigned char cb = static_cast<unsigned char>(Lower(static_cast<char>(*b)));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    if (!format) {
        m_text.clear();
        return;
    }
    // vsnprintf returns the full length the result needs, so output of up to 255 bytes is finished
    // in this one pass.
    char small[256];
    va_list copy;
    // The first pass consumes a copy, which leaves args unused for the second vsnprintf when the
    // result is too long.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // An encoding error from vsnprintf leaves the string empty.
    if (n < 0) {
        m_text.clear();
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        m_text.assign(small, static_cast<size_t>(n));
        return;
    }
    // One extra byte holds the terminator vsnprintf writes, and resize trims it off again; a
    // 300-byte result allocates 301.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    m_text.swap(out);
}

// Each operator+ copies its left operand into a new CString and appends the right one with +=.
CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    // CString r(a) uses the character constructor with its default repeat of one.
    CString r(a);
    r += b;
    return r;
}

bool operator==(const CString& a, const CString& b) {
    // Two CStrings compare all their bytes through std::string. The overloads that take const
    // char* go through Compare instead, so they stop at the first NUL and treat null as empty.
    return a.str() == b.str();
}
bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}
bool operator==(const char* a, const CString& b) {
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
bool operator!=(const CString& a, const char* b) {
    return !(a == b);
}
bool operator!=(const char* a, const CString& b) {
    return !(a == b);
}
bool operator<(const CString& a, const CString& b) {
    // Byte-wise lexicographic order from std::string, where a prefix sorts before the longer
    // string.
    return a.str() < b.str();
}
