#include "level_objects/pad.h"

#include "level_objects/fuel.h"
#include "common/game_host.h"
#include "tessel/kv_event.h"
#include "tessel/kv_string.h"

namespace {

// A weak handle: the sprite is this object's only listener, and a destroyed sprite unhooks
// itself from whatever it listens to, so the listener count tells whether it still lives.
class NearSpriteHandle : public KvEvent {
public:
    KvOverlay* Get() const { return ListenerCount() > 0 ? m_sprite : nullptr; }
    void Set(KvOverlay* sprite) {
        if (m_sprite) RemoveListener(m_sprite); // a dead one is no longer in the list
        m_sprite = sprite;
        if (sprite) AddListener(sprite);
    }

private:
    KvOverlay* m_sprite = nullptr;
};

NearSpriteHandle& NearHandle() {
    static NearSpriteHandle handle;
    return handle;
}

// Pads alive; the level's pads all go when it is cleared.
int livePads = 0;

} // namespace

PAD::PAD() {
    ++livePads;
}

PAD::PAD(const KvInifile::SECTION& section, bool typed) : GameSprite(section) {
    trigger = section.Get("Activate");
    number = section.Get("Pad").atol();
    if (typed) SetType("Pad");
    ++livePads;
}

PAD::~PAD() {
    if (--livePads == 0) ForgetNearSprite();
}

KvOverlay* PAD::NearSprite() {
    return NearHandle().Get();
}

void PAD::ForgetNearSprite() {
    NearHandle().Set(nullptr);
}

void PAD::OnSpriteCollision(KvSprite* other) {
    if (!other || !g_app) return;
    if (other->GetType().CompareNoCase("Taxi") == 0) {
        g_app->SetTouchedPad(number);
        return;
    }
    NearHandle().Set(other);
    g_app->SetPadSignActive(number, false);
}

void PAD::DrawToBack() {
    GameSprite::DrawToBack();
    KvOverlay* near = NearSprite();
    if (!near || !g_app || g_app->DestinationPad() != this || near->Intersects(*this)) return;
    ForgetNearSprite();
    g_app->SetPadSignActive(number, true);
}

bool PAD::IsPassengerPadType(const CString& type) {
    return KvString(type).equi("MovingPad");
}

bool PAD::FindSpawnPoint(bool withFuel, SMART_POINTER<MANDEF::_HookWrap>& hook, CPoint& hookStart) const {
    if (!g_app) return false;
    const LIST<MANDEF>& customers = g_app->Customers();
    for (POSITION pos = customers.GetHeadPosition(); pos;) {
        const MANDEF& def = customers.GetNext(pos);
        if (def.pad != number) continue;
        hook = def.hook;
        hookStart = def.GetHookWorldPos();
        return true;
    }
    if (!withFuel) return false;
    bool found = false;
    const LIST<FUEL*>& fuelPieces = g_app->FuelPieces();
    for (POSITION pos = fuelPieces.GetHeadPosition(); pos;) {
        const FUEL* fuel = fuelPieces.GetNext(pos);
        if (fuel->definition.pad != number) continue;
        hook = fuel->definition.hook;
        hookStart = fuel->definition.GetHookWorldPos();
        found = true;
    }
    return found;
}

void PAD::RideNumberedPad() {
    if (!g_app) return;
    const LIST<PAD*>& pads = g_app->Pads();
    for (POSITION pos = pads.GetHeadPosition(); pos;) {
        PAD* pad = pads.GetNext(pos);
        // Never itself: a pad typed "Pad" is in the list and may be the first of its number.
        if (pad == this || pad->number != number) continue;
        MoveWith(pad);
        return;
    }
}

void PAD::CarrySpawnPoint(const SMART_POINTER<MANDEF::_HookWrap>& hook, const CPoint& hookStart, int dx,
                          int dy) {
    MANDEF::_HookWrap* h = hook.Get();
    // Without a spawn point of its number no passenger waits here to be carried.
    if (!h || !g_app) return;
    h->SetWorldPos(hookStart.x + dx + h->shiftTotal, hookStart.y + dy);
    // The passenger waiting here is the passenger manager's: it carries him along.
    g_app->CarryWaitingPassenger(this, hookStart.x + dx, hookStart.y + dy);
}
