// INTERMISSION (state 7): the cockpit before a planet's first level, over a star burst. It makes
// the level to play current in the level map and hands over to the level start after ten
// seconds, on a key or on a click; Esc goes back to the intro.
#include "screens/state_intermission.h"

#include "app/hoverfare.h"
#include "common/planet_names.h"
#include "animation/star.h"
#include "lumen/lumen.h"
#include "screens/screen_frame.h"
#include "tessel/kv_log.h"
#include "win32/tick_clock.h"

namespace intermission {

KvOverlay background[4];
KvTiledOverlay cockpit[4];
KvTiledOverlay dice;
KvTiledOverlay mug;
KvTiledOverlay leftLights;
KvTiledOverlay rightLights;
KvAnimationGroup lights;
KvTextBox display;
KvTiledOverlay readout[ReadoutLines];
const POINT readoutPositions[ReadoutLines] = {{100, 494}, {100, 501}, {100, 507}, {100, 513},
                                              {100, 520}, {101, 527}, {101, 533}, {101, 540}};
// Kept from one visit to the next, like the lines' places.
int readoutOffset = 0;
KvTickCount readoutTimer(true);
KvMidi music;

} // namespace intermission

namespace {

using namespace intermission;

const POINT kQuarters[4] = {{0, 0}, {512, 0}, {0, 512}, {512, 512}};

// Both buffers black, so nothing of the last screen shows while the scene builds.
void BlackOut() {
    for (int i = 0; i < 2; ++i) {
        LUMEN::BackBuffer().Fill(0);
        LUMEN::Flip();
    }
}

// The scene in its registration order.
template <class F> void ForEachSceneObject(F f) {
    for (KvOverlay& o : background) f(o);
    f(dice);
    for (KvTiledOverlay& o : cockpit) f(o);
    f(mug);
    f(leftLights);
    f(rightLights);
    f(display);
    for (KvTiledOverlay& o : readout) f(o);
}

void DeleteLightAnimations() {
    while (!lights.IsEmpty()) delete lights.RemoveHead();
}

void PlaceReadout() {
    for (int i = 0; i < ReadoutLines; ++i) {
        const POINT& p = readoutPositions[(readoutOffset + i) % ReadoutLines];
        readout[i].SetScreenPos(p.x, p.y);
    }
}

} // namespace

void Hoverfare::IntermissionInit() {
    BlackOut();
    STAR::InitAll();
    STAR::SetFieldSize(800, 600);
    STAR::SetFieldOrigin(0, 0);
    STAR::SetSpin(0);
    STAR::SetEmitProbability(0.5);

    background[0].InitBlank(512, 512, true);
    for (int i = 1; i < 4; ++i) background[i].InitCopy(&background[0]);
    for (int i = 0; i < 4; ++i) {
        background[i].SetScreenPos(kQuarters[i].x, kQuarters[i].y);
        // The window of the upper quarters is keyed, so the stars show through it.
        cockpit[i].InitKeyed(FormatString("Cockpit-%d.png", i + 1), i < 2, 1, 1, 1);
        cockpit[i].SetScreenPos(kQuarters[i].x, kQuarters[i].y);
        cockpit[i].SetGroup(0);
    }
    music.LoadSong("intermission.rmi");

    static const int kDiceFrames[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
    dice.InitMasked("dice.png", "dice_mask.bmp", 2, 3, 6);
    dice.SetAnimationDelay(100);
    dice.SetAnimationSet(kDiceFrames, 10);
    dice.StartAnimation(false, false);
    dice.SetScreenPosCenter(400, 210);
    dice.SetGroup(0);

    mug.InitKeyed("mug.jpg", false, 5, 2, 10);
    mug.SetScreenPos(693, 426);
    mug.SetAnimationDelay(100);
    mug.StartAnimation(false, false);
    mug.SetGroup(0);

    leftLights.InitKeyed("left_lights.jpg", false, 4, 1, 4);
    leftLights.SetScreenPos(160, 371);
    leftLights.SetGroup(0);
    rightLights.InitKeyed("right_lights.jpg", false, 4, 1, 4);
    rightLights.SetScreenPos(532, 387);
    rightLights.SetGroup(0);

    // Another start in the same process (tests) must not pile up animations.
    DeleteLightAnimations();
    KvFrameList frames;
    frames.AddRange(0, 4, LightFrameMs).AddRange(2, 0, LightFrameMs);
    lights.AddTail(new KvAnimation(frames, &leftLights));
    lights.AddTail(new KvAnimation(frames, &rightLights));
    for (POSITION pos = lights.GetHeadPosition(); pos;) {
        KvAnimation* light = lights.GetNext(pos);
        light->Start(GetTickCount());
        light->SetLoop(true);
    }

    m_flyingFont.SetSpacing(2);
    display.Init(200, 100, &m_flyingFont);
    display.SetScreenPos(15, 20);
    display.SetDisplayMode(2);
    display.SetGroup(0);

    KvTiledOverlay lines(480);
    lines.InitKeyed("cockpit_scrolling_text.bmp", true, 1, 8, 8);
    for (int i = 0; i < ReadoutLines; ++i) {
        readout[i].InitCopy(&lines, false);
        readout[i].SetCurrentImage(i);
        readout[i].SetGroup(0);
    }
    PlaceReadout();
}

void Hoverfare::IntermissionUninit() {
    DeleteLightAnimations();
}

void Hoverfare::IntermissionEnter() {
    m_flyingFont.SetColor(DisplayColour);
    LUMEN::TurnCursor(false);
    BlackOut();

    // The planet chosen on the intro, whatever "ForceLevel" says below.
    KvString name = PlanetNameAt(m_planet - 1);
    name.toupper();
    display.SetText("[CENTER]NEXT PLANET\n\n[CENTER]" + name);

    ForEachSceneObject([](KvOverlay& o) { screens::ShowAndRegister(o); });
    background[0].Fill(0, 0);

    music.Play(1, 0, 0, 0);
    readoutTimer.Restart();

    // "ForceLevel" (planet x 256 + level) is honoured only for a level that exists: anything else
    // would leave the level map with no level to start.
    const DWORD forced = GetDword("ForceLevel", 0);
    if (forced != 0) {
        const LEVEL level(forced >> 8, forced & 0xFF);
        if (level.skill >= 1 && level.level >= 1 && Exists(level)) {
            m_planet = static_cast<int>(level.skill);
            m_level = static_cast<int>(level.level);
        } else {
            KvWarnOnce("ForceLevel",
                       "settings: \"ForceLevel\" 0x%X names planet %u, level %u, which does not exist; "
                       "playing planet %d, level %d",
                       unsigned(forced), unsigned(level.skill), unsigned(level.level), m_planet, m_level);
        }
    }
    SetCurrLevel(LEVEL(static_cast<uint32_t>(m_planet), static_cast<uint32_t>(m_level)));
}

void Hoverfare::IntermissionAnimate() {
    if (readoutTimer.IsDue(ReadoutStepMs)) {
        // Every line moves up one place; the top line comes back at the bottom.
        readoutOffset = (readoutOffset + ReadoutLines - 1) % ReadoutLines;
        PlaceReadout();
    }
    const DWORD now = GetTickCount();
    for (POSITION pos = lights.GetHeadPosition(); pos;) lights.GetNext(pos)->Update(now);
    STAR::Emit();
    if (TimeInState() >= SceneMs) ChangeState(START_LEVEL);
}

bool Hoverfare::IntermissionOnKey(unsigned key) {
    ChangeState(key == 27 ? INTRO : START_LEVEL);
    return true;
}

void Hoverfare::IntermissionOnLButtonDown(unsigned) {
    ChangeState(START_LEVEL);
}

void Hoverfare::IntermissionLeave(unsigned) {
    ForEachSceneObject([](KvOverlay& o) { screens::HideAndUnregister(o); });
    STAR::ResetAll();
    music.Stop();
}
