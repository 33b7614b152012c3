/*
 * Keeps one process-wide device state, built on first use with a budget read from the environment
 * and the fixed mode list. The test hooks change or read that same state, so a hook takes effect
 * on the next call into the device, texture or Direct3D code.
 */
#include "d3d8/device_state.h"
#include "d3d8/d3d8_test_hooks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace d3d8::detail {

namespace {
constexpr uint64_t kDefaultBudgetMb = 256;
constexpr uint64_t kMaxBudgetMb = 1u << 20; // a terabyte: anything above is a typing error
} // namespace

// Returns bytes, not MiB: "512" gives 512 << 20 = 536870912. Unset or empty text falls back to the
// default.
uint64_t BudgetFromEnvironment() {
    const char* text = std::getenv("HOVERFARE_VIDEO_BUDGET_MB");
    if (!text || !*text) return kDefaultBudgetMb << 20;
    char* end = nullptr;
    // strtoull reports overflow only through errno, so errno must be zero beforehand.
    errno = 0;
    unsigned long long mb = std::strtoull(text, &end, 10);
    // Trailing text fails the end check ("12MB" stops at 'M'), and zero, sizes above the cap and a
    // leading minus are refused.
    if (errno != 0 || *end != '\0' || mb == 0 || mb > kMaxBudgetMb || text[0] == '-') {
        std::fprintf(stderr,
                     "hoverfare: warning: d3d8: HOVERFARE_VIDEO_BUDGET_MB=\"%s\" is not a size in MiB "
                     "(1 to %llu); using %llu\n",
                     text, static_cast<unsigned long long>(kMaxBudgetMb),
                     static_cast<unsigned long long>(kDefaultBudgetMb));
        return kDefaultBudgetMb << 20;
    }
    return static_cast<uint64_t>(mb) << 20;
}

std::vector<D3DDISPLAYMODE> FixedModes() {
    std::vector<D3DDISPLAYMODE> modes;
    const UINT sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& size : sizes) {
        modes.push_back({size[0], size[1], 60, D3DFMT_X8R8G8B8});
        modes.push_back({size[0], size[1], 60, D3DFMT_R5G6B5});
    }
    return modes;
}

// Built once, on the first call.
DeviceState& State() {
    // Never destroyed: textures released during exit still give their bytes back.
    static DeviceState* state = [] {
        auto* s = new DeviceState;
        s->budget = BudgetFromEnvironment();
        s->modes = FixedModes();
        return s;
    }();
    return *state;
}

void Warn(const char* text) {
    std::fprintf(stderr, "hoverfare: warning: d3d8: %s\n", text);
}

} // namespace d3d8::detail

namespace d3d8test {

using d3d8::detail::State;

void SetDeviceLost(bool lost) {
    State().lost = lost;
    // Ending a loss also drops readyForReset, so TestCooperativeLevel goes straight back to
    // D3D_OK.
    if (!lost) State().readyForReset = false;
}

void SetReadyForReset() {
    // Does nothing unless lost, so this hook never sets readyForReset without lost.
    if (State().lost) State().readyForReset = true;
}

void SetBudget(uint64_t bytes) {
    State().budget = bytes;
}

void SetAdapterModes(const D3DDISPLAYMODE* modes, unsigned count) {
    if (!modes || count == 0) {
        State().modes = d3d8::detail::FixedModes();
        return;
    }
    State().modes.assign(modes, modes + count);
}

D3DPRESENT_PARAMETERS LastPresentParameters() {
    return State().lastParameters;
}

D3DFORMAT LastCheckedFormat() {
    return State().lastChecked;
}

void ResetHooks() {
    auto& s = State();
    s.lost = false;
    s.readyForReset = false;
    // Rereads the environment as at start-up; used is left alone, so live textures keep their
    // bytes counted.
    s.budget = d3d8::detail::BudgetFromEnvironment();
    s.modes = d3d8::detail::FixedModes();
    s.lastParameters = D3DPRESENT_PARAMETERS{};
    s.lastChecked = D3DFMT_UNKNOWN;
}

} // namespace d3d8test
