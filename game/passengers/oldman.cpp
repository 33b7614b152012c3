/*
 * Old man kind: every instance shares the class voices, loaded once per run.
 */
#include "passengers/oldman.h"

PassengerVoices OLDMAN::voices;

OLDMAN::OLDMAN(const MANDEF& definition) : MAN(definition) {
    voices.GiveTo(*this);
}

void OLDMAN::LoadVoices(KvInifile templateFile) {
    voices.Load(templateFile);
}
