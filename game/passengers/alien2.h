#pragma once
// ALIEN2: the passenger kind of the template ALIEN2.

#include "passengers/man.h"
#include "passengers/passenger_voices.h"
#include "tessel/kv_inifile.h"

class ALIEN2 : public MAN {
public:
    explicit ALIEN2(const MANDEF& definition);

    // The kind's voices, from the template's voice folder; once per run.
    static void LoadVoices(KvInifile templateFile);

    static PassengerVoices voices;
};
