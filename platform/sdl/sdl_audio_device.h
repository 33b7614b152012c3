#pragma once
// The SDL_mixer output for chime. No SDL type crosses this header.

#include "chime/audio_device.h"

#include <memory>

namespace sdl {

std::unique_ptr<chime::AudioDevice> CreateSdlAudioDevice();

} // namespace sdl
