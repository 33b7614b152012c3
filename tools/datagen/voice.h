// Passenger speech: a glottal buzz through formant filters, one phoneme string per
// word, pitch and timbre per passenger kind. Words are told apart by rhythm and
// melody more than by exact sounds.
#pragma once

#include "synth.h"

#include <string>
#include <vector>

namespace datagen {

struct VoiceKind {
    std::string folder;  // "Man", "Woman", ... under Sounds/voices/
    double pitch;        // Hz
    double formantScale; // >1 smaller head, <1 bigger
    double speed;        // >1 speaks faster
    double vibratoRate;  // Hz
    double vibratoDepth; // fraction of the pitch
    double ringFreq;     // ring modulation (robot), 0 = none
    double gurgle;       // slow bubbling amplitude modulation (slug), 0..1
    double breath;       // noise mixed into the buzz, 0..1
    bool squareBuzz;     // robotic square source
};

// The seven kinds in template order: MAN, WOMAN, OLDMAN, ROBOT, SLUG, ALIEN, ALIEN2.
const std::vector<VoiceKind>& VoiceKinds();
// File names (without ".ogg") of the 17 words each kind speaks.
const std::vector<std::string>& VoiceWords();
// Speaks one word of VoiceWords(); unknown words give silence.
Wave SpeakWord(const std::string& word, const VoiceKind& kind);

} // namespace datagen
