#pragma once
// MAN: a passenger, made from a customer definition and the piece template of his kind. He fades
// in beside his pad, calls the cab, walks to its door and gets in, rides unseen, gets out at his
// destination, walks off and fades out; or dies when the cab hits him, or bails out with a chute
// when it explodes while he rides. The passenger manager (app/hoverfare_customers.cpp) drives him.
//
// The seven kinds (businessman.h, alien.h, alien2.h, oldman.h, robot.h, slug.h, woman.h) differ
// only in their voices; passenger_kinds.h maps template names to kinds.

#include "level_objects/mandef.h"
#include "level_objects/piece.h"
#include "passengers/teleport_effect.h"
#include "engine_headers/list.h"
#include "lumen/kv_sprite.h"
#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_tick_count.h"

class KvAnimationSequence;
class KvHideSprite;
class KvWave;
class MAN;
class PIECE_TEMPLATE;

// An invisible sprite that rides the passenger's carrier, so a walk's goal can follow a moving pad.
class AnchorOffset : public KvSprite {
public:
    AnchorOffset();

    // A wrap shift is counted; the anchor moves with it like every other overlay, since the
    // passenger, the cab and the goal's world coordinates all shift by it.
    void MoveByX(int step) override;
    // Moves, then tells the passenger how far the carrier has taken the anchor since his walk began.
    void SetScreenPos(int x, int y) override;

    int shiftTotal = 0;
    // World x at the start of the current walk.
    int startX = 0;
    MAN* passenger = nullptr;
};

// The tile groups of a level's passenger kind, held from one level start to the next.
struct REFERENCE_HOLDER {
    KvTiledOverlay* tileGroup = nullptr;
    KvTiledOverlay* fadeGroup = nullptr;
    KvTiledOverlay* chuteGroup = nullptr;
};

class MAN : public PIECE, public KvTickCount {
public:
    // Only through the kinds' constructors; the definition's kind must be set.
    explicit MAN(const MANDEF& definition);
    ~MAN() override;

    // --- Kernel and piece overrides -----------------------------------------------------------
    void DrawToBack() override;
    // Also hides the bubble, the tip text and the off-screen marker.
    void Hide() override;
    // Moves, then lays the teleport effect over him.
    void SetScreenPos(int x, int y) override;
    // The fade-in ended (he starts waiting) or the fade-out ended (he is deleted).
    void OnAnimationEnd() override;
    // A cab in the air bumping a waiting passenger harder than 30 kills him.
    void OnCollision(CString otherType, const ISECT_INFO* info) override;

    // --- What the manager, the play states and the cab ask of him ------------------------------
    void StartWaiting();
    void CallTaxi();
    // index 0..8 names pads 1..9; another index still sets the message but plays no voice.
    void AskForPad(int index);
    void AskToGoUp();
    void SayThanks();
    // The bubble over the cab at a delivery, chosen by the fare paid and his mood.
    void ShowTip();
    void WalkTo(int x, bool exiting);
    void StopAndWave();
    void GotIn();
    void GetOut() { aboard = false; }
    bool HasBoarded();
    bool CanWalkToTaxi();
    void Die();
    // He jumps from the exploding cab at a screen point.
    void BailOut(int x, int y);
    void Vanish();
    // He and his anchor ride a carrier (null: none).
    void MoveWith(KvSprite* carrier);
    void StartTeleportEffect();
    void UpdateCallTimer();
    void UpdateOffscreenMarker();

    // The fare clock: running from his creation, frozen while the game is paused.
    KvTickCount& fareClock() { return *this; }
    // His animation sequence once he has faded in; null before and while he fades out.
    KvAnimationSequence* Sequence() const;
    // [PARAMETERS] values of his template.
    int YOffset() const { return yOffset; }
    int StopDistance() const { return stopDistance; }

    // --- The level's kinds (static) ------------------------------------------------------------
    // The level's passenger kinds, once the level file is loaded and the pads shuffled.
    static void PrepareLevel();
    // The pictures kept for the level's kinds go.
    static void ReleaseLevelGraphics();
    // Every passenger but the current one goes with the level.
    static void DeleteAllButCurrent();
    // The [PARAMETERS] value `key` of a kind's template file as a tile group; an empty handle when
    // the file names none or the level map has no such group (one warning per file and key).
    static SMART_POINTER<KvTiledOverlay> KindGroup(const KvInifile& kindFile, const char* key);

    // Class-wide pictures and sounds, set up by the first passenger of the run.
    static KvTiledOverlay& glow();
    static KvHideSprite& bubble();
    static KvHideSprite& tipText();
    static KvHideSprite& marker();
    static KvWave& teleportSound();
    static KvWave& doorCloseSound();
    static KvWave& doorOpenSound();

    static LIST<MAN*> allPassengers;
    static LIST<PIECE_TEMPLATE*> levelKinds;
    static LIST<REFERENCE_HOLDER> referenceHolders;

    // --- Members -------------------------------------------------------------------------------
    bool vanishing = false;
    bool exiting = false;
    // He sits in the cab and is not drawn.
    bool aboard = false;
    // He waits for the cab (from his creation until he gets in).
    bool waiting = true;
    bool walking = false;
    bool dying = false;
    // He asked to leave the level upward; never cleared.
    bool goingUp = false;
    // Cleared when the cab takes damage or lands hard while he rides: no tip.
    bool happy = true;
    bool callDue = false;
    bool callMade = false;
    bool repeatedOnce = false;
    // Start and minimum fare in cents.
    int bonus = 0;
    int minBonus = 0;
    // World x of the current walk's goal, and how far his carrier has moved since the walk began.
    int walkTarget = 0;
    int carrierShift = 0;
    KvTickCount callClock;
    TeleportEffect teleport;
    AnchorOffset anchor;
    // His kind's voices (set by the kind's constructor; null plays nothing).
    KvWave* padVoices[9] = {};
    KvWave* upVoice = nullptr;
    KvWave* thanksVoice = nullptr;
    KvWave* youSuckVoice = nullptr;
    KvWave* chuteVoice = nullptr;
    KvWave* dieVoice = nullptr;
    KvWave* heyTaxiVoice = nullptr;
    MANDEF def;

private:
    static void SetUpClassWide();
    // Plays one of the walk, wave, stop or die queues and starts it now.
    void PlayQueue(const char* const* names, unsigned n, bool atOnce);
    bool CurrentNameIsOneOf(const char* const* names, unsigned n) const;
    // The Speed of the section now playing, read again only when the section changes.
    int CurrentSpeed();
    void InitFromGroup(const char* key);

    int yOffset = 0;
    int stopDistance = 10;
    // The section whose Speed is cached.
    CString speedName;
    int speed = 0;
};
