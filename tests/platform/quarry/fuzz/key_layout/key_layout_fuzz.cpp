// libFuzzer target: keyboard.ini, as the player's copy in the user folder and as the data root's
// file, applied to the game's key definitions the way the game does at start-up.

#include "quarry/key_code.h"
#include "quarry/key_layout.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_log.h"
#include "tests/support/fuzz_scratch.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Setup {
    fuzzsupport::Scratch scratch;
    KvLogCapture quiet{false};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup* setup = new Setup;
    setup->quiet.Clear();
    // Odd sizes go to the player's copy (over the data root's defaults), even sizes to the data root.
    const bool userCopy = size % 2 != 0;
    const std::string user = setup->scratch.UserDir() + "keyboard.ini";
    const std::string shipped = setup->scratch.DataRoot() + "keyboard.ini";
    std::remove(user.c_str());
    if (userCopy) {
        static const char kDefaults[] = "[KeyDefs]\nThrust Left=0x250000\nAccept=0x0d\n";
        fuzzsupport::Scratch::Write(shipped, reinterpret_cast<const uint8_t*>(kDefaults),
                                    sizeof kDefaults - 1);
        fuzzsupport::Scratch::Write(user, data, size);
    } else {
        fuzzsupport::Scratch::Write(shipped, data, size);
    }

    KEYDEF defs[] = {{"Thrust Left", 0x250000}, {"Thrust Right", 0x270000}, {"Thrust Up", 0x260000},
                     {"Thrust Down", 0x280000}, {"Landing Gear", 0x20},     {"Toggle Radar", 0x09},
                     {"Accept", 0x0d}};
    LIST<KEYDEF*> keys;
    for (KEYDEF& def : defs) keys.AddTail(&def);
    KvInifile ini("keyboard.ini", true);
    quarry::ApplyKeyLayout(keys, ini, "KeyDefs");
    // Every definition holds a key the game can compare against and name.
    for (const KEYDEF& def : defs) {
        char shown[16];
        unsigned again = 0;
        Check(def.key != 0 && quarry::KeyCodeName(def.key, shown) != nullptr);
        if (def.key >= 0x10000) {
            char number[16];
            std::snprintf(number, sizeof number, "0x%X", def.key);
            Check(quarry::ParseKeyCode(number, again) && again == def.key);
        }
    }
    return 0;
}
