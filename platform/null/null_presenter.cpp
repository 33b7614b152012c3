/*
 * Keeps the last presented frame in one process-wide store shared by every NullPresenter, so the
 * static readers see whatever any instance presented most recently. Present copies the pixels and
 * marks them as not yet opaque. The readers go through TheFrame, which sets alpha on the first
 * read. Install registers the factory, so devices made afterwards create these presenters.
 */
#include "null/null_presenter.h"

#include "d3d8/picture_codec.h"

#include <cstdio>
#include <cstring>

namespace {

struct Store {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = true; // alpha is set only when a frame is read: most frames are never looked at
    int presents = 0;
};

Store& TheStore() {
    static Store* store = new Store; // frames may still arrive during exit
    return *store;
}

// The store with its frame made opaque, as a window would show it.
Store& TheFrame() {
    Store& s = TheStore();
    // Alpha is forced to 255 in place once per presented frame; later reads find the flag set and
    // skip the pass.
    if (!s.opaque) {
        for (uint32_t& p : s.pixels) p |= 0xFF000000u;
        s.opaque = true;
    }
    return s;
}

std::unique_ptr<d3d8::Presenter> MakeNullPresenter() {
    return std::make_unique<NullPresenter>();
}

} // namespace

bool NullPresenter::Open(HWND, int width, int height, bool) {
    return width > 0 && height > 0;
}

bool NullPresenter::Present(const uint32_t* pixels, int width, int height, int pitch) {
    if (!pixels || width <= 0 || height <= 0 || pitch < width) return false;
    Store& s = TheStore();
    s.width = width;
    s.height = height;
    s.pixels.resize(static_cast<size_t>(width) * height);
    // A packed source is copied in one block; a wider pitch is copied row by row, dropping the
    // pitch - width pixels at the end of each row.
    if (pitch == width) {
        std::memcpy(s.pixels.data(), pixels, s.pixels.size() * sizeof(uint32_t));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(s.pixels.data() + static_cast<size_t>(y) * width,
                        pixels + static_cast<size_t>(y) * pitch,
                        static_cast<size_t>(width) * sizeof(uint32_t));
    }
    s.opaque = false;
    ++s.presents;
    return true;
}

void NullPresenter::Close() {}

void NullPresenter::Install() {
    d3d8::SetPresenterFactory(MakeNullPresenter);
}

bool NullPresenter::HasFrame() {
    return !TheStore().pixels.empty();
}

int NullPresenter::FrameWidth() {
    return TheStore().width;
}

int NullPresenter::FrameHeight() {
    return TheStore().height;
}

const std::vector<uint32_t>& NullPresenter::LastFrame() {
    return TheFrame().pixels;
}

uint64_t NullPresenter::LastFrameHash() {
    const Store& s = TheFrame();
    if (s.pixels.empty()) return 0;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    // The size is mixed before the pixels, so the same pixels laid out as 4 x 2 and as 2 x 4 hash
    // differently; each value is mixed byte by byte, lowest byte first.
    mix(static_cast<uint32_t>(s.width));
    mix(static_cast<uint32_t>(s.height));
    for (uint32_t p : s.pixels) mix(p);
    return h;
}

bool NullPresenter::SaveLastFrame(const std::string& pngPath) {
    const Store& s = TheFrame();
    std::vector<uint8_t> bytes;
    std::string error;
    if (s.pixels.empty() ||
        !d3d8::EncodePicture(d3d8::SaveFormat::Png, s.pixels.data(), s.width, s.height, s.width, true, bytes,
                             error) ||
        !d3d8::WriteFileAtomically(pngPath, bytes, error)) {
        // An empty store fails without a message, since no error text was set.
        if (!error.empty()) std::fprintf(stderr, "hoverfare: warning: null presenter: %s\n", error.c_str());
        return false;
    }
    return true;
}

int NullPresenter::PresentCount() {
    return TheStore().presents;
}

void NullPresenter::Forget() {
    Store& s = TheStore();
    // Resets the frame and the present count together.
    s = Store{};
}
