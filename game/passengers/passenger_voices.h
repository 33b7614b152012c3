#pragma once
// PassengerVoices: the fifteen class-wide voices of one passenger kind, loaded at most once per
// run from the voice folder its template names, and handed to every passenger of the kind.

#include "chime/kv_wave.h"
#include "tessel/kv_inifile.h"

#include <string>
#include <vector>

class MAN;

class PassengerVoices {
public:
    PassengerVoices() = default;
    PassengerVoices(const PassengerVoices&) = delete;
    PassengerVoices& operator=(const PassengerVoices&) = delete;

    // Loads the voices from the folder of the template's [PARAMETERS] Voices, unless they were
    // loaded before in this run.
    void Load(const KvInifile& templateFile);
    // Points the passenger's voice pointers at these waves.
    void GiveTo(MAN& passenger);

    KvWave heyTaxi;
    KvWave pads[9];
    KvWave up;
    KvWave thanks;
    KvWave youSuck;
    KvWave chute;
    KvWave die;
    bool loaded = false;
    // Every wave as it was made, in the order of making (parts joined by '+'): what a missing
    // file warning refers to.
    std::vector<std::string> made;

private:
    void Make(KvWave& wave, const LIST<CString>& parts);
};
