/*
 * Builds one kind's voices from its template's folder, either as single files or as pad, digit and
 * please pieces joined together. Each wave is recorded in made, and GiveTo hands every passenger
 * pointers to them.
 */
#include "passengers/passenger_voices.h"

#include "passengers/man.h"

#include <cstdio>

void PassengerVoices::Make(KvWave& wave, const LIST<CString>& parts) {
    std::string joined;
    for (POSITION pos = parts.GetHeadPosition(); pos;) {
        // Parts are joined with '+', so pad 3 is recorded as
        // voices\\v\\pad.ogg+voices\\v\\3.ogg+voices\\v\\please.ogg.
        if (!joined.empty()) joined += '+';
        joined += parts.GetNext(pos).c_str();
    }
    made.push_back(joined);
    // A single part uses the one-file Create; several parts use the list form.
    if (parts.GetCount() == 1)
        wave.Create(parts.GetHead());
    else
        wave.Create(parts);
}

void PassengerVoices::Load(const KvInifile& templateFile) {
    // Read before the loaded check; after the first Load, later calls return without touching the
    // waves.
    const CString v = templateFile.GetSection("PARAMETERS").Get("Voices");
    if (loaded) return;
    loaded = true;
    // The game spells the first folder "Voices" for this one name only; the file layer ignores case.
    const CString folder = "voices\\" + v + "\\";
    const auto one = [](const CString& name) {
        LIST<CString> parts;
        parts.AddTail(name);
        return parts;
    };
    Make(heyTaxi, one("Voices\\" + v + "\\HeyTaxi1.ogg"));
    // Pads 1 to 9 fill pads[0] to pads[8], matching AskForPad's index.
    for (int n = 1; n <= 9; ++n) {
        char digit[4];
        std::snprintf(digit, sizeof digit, "%d", n);
        LIST<CString> parts;
        parts.AddTail(folder + "pad.ogg");
        parts.AddTail(folder + digit + ".ogg");
        parts.AddTail(folder + "please.ogg");
        Make(pads[n - 1], parts);
    }
    {
        LIST<CString> parts;
        parts.AddTail(folder + "up.ogg");
        parts.AddTail(folder + "please.ogg");
        Make(up, parts);
    }
    Make(thanks, one(folder + "thanks.ogg"));
    Make(youSuck, one(folder + "YouSuck.ogg"));
    Make(chute, one(folder + "Chute.ogg"));
    Make(die, one(folder + "Die.ogg"));
}

void PassengerVoices::GiveTo(MAN& passenger) {
    // Only pointers are handed out; the waves stay in the kind's static voices object.
    for (int i = 0; i < 9; ++i) passenger.padVoices[i] = &pads[i];
    passenger.upVoice = &up;
    passenger.thanksVoice = &thanks;
    passenger.youSuckVoice = &youSuck;
    passenger.chuteVoice = &chute;
    passenger.dieVoice = &die;
    passenger.heyTaxiVoice = &heyTaxi;
}
