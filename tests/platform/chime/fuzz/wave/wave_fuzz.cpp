// libFuzzer target: one sound file under the sound folder, made into a wave the way the game makes
// its sounds (alone and joined with another part), played, positioned, looped and stopped. Bytes
// that chime does not let through to the mixer make no sound.

#include "chime/kv_wave.h"
#include "chime/sound_form.h"
#include "tests/platform/chime/fuzz/chime_fuzz_setup.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A valid part to join the fuzzed one to: 16-bit mono PCM, 8 samples.
const uint8_t kPart[] = {'R', 'I', 'F', 'F', 52, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                         ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC,
                         0,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  16,   0,   0,   0,    0,
                         1,   0,   2,   0,   3,  0, 4,   0,   5,   0,    6,    0,   7,   0,    8};

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::ChimeSetup* setup = [] {
        auto* s = new fuzzsupport::ChimeSetup;
        fuzzsupport::Scratch::Write(s->Sound("part.wav"), kPart, sizeof kPart);
        return s;
    }();
    setup->quiet.Clear();
    fuzzsupport::Scratch::Write(setup->Sound("fuzz.wav"), data, size);
    std::string error;
    const bool passes = chime::CheckSoundForm(data, size, chime::SoundUse::Effect, error);
    {
        KvWave wave;
        const bool created = wave.Create("fuzz.wav");
        Check(passes || !created);
        if (created) {
            wave.Play();
            wave.Play(-2000, 5000, 1);
            wave.IsPlaying();
            wave.Stop();
        }
        LIST<CString> parts;
        parts.AddTail("part.wav");
        parts.AddTail("fuzz");
        KvWave joined;
        if (joined.Create(parts)) {
            joined.Play(0, -10000, 0);
            joined.Stop();
        }
    }
    return 0;
}
