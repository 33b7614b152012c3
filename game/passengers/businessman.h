#pragma once
// BUSINESSMAN: the passenger kind of the template MAN and of every name that is not one of the six
// others; it speaks with the voices of the template MAN.

#include "passengers/man.h"
#include "passengers/passenger_voices.h"
#include "tessel/kv_inifile.h"

class BUSINESSMAN : public MAN {
public:
    explicit BUSINESSMAN(const MANDEF& definition);

    // The kind's voices, from the template's voice folder; once per run.
    static void LoadVoices(KvInifile templateFile);

    static PassengerVoices voices;
};
