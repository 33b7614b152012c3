/*
 * Every alien passenger shares one voice set, handed over at construction.
 */
#include "passengers/alien.h"

PassengerVoices ALIEN::voices;

ALIEN::ALIEN(const MANDEF& definition) : MAN(definition) {
    voices.GiveTo(*this);
}

void ALIEN::LoadVoices(KvInifile templateFile) {
    voices.Load(templateFile);
}
