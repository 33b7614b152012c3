/*
 * Each SLUG built takes the kind's shared voices, loaded through LoadVoices.
 */
#include "passengers/slug.h"

PassengerVoices SLUG::voices;

SLUG::SLUG(const MANDEF& definition) : MAN(definition) {
    voices.GiveTo(*this);
}

void SLUG::LoadVoices(KvInifile templateFile) {
    voices.Load(templateFile);
}
