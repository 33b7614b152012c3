/*
 * Every ALIEN2 passenger shares one voice set, handed over at construction.
 */
#include "passengers/alien2.h"

PassengerVoices ALIEN2::voices;

ALIEN2::ALIEN2(const MANDEF& definition) : MAN(definition) {
    voices.GiveTo(*this);
}

void ALIEN2::LoadVoices(KvInifile templateFile) {
    voices.Load(templateFile);
}
