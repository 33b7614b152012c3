// What the chime fuzz targets share: a scratch data root and user folder, the SDL_mixer device on
// the dummy audio driver, opened once, and the log kept quiet.
#pragma once

#include "chime/audio_system.h"
#include "sdl/sdl_audio_device.h"
#include "tessel/kv_log.h"
#include "tests/support/fuzz_scratch.h"

#include <cstdlib>

namespace fuzzsupport {

struct ChimeSetup {
    Scratch scratch;
    KvLogCapture quiet{std::getenv("FUZZ_LOG") != nullptr}; // FUZZ_LOG=1 shows the warnings

    ChimeSetup() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!chime::InstallAudioDevice(sdl::CreateSdlAudioDevice())) std::abort();
        if (!chime::AudioSystem::Instance().Open()) std::abort();
    }

    std::string Sound(const char* name) const { return scratch.DataRoot() + "Sounds/" + name; }
};

} // namespace fuzzsupport
