/*
 * Builds the cab's test world and takes it down again. Prepare resets the kernel and the warn-once
 * log state, makes a private settings folder and a temporary data root, writes into it the tile
 * groups, the Taxi and Crate piece templates, and every picture, mask and sound the cab loads, and
 * only then creates the harness. Start clears class-wide state, starts a TestApp with states and
 * frame handlers off, switches to PLAYING and places the cab with a full tank. SetUp runs the two
 * in that order, while CabDataTest calls only Prepare so a test can rewrite files first. TearDown
 * releases everything in reverse, and the helpers read recorded sound plays, build contact
 * records, sample drawn colours and count shown sparkles.
 */
#include "taxi_fixture.h"

#include "animation/kv_fire_effect.h"
#include "level_objects/piece_template.h"
#include "animation/sparkle.h"
#include "lumen/lumen.h"
#include "null/null_audio_device.h"
#include "tessel/kv_log.h"

namespace cabtest {

namespace {

// Each section names a picture and its grid, and the grids agree with the sizes WritePicture gets
// below: Taxi is 11 columns by 2 rows of 64 x 32 cells, so its picture is 704 x 64 with 22 images.
const char* const kTiles =
    "[Taxi]\nFilename=Sprites\\taxi.bmp\nCols=11\nRows=2\nNumImages=22\n"
    "[TaxiDamaged]\nFilename=Sprites\\taxi_damaged.bmp\nCols=11\nRows=2\nNumImages=22\n"
    "[Explosion]\nFilename=Sprites\\explosion.bmp\nCols=8\nRows=1\nNumImages=8\n"
    "[Debris]\nFilename=Sprites\\debris.bmp\nCols=12\nRows=1\nNumImages=12\n"
    "[JetX]\nFilename=Sprites\\jetx.bmp\nCols=8\nRows=1\nNumImages=8\n"
    "[JetY]\nFilename=Sprites\\jety.bmp\nCols=8\nRows=1\nNumImages=8\n"
    "[JetXTurbo]\nFilename=Sprites\\jetx_turbo.bmp\nCols=8\nRows=1\nNumImages=8\n"
    "[JetYTurbo]\nFilename=Sprites\\jety_turbo.bmp\nCols=8\nRows=1\nNumImages=8\n"
    "[Crate]\nFilename=Sprites\\crate.bmp\nCols=1\nRows=1\nNumImages=1\n";

// Each jet plays frames of the first half of its 8-frame strip: start 0, 1; idle 2, 3 looping;
// stop 1, 0. The fragments' ranges test the reading: a plain range, one frame, a range past the
// strip and one below it.
std::string TaxiTemplateText() {
    // There is no Debris4 key, so one fragment is read with no range at all; Debris2 runs past the
    // 12-frame debris strip and Debris3 starts below zero.
    std::string text = "[PARAMETERS]\nType=Taxi\nTileGroup=Taxi\n"
                       "Debris0=0,3\nDebris1=5\nDebris2=8,40\nDebris3=-4,2\n";
    // Four sides with three sections each give twelve jet sections, named JET_START_, JET_IDLE_
    // and JET_STOP_ followed by the side.
    for (const char* side : {"LEFT", "RIGHT", "DOWN", "UP"}) {
        text += std::string("[JET_START_") + side +
                "]\nAnimate=true\nLoop=false\nAnimationDelay=40\n"
                "Animation=0,1\n";
        text += std::string("[JET_IDLE_") + side +
                "]\nAnimate=true\nLoop=true\nAnimationDelay=60\n"
                "Animation=2,3\n";
        text += std::string("[JET_STOP_") + side +
                "]\nAnimate=true\nLoop=false\nAnimationDelay=40\n"
                "Animation=1,0\n";
    }
    return text;
}

// Plays matches by substring, so Plays("Thrust") counts both "Thrust.ogg" and "Thrust Turbo.ogg",
// and Plays("Bonus Fuel") counts "Bonus Fuel Rate.ogg" too.
const char* const kSounds[] = {
    "Thrust.ogg",       "Thrust Turbo.ogg",      "Cab Bump 0.ogg",         "Cab Bump 1.ogg",
    "Landing Thud.ogg", "Landing Thud Hard.ogg", "Gear Out.ogg",           "Gear Out Broken.ogg",
    "Gear In.ogg",      "Cab Explodes.ogg",      "Bonus Fuel.ogg",         "Bonus Coin.ogg",
    "Bonus Wrench.ogg", "Bonus Fuel Rate.ogg",   "Bonus More Bonuses.ogg", "Wind.ogg",
    "Teleport Cab.ogg",
};

} // namespace

void CabTest::SetUp() {
    // Prepare must come first, because Start's application reads the data root and uses the
    // harness that Prepare creates.
    Prepare();
    Start();
}

void CabTest::Prepare() {
    // The kernel is reset here and again in TearDown, so no test sees kernel state left by an
    // earlier one.
    kvtesting::Harness::ResetKernel();
    KvResetWarnOnce();
    config = std::make_unique<testsupport::ScopedConfigDir>();
    // A failing assertion returns from Prepare before the data root or the harness exists.
    ASSERT_FALSE(config->Path().empty());
    root = std::make_unique<lvltest::TempRoot>();
    root->Write("tiles.dat", kTiles);
    root->Write("Pieces\\Taxi.PCE", TaxiTemplateText());
    root->Write("Pieces\\Crate.PCE", "[PARAMETERS]\nType=Land\nTileGroup=Crate\n");
    // Both cab pictures are the grid times the cell size, each in its own colour, so ColourOf can
    // tell which one the cab shows.
    root->WritePicture("Sprites\\taxi.bmp", 11 * 64, 2 * 32, CabColour);
    root->WritePicture("Sprites\\taxi_damaged.bmp", 11 * 64, 2 * 32, DamagedColour);
    root->WritePicture("Sprites\\explosion.bmp", 8 * 32, 32);
    root->WritePicture("Sprites\\debris.bmp", 12 * 8, 8);
    // The X strips are 16 px per frame and the Y strips 10 px; plain jets use JetColour and turbo
    // jets TurboColour.
    root->WritePicture("Sprites\\jetx.bmp", 8 * 16, 12, JetColour);
    root->WritePicture("Sprites\\jety.bmp", 8 * 10, 12, JetColour);
    root->WritePicture("Sprites\\jetx_turbo.bmp", 8 * 16, 12, TurboColour);
    root->WritePicture("Sprites\\jety_turbo.bmp", 8 * 10, 12, TurboColour);
    root->WritePicture("Sprites\\crate.bmp", 32, 32);
    // Each picture loaded by name rather than through tiles.dat gets a mask file of the same size.
    root->WritePicture("landinggear.png", 5 * 64, 4 * 24);
    root->WriteMask("landinggear_mask.bmp", 5 * 64, 4 * 24);
    root->WritePicture("taxiglow.png", 2 * 80, 60);
    root->WriteMask("taxiglow_mask.bmp", 2 * 80, 60);
    root->WritePicture("States\\Playing\\wrenches.png", 2 * 32, 4 * 16);
    root->WriteMask("States\\Playing\\wrenches_mask.bmp", 2 * 32, 4 * 16);
    root->WritePicture("States\\Playing\\bonus_text.png", 60, 4 * 12);
    root->WriteMask("States\\Playing\\bonus_text_mask.bmp", 60, 4 * 12);
    root->WritePicture("States\\Playing\\secretbonus.png", 80, 12);
    root->WriteMask("States\\Playing\\secretbonus_mask.bmp", 80, 12);
    root->WritePicture("Fx\\sparkle.bmp", 4 * 8, 3 * 8);
    root->WriteMask("Fx\\sparkle_mask.bmp", 4 * 8, 3 * 8);
    root->WritePicture("hotgas.bmp", 4 * 8, 8);
    root->WriteMask("hotgas_mask.bmp", 4 * 8, 8);
    root->WritePicture("bonus_star.png", 8, 8);
    root->WriteMask("bonus_star_mask.bmp", 8, 8);
    for (const char* sound : kSounds) root->WriteSound(std::string("Sounds\\") + sound, 200);
    // The harness is made last, once every file it may serve exists.
    harness = std::make_unique<kvtesting::Harness>();
}

void CabTest::Start() {
    // The class-wide state of earlier cases must not leak in (gravity and wind: the application).
    TaxiLandingGear::LastFrameHandedIn() = 0;
    // The puffs' table of random numbers is filled once per run: before any scripted draw.
    KvFireEffect::NextRandom();
    app = std::make_unique<TestApp>();
    // The cab on its own: state changes are recorded, no state runs, frames only move, collide and
    // draw.
    app->runStates = false;
    app->runFrames = false;
    ASSERT_NE(app->Init(), 0);
    // cab points into the application and is valid only while app lives; tests that destroy app
    // set it to null.
    cab = &app->m_taxi;
    // With runStates false the change is only recorded, and no state's handlers run.
    app->ChangeState(PLAYING);
    cab->Show();
    cab->SetWorldPos(300, 200);
    cab->SetVelocity(0, 0);
    cab->fuel = Taxi::FullTank;
    // This drops the plays from start-up and placement, so Plays counts only what the test itself
    // triggers.
    ClearPlays();
}

void CabTest::TearDown() {
    if (app) {
        // Turbo is switched off while the cab still exists, before the fire effects and the
        // application are released.
        if (cab) cab->SetTurbo(false);
        KvFireEffect::DeleteAll();
        app->Uninit();
        app.reset();
    }
    // Piece templates are class-wide and outlive the application, so they are deleted separately;
    // the data root and settings go last, after everything that read from them.
    PIECE_TEMPLATE::DeleteAll();
    harness.reset();
    kvtesting::Harness::ResetKernel();
    root.reset();
    config.reset();
}

int CabTest::Plays(const std::string& text) const {
    // With no audio device every count is zero.
    if (!harness->Audio()) return 0;
    int n = 0;
    for (const auto& p : harness->Audio()->Plays()) n += p.sound.find(text) != std::string::npos;
    return n;
}

bool CabTest::LastPlayLoops(const std::string& text) const {
    if (!harness->Audio()) return false;
    bool loops = false;
    for (const auto& p : harness->Audio()->Plays())
        if (p.sound.find(text) != std::string::npos) loops = p.loop;
    return loops;
}

void CabTest::ClearPlays() {
    if (harness->Audio()) harness->Audio()->ClearRecords();
}

KvOverlay::ISECT_INFO CabTest::Record(int tl, int tr, int bl, int br, int impact, int x, int y) {
    KvOverlay::ISECT_INFO info;
    info.tl = tl;
    info.tr = tr;
    info.bl = bl;
    info.br = br;
    // A negative impact selects the default, the sum of the four quarter counts: Record(0, 0, 5,
    // 5) gives impact 10.
    info.impact = impact >= 0 ? impact : tl + tr + bl + br;
    info.x = x;
    info.y = y;
    return info;
}

uint32_t CabTest::ColourOf(KvOverlay& overlay) {
    // The qualified call runs KvOverlay's own DrawToBack, skipping any override, and clearing to
    // black first makes an undrawn centre read 0.
    LUMEN::BackBuffer().Fill(0);
    overlay.KvOverlay::DrawToBack();
    LUMEN::Flip();
    // The mask drops the top byte, so the result compares directly with the 0xRRGGBB constants.
    return harness->Pixel(overlay.ScreenXCenter(), overlay.ScreenYCenter()) & 0xFFFFFF;
}

int CabTest::ShownSparkles() {
    int n = 0;
    // The whole fixed pool is scanned, so sparkles not in use count only if they are visible.
    for (int i = 0; i < SPARKLE::PoolSize; ++i) n += SPARKLE::Pool()[i].IsVisible() ? 1 : 0;
    return n;
}

KvInifile CabTest::TaxiTemplate() {
    PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find("Taxi");
    // A missing template gives an empty KvInifile rather than a null.
    return t ? t->file : KvInifile();
}

} // namespace cabtest
