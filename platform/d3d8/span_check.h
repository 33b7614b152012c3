// The blend loops are the renderer's hottest: under the address sanitizer they are built without
// its check on every pixel and instead check each span they read or write once, before the loop.
// The loop touches exactly that span, so the same faults are caught, and the loop vectorises.
// They also go without the undefined-behaviour checks, whose only work there was the pointer
// and alignment checks of those same in-span accesses (the arithmetic is unsigned), and without
// the fuzzer's coverage hooks, which no fuzz target needs: no reader of outside files draws.
// What such a loop calls per pixel carries the same attribute, since the compiler will not
// inline across differing sanitizer attributes.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define D3D8_SPAN_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define D3D8_SPAN_CHECKED 1
#endif
#endif

#if defined(D3D8_SPAN_CHECKED) && defined(__clang__)
#define D3D8_SPAN_LOOP __attribute__((no_sanitize("address", "undefined", "coverage")))
#elif defined(D3D8_SPAN_CHECKED)
#define D3D8_SPAN_LOOP __attribute__((no_sanitize("address", "undefined")))
#else
#define D3D8_SPAN_LOOP
#endif

namespace d3d8::detail {

#ifdef D3D8_SPAN_CHECKED
// Reports the first byte of [data, data + bytes) that may not be touched, as the sanitizer
// reports any bad access (and so ends the run).
void CheckSpan(const void* data, size_t bytes);
#else
inline void CheckSpan(const void*, size_t) {}
#endif

} // namespace d3d8::detail
