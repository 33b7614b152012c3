#pragma once
// ROBOT: the passenger kind of the template ROBOT.

#include "passengers/man.h"
#include "passengers/passenger_voices.h"
#include "tessel/kv_inifile.h"

class ROBOT : public MAN {
public:
    explicit ROBOT(const MANDEF& definition);

    // The kind's voices, from the template's voice folder; once per run.
    static void LoadVoices(KvInifile templateFile);

    static PassengerVoices voices;
};
