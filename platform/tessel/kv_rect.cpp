/*
 * Subtracts one rectangle from another as disjoint pieces, and parses a rectangle from
 * "left,top,right,bottom" text with strict decimal checks.
 */
#include "tessel/kv_rect.h"

#include "tessel/kv_string.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <climits>

LIST<KvRect> KvRect::Subtract(const RECT& a, const RECT& b) {
    LIST<KvRect> parts;
    if (::IsRectEmpty(&a)) return parts;
    RECT overlap;
    if (!::IntersectRect(&overlap, &a, &b)) {
        parts.AddTail(KvRect(a));
        return parts;
    }
    // The top and bottom bands take a's full width and the side pieces only the overlap's height,
    // so the pieces never overlap. For example, (0,0,10,10) minus (2,3,5,20) gives (0,0,10,3),
    // (0,3,2,10) and (5,3,10,10).
    if (overlap.top > a.top) parts.AddTail(KvRect(a.left, a.top, a.right, overlap.top));
    if (overlap.left > a.left) parts.AddTail(KvRect(a.left, overlap.top, overlap.left, overlap.bottom));
    if (overlap.right < a.right) parts.AddTail(KvRect(overlap.right, overlap.top, a.right, overlap.bottom));
    if (overlap.bottom < a.bottom) parts.AddTail(KvRect(a.left, overlap.bottom, a.right, a.bottom));
    return parts;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One decimal int with surrounding blanks; advances p.
bool ParseInt(const char*& p, LONG& out) {
    while (IsBlank(*p)) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    while (*p >= '0' && *p <= '9') ++p;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(start, &end, 10);
    // The digits are scanned first, so strtoll must stop at the same place; values outside int32
    // fail.
    if (end != p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<LONG>(v);
    while (IsBlank(*p)) ++p;
    return true;
}

} // namespace

KvRect KvRect::FromString(const char* text) {
    if (!text) return KvRect();
    const char* p = text;
    LONG v[4];
    for (int i = 0; i < 4; ++i) {
        if (!ParseInt(p, v[i])) return KvRect();
        if (i < 3) {
            if (*p != ',') return KvRect();
            ++p;
        }
    }
    // Anything after the fourth number, even a comma, makes the result empty.
    if (*p != '\0') return KvRect();
    return KvRect(v[0], v[1], v[2], v[3]);
}
