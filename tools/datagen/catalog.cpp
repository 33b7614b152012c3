/*
 * Lists the files the game opens by fixed name, together with what each must look like, for the
 * data checks to verify. It holds four fixed tables: pictures with their mask, frame grid, frame
 * size and transparency, fonts with their pixel size and background rule, sound names, and song
 * names. Each accessor builds its vector on the first call as a function-local static and returns
 * a const reference that stays valid for the rest of the run. CheckGameFiles walks the tables in
 * order and stops at the first fault, so the order of rows only decides which fault is reported
 * first.
 */
#include "catalog.h"

#include "common/game_rules.h"

namespace datagen {

namespace {
// One-letter aliases keep each table row on one line. In this table every row marked M names a
// mask file, and every O or K row passes nullptr.
constexpr Transparency O = Transparency::Opaque;
// A row marked M with a nullptr mask would reach CheckContext::Load with an empty mask and no key,
// so the picture's own alpha would be used.
constexpr Transparency M = Transparency::Mask;
// For K rows, CheckGameFiles passes key = true, so Load requires a non-JPEG file whose pixel (0,
// 0) is 255,0,255 and turns every pixel of that colour clear.
constexpr Transparency K = Transparency::Key;
using game_rules::kCabHeight;
using game_rules::kCabWidth;
using game_rules::kGearFrames;
using game_rules::kGearHeight;
} // namespace

// Each row reads name, mask, cols, rows, count, frameW, frameH, transparency. Load only accepts
// count <= cols * rows, and it requires the picture to divide evenly into the grid. CheckGameFiles
// then compares width / cols and height / rows against frameW and frameH. For example, the
// wrenches row (2 x 4 cells, 7 frames of 96 x 24) passes only for a 192 x 96 picture with one cell
// unused. The landing gear row passes only if 2 * kGearFrames fits its 20 cells and the picture is
// 5 * kCabWidth wide.
const std::vector<GamePicture>& GamePictures() {
    // Built once, on the first call. Later calls return the same vector without copying it.
    static const std::vector<GamePicture> list = {
        // Start-up, HUD and effects.
        {"brinmoorloading.jpg", nullptr, 1, 1, 1, 800, 600, O},
        {"stars.jpg", nullptr, 1, 1, 1, 800, 600, O},
        {"title.jpg", "title_mask.bmp", 1, 1, 1, 600, 120, M},
        {"titleglass.jpg", nullptr, 1, 1, 1, 712, 180, O},
        {"Loading.png", nullptr, 1, 1, 1, 300, 40, O},
        {"panel.png", nullptr, 1, 1, 1, 800, 56, O},
        {"percent_fuel.bmp", nullptr, 1, 1, 1, 90, 12, O},
        {"taxi_icon.bmp", nullptr, 1, 1, 1, 20, 14, O},
        {"velocity_vector.bmp", nullptr, 4, 1, 4, 30, 30, K},
        {"proximity_warning.bmp", nullptr, 1, 1, 1, 100, 26, O},
        {"landinggear_indicator.bmp", nullptr, 1, 1, 1, 46, 26, O},
        {"radarborder.png", nullptr, 1, 1, 1, 120, 120, K},
        {"Robocop.png", "Robocop_mask.bmp", 6, 1, 6, 48, 48, M},
        {"robocop_glow.png", "robocop_glow_mask.bmp", 4, 1, 4, 96, 96, M},
        {"tractorbeam.png", "tractorbeam_mask.bmp", 5, 1, 5, 8, 8, M},
        {"ticket_text.png", "ticket_text_mask.bmp", 1, 1, 1, 200, 28, M},
        {"impounded_text.png", "impounded_text_mask.bmp", 1, 1, 1, 220, 32, M},
        {"Transition.png", nullptr, 2, 1, 2, kCabWidth, kCabHeight, K},
        {"PadDirection.png", nullptr, 2, 2, 4, 128, 128, K},
        {"UpDirection.png", nullptr, 1, 1, 1, 48, 64, K},
        {"bonus_star.png", "bonus_star_mask.bmp", 1, 1, 1, 24, 24, M},
        {"taxiglow.png", "taxiglow_mask.bmp", 2, 1, 2, 96, 64, M},
        // The gear as wide as the cab, its frames from in to out facing right, then left.
        {"landinggear.png", "landinggear_mask.bmp", 5, 4, 2 * kGearFrames, kCabWidth, kGearHeight, M},
        {"hotgas.bmp", "hotgas_mask.bmp", 4, 1, 4, 16, 16, M},
        {"star.bmp", nullptr, 20, 1, 20, 8, 8, K},
        {"teleportsolid.bmp", "teleport1.bmp", 4, 1, 4, 6, 6, M},
        {"passengerglow.png", "passengerglow_mask.bmp", 6, 1, 6, 48, 56, M},
        {"bubbles.png", nullptr, 3, 3, 9, 64, 48, K},
        {"tip_text.png", "tip_text_mask.bmp", 1, 1, 1, 72, 24, M},
        {"HeyTaxi.png", "HeyTaxi_mask.bmp", 2, 2, 4, 136, 52, M},
        {"rainpellet.png", nullptr, 1, 1, 1, 8, 12, K},
        {"Fx\\beamsolid1.bmp", "Fx\\beam1.bmp", 20, 1, 20, 12, 12, M},
        {"Fx\\beamsolid2.bmp", "Fx\\beam2.bmp", 20, 1, 20, 12, 12, M},
        {"Fx\\sparkle.bmp", "Fx\\sparkle_mask.bmp", 4, 3, 12, 8, 8, M},
        {"States\\Playing\\bonus_text.png", "States\\Playing\\bonus_text_mask.bmp", 1, 4, 4, 180, 32, M},
        {"States\\Playing\\secretbonus.png", "States\\Playing\\secretbonus_mask.bmp", 1, 1, 1, 240, 32, M},
        {"States\\Playing\\wrenches.png", "States\\Playing\\wrenches_mask.bmp", 2, 4, 7, 96, 24, M},
        {"States\\START_LEVEL\\startlevelpanel.png", "States\\START_LEVEL\\startlevelpanel_mask.bmp", 1, 1, 1,
         640, 260, M},
        {"States\\START_LEVEL\\btn_ok.jpg", nullptr, 1, 3, 3, 90, 40, O},
        {"States\\PAUSED\\gamepausedpanel.png", "States\\PAUSED\\gamepausedpanel_mask.bmp", 1, 1, 1, 480, 200,
         M},
        {"States\\PAUSED\\btn_quit.jpg", nullptr, 1, 3, 3, 70, 44, O},
        {"States\\PAUSED\\btn_play.jpg", nullptr, 1, 3, 3, 70, 44, O},
        // Intermission cockpit.
        {"Cockpit-1.png", nullptr, 1, 1, 1, 512, 512, K},
        {"Cockpit-2.png", nullptr, 1, 1, 1, 288, 512, K},
        {"Cockpit-3.png", nullptr, 1, 1, 1, 512, 88, O},
        {"Cockpit-4.png", nullptr, 1, 1, 1, 288, 88, O},
        {"dice.png", "dice_mask.bmp", 2, 3, 6, 40, 40, M},
        {"mug.jpg", nullptr, 5, 2, 10, 60, 60, O},
        {"left_lights.jpg", nullptr, 4, 1, 4, 96, 16, O},
        {"right_lights.jpg", nullptr, 4, 1, 4, 96, 16, O},
        {"cockpit_scrolling_text.bmp", nullptr, 1, 8, 8, 120, 7, K},
        // Screens.
        {"States\\INTRO\\hoverfare2.bmp", "States\\INTRO\\button_mask.bmp", 1, 3, 3, 150, 54, M},
        {"States\\INTRO\\expert.bmp", "States\\INTRO\\button_mask.bmp", 1, 3, 3, 150, 54, M},
        {"States\\INTRO\\Veredodaza.bmp", "States\\INTRO\\button_mask.bmp", 1, 3, 3, 150, 54, M},
        {"States\\INTRO\\Zizaz7.bmp", "States\\INTRO\\button_mask.bmp", 1, 3, 3, 150, 54, M},
        {"States\\INTRO\\DARUVIVI.bmp", "States\\INTRO\\button_mask.bmp", 1, 3, 3, 150, 54, M},
        {"States\\INTRO\\quitbutton.png", nullptr, 1, 3, 3, 198, 56, K},
        {"States\\INTRO\\btn_options.png", nullptr, 1, 3, 3, 119, 56, K},
        {"States\\INTRO\\btn_help.png", nullptr, 1, 3, 3, 119, 56, K},
        {"States\\INTRO\\btn_highscores.png", nullptr, 1, 3, 3, 198, 56, K},
        {"States\\INTRO\\btn_back.png", nullptr, 1, 3, 3, 198, 56, K},
        {"States\\INTRO\\locked.png", "States\\INTRO\\locked_mask.bmp", 1, 1, 1, 150, 54, M},
        {"States\\INTRO\\semode.png", "States\\INTRO\\semode_mask.bmp", 1, 1, 1, 440, 40, M},
        {"States\\INTRO\\modetext.png", "States\\INTRO\\modetext_mask.bmp", 1, 1, 1, 560, 60, M},
        {"States\\INTRO\\select_planet.png", "States\\INTRO\\select_planet_mask.bmp", 1, 1, 1, 440, 40, M},
        {"States\\INTRO\\planettext.png", "States\\INTRO\\planettext_mask.bmp", 1, 1, 1, 720, 60, M},
        {"States\\INSTRUCTIONS\\background_top.png", nullptr, 1, 1, 1, 800, 125, O},
        {"States\\INSTRUCTIONS\\background_bottom.png", nullptr, 1, 1, 1, 800, 100, O},
        {"States\\INSTRUCTIONS\\instructions_page1.png", nullptr, 1, 1, 1, 800, 375, O},
        {"States\\INSTRUCTIONS\\instructions_page2.png", nullptr, 1, 1, 1, 800, 375, O},
        {"States\\INSTRUCTIONS\\instructions_page3.png", nullptr, 1, 1, 1, 800, 375, O},
        {"States\\INSTRUCTIONS\\instructions_page4.png", nullptr, 1, 1, 1, 800, 375, O},
        {"States\\INSTRUCTIONS\\instructions_page5.png", nullptr, 1, 1, 1, 800, 375, O},
        {"States\\INSTRUCTIONS\\instructions_page6.png", nullptr, 1, 1, 1, 800, 375, O},
        {"States\\INSTRUCTIONS\\instructions_page7.png", nullptr, 1, 1, 1, 800, 375, O},
        {"States\\INSTRUCTIONS\\checkbox.png", nullptr, 1, 2, 2, 220, 40, O},
        {"States\\INSTRUCTIONS\\btn_more.png", nullptr, 1, 3, 3, 200, 56, O},
        {"States\\INSTRUCTIONS\\btn_play.png", nullptr, 1, 3, 3, 200, 56, O},
        {"States\\INSTRUCTIONS\\glass (icon).png", nullptr, 1, 1, 1, 40, 40, O},
        {"States\\INSTRUCTIONS\\logo.png", nullptr, 1, 1, 1, 300, 100, K},
        {"States\\INSTRUCTIONS\\planet.png", nullptr, 10, 2, 20, 32, 32, K},
        {"States\\INSTRUCTIONS\\glass (100).png", nullptr, 1, 1, 1, 100, 100, K},
        {"States\\btn_ok.png", nullptr, 1, 3, 3, 190, 56, K},
        {"States\\btn_playagain.png", nullptr, 1, 3, 3, 190, 56, K},
        {"States\\NOT_AVAILABLE\\must_complete_all_levels.png", nullptr, 1, 1, 1, 600, 60, K},
        {"States\\NOT_AVAILABLE\\from_prev_planet.png", nullptr, 1, 1, 1, 600, 50, K},
        {"States\\NOT_AVAILABLE\\from_prev_mode.png", nullptr, 1, 1, 1, 600, 50, K},
        {"States\\GAME_OVER\\game_over_text_left.png", "States\\GAME_OVER\\game_over_text_left_mask.bmp", 1,
         1, 1, 400, 90, M},
        {"States\\GAME_OVER\\game_over_text_right.png", "States\\GAME_OVER\\game_over_text_right_mask.bmp", 1,
         1, 1, 200, 90, M},
        {"States\\END_LEVEL\\endlevelpanel.png", "States\\END_LEVEL\\endlevelpanel_mask.bmp", 1, 1, 1, 520,
         320, M},
        {"States\\END_LEVEL\\btn_ok.jpg", nullptr, 1, 3, 3, 100, 40, O},
        {"States\\END_LEVEL\\endlevel_digits.png", "States\\END_LEVEL\\endlevel_digits_mask.bmp", 10, 1, 10,
         30, 16, M},
        {"States\\NEXT_MISSION\\shrinking_circle.png", "States\\NEXT_MISSION\\shrinking_circle_mask.bmp", 5,
         8, 40, 80, 60, M},
        {"States\\NEXT_MISSION\\btn_Next.png", nullptr, 1, 3, 3, 160, 48, K},
        {"States\\NEXT_MISSION\\btn_retire.png", nullptr, 1, 3, 3, 160, 48, K},
        {"States\\NEXT_MISSION\\btn_skip.png", nullptr, 1, 3, 3, 160, 48, K},
        {"States\\HIGHSCORES\\highscore_text1.png", "States\\HIGHSCORES\\highscore_text1_mask.bmp", 1, 1, 1,
         360, 48, M},
        {"States\\HIGHSCORES\\highscore_text2.png", "States\\HIGHSCORES\\highscore_text2_mask.bmp", 1, 1, 1,
         360, 48, M},
        {"States\\HIGHSCORES\\btn_websubmit.png", nullptr, 1, 3, 3, 190, 56, K},
        {"States\\OPTIONS\\text.png", "States\\OPTIONS\\text_mask.bmp", 1, 1, 1, 420, 240, M},
        {"States\\OPTIONS\\btn_onoff.png", nullptr, 1, 2, 2, 96, 40, K},
        {"States\\OPTIONS\\volume_bar.png", nullptr, 1, 1, 1, 300, 40, K},
        {"States\\OPTIONS\\volume_bar_percent.png", nullptr, 1, 1, 1, 284, 14, O},
        {"States\\OPTIONS\\volume_bar_dragger.png", nullptr, 1, 1, 1, 16, 14, O},
    };
    // The reference points at the static, so callers may keep it for the whole run.
    return list;
}

// Each font row gives the file, its exact pixel width and height, and whether pixel (0, 0) must be
// black. CheckGameFiles requires every font to be a 24-bit uncompressed BMP of exactly that size.
// A false flag, as on the panel digits, only skips the black-pixel test.
const std::vector<GameFont>& GameFonts() {
    // Same one-time static initialisation as the picture table.
    static const std::vector<GameFont> list = {
        {"Fonts\\earthfont.bmp", 288, 48, true},  {"Fonts\\flyingfont.bmp", 574, 36, true},
        {"Fonts\\hsfont.bmp", 270, 72, true},     {"fonts\\panel_digits.bmp", 100, 14, false},
        {"fonts\\panel_font.bmp", 312, 16, true},
    };
    // The returned reference stays valid for the rest of the run.
    return list;
}

// Names are relative to the sounds folder: CheckSound puts "Sounds\" in front of each one. A file
// passes on its header bytes alone (Ogg, or 16-bit PCM RIFF WAVE), so the extension in the name
// plays no part in the check.
const std::vector<const char*>& GameSounds() {
    // Built once on the first call, like the other tables.
    static const std::vector<const char*> list = {
        "Slide In",
        "Button Click.kvw",
        "Button Mouseover.kvw",
        "Police Ticket Machine.ogg",
        "Refuelling.ogg",
        "Full Tank.ogg",
        "Wind.ogg",
        "Low Fuel Warning.wav",
        "Bonus Taxi.ogg",
        "Police Siren.ogg",
        "Police Pull Over.ogg",
        "Tractor Beam.ogg",
        "Transition.ogg",
        "Cab Explodes.ogg",
        "Bonus Fuel.ogg",
        "Bonus Coin.ogg",
        "Bonus Wrench.ogg",
        "Bonus Fuel Rate.ogg",
        "Bonus More Bonuses.ogg",
        "Teleport Cab.ogg",
        "Cab Bump 0.ogg",
        "Cab Bump 1.ogg",
        "Gear Out.ogg",
        "Gear Out Broken.ogg",
        "Gear In.ogg",
        "Landing Thud.ogg",
        "Landing Thud Hard.ogg",
        "Thrust.ogg",
        "Thrust Turbo.ogg",
        "Teleport Man.ogg",
        "Car Door Open.ogg",
        "Car Door Close.ogg",
        "Anchor Chain.ogg",
        "Teaser Door.ogg",
        "Game Over.ogg",
        "Countdown.wav",
        "Elevator.ogg",
        "Radar Scrambler.ogg",
        "Fast Break Wobble.wav",
        "Laser.wav",
        "Onslaught power up.ogg",
        "Onslaught loop.ogg",
        "Salvo Shoot.ogg",
        "Salvo Servo.ogg",
        "Monster.ogg",
        "Monster Tentacle 1.ogg",
        "Monster Tentacle 2.ogg",
        "Monster Tentacle 3.ogg",
        "Shooting Star Explodes 1.ogg",
        "Shooting Star Explodes 2.ogg",
        "Shooting Star Explodes 3.ogg",
        "Beanstalk.ogg",
        "Pingpong Ball.ogg",
        "Machine Static 0.ogg",
        "Machine Static 1.ogg",
        "Rain.ogg",
        "Rain Small.ogg",
    };
    // Returns the static list by reference.
    return list;
}

// CheckGameFiles puts "Sounds\" in front of each name and requires a RIFF RMID file that wraps a
// standard MIDI file.
const std::vector<const char*>& GameSongs() {
    // Built once on the first call, like the other tables.
    static const std::vector<const char*> list = {"intermission.rmi", "Mission.rmi"};
    // Returns the static list by reference.
    return list;
}

} // namespace datagen
