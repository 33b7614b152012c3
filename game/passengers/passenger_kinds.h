#pragma once
// The seven passenger kinds by the upper-cased name of their template: which class a passenger
// is made of, and from which template's voice folder that class speaks.

#include "mfc/c_string.h"
#include "tessel/kv_inifile.h"

#include <array>

class MAN;
class MANDEF;

struct PassengerKind {
    // Upper-cased template name.
    const char* name;
    // The template whose Voices folder the class speaks from.
    const char* voiceTemplate;
    MAN* (*make)(const MANDEF& definition);
    void (*loadVoices)(KvInifile templateFile);
};

// In the order the level start loads their voices: MAN, WOMAN, ROBOT, SLUG, ALIEN, ALIEN2, OLDMAN.
const std::array<PassengerKind, 7>& PassengerKinds();
// The row of an upper-cased name (exact comparison); BUSINESSMAN's (the "MAN" row) for any other.
const PassengerKind& PassengerKindFor(const CString& upperName);
