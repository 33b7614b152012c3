/*
 * Supports the back-end tests. VellumCreateEngine opens the module once and keeps its engine
 * factory. SetUp resets the hooks, installs the null presenter, makes a private temporary data
 * root and builds an 800x600 engine whose primary surface has an attached back buffer. TearDown
 * releases the test's surfaces before the engine and expects surface memory back at zero. The
 * helpers write PNGs and hand-built 8-bit mask BMPs into that root, load them into surfaces that
 * are released at the end, and read surfaces or the presented frame back as 0xAARRGGBB images.
 */
#include "vellum_fixture.h"

#include "d3d8/picture_codec.h"
#include "null/null_presenter.h"
#include "tessel/kv_path.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

CreateEngineFn VellumCreateEngine() {
    // The static lambda runs only once per process. A load failure is reported as a test failure
    // and null is kept, so every later call also gets null and the load is not retried.
    static CreateEngineFn create = [] {
        void* module = dlopen(VELLUM_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            ADD_FAILURE() << "cannot load " << VELLUM_MODULE << ": " << dlerror();
            return CreateEngineFn(nullptr);
        }
        // A data pointer becomes a function pointer by its bytes, as POSIX guarantees they match.
        void* symbol = dlsym(module, kCreateEngineSymbol);
        // If dlsym finds no symbol, fn stays null and SetUp's ASSERT_NE stops the test before
        // create is called.
        CreateEngineFn fn = nullptr;
        static_assert(sizeof fn == sizeof symbol, "pointer sizes");
        std::memcpy(&fn, &symbol, sizeof fn);
        return fn;
    }();
    return create;
}

void VellumTest::SetUp() {
    d3d8test::ResetHooks();
    NullPresenter::Install();
    NullPresenter::Forget();
    // mkdtemp overwrites the XXXXXX in place. The trailing slash added below lets the helpers join
    // bare file names with m_root + name.
    char pattern[] = "/tmp/hoverfare-vellum-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_root = std::string(pattern) + "/";
    // Set before the engine is created, so names handed to Load, such as Picture's "pictureN.png",
    // resolve inside this test's folder.
    KvSetDataRoot(m_root.c_str());
    CreateEngineFn create = VellumCreateEngine();
    ASSERT_NE(create, nullptr);
    engine = create();
    // ClearScreen hard-codes the same 800x600, so both must change together.
    ASSERT_TRUE(engine->Init(800, 600, 32, true, nullptr));
    ASSERT_TRUE(engine->CreateSurface(&primary));
    ASSERT_TRUE(engine->CreateSurface(&back));
    ASSERT_TRUE(primary->AttachBackBuffer(back));
}

void VellumTest::TearDown() {
    // Test surfaces go first, then the back buffer and primary, and the engine last.
    // GetSurfaceMemory is only read once every surface has given its memory back.
    for (ISURFACE* s : m_surfaces) s->Release();
    if (back) back->Release();
    if (primary) primary->Release();
    if (engine) {
        EXPECT_EQ(engine->GetSurfaceMemory(), 0) << "every surface gives back what it counted";
        engine->Release();
    }
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
    // Reset again, so hooks set by one test never reach the next.
    d3d8test::ResetHooks();
}

void VellumTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(m_root + name, std::ios::binary);
    // Binary mode writes the bytes unchanged, with no newline translation.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void VellumTest::WritePng(const std::string& name, const Image& image) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(d3d8::EncodePicture(d3d8::SaveFormat::Png, image.pixels.data(), image.width, image.height,
                                    image.width, false, bytes, error))
        << error;
    WriteFile(name, bytes);
}

void VellumTest::WriteMask(const std::string& name, int width, int height, uint8_t (*alpha)(int x, int y),
                           int gap) {
    // Each BMP row is padded to a multiple of 4 bytes: width 5 gives 8, width 8 stays 8.
    const int row = (width + 3) & ~3;
    std::vector<uint8_t> b = {'B', 'M'};
    auto put32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&b](uint32_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    // 14-byte file header, 40-byte info header and 256 palette entries of 4 bytes make 1078, plus
    // the gap. A 5x2 mask with gap 0 gives offset 1078 and file size 1078 + 8*2 = 1094.
    const uint32_t offset = 14 + 40 + 1024 + gap;
    // The header fields follow in BMP order, each little-endian: size, reserved, bfOffBits, then
    // the info header.
    put32(offset + row * height);
    put32(0);
    put32(offset);
    put32(40);
    put32(width);
    // A positive height marks bottom-up rows, which is why the pixel loop runs from height - 1
    // down to 0.
    put32(height);
    put16(1);
    put16(8);
    put32(0);
    put32(row * height);
    put32(0);
    put32(0);
    put32(256);
    put32(0);
    for (int i = 0; i < 256; ++i) put32(0x010101u * i); // a grey ramp, never read
    // The 0xEE filler sits between palette and pixels, so a reader that ignores bfOffBits reads
    // the wrong bytes.
    for (int i = 0; i < gap; ++i) b.push_back(0xEE);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < row; ++x) b.push_back(x < width ? alpha(x, y) : 0);
    WriteFile(name, b);
}

ISURFACE* VellumTest::NewSurface() {
    ISURFACE* s = nullptr;
    EXPECT_TRUE(engine->CreateSurface(&s));
    // Recorded so TearDown releases it.
    m_surfaces.push_back(s);
    return s;
}

ISURFACE* VellumTest::Picture(const Image& image, bool colorKey) {
    // The counter is shared by every test in the process, so names run picture1.png, picture2.png
    // and so on, and no picture overwrites another.
    static int counter = 0;
    const std::string name = "picture" + std::to_string(++counter) + ".png";
    WritePng(name, image);
    ISURFACE* s = NewSurface();
    EXPECT_TRUE(s->Load(name.c_str(), colorKey, false));
    return s;
}

Image VellumTest::Read(ISURFACE* surface) {
    Image image;
    image.width = surface->Width();
    image.height = surface->Height();
    std::vector<KvPixel> pixels(static_cast<size_t>(image.width) * image.height);
    const RECT all = {0, 0, image.width, image.height};
    EXPECT_TRUE(surface->GetPixels(&all, pixels.data(), false, false));
    for (const KvPixel& p : pixels) {
        // Transparency 0 means opaque (255); otherwise alpha is 256 - t. For example t=1 gives
        // 255, t=128 gives 128, and t=256 gives 0.
        const uint32_t alpha = p.transparency == 0 ? 255u : static_cast<uint32_t>(256 - p.transparency);
        image.pixels.push_back((alpha << 24) | p.colour);
    }
    return image;
}

Image VellumTest::Screen() {
    // Flip presents the back buffer, so LastFrame afterwards holds what was drawn.
    EXPECT_TRUE(primary->Flip());
    Image image;
    image.width = NullPresenter::FrameWidth();
    image.height = NullPresenter::FrameHeight();
    image.pixels = NullPresenter::LastFrame();
    return image;
}

void VellumTest::ClearScreen(COLORREF colour) {
    // Must match the 800x600 passed to Init in SetUp.
    const RECT all = {0, 0, 800, 600};
    back->DrawRect(&all, colour, colour);
}

Image TestSprite(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t alpha = 255;
            if (x == width - 1 && y == 0) alpha = 0;           // a transparent corner
            if (y == height - 1 && x < width / 2) alpha = 128; // a half-transparent edge
            // Red ramps from 40 to 240 across the row: width 5, x=4 gives 40 + 800/4 = 240. max(1,
            // ...) avoids dividing by zero when width is 1.
            const uint32_t r = 40 + (x * 200) / std::max(1, width - 1);
            const uint32_t g = 40 + (y * 200) / std::max(1, height - 1);
            const uint32_t b = (x < width / 3 && y < height / 3) ? 255 : 60; // a mark in the top-left
            image.pixels.push_back((alpha << 24) | (r << 16) | (g << 8) | b);
        }
    return image;
}

Image Solid(int width, int height, uint32_t argb) {
    // The product is taken in size_t so large sizes do not overflow int.
    return Image{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb)};
}

Image Crop(const Image& image, const RECT& r) {
    // Precondition: r lies inside image, because At indexes without bounds checks.
    Image out{r.right - r.left, r.bottom - r.top, {}};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.pixels.push_back(image.At(x, y));
    return out;
}

bool ConstantLight::GetValue(int column, int top, int bottom, const int** out, CPoint* offset) {
    // Without the column, the base PIXEL_OP<int> behaviour answers.
    if (!m_useColumn) return PIXEL_OP<int>::GetValue(column, top, bottom, out, offset);
    // Fills bottom - top copies of the light. The returned pointer points into m_column, so it
    // stays valid only until the next call. offset is left untouched.
    m_column.assign(static_cast<size_t>(bottom - top), m_light);
    *out = m_column.data();
    return true;
}

bool ConstantLight::GetIntensity(int, int, int& percent) {
    // A negative percent means this effect offers no intensity.
    if (m_percent < 0) return false;
    percent = m_percent;
    return true;
}
