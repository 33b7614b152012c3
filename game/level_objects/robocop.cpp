/*
 * Sets up the police robot with its glow, tractor beam and siren. Show, Hide and SetScreenPos keep
 * those companions in step with the robot. DrawToBack draws the robot, then the glow if shown,
 * then updates the beam. StartTow points the beam at a world point.
 */
#include "level_objects/robocop.h"

#include "common/game_host.h"

Robocop::Robocop() = default;

Robocop::~Robocop() = default;

void Robocop::Init() {
    KvSprite::InitMasked("Robocop.png", "Robocop_mask.bmp", 6, 1, 6);
    SetAnimationDelay(100);
    StartAnimation(false, false);
    ClipToPlayfield(true);
    SetGroup(-1);
    glow.InitMasked("robocop_glow.png", "robocop_glow_mask.bmp", 4, 1, 4);
    glow.ClipToPlayfield(true);
    // The glow stays hidden until StartGlow shows it.
    glow.Hide();
    beam.Init("tractorbeam.png", "tractorbeam_mask.bmp", 5, 1, 5);
    // The beam counts as on after loading; off, so the first tow turns it on.
    beam.TurnOff();
    siren.Create("Police Siren.ogg");
}

void Robocop::DrawToBack() {
    KvSprite::DrawToBack();
    // Only a visible glow is re-centred, because the robot can move without passing through
    // SetScreenPos.
    if (glow.IsVisible()) {
        // The robot moves by velocity and steps as well as by SetScreenPos.
        glow.SetScreenPosCenter(ScreenXCenter(), ScreenYCenter());
        glow.DrawToBack();
    }
    // The beam updates every frame, on or off.
    beam.Update();
}

void Robocop::Show() {
    KvSprite::Show();
    siren.Play(0, 0, 1);
}

void Robocop::Hide() {
    KvSprite::Hide();
    // Hiding the robot also hides the glow, turns the beam off and stops the siren, so a robot
    // sent away by OnMoveEnd leaves nothing behind.
    glow.Hide();
    beam.TurnOff();
    siren.Stop();
}

void Robocop::SetScreenPos(int x, int y) {
    KvSprite::SetScreenPos(x, y);
    glow.SetScreenPosCenter(ScreenXCenter(), ScreenYCenter());
}

void Robocop::OnMoveEnd() {
    Hide();
}

void Robocop::StartGlow() {
    static const int kPulse[] = {0, 1, 2, 3, 2, 1};
    int frames[30];
    // Repeats the six-frame pulse five times to fill the 30 frames.
    for (int i = 0; i < 30; ++i) frames[i] = kPulse[i % 6];
    glow.SetScreenPosCenter(ScreenXCenter(), ScreenYCenter());
    glow.Show();
    glow.SetAnimationSet(frames, 30);
    glow.SetAnimationDelay(80);
    glow.StartAnimation(true, false);
}

void Robocop::StartTow(int x, int y) {
    // Both ends are refreshed on every call, so repeated calls make the beam follow the robot and
    // the target.
    beam.endA = KvPoint(WorldXCenter(), WorldYCenter());
    beam.endB = KvPoint(x, y);
    // Only the first call while the beam is off turns it on and makes the cab glow.
    if (beam.on) return;
    beam.TurnOn();
    if (g_app) g_app->ShowCabGlow(true);
}
