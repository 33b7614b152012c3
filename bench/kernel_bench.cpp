// The kernel's frame cost: 300 moving sprites of 12 types with 30 registered type pairs (pixel
// collision tests included) drawn over a backdrop through the real back-end module, headless.
// Prints the mean time of one SpriteFlip without presenting. --quick runs a short pass (CI).

#include "d3d8/presenter.h"
#include "lumen/kv_lumen_app.h"
#include "lumen/kv_sprite.h"
#include "lumen/lumen.h"
#include "tessel/kv_path.h"
#include "testing/harness.h"
#include "testing/test_files.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Each of the 12 types is used by 300 / 12 = 25 sprites; the pair loop below stops registering
// once it reaches 30 pairs.
constexpr int kSprites = 300;
constexpr int kTypes = 12;
constexpr int kPairs = 30;

// A filled disc of one colour on transparent corners.
void WriteDisc(const std::string& path, int size, uint32_t rgb) {
    // A pixel is opaque when its centre lies inside the radius. For size 24, r is 12 and corner
    // pixel (0, 0) has its centre at (-11.5, -11.5), 264.5 from the middle squared against 144, so
    // it stays 0 and is fully transparent.
    const double r = size / 2.0;
    kvtesting::WriteBmp(path, size, size, [&](int x, int y) {
        double dx = x + 0.5 - r;
        double dy = y + 0.5 - r;
        return dx * dx + dy * dy < r * r ? 0xFF000000u | rgb : 0u;
    });
}

// OnAnimate does nothing, so the game adds no work of its own to a frame; main moves the balls
// between flips.
class BenchApp : public KvLumenApp {
public:
    void OnAnimate() override {}
};

struct Ball : KvSprite {
    long contacts = 0;
    // Only contacts with a positive impact are counted; a call with null info adds nothing.
    void OnCollision(CString, const ISECT_INFO* info) override { contacts += info ? info->impact > 0 : 0; }
};

} // namespace

int main(int argc, char** argv) {
    // Only an exact first argument of --quick selects the short pass; any other argument is
    // ignored.
    bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int frames = quick ? 60 : 2000;

    kvtesting::TempFolder folder("hoverfare-kernel-bench");
    if (!folder.Valid()) return 1;
    const std::string root = folder.Path();
    KvSetDataRoot(root.c_str());
    // The sizes cycle 24, 28, 32, 36. The colour for type 11 is 0x204080 + 11 * 0x0B1713, still
    // below 0x1000000, so it never reaches the alpha byte that WriteDisc sets.
    for (int t = 0; t < kTypes; ++t)
        WriteDisc(root + "/ball" + std::to_string(t) + ".bmp", 24 + (t % 4) * 4,
                  0x204080u + uint32_t(t) * 0x0B1713u);
    WriteDisc(root + "/backdrop.bmp", 512, 0x102030u);

    kvtesting::Harness harness;
    d3d8::SetPresenterFactory(nullptr); // the frame is measured without presenting it
    BenchApp app;
    if (!harness.OpenDisplay(app)) {
        std::fprintf(stderr,
                     "kernel_bench: cannot open the headless display (libvellum.so beside the program?)\n");
        return 1;
    }

    // 30 pairs among 12 types: each type with the next 2.5 on average.
    int pairs = 0;
    // Even a takes every b from a upward and odd a takes only a, a+1 and a+2. The counts run 12,
    // 3, 10, 3, 2, and the loop stops at a = 4 after b = 5.
    for (int a = 0; a < kTypes && pairs < kPairs; ++a)
        for (int d = 0; d < kTypes && pairs < kPairs; ++d) {
            // b wraps round past the last type; skipping b < a keeps the first type of each pair
            // no greater than the second.
            int b = (a + d) % kTypes;
            if (b < a || (d > 2 && a % 2)) continue;
            KvSprite::RegisterCollision(("T" + std::to_string(a)).c_str(), ("T" + std::to_string(b)).c_str());
            ++pairs;
        }

    KvOverlay backdrop(900);
    backdrop.InitKeyed("backdrop.bmp", false);
    backdrop.SetScreenPos(144, 44);
    backdrop.RegisterThis();

    // Seed 1 gives every run the same start: x in 0..759, y in 0..559 and each velocity component
    // in -80..80.
    std::mt19937 random(1);
    std::vector<std::unique_ptr<Ball>> balls;
    for (int i = 0; i < kSprites; ++i) {
        auto ball = std::make_unique<Ball>();
        int t = i % kTypes;
        ball->InitKeyed(("ball" + std::to_string(t) + ".bmp").c_str(), false);
        // The type name matches the T<n> names the pairs were registered with, so these sprites
        // take part in the collision tests.
        ball->SetType(("T" + std::to_string(t)).c_str());
        ball->SetScreenPos(int(random() % 760), int(random() % 560));
        ball->SetVelocity(int(random() % 161) - 80, int(random() % 161) - 80);
        balls.push_back(std::move(ball));
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration flipTime{};
    for (int f = 0; f < frames; ++f) {
        // The game's part of a frame (not measured): keep the balls on screen.
        for (auto& b : balls) {
            int x = b->ScreenX(), y = b->ScreenY();
            int vx = b->GetXVelocity(), vy = b->GetYVelocity();
            // A velocity is reversed only while the ball is past an edge and still heading
            // outward, so it is not flipped back each frame while it is still outside.
            if ((x < 0 && vx < 0) || (x > 770 && vx > 0)) vx = -vx;
            if ((y < 0 && vy < 0) || (y > 570 && vy > 0)) vy = -vy;
            if (vx != b->GetXVelocity() || vy != b->GetYVelocity()) b->SetVelocity(vx, vy);
        }
        // The clock moves 10 ms before each flip; only SpriteFlip itself is timed.
        harness.Advance(10);
        auto start = Clock::now();
        LUMEN::SpriteFlip();
        flipTime += Clock::now() - start;
    }
    long contacts = 0;
    for (auto& b : balls) contacts += b->contacts;
    // The mean is the summed flip time divided by the frame count.
    double ms = std::chrono::duration<double, std::milli>(flipTime).count() / frames;
    std::printf("kernel_bench: %d sprites, %d type pairs, %d frames%s\n", kSprites, pairs, frames,
                quick ? " (quick)" : "");
    std::printf("kernel_bench: %.3f ms per SpriteFlip (motion, animation, collisions, drawing; no present)\n",
                ms);
    std::printf("kernel_bench: %.1f contacts per frame\n", double(contacts) / frames);

    balls.clear();
    app.UninitGraphics();
    kvtesting::Harness::ResetKernel();
    return 0;
}
