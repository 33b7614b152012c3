#pragma once
// SLUG: the passenger kind of the template SLUG.

#include "passengers/man.h"
#include "passengers/passenger_voices.h"
#include "tessel/kv_inifile.h"

class SLUG : public MAN {
public:
    explicit SLUG(const MANDEF& definition);

    // The kind's voices, from the template's voice folder; once per run.
    static void LoadVoices(KvInifile templateFile);

    static PassengerVoices voices;
};
