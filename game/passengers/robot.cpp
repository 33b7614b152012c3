/*
 * Each ROBOT built takes the kind's shared voices, which LoadVoices fills from the template.
 */
#include "passengers/robot.h"

PassengerVoices ROBOT::voices;

ROBOT::ROBOT(const MANDEF& definition) : MAN(definition) {
    voices.GiveTo(*this);
}

void ROBOT::LoadVoices(KvInifile templateFile) {
    voices.Load(templateFile);
}
