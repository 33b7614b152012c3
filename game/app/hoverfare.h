#pragma once
// Hoverfare: the game's application. One object for the run: the framework's application (its
// virtuals run start-up, every frame, every input event and shut-down), the level map (the
// level-map library hands it every level section and piece template file) and the player's score
// record. The rooms below it reach it through g_app, as the one interface they know it by
// (GameHost, common/game_host.h), which it implements here; play and the screens sit above it and
// are written as its members (App() below for what is not one).
//
// The definitions are split by area, each in the room of what it drives: here in app/,
// hoverfare.cpp (construction, fatal errors, command line), hoverfare_startup.cpp (Init, Uninit),
// hoverfare_dispatch.cpp (dispatch), hoverfare_game_reset.cpp (new game, extra life, progress),
// hoverfare_menu_keys.cpp (menus by keys), hoverfare_positional_sound.cpp, hoverfare_panel.cpp,
// hoverfare_arrows.cpp, hoverfare_indicators.cpp (the panel, arrows and indicators hud/ draws),
// hoverfare_customers.cpp (the passenger manager), hoverfare_pads.cpp, hoverfare_police.cpp,
// hoverfare_balloons.cpp, hoverfare_gravity.cpp, hoverfare_factory.cpp (the level-object factory),
// hoverfare_advanced_options.cpp; the state table in root/, and one file per state
// (play/state_*.cpp, screens/state_*.cpp).

#include "level_objects/bonus_balloon.h"
#include "hud/digit_overlay.h"
#include "animation/energy_beam.h"
#include "common/kv_game_state.h"
#include "animation/kv_hide_sprite.h"
#include "app/kv_zonechart_game.h"
#include "level_objects/mandef.h"
#include "animation/move_smooth_then_hide_sprite.h"
#include "hud/next_pad_indicator.h"
#include "hud/radar.h"
#include "level_objects/robocop.h"
#include "app/state_record.h"
#include "cab/taxi.h"
#include "cab/taxidef.h"
#include "common/game_host.h"
#include "common/game_states.h"
#include "hud/up_indicator.h"
#include "hud/wrenches.h"
#include "chime/kv_midi.h"
#include "chime/kv_wave.h"
#include "engine_headers/list.h"
#include "lumen/kv_font.h"
#include "lumen/kv_overlay.h"
#include "lumen/kv_progress_bar.h"
#include "lumen/kv_tiled_overlay.h"
#include "mfc/c_string.h"
#include "tessel/kv_point.h"
#include "tessel/kv_string.h"
#include "tessel/kv_tick_count.h"

#include <vector>

class FUEL;
class GameSprite;
class KvButton;
class MAN;
class NUMBER;
class PAD;
class PIECE;
class PIECE_TEMPLATE;
class PROJECTOR;
class TRANSPORTER;

// Rows 0..15 of the state table are the states, row 16 the global hooks.
constexpr unsigned STATE_COUNT = 16;
constexpr unsigned HOOK_ROW = 16;

class Hoverfare : public KvZonechartGame, public KvGameState, public GameHost {
public:
    // Fills the state table with every state's handlers, as Init's step of that name does; the
    // handlers live above the application (play, screens), so whoever makes it hands it over
    // (FillStateTable, root/state_table.h).
    using StateTableFiller = void (*)(Hoverfare& app);
    explicit Hoverfare(StateTableFiller fillStateTable);
    ~Hoverfare() override;

    // --- Framework virtuals -------------------------------------------------------------------
    // The command line (--help, --config) before the framework's own start-up.
    BOOL InitInstance() override;
    void OnAbort(KvString& message) override;
    int Init() override;
    void Uninit() override;
    void OnRedraw(unsigned reason) override;
    void OnKey(unsigned key, unsigned repeat) override;
    void OnMouseMove(int x, int y, bool leftDown, bool rightDown) override;
    void OnLButtonDown(unsigned flags) override;
    void OnLButtonUp(unsigned flags) override;
    void OnAnimate() override;
    void OnButton(const KvButton* button) override;
    void OnEnterState(unsigned state) override;
    void OnLeaveState(unsigned state, unsigned next) override;
    // The advanced options dialog (hoverfare_advanced_options.cpp): the four start-up options,
    // written only on OK; they take effect at the next start.
    void OnAdvanced() override;

    // --- What the rooms below ask of it (common/game_host.h) ----------------------------------
    // What is a member, or a part the application is, answers here; the operations that do more
    // are declared with their areas below, as overrides. CurrentState and ChangeState are the game
    // library's own, which cannot answer for another base by themselves.
    KvZonechart& Chart() override { return *this; }
    const KvReg& Settings() const override { return *this; }
    KvGameState& ScoreRecord() override { return *this; }
    LEVEL CurrentLevel() const override { return m_currLevel; }
    unsigned CurrentState() const override { return KvGameApp::CurrentState(); }
    void ChangeState(unsigned state) override { KvGameApp::ChangeState(state); }
    int GameMode() const override { return m_gameMode; }
    bool UseStereoEffects() const override { return m_useStereoEffects; }
    // In hoverfare_startup.cpp, with the other settings.
    bool ShowProximityDetectors() override;
    bool ArrowsAndCalloutsOn() const override { return m_showArrowsAndCallouts; }
    const LIST<GameSprite*>& LevelSprites() const override { return m_levelSprites; }
    void AddLevelSprite(GameSprite* sprite) override { m_levelSprites.AddTail(sprite); }
    const LIST<PAD*>& Pads() const override { return m_pads; }
    const LIST<PIECE*>& Pieces() const override { return m_pieces; }
    const LIST<PROJECTOR*>& Projectors() const override { return m_projectors; }
    const LIST<FUEL*>& FuelPieces() const override { return m_fuelPieces; }
    const LIST<MANDEF>& Customers() const override { return m_customers; }
    const LIST<TAXIDEF>& TaxiStarts() const override { return m_taxiStarts; }
    const LIST<KvString>& PassengerKindNames() const override { return m_passengerKinds; }
    const KvString& ForceLastMan() const override { return m_forceLastMan; }
    PAD* DestinationPad() const override { return m_destinationPad; }
    int DestinationPadNumber() const override { return m_destinationPadNumber; }
    void SetTouchedPad(int n) override { m_touchedPad = n; }
    KvSprite& Cab() override { return m_taxi; }
    KvSprite& CabGear() override { return m_taxi.gear; }
    int CabFuel() const override { return m_taxi.fuel; }
    void ShowCabGlow(bool on) override { m_taxi.ShowGlow(on); }
    bool Landed() const override { return m_landed; }
    bool LandingPending() const override { return m_landingPending; }
    void SetLandingPending(bool pending) override { m_landingPending = pending; }
    void SetRefuelling(bool on) override { m_refuelling = on; }
    const KvTickCount& FlightTimer() const override { return m_flightTimer; }
    void SetForcedThrust(bool left, bool right, bool up, bool down) override {
        m_forcedThrust = {left, right, up, down};
    }
    void SetWarpRequested(bool requested) override { m_warpRequested = requested; }
    MAN* Passenger() override { return m_passenger; }
    void SetPassenger(MAN* passenger) override { m_passenger = passenger; }
    KvTickCount& PassengerTimer() override { return m_passengerTimer; }
    bool HasDoorBeam() const override { return m_hasDoorBeam; }
    const EnergyBeam& DoorBeam() const override { return m_doorBeam; }
    KvTiledOverlay& PanelDigits() override { return m_panelDigits; }
    void SetDamageDisplay(int frame) override { m_wrenches.SetCurrentImage(frame); }
    // In hoverfare_panel.cpp.
    void ShowDamageDisplay(bool show) override;
    void SlideInRadar() override { m_radar.SlideIn(); }
    KvHideSprite& BonusText() override { return m_bonusText; }
    KvHideSprite& SecretBonusText() override { return m_secretBonusText; }

    // --- State table (hoverfare_dispatch.cpp; filled by root/state_table.cpp) -----------------
    // Milliseconds since the current state was entered, standing still while its timer is
    // paused; 0 before the first state.
    unsigned TimeInState() const;
    // The global key hook; null removes it.
    void SetKeyHook(StateRecord::KeyHandler hook);

    // Default handlers.
    void NoOp();
    void NoOpWithArg(unsigned value);
    void NoOpWithArg(const KvButton* button);
    bool NoOpOnKey(unsigned key);
    void NoOpMouseMove(int x, int y, bool leftDown, bool rightDown);

    // --- Score record and progress (hoverfare_game_reset.cpp) ---------------------------------
    void ResetGame();
    void OnExtraLife() override;
    unsigned CompletedPlanet() const;
    bool HasFinishedGame() const;

    // --- Menu navigation by keys (hoverfare_menu_keys.cpp) ------------------------------------
    bool MenuKey(unsigned key);
    bool DefaultOnKey(unsigned key);
    bool AcceptKeyHook(unsigned key);
    KvButton* ButtonUnderCursor();
    void NavigateButtons(const KvPoint& direction);
    LIST<KvButton*> CandidateButtons(const KvPoint& direction);

    // --- Positional sound (hoverfare_positional_sound.cpp) ------------------------------------
    void PlayPositional(KvWave* wave, const KvPoint source, int range) override;

    // --- Status panel (app/hoverfare_panel.cpp) -----------------------------------------------
    // The panel is drawn again on the next two frames.
    void InvalidatePanel();
    // Shows the status panel (the playfield ends at its top) or takes it away.
    void ShowPanel(bool show);
    // Loads the status panel's pictures (the first entry into the level start).
    void InitPanel();
    // The passenger's words on the panel (a copy is kept); the panel is drawn again.
    void SetPanelMessage(const char* text) override;
    // A copy of the panel's message, compared exactly (leading blank included).
    CString GetPanelMessage() const override;
    // The landing-gear lamp; the panel is drawn again only when it changes.
    void SetGearIndicator(bool on) override;
    bool GearIndicator() const;
    // Every contact of a proximity detector: the warning shows and goes off at the first panel
    // drawing 250 ms or more after the last contact.
    void SetProximityWarning(bool on) override;
    bool ProximityWarningShown() const;
    // Text with a black shadow 2 px below and to the right.
    void DrawShadowText(KvFont* font, KvString text, int x, int y, KvFont::ALIGNMENT alignment);

    // --- Landing pads (hoverfare_pads.cpp) ----------------------------------------------------
    // The first pad numbered n in file order; null when none is.
    PAD* FindPad(int n) override;
    // The riding passenger's destination (0: up and out of the level); the pad follows when a
    // pad bears the number, else the previous one stays.
    void SetDestinationPad(int n);
    // Switches the number sign of pad n; a pad without a sign has the pad arrow instead.
    void SetPadSignActive(int n, bool on) override;
    // Whether pad's customer definition sends and receives passengers.
    void SetPadAvailable(int pad, bool available) override;

    // --- Arrows (app/hoverfare_arrows.cpp) ----------------------------------------------------
    // The UP arrow over the level's door (not on space levels) and the callout arrow at the
    // destination pad; both only while ShowArrowsAndCallouts is on.
    void ShowUpArrow(bool show) override;
    void PlaceUpArrow();
    void ShowPadArrow(bool show) override;
    void PlacePadArrow();
    // Puts the sprite beside the target, on the side facing the screen's middle, kept on the
    // playfield; the sprite's frame names the side.
    void PlaceCallout(RECT target, KvSprite* sprite, RECT callout) override;

    // --- Police (hoverfare_police.cpp) --------------------------------------------------------
    void SummonPolice() override;
    void DismissPolice();
    // Once per simulation step: follow the cab, ticket it when it stands within the ring.
    void UpdatePolice();
    // The robot's glow still pulses over a ticket.
    bool PoliceGlowShown() const;

    // --- Passenger manager (app/hoverfare_customers.cpp) --------------------------------------
    // Once per simulation step.
    void UpdateCustomers();
    // The next passenger; false when the level has no customer.
    bool SpawnCustomer();
    // Once per touch-down: the cab stands on the pad it touches.
    void OnTaxiLanded();
    // The cab refuels while it stands on a fuel piece's pad.
    void MarkFuelPad();
    // The cab stands on pad n (never for n <= 0: 0 is every surface that is no numbered pad).
    bool IsLandedOnPad(int pad) const override;
    // The waiting passenger walks to the cab door when the cab stands on his pad.
    void CallCustomerToTaxi();
    // He got in: he rides, and names where to.
    void CheckBoarded();
    // The next available pad of the shuffled order, or up and out of the level.
    void ChooseDestination();
    // At the destination: fare and tip into the score, he walks off, both pads are struck.
    void DeliverCustomer();
    // The first customer definition of pad n; null when none.
    MANDEF* FindManDef(int pad);
    // A copy of it, or a default definition (never available) when none.
    MANDEF GetManDefForPad(int pad);
    // The first available definition walking the pad numbers in order; a default one when none is.
    MANDEF FirstFreeManDef(const LIST<int>& pads);
    MANDEF PickManDef();
    // Where a level's first passenger, and every passenger when no pad is left, waits: pad 1's
    // customer, else the first available customer, else the first customer.
    MANDEF PadOneManDef();
    // The kind of a passenger whose customer leaves it open: the ForceLastMan kind for the last
    // customer pad, else a random kind of the level; null when the level has none.
    PIECE_TEMPLATE* ChoosePassengerKind();
    // For i from the last entry down to 1, swap entry i with entry RandomRange(0, i).
    void ShuffleCustomerPads();
    // A pad that moves carries its spawn point to (x, y): the passenger waiting on that pad, not yet
    // aboard nor carried by it, is placed there (his template's YOffset below) and rides along.
    void CarryWaitingPassenger(PAD* pad, int x, int y) override;

    // --- Bonus balloons (hoverfare_balloons.cpp) ----------------------------------------------
    // Once per simulation step.
    void UpdateBalloons();
    // One balloon rises (three at once for the more-bonuses balloon); none on a space level.
    void LaunchBalloon() override;
    // The first hidden balloon of the pool, shown; a new one when all are up.
    BonusBalloon* GetFreeBalloon();

    // --- Play step (play/state_playing.cpp) ---------------------------------------------------
    // Scrolls the world so the cab stays in the box around the screen's middle.
    void ScrollToTaxi(Taxi* taxi);
    // GameSprite::Update of every level sprite, in list order, objects appended meanwhile
    // included (the play step, CRASHED, IMPOUNDED).
    void UpdateLevelSprites();
    // Takes a level sprite out of the list and deletes it; during the walk above, once the walk
    // has ended. Level sprites leave this way, never through KvSprite::DeleteMe.
    void RemoveLevelSprite(GameSprite* sprite);

    // --- Arrows, indicators and texts (app/hoverfare_indicators.cpp) --------------------------
    // The eight bonus stars fly 60 px out from a screen point.
    void BurstBonusStars(int x, int y) override;

    // --- Level-object factory (hoverfare_factory.cpp) -----------------------------------------
    // A section without a Piece: builds the object its Type names; true asks the level map for a
    // plain tile instead.
    bool OnTileSection(const KvInifile::SECTION& section) override;
    // A section with a Piece: a taxi start, a customer or fuel definition, or a piece.
    void OnPieceSection(const KvInifile::SECTION& section) override;
    // One piece template file, at start-up.
    void OnPieceFile(const KvInifile& ini, KvString fileName) override;
    // Before each section: the progress bar moves on and shows at once.
    void OnLevelObjectLoaded();
    // Fires "[MODE:]id,id,..." at the level's pieces: all of them, or none when one of them
    // cannot be triggered now (false then).
    bool TriggerPieces(CString trigger) override;
    // The level door: a horizontal beam through the middle of its picture.
    void InitEnergyBeam(KvInifile::SECTION section);
    // A file name from the level's unnamed section ("music", "sound"; the link form allowed),
    // empty when the level gives none or names a file outside the data folder.
    KvString LevelFileParameter(const char* key);

    // --- Gravity and wind (hoverfare_gravity.cpp) ---------------------------------------------
    // One source from "fx, fy" or "Well, x, y, strength" (forces scaled by the level's scaling);
    // anything else adds nothing.
    void AddGravity(KvString text) override;
    // The total force at the sprite's centre, less percent per cent of it, onto its velocity.
    void ApplyGravity(KvSprite* sprite, int percent) override;
    void AddGlobalForce(int fx, int fy);
    void ResetGlobalForce();
    // Every source of gravity goes (the level is cleared).
    void ClearGravity();
    // The level's scaling factor (forces of the level's gravity, its thrust).
    void SetLevelScaling(float scaling);
    float LevelScaling() const;
    // The level blows or not; the first change of the wind comes after 5 to 7 seconds.
    void SetWindyLevel(bool windy);
    // Every simulation step: gusts and calm take turns on a windy level.
    void UpdateWind();

    // --- Level start and clearing (play/state_start_level.cpp) --------------------------------
    // One text of the start-of-level panel, drawn with DrawShadowText.
    struct InfoText {
        KvFont* font;
        KvString text;
        int x;
        int y;
        KvFont::ALIGNMENT alignment;
    };
    void LoadLevel();
    void DrawStartLevelInfo();
    // What DrawStartLevelInfo draws now (the hint's blink moves on).
    std::vector<InfoText> StartLevelInfoTexts();
    // Reads the level's "Hint" into the lines the panel shows.
    void SplitLevelHint();
    // Moves a taxi start that lies wholly outside the level's world into it (warned).
    void KeepTaxiStartsInTheWorld();
    KvString GetLevelTitle();
    void DeleteLevelObjects();
    void ClearLevel();
    void StartLevelObjects();
    // The level has a place for the cab; a level without one is not played.
    bool HasTaxiStart() const;

    // --- State handlers, one file per state ---------------------------------------------------
    // INTRO (screens/state_intro.cpp)
    void IntroInit();
    void IntroEnter();
    void IntroAnimate();
    bool IntroOnKey(unsigned key);
    void IntroOnButton(const KvButton* button);
    void IntroLeave(unsigned next);
    // The two menus of the intro sliding in, and sliding out before the other one comes.
    void ShowModeMenu();
    void ShowPlanetMenu();
    void LeaveModeMenu();
    void LeavePlanetMenu();
    // INSTRUCTIONS (screens/state_instructions.cpp)
    void InstructionsInit();
    void InstructionsEnter();
    void InstructionsAnimate();
    bool InstructionsOnKey(unsigned key);
    void InstructionsOnLButtonDown(unsigned flags);
    void InstructionsOnLButtonUp(unsigned flags);
    void InstructionsOnButton(const KvButton* button);
    void InstructionsLeave(unsigned next);
    void InstructionsOnMouseMove(int x, int y, bool leftDown, bool rightDown);
    // The page of the page counter; the magnifying glass over the whole screen and back.
    void ShowInstructionsPage();
    void MagnifierOn();
    void MagnifierOff();
    // NOT_AVAILABLE (screens/state_not_available.cpp)
    void NotAvailableInit();
    void NotAvailableEnter();
    void NotAvailableOnButton(const KvButton* button);
    void NotAvailableLeave(unsigned next);
    // PLAYING (play/state_playing.cpp)
    void PlayingInit();
    void PlayingUninit();
    void PlayingEnter();
    void PlayingAnimate();
    void PlayingRedraw();
    bool PlayingOnKey(unsigned key);
    void PlayingLeave(unsigned next);
    // PAUSED (play/state_paused.cpp)
    void PausedInit();
    void PausedEnter();
    bool PausedOnKey(unsigned key);
    void PausedOnButton(const KvButton* button);
    void PausedLeave(unsigned next);
    // CRASHED (play/state_crashed.cpp); IMPOUNDED shares its Redraw.
    void CrashedEnter();
    void CrashedAnimate();
    void CrashedRedraw();
    // INTERMISSION (screens/state_intermission.cpp)
    void IntermissionInit();
    void IntermissionUninit();
    void IntermissionEnter();
    void IntermissionAnimate();
    bool IntermissionOnKey(unsigned key);
    void IntermissionOnLButtonDown(unsigned flags);
    void IntermissionLeave(unsigned next);
    // GAME_OVER (screens/state_game_over.cpp)
    void GameOverInit();
    void GameOverEnter();
    void GameOverAnimate();
    bool GameOverOnKey(unsigned key);
    void GameOverLeave(unsigned next);
    // END_LEVEL (screens/state_end_level.cpp)
    void EndLevelInit();
    void EndLevelEnter();
    void EndLevelAnimate();
    void EndLevelOnButton(const KvButton* button);
    void EndLevelLeave(unsigned next);
    // NEXT_MISSION (screens/state_next_mission.cpp)
    void NextMissionInit();
    void NextMissionEnter();
    void NextMissionAnimate();
    void NextMissionOnButton(const KvButton* button);
    void NextMissionLeave(unsigned next);
    // The text and "SKIP" give way to "NEXT" and "RETIRE"; the field and the music stop.
    void ShowNextMissionButtons();
    // START_LEVEL (play/state_start_level.cpp)
    void StartLevelInit();
    void StartLevelEnter();
    // A level that cannot be played goes back to the intro.
    void StartLevelAnimate();
    void StartLevelOnButton(const KvButton* button);
    void StartLevelLeave(unsigned next);
    // TRANSITION (play/state_transition.cpp)
    void TransitionInit();
    void TransitionEnter();
    void TransitionAnimate();
    void TransitionLeave(unsigned next);
    // HIGHSCORES (screens/state_highscores.cpp)
    void HighscoresInit();
    void HighscoresEnter();
    bool HighscoresOnKey(unsigned key);
    void HighscoresOnButton(const KvButton* button);
    void HighscoresLeave(unsigned next);
    // The stored table "Default"; an empty one (best row 0) becomes the default table, saved.
    void LoadHighscoreTable();
    // Whether the score earns a row of the stored table; the library's form stays visible.
    bool GotHighscore(int score);
    using KvGameApp::GotHighscore;
    // The typed name into its row, "LastName" and the table stored; the entry closes.
    void CommitHighscoreName();
    // The five rows, as the screen's rows overlay draws them.
    void DrawHighscoreRows();
    // OPTIONS (screens/state_options.cpp)
    void OptionsInit();
    void OptionsEnter();
    void OptionsOnButton(const KvButton* button);
    void OptionsLeave(unsigned next);
    void OptionsOnMouseMove(int x, int y, bool leftDown, bool rightDown);
    // The fill clipped and the knob placed at the music library's default volume.
    void LayoutVolumeBar();
    // IMPOUNDED (play/state_impounded.cpp)
    void ImpoundedEnter();
    void ImpoundedAnimate();

    // --- Members, in construction order ---------------------------------------------------------
    int m_planet = 0;
    int m_level = 0;
    Taxi m_taxi;
    Robocop m_police;
    RADAR m_radar;
    Wrenches m_wrenches;
    KvHideSprite m_bonusText;
    KvHideSprite m_secretBonusText;
    KvHideSprite m_ticketText;
    KvHideSprite m_impoundedText;
    MoveSmoothThenHideSprite m_bonusStars[8];
    DIGIT_OVERLAY<10, 9> m_panelDigits;
    KvProgressBar m_progressBar;
    KvOverlay m_starsBackdrop;
    KvTiledOverlay m_titleGlass;
    KvTiledOverlay m_title;
    KvMonoFont m_earthFont;
    KvMonoFont m_shadowFont;
    KvMonoFont m_flyingFont;
    KvWave m_slideInSound;
    KvWave m_buttonClickSound;
    KvWave m_buttonMouseoverSound;
    KvWave m_ticketMachineSound;
    LIST<GameSprite*> m_levelSprites;
    LIST<FUEL*> m_fuelPieces;
    LIST<TRANSPORTER*> m_transporters;
    LIST<NUMBER*> m_numbers;
    LIST<PROJECTOR*> m_projectors;
    LIST<PIECE*> m_pieces;
    LIST<PAD*> m_pads;
    LIST<BonusBalloon*> m_balloons;
    LIST<int> m_customerPads;
    LIST<MANDEF> m_customers;
    LIST<TAXIDEF> m_taxiStarts;
    LIST<KvString> m_passengerKinds;
    MAN* m_passenger = nullptr;
    PAD* m_destinationPad = nullptr;
    int m_destinationPadNumber = -1;
    int m_deliveries = 0;
    KvTickCount m_passengerTimer;
    bool m_reopenPlanetMenu = false;
    bool m_quickStartMode = false;
    bool m_modeRefused = false;
    KvMidi m_music;
    KvWave m_levelSound;
    KvString m_forceLastMan;
    KvTickCount m_flightTimer;
    KvTickCount m_landedTimer;
    UpIndicator m_upIndicator;
    NextPadIndicator m_nextPadIndicator;
    KvWave m_refuellingSound;
    KvWave m_fullTankSound;
    KvWave m_windSound;
    KvWave m_lowFuelSound;
    bool m_landed = false;
    bool m_refuelling = false;
    bool m_ticketPending = false;
    bool m_landingPending = false;
    bool m_hasDoorBeam = false;
    bool m_warpRequested = false;
    int m_touchedPad = 0;
    bool m_quitRequested = false;
    bool m_resetTaxiPending = false;
    int m_levelFares = 0;
    int m_levelTips = 0;
    int m_levelSeconds = 0;
    int m_balloonsLaunched = 0;
    int m_ticketDue = 0;
    // The thrusts a radar scrambler forces, each acting as its key held in the play step.
    struct ForcedThrust {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
    } m_forcedThrust;
    // The level start's loading: sections handed to the factory so far, of the file's count.
    unsigned m_loadingCount = 0;
    unsigned m_loadingTotal = 0;
    // Timers of the run, each started at its first use: the balloons' launch chances, the police
    // robot's bob and its pull-over call, whose sound is loaded at its first play.
    KvTickCount m_balloonLaunchTimer{false};
    KvTickCount m_policeBobTimer{false};
    KvTickCount m_pullOverTimer{false};
    KvWave m_pullOverSound;
    bool m_pullOverSoundMade = false;
    int m_gameMode = 0;
    EnergyBeam m_doorBeam;
    bool m_showArrowsAndCallouts = true;
    bool m_useStereoEffects = false;
    LIST<KvButton*> m_buttons;
    StateRecord m_states[STATE_COUNT + 1];
    const StateTableFiller m_fillStateTable;

protected:
    // The framework calls of Init and Uninit go through these, so that a test can record them or
    // make them fail; the game never overrides them.
    virtual int ShowStartDialog();
    virtual int InitGameLibrary();
    virtual int InitLevelMap();
    virtual void UninitLevelMap();
    virtual void UninitGameLibrary();
    virtual void RegisterCollisionPair(const char* first, const char* second);

private:
    void FillJoystickMap();
    void RegisterCollisionPairs();
    void LoadHudSprites();
    void ReadRegistryOptions(bool& quickStart);
};

// The application as what it is, for the code above it that is not one of its members (the
// screens' overlays and button list, the start-of-level panel): g_app (common/game_host.h), which
// only ever points at one. Null while no application runs.
inline Hoverfare* App() {
    return static_cast<Hoverfare*>(g_app);
}

// Where a positional sound plays from: volume in hundredths of a decibel (0 full, -10000 silent)
// and pan (-10000 left only .. 10000 right only), for a listener (the cab's centre), a source and a
// range, all in world pixels. range must be above 0.
struct PositionalMix {
    int volume;
    int pan;
};
PositionalMix PositionalSoundMix(const KvPoint& listener, const KvPoint& source, int range);

// The nearest button's centre to the cursor; the earliest of the list wins a tie; null for none.
KvButton* NearestButtonToCursor(const LIST<KvButton*>& buttons);
