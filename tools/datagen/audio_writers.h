// Sound file encoders: RIFF WAVE (16-bit PCM, mono) and Ogg Vorbis.
#pragma once

#include "image_writers.h"
#include "synth.h"

namespace datagen {

Bytes EncodeWav(const Wave& w);
// VBR quality 0.3; the stream serial is fixed by the caller so that the bytes never vary.
Bytes EncodeOgg(const Wave& w, int serial);

} // namespace datagen
