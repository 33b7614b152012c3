// libFuzzer target: one settings.ini in the user folder, read by the settings store the way the
// game reads it, then changed once (so the store writes the file again) and read back from the
// written file: every value must come back as it was read.

#include "tessel/kv_log.h"
#include "tessel/kv_reg.h"
#include "tests/support/fuzz_scratch.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Names the game reads and writes.
const char* const kNames[] = {"SoundEnabled",   "MusicEnabled",     "MusicVolume", "QuickStart",
                              "LastName",       "CompletedPlanet",  "BestLevel",   "HasFinishedGame",
                              "EnableJoystick", "UseStereoEffects", "ForceLevel"};
const char* const kSubKeys[] = {"", "Fuzz"};

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Seen {
    bool hasNumber = false;
    DWORD number = 0;
    bool hasText = false;
    std::string text;
    bool operator==(const Seen& o) const {
        return hasNumber == o.hasNumber && number == o.number && hasText == o.hasText && text == o.text;
    }
};

std::vector<Seen> Snapshot(const KvReg& reg) {
    std::vector<Seen> all;
    for (const char* sub : kSubKeys) {
        KvConstReg view(reg, sub);
        for (const char* name : kNames) {
            Seen seen;
            seen.hasNumber = view.Get(name, seen.number);
            CString text;
            seen.hasText = view.Get(name, text);
            if (seen.hasText) seen.text.assign(text.c_str(), static_cast<size_t>(text.GetLength()));
            // The plain key answers the same through KvReg.
            if (!*sub) Check(reg.GetDword(name, 12345) == (seen.hasNumber ? seen.number : 12345u));
            all.push_back(seen);
        }
    }
    return all;
}

struct Setup {
    fuzzsupport::Scratch scratch;
    KvLogCapture quiet{false};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    setup->quiet.Clear();
    fuzzsupport::Scratch::Write(setup->scratch.UserDir() + "settings.ini", data, size);
    tesseltest::ResetSettings();

    KvReg reg;
    const std::vector<Seen> before = Snapshot(reg);
    // A name nobody wrote yet, written as a change: the file is written again.
    const std::string text(reinterpret_cast<const char*>(data), size < 24 ? size : 24);
    if (!reg.Put("FuzzText", text.c_str())) return 0;

    tesseltest::ResetSettings();
    KvReg again;
    Check(Snapshot(again) == before);
    CString back;
    Check(again.GetString("FuzzText", back));
    // A NUL byte ends the text as the game passes it.
    Check(std::string(back.c_str(), static_cast<size_t>(back.GetLength())) == text.c_str());
    return 0;
}
