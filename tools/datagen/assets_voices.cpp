// Passenger voices: 17 words for each of the seven kinds under Sounds\voices\<V>\.
#include "asset_list.h"
#include "audio_writers.h"
#include "voice.h"

namespace datagen {

void AddVoiceAssets(AssetList& list) {
    for (const VoiceKind& kind : VoiceKinds()) {
        list.push_back(
            {"Sounds\\voices\\" + kind.folder, [&kind](Output& out) {
                 for (const std::string& word : VoiceWords()) {
                     const std::string name = "Sounds\\voices\\" + kind.folder + "\\" + word + ".ogg";
                     Wave w = SpeakWord(word, kind);
                     // Masking the top bit keeps the hash non-negative as an int, and the serial
                     // depends on the file name alone.
                     out.WriteFile(name, EncodeOgg(w, static_cast<int>(HashName(name) & 0x7fffffff)));
                 }
             }});
    }
}

} // namespace datagen
