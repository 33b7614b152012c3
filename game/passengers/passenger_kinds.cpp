#include "core/passenger_kinds.h"

#include "core/alien.h"
#include "core/alien2.h"
#include "core/businessman.h"
#include "core/oldman.h"
#include "core/robot.h"
#include "core/slug.h"
#include "core/woman.h"

namespace {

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
    return PassengerKinds()[0];
}
