/*
 * Every businessman passenger shares one voice set, handed over at construction.
 */
#include "passengers/businessman.h"

PassengerVoices BUSINESSMAN::voices;

BUSINESSMAN::BUSINESSMAN(const MANDEF& definition) : MAN(definition) {
    voices.GiveTo(*this);
}

void BUSINESSMAN::LoadVoices(KvInifile templateFile) {
    voices.Load(templateFile);
}
