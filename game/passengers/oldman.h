#pragma once
// OLDMAN: the passenger kind of the template OLDMAN.

#include "passengers/man.h"
#include "passengers/passenger_voices.h"
#include "tessel/kv_inifile.h"

class OLDMAN : public MAN {
public:
    explicit OLDMAN(const MANDEF& definition);

    // The kind's voices, from the template's voice folder; once per run.
    static void LoadVoices(KvInifile templateFile);

    static PassengerVoices voices;
};
