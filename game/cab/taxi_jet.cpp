// The cab's six jets, their shared thrust loop, and the cab's operations on them.
#include "cab/taxi_jet.h"
#include "common/game_host.h"
#include "common/saturate_int.h"

#include "animation/kv_fire_effect.h"
#include "level_objects/piece_template.h"
#include "cab/taxi.h"
#include "chime/kv_wave.h"
#include "tessel/kv_log.h"
#include "tessel/kv_math.h"
#include "win32/tick_clock.h"
#include "zonechart/kv_zonechart.h"

namespace {

// Shared by the six jets of the one cab.
struct ThrustLoop {
    KvWave sound;
    bool created = false;
    int firingJets = 0;
    bool turbo = false;
};

ThrustLoop& Loop() {
    // Never destroyed: jets stop it while the program ends.
    static ThrustLoop* loop = new ThrustLoop;
    return *loop;
}

// Section names of the taxi template, by jet.
const char* kStartLeft[] = {"JET_START_LEFT", "JET_IDLE_LEFT"};
const char* kStopLeft[] = {"JET_STOP_LEFT"};
const char* kStartRight[] = {"JET_START_RIGHT", "JET_IDLE_RIGHT"};
const char* kStopRight[] = {"JET_STOP_RIGHT"};
const char* kStartDown[] = {"JET_START_DOWN", "JET_IDLE_DOWN"};
const char* kStopDown[] = {"JET_STOP_DOWN"};
const char* kStartUp[] = {"JET_START_UP", "JET_IDLE_UP"};
const char* kStopUp[] = {"JET_STOP_UP"};

} // namespace

TaxiJet::TaxiJet() : KvTiledOverlay(480), image(480) {}

TaxiJet::~TaxiJet() {
    // A jet that goes while firing must not keep the loop sounding.
    ClearFiring();
    delete sequence;
}

int TaxiJet::FiringJets() {
    return Loop().firingJets;
}

void TaxiJet::ForgetThrustSound() {
    ThrustLoop& loop = Loop();
    loop.sound.Stop();
    loop.created = false;
    loop.turbo = false;
}

void TaxiJet::ClearFiring() {
    if (!firing) return;
    firing = false;
    ThrustLoop& loop = Loop();
    if (loop.firingJets > 0 && --loop.firingJets == 0) loop.sound.Stop();
}

bool TaxiJet::Init(KvString groupName, KvInifile file) {
    ThrustLoop& loop = Loop();
    if (!loop.created) {
        loop.sound.Create("Thrust.ogg");
        loop.created = true;
    }
    // The old sequence goes: a firing jet stops counting.
    ClearFiring();
    SMART_POINTER<KvTiledOverlay> group;
    if (g_app) group = g_app->Chart().TileGroup(groupName);
    const bool found = group.Get() && group->GetImageCount() > 0;
    image.InitCopy(found ? group.Get() : nullptr, false);
    InitCopy(&image, false);
    delete sequence;
    sequence = new KvAnimationSequence(this, file);
    Hide();
    ClipToPlayfield(true);
    return found;
}

void TaxiJet::SetNames(const char** start, int nStart, const char** stop, int nStop) {
    startNames = start;
    startCount = nStart;
    stopNames = stop;
    stopCount = nStop;
}

bool TaxiJet::IsStopping() const {
    return sequence && stopNames && sequence->IsOneOf(stopNames, static_cast<unsigned>(stopCount));
}

void TaxiJet::Start() {
    if (!sequence) return;
    // Already firing: the running start or idle animation goes on.
    if (sequence->IsPlaying() && !IsStopping()) return;
    Show();
    if (!firing) {
        firing = true;
        ThrustLoop& loop = Loop();
        if (loop.firingJets++ == 0) loop.sound.Play(0, 0, 1);
    }
    sequence->Play(startNames, static_cast<unsigned>(startCount), false, false);
    sequence->Start(GetTickCount());
}

void TaxiJet::Stop() {
    if (!IsVisible() || !sequence || !sequence->IsPlaying()) return;
    ClearFiring();
    if (!IsStopping()) sequence->Play(stopNames, static_cast<unsigned>(stopCount), true, false);
}

void TaxiJet::DrawToBack() {
    if (!IsVisible() || !sequence) return;
    sequence->Update(GetTickCount());
    KvTiledOverlay::DrawToBack();
    if (!sequence->IsPlaying()) {
        // Its last animation ended, whether a stop or an idle that does not loop.
        Hide();
        ClearFiring();
    }
}

bool TaxiJet::SetCurrentImage(int frame) {
    return KvTiledOverlay::SetCurrentImage(misfiring ? frame + GetImageCount() / 2 : frame);
}

void TaxiJet::FollowTaxi() {
    if (!cab) return;
    SetScreenPos(SaturateInt(int64_t(cab->ScreenX()) + offsetX),
                 SaturateInt(int64_t(cab->ScreenY()) + offsetY));
}

// --- The cab's jets ----------------------------------------------------------------------------------

KvString Taxi::InitJetGroups(const KvInifile& file, const char* suffix) {
    const KvString plainX = "JetX";
    const KvString plainY = "JetY";
    const KvString groupX = plainX + suffix;
    const KvString groupY = plainY + suffix;
    KvString missing;
    // A missing turbo group leaves the plain flame; a missing plain group is answered.
    auto init = [&](Jet& jet, const KvString& group, const KvString& plain) {
        if (jet.Init(group, file)) return;
        if (group != plain) {
            KvWarnOnce(("turbo:" + group).c_str(), "tiles.dat has no tile group \"%s\": the jets keep \"%s\"",
                       group.c_str(), plain.c_str());
            if (jet.Init(plain, file)) return;
        }
        if (missing.IsEmpty()) missing = plain;
    };
    init(leftJet, groupX, plainX);
    leftJet.SetNames(kStartLeft, 2, kStopLeft, 1);
    init(rightJet, groupX, plainX);
    rightJet.SetNames(kStartRight, 2, kStopRight, 1);
    for (int i = 0; i < 2; ++i) {
        init(bottomJets[i], groupY, plainY);
        bottomJets[i].SetNames(kStartDown, 2, kStopDown, 1);
        init(topJets[i], groupY, plainY);
        topJets[i].SetNames(kStartUp, 2, kStopUp, 1);
    }
    return missing;
}

KvString Taxi::InitJets(PIECE_TEMPLATE* taxiTemplate) {
    KvFireEffect::SetLifetime(1000, 6);
    return InitJetGroups(taxiTemplate->file, IsTurbo() ? "Turbo" : "");
}

void Taxi::PlaceJets(int facing, bool force) {
    const bool changed = facing != jetFacing;
    jetFacing = facing;
    if (changed || force) {
        // The side jets depend only on the sizes; placed on every recomputation, so a first
        // placement at another facing puts them right too.
        const int w = Width();
        const int h = Height();
        leftJet.offsetX = -leftJet.Width();
        leftJet.offsetY = (h - leftJet.Height()) / 2 + 5;
        rightJet.offsetX = w;
        rightJet.offsetY = (h - rightJet.Height()) / 2 + 5;
        // The vertical pairs swap sides during a turn, as if on a turning body.
        const int half = w / 2;
        const int angle = facing * 360 / FrameCount;
        const int c1 = ACosB(half - 12, angle);
        const int c2 = ACosB(half - 20, angle);
        bottomJets[0].offsetX = half - bottomJets[0].Width() / 2 - c1;
        bottomJets[1].offsetX = half - bottomJets[1].Width() / 2 + c2;
        for (int i = 0; i < 2; ++i) {
            bottomJets[i].offsetY = h - 7;
            topJets[i].offsetX = bottomJets[i].offsetX;
            topJets[i].offsetY = 15 - topJets[i].Height();
        }
    }
    for (Jet* jet : {&leftJet, &rightJet, &bottomJets[0], &bottomJets[1], &topJets[0], &topJets[1]})
        jet->FollowTaxi();
}

void Taxi::DrawJets() {
    for (Jet* jet : {&leftJet, &rightJet, &bottomJets[0], &bottomJets[1], &topJets[0], &topJets[1]})
        jet->DrawToBack();
}

void Taxi::StopJets() {
    for (Jet* jet : {&leftJet, &rightJet, &bottomJets[0], &bottomJets[1], &topJets[0], &topJets[1]})
        jet->Stop();
}

bool Taxi::IsTurbo() {
    return Loop().turbo;
}

bool Taxi::SelectThrustSound(bool on) {
    ThrustLoop& loop = Loop();
    if (on == loop.turbo) return false;
    loop.turbo = on;
    // The old loop must not sound on under the new one.
    loop.sound.Stop();
    loop.sound.Create(on ? "Thrust Turbo.ogg" : "Thrust.ogg");
    loop.created = true;
    return true;
}

void Taxi::SetTurbo(bool on) {
    if (!SelectThrustSound(on)) return;
    PIECE_TEMPLATE* taxiTemplate = PIECE_TEMPLATE::Find("Taxi");
    if (!taxiTemplate) return;
    InitJetGroups(taxiTemplate->file, IsTurbo() ? "Turbo" : "");
    PlaceJets(GetCurrentImage(), true);
}
