/*
 * Runs one passenger from start to end: he fades in, waits and calls the cab, walks to it and
 * boards, and then fades out, dies or bails out. The constructor sets up the class-wide sprites
 * and sounds once, starts the fade pictures as a one-shot animation and enters him in
 * allPassengers. When the fade ends, StartWaiting swaps in the TileGroup pictures and a
 * KvAnimationSequence. Each frame, DrawToBack advances the teleport effect, the marker and the
 * call timer, and sets his velocity from the Speed of the section now playing. It also turns a
 * walk into a stop-and-get-in once the goal is reached. The static part prepares the level's
 * kinds: their voices, their templates, and copies of their tile groups that are kept until
 * ReleaseLevelGraphics.
 */
#include "passengers/man.h"

#include "passengers/chute.h"
#include "animation/kv_animation_sequence.h"
#include "animation/kv_hide_sprite.h"
#include "common/game_host.h"
#include "common/kv_game_state.h"
#include "common/game_states.h"
#include "passengers/passenger_kinds.h"
#include "level_objects/piece_template.h"
#include "chime/kv_wave.h"
#include "tessel/kv_log.h"
#include "tessel/kv_string.h"
#include "win32/tick_clock.h"
#include "zonechart/kv_zonechart.h"

#include <algorithm>

// Every live passenger: the constructor adds him and the destructor removes him, so
// DeleteAllButCurrent only walks existing passengers.
LIST<MAN*> MAN::allPassengers;
// Templates of the kinds the level names, rebuilt by PrepareLevel in the level's order.
LIST<PIECE_TEMPLATE*> MAN::levelKinds;
// One holder per levelKinds entry, in the same order; ReleaseLevelGraphics deletes the overlays it
// points to.
LIST<REFERENCE_HOLDER> MAN::referenceHolders;

namespace {

// The queues he plays, by name.
const char* const kWait[] = {"STATIC", "WAVE_START", "WAVE_IDLE", "WAVE_FINISH"};
// While any of these names plays he counts as waving, and DrawToBack draws the glow behind him.
const char* const kWave[] = {"WAVE_START", "WAVE_IDLE", "WAVE_FINISH"};
// The turn counts as part of the walk, so DrawToBack's goal check runs from the walk's first
// frame.
const char* const kWalkRight[] = {"TURN_RIGHT", "WALK_RIGHT_START", "WALK_RIGHT_IDLE"};
// StopAndWave plays this at once when he is stopped during a walk to the right.
const char* const kStopRightAndWave[] = {"STOP_RIGHT_START", "STOP_RIGHT_MIDDLE", "STOP_RIGHT_FINISH",
                                         "WAVE_START",       "WAVE_IDLE",         "WAVE_FINISH"};
// Ends in GET_IN, which HasBoarded waits to finish.
const char* const kStopRightAndGetIn[] = {"STOP_RIGHT_START", "STOP_RIGHT_MIDDLE", "STOP_RIGHT_FINISH",
                                          "GET_IN"};
const char* const kWalkLeft[] = {"TURN_LEFT", "WALK_LEFT_START", "WALK_LEFT_IDLE"};
const char* const kStopLeftAndWave[] = {"STOP_LEFT_START", "STOP_LEFT_MIDDLE", "STOP_LEFT_FINISH",
                                        "WAVE_START",      "WAVE_IDLE",        "WAVE_FINISH"};
const char* const kStopLeftAndGetIn[] = {"STOP_LEFT_START", "STOP_LEFT_MIDDLE", "STOP_LEFT_FINISH", "GET_IN"};
// Once DIE stops playing, DrawToBack deletes him.
const char* const kDie[] = {"DIE"};

// The array length is deduced at compile time, so each queue is passed with its true count.
template <unsigned N> constexpr unsigned Count(const char* const (&)[N]) {
    return N;
}

// The class-wide sprites join the kernel when first shown (and again after a kernel reset).
void EnsureRegistered(KvOverlay& overlay) {
    // Checked first, so RegisterThis runs only for a sprite the kernel does not hold.
    if (!overlay.IsRegistered()) overlay.RegisterThis();
}

void Say(KvWave* voice) {
    // A null voice is skipped, so a missing voice stays silent.
    if (voice) voice->Play();
}

// Source pictures for the bubble, tip text and marker sprites; function statics, built on first
// call and copied in SetUpClassWide.
KvTiledOverlay& BubblePicture() {
    static KvTiledOverlay picture(480);
    return picture;
}
KvTiledOverlay& TipPicture() {
    static KvTiledOverlay picture(480);
    return picture;
}
KvTiledOverlay& MarkerPicture() {
    static KvTiledOverlay picture(480);
    return picture;
}

// Set by the first SetUpClassWide, so later passengers skip the setup.
bool g_classWideReady = false;

} // namespace

// --- AnchorOffset ----------------------------------------------------------------------------------

AnchorOffset::AnchorOffset() : KvSprite(1, true, true) {
    // The anchor is never drawn; it only follows the carrier.
    m_draw = 0;
}

void AnchorOffset::MoveByX(int step) {
    // Summed here and never reset by this class.
    shiftTotal += step;
    KvSprite::MoveByX(step);
}

void AnchorOffset::SetScreenPos(int x, int y) {
    KvSprite::SetScreenPos(x, y);
    // carrierShift is the distance from the walk's start: with startX 200 and the anchor now at
    // 230 it becomes 30, which DrawToBack adds to walkTarget.
    if (passenger) passenger->carrierShift = WorldX() - startX;
}

// --- Class-wide objects ----------------------------------------------------------------------------

KvTiledOverlay& MAN::glow() {
    // Drawn by DrawToBack behind a waving passenger, with the pulse set up in SetUpClassWide.
    static KvTiledOverlay overlay(480);
    return overlay;
}
KvHideSprite& MAN::bubble() {
    static KvHideSprite sprite(2000);
    return sprite;
}
KvHideSprite& MAN::tipText() {
    static KvHideSprite sprite(2000);
    return sprite;
}
KvHideSprite& MAN::marker() {
    static KvHideSprite sprite(2000);
    return sprite;
}
KvWave& MAN::teleportSound() {
    static KvWave wave;
    return wave;
}
KvWave& MAN::doorCloseSound() {
    static KvWave wave;
    return wave;
}
KvWave& MAN::doorOpenSound() {
    static KvWave wave;
    return wave;
}

void MAN::SetUpClassWide() {
    // Runs once per run, however many passengers are built.
    if (g_classWideReady) return;
    g_classWideReady = true;
    KvTiledOverlay& g = glow();
    g.InitMasked("passengerglow.png", "passengerglow_mask.bmp", 6, 1, 6);
    // Frames 0 to 5 and back down to 1, so the ten-step cycle pulses without a jump when it
    // repeats.
    static const int glowFrames[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
    g.SetAnimationSet(glowFrames, 10);
    g.SetAnimationDelay(60);
    g.StartAnimation(false, false);
    g.ClipToPlayfield(true);

    BubblePicture().InitKeyed("bubbles.png", true, 3, 3, 9);
    TipPicture().InitMasked("tip_text.png", "tip_text_mask.bmp", 1, 1, 1);
    MarkerPicture().InitMasked("HeyTaxi.png", "HeyTaxi_mask.bmp", 2, 2, 4);
    KvHideSprite* sprites[] = {&bubble(), &tipText(), &marker()};
    KvTiledOverlay* pictures[] = {&BubblePicture(), &TipPicture(), &MarkerPicture()};
    for (int i = 0; i < 3; ++i) {
        // Each sprite copies its picture, is put in group -1 and stays hidden until CallTaxi or
        // ShowTip shows it.
        sprites[i]->InitCopy(*pictures[i], false, false);
        sprites[i]->SetGroup(-1);
        sprites[i]->Hide();
        // Out of the kernel until first shown: a hidden sprite does nothing there.
        sprites[i]->UnregisterThis();
    }

    teleportSound().Create("Teleport Man.ogg");
    doorCloseSound().Create("Car Door Close.ogg");
    doorOpenSound().Create("Car Door Open.ogg");
}

SMART_POINTER<KvTiledOverlay> MAN::KindGroup(const KvInifile& kindFile, const char* key) {
    const KvString name = kindFile.GetSection("PARAMETERS").Get(key);
    SMART_POINTER<KvTiledOverlay> group;
    // Without an app or a name, the handle stays empty.
    if (!name.IsEmpty() && g_app) group = g_app->Chart().TileGroup(name);
    // An empty handle and a zero-width group both count as missing; the warning key joins file and
    // key, so each pair warns once.
    if (!group.Get() || group->Width() <= 0) {
        const KvString warnKey = "man-group:" + kindFile.FileName() + ":" + key;
        KvWarnOnce(warnKey.c_str(),
                   "%s: [PARAMETERS] %s \"%s\" gives no pictures; the passenger shows nothing then",
                   kindFile.FileName().c_str(), key, name.c_str());
    }
    return group;
}

// --- Construction ----------------------------------------------------------------------------------

MAN::MAN(const MANDEF& definition) : KvTickCount(true), callClock(true), def(definition) {
    // bonus is the starting fare; minBonus below is the value ShowTip compares the paid fare with.
    bonus = definition.bonus;
    // Comes first, so glow, bubble and sounds exist before anything uses them.
    SetUpClassWide();
    PIECE_TEMPLATE* kind = definition.kind;
    if (kind) {
        SetType(kind->GetType());
        const KvInifile::SECTION parameters = kind->file.GetSection("PARAMETERS");
        yOffset = parameters.Get("YOffset").atol();
        // StopDistance is 10 when the template gives none.
        stopDistance = int(parameters.GetDword("StopDistance", 10));
    }
    ClipToPlayfield(true);
    pieceTemplate = kind;
    // He starts with the fade pictures; StartWaiting replaces them with TileGroup.
    InitFromGroup("FadeGroup");
    const CPoint at = definition.GetHookWorldPos();
    // Placed at the definition's hook point, moved down by YOffset.
    SetWorldPos(at.x, at.y + yOffset);
    minBonus = definition.minBonus;
    teleport.Init(1);
    teleport.SetDuration(1000);
    StartTeleportEffect();
    SetAnimationDelay(150);
    // Plays the fade whose end OnAnimationEnd turns into waiting; animator is still null here.
    StartAnimation(true, false);
    // The anchor copies his pictures, takes his position and points back at him, so its moves
    // update carrierShift.
    anchor.InitCopy(*this, false, false);
    anchor.SetWorldPos(WorldX(), WorldY());
    anchor.passenger = this;
    allPassengers.AddTail(this);
}

MAN::~MAN() {
    // Removed from the registry, so DeleteAllButCurrent never reaches him after this.
    if (POSITION pos = allPassengers.Find(this)) allPassengers.RemoveAt(pos);
    // Nobody may go on using a passenger that is gone.
    if (g_app && g_app->Passenger() == this) g_app->SetPassenger(nullptr);
    // Cleared so that a later anchor move writes nothing into him.
    anchor.passenger = nullptr;
}

void MAN::InitFromGroup(const char* key) {
    // Without a template an empty file is used, so KindGroup warns and the group stays empty.
    const KvInifile file = pieceTemplate ? pieceTemplate->file : KvInifile();
    SMART_POINTER<KvTiledOverlay> group = KindGroup(file, key);
    InitCopy(group.Get(), false, false);
}

KvAnimationSequence* MAN::Sequence() const {
    // The only animator a passenger ever holds.
    return static_cast<KvAnimationSequence*>(animator);
}

// --- Kernel overrides ------------------------------------------------------------------------------

void MAN::SetScreenPos(int x, int y) {
    // The teleport rectangle is his world rect shrunk by 5 left and right and 3 top and bottom,
    // then raised 5: a rect of 100,200 to 140,260 gives 105,198 to 135,252.
    KvSprite::SetScreenPos(x, y);
    CRect r = WorldRect();
    r.InflateRect(-5, -3);
    r.OffsetRect(0, -5);
    teleport.SetRect(r.left, r.top, r.right, r.bottom);
}

void MAN::Hide() {
    // These three sprites are shared by all passengers, so hiding any passenger hides them for
    // everyone.
    PIECE::Hide();
    bubble().Hide();
    tipText().Hide();
    marker().Hide();
}

void MAN::OnAnimationEnd() {
    // After Vanish, the end of the fade-out deletes him.
    if (vanishing) {
        DeleteMe();
        return;
    }
    // Only the fade-in plays as a one-shot before he has a sequence.
    if (!animator) StartWaiting();
}

void MAN::OnCollision(CString otherType, const ISECT_INFO* info) {
    if (!info || !g_app) return;
    // Only a taxi that is not landed, hitting a waiting passenger with impact above 30, kills him;
    // Die's dying flag ignores repeats.
    if (otherType == "Taxi" && !g_app->Landed() && waiting && info->impact > 30) Die();
}

void MAN::DrawToBack() {
    if (teleport.active) teleport.Update();
    if (marker().IsVisible()) UpdateOffscreenMarker();
    // Runs every frame; UpdateCallTimer checks aboard and walking itself.
    UpdateCallTimer();
    KvAnimationSequence* sequence = Sequence();
    // The glow is drawn only while a wave section plays and he is not fading out.
    if (!vanishing && sequence && CurrentNameIsOneOf(kWave, Count(kWave))) {
        glow().SetScreenPosCenter(ScreenXCenter(), ScreenYCenter());
        glow().DrawToBack();
    }
    // Aboard, he is neither drawn nor moved.
    if (aboard) return;
    if (!sequence && !IsAnimating()) {
        // A fade without pictures cannot end by itself: he appears or goes at once.
        if (vanishing) {
            DeleteMe();
            return;
        }
        StartWaiting();
        sequence = Sequence();
    }
    // Drawn and animated before the walk checks below.
    PIECE::DrawToBack();
    if (!sequence) return;
    // Horizontal velocity comes from the Speed of the section now playing; 0 when nothing valid
    // plays.
    SetVelocity(CurrentSpeed(), 0);

    // The goal follows the carrier: with walkTarget 300, carrierShift -20 and stop 10, a right
    // walk stops once his centre reaches 270.
    const int goal = walkTarget + carrierShift;
    const int stop = stopDistance;
    if (CurrentNameIsOneOf(kWalkRight, Count(kWalkRight)) && WorldXCenter() >= goal - stop) {
        // An exiting walk ends in a fade-out instead of a boarding.
        if (exiting) {
            Vanish();
            return;
        }
        doorOpenSound().Play();
        // Played at once, cutting the walk; its last section is GET_IN.
        PlayQueue(kStopRightAndGetIn, Count(kStopRightAndGetIn), true);
    } else if (CurrentNameIsOneOf(kWalkLeft, Count(kWalkLeft)) && WorldXCenter() <= goal + stop) {
        if (exiting) {
            Vanish();
            return;
        }
        doorOpenSound().Play();
        PlayQueue(kStopLeftAndGetIn, Count(kStopLeftAndGetIn), true);
    } else if (CurrentNameIsOneOf(kDie, Count(kDie)) && !sequence->IsPlaying()) {
        DeleteMe();
    }
}

// --- Queues ----------------------------------------------------------------------------------------

void MAN::PlayQueue(const char* const* names, unsigned n, bool atOnce) {
    KvAnimationSequence* sequence = Sequence();
    // Without a sequence the queue is dropped; otherwise it restarts from the current tick, so it
    // begins this frame.
    if (!sequence) return;
    sequence->Play(const_cast<const char**>(names), n, atOnce, false);
    sequence->Start(GetTickCount());
}

bool MAN::CurrentNameIsOneOf(const char* const* names, unsigned n) const {
    const KvAnimationSequence* sequence = Sequence();
    // An out-of-range current index counts as no match.
    if (!sequence || sequence->current < 0 || sequence->current >= sequence->count) return false;
    // Compared in place: this runs every frame and must not copy the name.
    const CString& name = sequence->entries[sequence->current].name;
    for (unsigned i = 0; i < n; ++i)
        if (name == names[i]) return true;
    return false;
}

int MAN::CurrentSpeed() {
    const KvAnimationSequence* sequence = Sequence();
    if (!sequence || sequence->current < 0 || sequence->current >= sequence->count) return 0;
    const CString& name = sequence->entries[sequence->current].name;
    // Speed is cached by section name: the template is read only when the playing name changes, so
    // a looping WALK_RIGHT_IDLE reads it once.
    if (!(name == speedName)) {
        speedName = name;
        // Without a template the speed is 0.
        speed = pieceTemplate ? pieceTemplate->file.GetSection(name).Get("Speed").atol() : 0;
    }
    return speed;
}

// --- Calls and words -------------------------------------------------------------------------------

void MAN::StartTeleportEffect() {
    teleport.Start();
    // The effect always starts; the sound plays only when he is on screen.
    if (!OffScreen(0)) teleportSound().Play();
}

void MAN::StartWaiting() {
    InitFromGroup("TileGroup");
    // Any earlier sequence is replaced by a fresh one over the template file.
    delete animator;
    animator = new KvAnimationSequence(this, pieceTemplate ? pieceTemplate->file : KvInifile());
    if (g_app && g_app->IsLandedOnPad(def.pad)) {
        // The cab already stands here: the manager sends him walking at its next step.
        g_app->SetPanelMessage(" ");
        return;
    }
    CallTaxi();
    // Not at once: STATIC, then the wave sections, are queued after whatever plays.
    PlayQueue(kWait, Count(kWait), false);
}

void MAN::CallTaxi() {
    // Restarted even without an app, so the 35-second repeat counts from this call.
    callClock.Restart();
    if (!g_app) return;
    g_app->SetPanelMessage(" HEY, TAXI!");
    // Skipped while IsPlaying(5000) reports the call still playing.
    if (heyTaxiVoice && !heyTaxiVoice->IsPlaying(5000)) heyTaxiVoice->Play();
    // Without arrows and callouts the radar slides in; with them, a passenger who is not fully on
    // screen gets the off-screen marker, which is registered on first use.
    if (!g_app->ArrowsAndCalloutsOn()) {
        g_app->SlideInRadar();
    } else if (!FullyOnScreen(0)) {
        EnsureRegistered(marker());
        marker().Show();
        UpdateOffscreenMarker();
    }
}

void MAN::UpdateOffscreenMarker() {
    KvHideSprite& m = marker();
    if (!m.IsVisible()) return;
    // The marker goes once a waiting passenger is fully on screen; otherwise the app places it as
    // a callout toward his screen rect.
    if (waiting && FullyOnScreen(0)) {
        m.Hide();
        return;
    }
    if (g_app) g_app->PlaceCallout(ScreenRect(), &m, m.InternalRect());
}

void MAN::UpdateCallTimer() {
    // Counts only in the PLAYING state.
    if (!g_app || g_app->CurrentState() != PLAYING) return;
    // After 35000 ms with him neither walking nor aboard and the clock not paused, a new call
    // falls due; only the first time does the chute voice play.
    if (!walking && !aboard && !callClock.IsPaused() && callClock.Elapsed() >= 35000) {
        callClock.Restart();
        callDue = true;
        callMade = false;
        if (!repeatedOnce) {
            repeatedOnce = true;
            Say(chuteVoice);
        }
        return;
    }
    if (callDue && !callMade && !aboard) {
        // The due call waits while the chute voice plays; callMade keeps it to one call, and a
        // walking passenger skips it.
        if (chuteVoice && chuteVoice->IsPlaying(-1)) return;
        callMade = true;
        if (!walking) CallTaxi();
    }
}

void MAN::AskForPad(int index) {
    if (!g_app) return;
    if (!g_app->ArrowsAndCalloutsOn()) g_app->SlideInRadar();
    // Only pads 1 to 9 have a call; a number outside them is never read from the voices.
    if (index >= 0 && index < 9) Say(padVoices[index]);
    CString text;
    // The panel counts pads from one: index 2 shows PAD 3 PLEASE.
    text.Format("PAD %d PLEASE", index + 1);
    g_app->SetPanelMessage(text);
}

void MAN::AskToGoUp() {
    Say(upVoice);
    // Set before the app check and never cleared here.
    goingUp = true;
    if (!g_app) return;
    g_app->SetPanelMessage(" UP PLEASE!");
    if (!g_app->ArrowsAndCalloutsOn()) g_app->SlideInRadar();
    g_app->ShowUpArrow(true);
}

void MAN::SayThanks() {
    // The voice follows his mood; the panel text is the same either way.
    Say(happy ? thanksVoice : youSuckVoice);
    if (g_app) g_app->SetPanelMessage("   THANKS!");
}

void MAN::ShowTip() {
    if (!g_app) return;
    const KvSprite& cab = g_app->Cab();
    const KvPoint cabCenter(cab.ScreenXCenter(), cab.ScreenYCenter());
    KvHideSprite& b = bubble();
    EnsureRegistered(b);
    b.SetScreenPosCenter(cabCenter.x, cabCenter.y);
    b.Show();
    // The bubble is centred on the cab, then moved 25 left and 50 up, rising with vertical
    // velocity -3.
    b.SetScreenPos(b.ScreenX() - 25, b.ScreenY() - 50);
    b.Show();
    b.SetVelocity(0, -3);
    // Negative fares count as 0. A fare equal to minBonus shows frame 5 even for a happy
    // passenger; otherwise a happy passenger shows frame 2 plus the rising tip text, and an
    // unhappy one shows frame 8.
    const int fare = std::max(0, g_app->ScoreRecord().m_fare);
    if (fare == minBonus) {
        b.SetAnimationRange(5, 5);
    } else if (happy) {
        b.SetAnimationRange(2, 2);
        KvHideSprite& tip = tipText();
        EnsureRegistered(tip);
        tip.Show();
        tip.SetScreenPos(cabCenter.x, cabCenter.y - 30);
        tip.SetVelocity(0, -25);
    } else {
        b.SetAnimationRange(8, 8);
    }
    b.SetAnimationDelay(300);
    b.StartAnimation(true, false);
}

// --- Walking and boarding --------------------------------------------------------------------------

void MAN::WalkTo(int x, bool exitingWalk) {
    marker().Hide();
    walkTarget = x;
    // The marker goes, since he now walks to the cab.
    walking = true;
    exiting = exitingWalk;
    carrierShift = 0;
    // From here the anchor tells how far his carrier moves: it starts where he stands.
    KvSprite* carrier = anchor.GetCarrier();
    // Detached while it is placed at his x, then attached to the same carrier again.
    anchor.KvSprite::MoveWith(nullptr);
    anchor.startX = WorldX();
    anchor.SetWorldPos(anchor.startX, WorldY());
    anchor.KvSprite::MoveWith(carrier);
    // Zeroed again after the anchor is placed, so the walk counts carrier movement only from here.
    carrierShift = 0;
    // Only an exiting walk moves the goal out by stopDistance: target 400 from x 300 with stop 10
    // becomes 410, and DrawToBack then ends the walk when his centre reaches 400 on a still
    // carrier.
    const int stop = exitingWalk ? stopDistance : 0;
    if (walkTarget >= WorldX()) {
        walkTarget += stop;
        PlayQueue(kWalkRight, Count(kWalkRight), false);
    } else {
        walkTarget -= stop;
        PlayQueue(kWalkLeft, Count(kWalkLeft), false);
    }
}

void MAN::StopAndWave() {
    // Cleared even when nothing is replayed; the stop queue follows the direction of the walk in
    // progress.
    walking = false;
    if (!IsVisible() || !waiting || !Sequence()) return;
    if (CurrentNameIsOneOf(kWalkRight, Count(kWalkRight)))
        PlayQueue(kStopRightAndWave, Count(kStopRightAndWave), true);
    else if (CurrentNameIsOneOf(kWalkLeft, Count(kWalkLeft)))
        PlayQueue(kStopLeftAndWave, Count(kStopLeftAndWave), true);
    else
        PlayQueue(kWave, Count(kWave), true);
}

void MAN::GotIn() {
    aboard = true;
    waiting = false;
    walking = false;
    doorCloseSound().Play();
    // He and his anchor leave the carrier while he rides unseen.
    MoveWith(nullptr);
}

bool MAN::HasBoarded() {
    static const char* const getIn[] = {"GET_IN"};
    KvAnimationSequence* sequence = Sequence();
    // True once GET_IN is the current section and has stopped playing.
    return sequence && !sequence->IsPlaying() && CurrentNameIsOneOf(getIn, 1);
}

bool MAN::CanWalkToTaxi() {
    // Needs his sequence, no teleport running, no walk in progress, and him still waiting.
    return IsVisible() && !teleport.active && !walking && waiting && Sequence();
}

void MAN::MoveWith(KvSprite* carrier) {
    KvSprite::MoveWith(carrier);
    // The anchor is moved through KvSprite directly and rides the same carrier.
    anchor.KvSprite::MoveWith(carrier);
}

// --- Endings ---------------------------------------------------------------------------------------

void MAN::Die() {
    // Does nothing during a fade, since there is no sequence, and runs only once per passenger.
    if (!Sequence() || dying) return;
    dying = true;
    PlayQueue(kDie, Count(kDie), true);
    if (g_app) {
        // He stops being the current passenger, and the passenger timer restarts before the police
        // are called.
        if (g_app->Passenger() == this) g_app->SetPassenger(nullptr);
        g_app->PassengerTimer().Restart();
    }
    Say(dieVoice);
    if (g_app) g_app->SummonPolice();
}

void MAN::BailOut(int x, int y) {
    if (!g_app) return;
    // No chute on a level whose chart sets SpaceLevel to true; he stays in the cab.
    if (g_app->Chart().GetParameter("SpaceLevel", "false").equi("true")) return;
    auto* chute = new Chute;
    chute->InitFromTemplate(pieceTemplate ? pieceTemplate->file : KvInifile());
    chute->ClipToPlayfield(true);
    // The chute is built from his template at the given screen point, falls with velocity 50, and
    // is handed to the app's level sprites.
    chute->SetScreenPosCenter(x, y);
    chute->SetVelocity(0, 50);
    chute->SetGroup(-1);
    g_app->AddLevelSprite(chute);
    if (g_app->Passenger() == this) g_app->SetPassenger(nullptr);
    DeleteMe();
    // chuteVoice points into his kind's class-wide voices, not into him.
    Say(chuteVoice);
}

void MAN::Vanish() {
    // Deleted and nulled first, so Sequence is null and OnAnimationEnd and DrawToBack treat the
    // fade's end as his deletion.
    delete animator;
    animator = nullptr;
    SetVelocity(0, 0);
    vanishing = true;
    StartTeleportEffect();
    InitFromGroup("FadeGroup");
    StartAnimation(true, true);
}

// --- The level's kinds -----------------------------------------------------------------------------

void MAN::PrepareLevel() {
    if (!g_app) return;
    const LIST<KvString>& names = g_app->PassengerKindNames();
    // 1. Voices of the kinds this level names, each once per run; also those of the kind that the
    // last customer pad forces, which no customer needs to name.
    KvString forced = g_app->ForceLastMan();
    forced.toupper();
    for (const PassengerKind& kind : PassengerKinds()) {
        const bool named = names.Find(KvString(kind.name)) != nullptr;
        // The forced kind counts only when its name maps to this row and a template of the forced
        // name exists.
        const bool isForced = !forced.IsEmpty() && &PassengerKindFor(forced) == &kind &&
                              PIECE_TEMPLATE::Find(g_app->ForceLastMan()) != nullptr;
        if (!named && !isForced) continue;
        // Each kind's Load returns early once loaded, so voices load at most once per run.
        if (PIECE_TEMPLATE* voices = PIECE_TEMPLATE::Find(kind.voiceTemplate)) kind.loadVoices(voices->file);
    }
    // 2. The templates random kinds are drawn from, in the order the level names them.
    levelKinds.RemoveAll();
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const KvString& name = names.GetNext(pos);
        PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find(name);
        if (t)
            levelKinds.AddTail(t);
        else
            KvLog(KV_WARN, "%s: no piece template \"%s\"; no passenger of that kind comes",
                  g_app->Chart().Inifile().FileName().c_str(), name.c_str());
    }
    // 3. - 4. A copy of each kind's tile groups, held until the next level start.
    referenceHolders.RemoveAll();
    for (POSITION pos = levelKinds.GetHeadPosition(); pos;) {
        const PIECE_TEMPLATE* t = levelKinds.GetNext(pos);
        REFERENCE_HOLDER holder;
        // slots and keys are matched by index.
        KvTiledOverlay** slots[] = {&holder.fadeGroup, &holder.tileGroup, &holder.chuteGroup};
        const char* keys[] = {"FadeGroup", "TileGroup", "ChuteGroup"};
        for (int i = 0; i < 3; ++i) {
            SMART_POINTER<KvTiledOverlay> group = KindGroup(t->file, keys[i]);
            *slots[i] = new KvTiledOverlay(480);
            (*slots[i])->InitCopy(group.Get(), false);
        }
        referenceHolders.AddTail(holder);
    }
}

void MAN::ReleaseLevelGraphics() {
    for (POSITION pos = referenceHolders.GetHeadPosition(); pos;) {
        const REFERENCE_HOLDER& holder = referenceHolders.GetNext(pos);
        delete holder.fadeGroup;
        delete holder.tileGroup;
        delete holder.chuteGroup;
    }
    referenceHolders.RemoveAll();
}

void MAN::DeleteAllButCurrent() {
    // The current passenger survives the level change; every other one is sent DeleteMe, with the
    // position advanced before each call.
    const MAN* current = g_app ? g_app->Passenger() : nullptr;
    for (POSITION pos = allPassengers.GetHeadPosition(); pos;) {
        MAN* man = allPassengers.GetNext(pos);
        if (man != current) man->DeleteMe();
    }
}
