// The passenger manager on the application: when the next passenger comes and from which pad, his
// falling fare, what a landing does, boarding, the destination, and the delivery with fare and tip.
#include "app/hoverfare.h"

#include "level_objects/fuel.h"
#include "passengers/man.h"
#include "level_objects/pad.h"
#include "passengers/passenger_kinds.h"
#include "level_objects/piece_template.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_random.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr DWORD kSpawnDelayMs = 4000;

// Removes the first entry equal to value, if any.
void Strike(LIST<int>& pads, int value) {
    if (POSITION pos = pads.Find(value)) pads.RemoveAt(pos);
}

} // namespace

void Hoverfare::ShuffleCustomerPads() {
    for (int i = m_customerPads.GetCount() - 1; i >= 1; --i) {
        const int j = RandomRange(0, i);
        std::swap(m_customerPads[unsigned(i)], m_customerPads[unsigned(j)]);
    }
}

// --- Definitions -----------------------------------------------------------------------------------

MANDEF* Hoverfare::FindManDef(int pad) {
    for (POSITION pos = m_customers.GetHeadPosition(); pos;) {
        MANDEF& def = m_customers.GetNext(pos);
        if (def.pad == pad) return &def;
    }
    return nullptr;
}

MANDEF Hoverfare::GetManDefForPad(int pad) {
    const MANDEF* def = FindManDef(pad);
    return def ? *def : MANDEF();
}

MANDEF Hoverfare::FirstFreeManDef(const LIST<int>& pads) {
    for (POSITION pos = pads.GetHeadPosition(); pos;) {
        const MANDEF* def = FindManDef(pads.GetNext(pos));
        if (def && def->available) return *def;
    }
    return MANDEF();
}

MANDEF Hoverfare::PickManDef() {
    return FirstFreeManDef(m_customerPads);
}

MANDEF Hoverfare::PadOneManDef() {
    if (const MANDEF* def = FindManDef(1)) return *def;
    // A level without a customer on pad 1: the first customer that can take a passenger, else the
    // first customer; never a definition at no place.
    for (POSITION pos = m_customers.GetHeadPosition(); pos;) {
        const MANDEF& def = m_customers.GetNext(pos);
        if (def.available) return def;
    }
    return m_customers.IsEmpty() ? MANDEF() : m_customers.GetHead();
}

PIECE_TEMPLATE* Hoverfare::ChoosePassengerKind() {
    if (!m_forceLastMan.IsEmpty() && m_customerPads.GetCount() == 1) {
        PIECE_TEMPLATE* forced = PIECE_TEMPLATE::Find(m_forceLastMan);
        if (forced && KvString(forced->GetType()).equi("Customer")) return forced;
        const KvString key = "force-last-man:" + Inifile().FileName() + ":" + m_forceLastMan;
        KvWarnOnce(
            key.c_str(),
            "%s: ForceLastMan \"%s\" names no passenger template; the last passenger is of a random kind",
            Inifile().FileName().c_str(), m_forceLastMan.c_str());
    }
    const int count = MAN::levelKinds.GetCount();
    if (count == 0) return nullptr;
    return MAN::levelKinds[unsigned(RandomRange(0, count - 1))];
}

// --- One step --------------------------------------------------------------------------------------

void Hoverfare::UpdateCustomers() {
    if (m_police.IsVisible()) return;
    if (!m_passenger) {
        if (m_passengerTimer.IsPaused() || m_passengerTimer.Elapsed() < kSpawnDelayMs) return;
        m_passengerTimer.Restart();
        SpawnCustomer();
        return;
    }
    if (m_landed) CallCustomerToTaxi();
    MAN* man = m_passenger;
    if (!man) return;
    if (man->waiting || man->aboard) {
        const int64_t fare = int64_t(man->bonus) - int64_t(man->fareClock().Elapsed() / 30);
        SetFare(int(std::max<int64_t>(man->minBonus, fare)));
    }
    if (man->waiting) {
        CheckBoarded();
        return;
    }
    if (man->aboard) return;
    // Walking away or fading out: he finishes by himself; the next one comes in 4 s.
    m_passengerTimer.Restart();
    m_passenger = nullptr;
    m_destinationPad = nullptr;
}

bool Hoverfare::SpawnCustomer() {
    if (m_customers.IsEmpty()) return false;
    ShuffleCustomerPads();
    MANDEF def;
    if (m_deliveries == 0) {
        def = PadOneManDef();
    } else {
        def = PickManDef();
        if (!def.available) def = PadOneManDef();
    }
    if (!def.kind) {
        PIECE_TEMPLATE* kind = ChoosePassengerKind();
        if (!kind) {
            KvWarnOnce(("no-passenger-kind:" + Inifile().FileName()).c_str(),
                       "%s: the customers name no passenger template; no passenger comes",
                       Inifile().FileName().c_str());
            return false;
        }
        def.kind = kind;
        def.name = kind->GetName();
    }
    KvString name = def.name;
    name.toupper();
    m_passenger = PassengerKindFor(name).make(def);
    m_passenger->Show();
    return true;
}

// --- Landings --------------------------------------------------------------------------------------

bool Hoverfare::IsLandedOnPad(int pad) const {
    // 0 is every surface that is no numbered pad: nobody waits or gets out there.
    return pad > 0 && m_landed && m_touchedPad == pad;
}

void Hoverfare::MarkFuelPad() {
    for (POSITION pos = m_fuelPieces.GetHeadPosition(); pos;) {
        if (IsLandedOnPad(m_fuelPieces.GetNext(pos)->definition.pad)) m_refuelling = true;
    }
}

void Hoverfare::OnTaxiLanded() {
    if (m_landed) return;
    m_landed = true;
    m_landedTimer.Restart();
    MarkFuelPad();
    // Only a numbered pad: 0 stands for every other surface, not for an unnumbered pad elsewhere.
    if (PAD* pad = m_touchedPad > 0 ? FindPad(m_touchedPad) : nullptr) {
        if (pad->GetXVelocity() != 0 || pad->GetYVelocity() != 0) m_taxi.MoveWith(pad);
        if (!pad->GetTrigger().IsEmpty()) TriggerPieces(pad->GetTrigger());
    }
    MAN* man = m_passenger;
    if (!man) return;
    if (man->aboard) {
        if (IsLandedOnPad(m_destinationPadNumber))
            DeliverCustomer();
        else if (m_destinationPadNumber == 0)
            man->AskToGoUp();
        else
            man->AskForPad(m_destinationPadNumber - 1);
        return;
    }
    CallCustomerToTaxi();
    if (!man->walking) man->CallTaxi();
}

void Hoverfare::CallCustomerToTaxi() {
    MAN* man = m_passenger;
    if (man && man->CanWalkToTaxi() && IsLandedOnPad(man->def.pad)) man->WalkTo(m_taxi.DoorX(), false);
}

void Hoverfare::CheckBoarded() {
    MAN* man = m_passenger;
    if (!man || !man->waiting || !m_landed || !man->IsVisible() || !man->HasBoarded()) return;
    man->GotIn();
    ChooseDestination();
}

void Hoverfare::ChooseDestination() {
    MAN* man = m_passenger;
    if (!man) return;
    const int own = man->def.pad;
    SetPadAvailable(own, false);
    const MANDEF destination = PickManDef();
    SetPadAvailable(own, true);
    if (destination.available) {
        SetDestinationPad(destination.pad);
        man->AskForPad(destination.pad - 1);
        SetPadSignActive(destination.pad, true);
    } else {
        SetDestinationPad(0);
        man->AskToGoUp();
        m_doorBeam.TurnOff();
    }
}

void Hoverfare::DeliverCustomer() {
    MAN* man = m_passenger;
    if (!man) return;
    ++m_deliveries;
    man->GetOut();
    // He steps out of the cab.
    man->SetScreenPosCenter(m_taxi.ScreenXCenter(), m_taxi.ScreenYCenter());
    if (const MANDEF* home = FindManDef(m_destinationPadNumber)) {
        const CPoint hook = home->GetHookWorldPos();
        man->SetWorldPos(man->WorldX(), hook.y + man->YOffset());
        man->MoveWith(m_taxi.GetCarrier());
        // On a ring the cab may have gone round it: he walks to the spot on the pad he stands on.
        man->WalkTo(LUMEN::NearestWrapX(hook.x, man->WorldX()) + man->Width() / 2, true);
    } else {
        // Nowhere to walk to: he fades out beside the cab.
        man->Vanish();
    }
    m_passengerTimer.Restart();
    const int fare = std::max(0, m_fare);
    m_levelFares += fare;
    AddScore(fare, true);
    man->ShowTip();
    if (fare != man->minBonus && man->happy) {
        const int tip = RandomRange(100, 500);
        m_levelTips += tip;
        AddScore(tip, true);
    }
    man->SayThanks();
    if (!man->goingUp) {
        Strike(m_customerPads, man->def.pad);
        Strike(m_customerPads, m_destinationPadNumber);
    }
}

void Hoverfare::CarryWaitingPassenger(PAD* pad, int x, int y) {
    MAN* man = m_passenger;
    if (!man || man->def.pad != pad->number || man->aboard || man->GetCarrier() == pad) return;
    // Placed once on the pad, then carried by it.
    const int yOffset = man->GetTemplateIni().GetSection("PARAMETERS").Get("YOffset").atol();
    man->SetWorldPos(x, y + yOffset);
    man->MoveWith(pad);
}
