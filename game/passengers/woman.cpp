/*
 * Each WOMAN built takes the kind's shared voices, loaded through LoadVoices.
 */
#include "passengers/woman.h"

PassengerVoices WOMAN::voices;

WOMAN::WOMAN(const MANDEF& definition) : MAN(definition) {
    voices.GiveTo(*this);
}

void WOMAN::LoadVoices(KvInifile templateFile) {
    voices.Load(templateFile);
}
