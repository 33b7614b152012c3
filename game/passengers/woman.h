#pragma once
// WOMAN: the passenger kind of the template WOMAN.

#include "passengers/man.h"
#include "passengers/passenger_voices.h"
#include "tessel/kv_inifile.h"

class WOMAN : public MAN {
public:
    explicit WOMAN(const MANDEF& definition);

    // The kind's voices, from the template's voice folder; once per run.
    static void LoadVoices(KvInifile templateFile);

    static PassengerVoices voices;
};
