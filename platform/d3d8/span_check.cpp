#include "d3d8/span_check.h"

#ifdef D3D8_SPAN_CHECKED
#include <sanitizer/asan_interface.h>

namespace d3d8::detail {

void CheckSpan(const void* data, size_t bytes) {
    if (bytes == 0) return;
    const void* bad = __asan_region_is_poisoned(const_cast<void*>(data), bytes);
    if (!bad) return;
    // An ordinary, checked read of the bad byte gets the sanitizer's full report.
    const volatile unsigned char* first = static_cast<const volatile unsigned char*>(bad);
    (void)*first;
}

} // namespace d3d8::detail
#endif
