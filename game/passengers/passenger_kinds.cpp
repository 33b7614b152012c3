/*
 * Builds, on first call, a table of the seven passenger kinds, each with a factory and a voice
 * loader. PassengerKindFor scans the table for the exact upper-cased name and falls back to the
 * first row.
 */
#include "passengers/passenger_kinds.h"

#include "passengers/alien.h"
#include "passengers/alien2.h"
#include "passengers/businessman.h"
#include "passengers/oldman.h"
#include "passengers/robot.h"
#include "passengers/slug.h"
#include "passengers/woman.h"

namespace {

// Instantiated per class, so each row holds a plain function pointer that creates that kind.
template <class KIND> MAN* Make(const MANDEF& definition) {
    return new KIND(definition);
}

} // namespace

const std::array<PassengerKind, 7>& PassengerKinds() {
    static const std::array<PassengerKind, 7> kinds = {{
        {"MAN", "MAN", Make<BUSINESSMAN>, BUSINESSMAN::LoadVoices},
        {"WOMAN", "WOMAN", Make<WOMAN>, WOMAN::LoadVoices},
        {"ROBOT", "ROBOT", Make<ROBOT>, ROBOT::LoadVoices},
        {"SLUG", "SLUG", Make<SLUG>, SLUG::LoadVoices},
        {"ALIEN", "ALIEN", Make<ALIEN>, ALIEN::LoadVoices},
        {"ALIEN2", "ALIEN2", Make<ALIEN2>, ALIEN2::LoadVoices},
        {"OLDMAN", "OLDMAN", Make<OLDMAN>, OLDMAN::LoadVoices},
    }};
    return kinds;
}

const PassengerKind& PassengerKindFor(const CString& upperName) {
    for (const PassengerKind& kind : PassengerKinds())
        if (upperName == kind.name) return kind;
    // Any unknown name falls back to the MAN row.
    return PassengerKinds()[0];
}
