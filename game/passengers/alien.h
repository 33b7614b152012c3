#pragma once
// ALIEN: the passenger kind of the template ALIEN.

#include "passengers/man.h"
#include "passengers/passenger_voices.h"
#include "tessel/kv_inifile.h"

class ALIEN : public MAN {
public:
    explicit ALIEN(const MANDEF& definition);

    // The kind's voices, from the template's voice folder; once per run.
    static void LoadVoices(KvInifile templateFile);

    static PassengerVoices voices;
};
