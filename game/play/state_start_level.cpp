// START_LEVEL (state 11): loads the current level behind a progress bar, then shows the
// start-of-level panel (title, skill, hint or planet) until OK enters play. Also the emptying of a
// level and the start of its objects.
#include "app/hoverfare.h"

#include "level_objects/bonus_balloon.h"
#include "level_objects/fuel.h"
#include "level_objects/game_sprite.h"
#include "passengers/man.h"
#include "level_objects/number.h"
#include "level_objects/pad.h"
#include "level_objects/piece.h"
#include "common/planet_names.h"
#include "level_objects/projector.h"
#include "hud/status_panel.h"
#include "level_objects/transporter.h"
#include "hazards/rain.h"
#include "hazards/traffic.h"
#include "lumen/kv_button.h"
#include "lumen/lumen.h"
#include "tessel/kv_log.h"
#include "tessel/kv_reg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Draws the level's texts whenever the kernel draws it.
class StartLevelInfoPanel : public KvOverlay {
public:
    StartLevelInfoPanel() : KvOverlay(480) {}
    void DrawToBack() override {
        if (Hoverfare* app = App()) app->DrawStartLevelInfo();
    }
};

KvOverlay startLevelPanel(480);
StartLevelInfoPanel infoPanel;
KvButton okButton;
KvMonoFont infoFont;
KvTickCount hintBlinkTimer;
bool hintShown = true;
// The hint's lines as the panel shows them, split once per level start: a hint of any length
// costs a frame no more than the lines the panel has room for.
bool hasHint = false;
std::vector<KvString> hintLines;
LEVEL hintLevel;
// Set when the loaded level has no place for the cab: play does not start on it.
bool levelUnplayable = false;

// The level's flags that add an object of their own (first in the level sprites, in this order).
struct LevelFlagObject {
    const char* key;
    GameSprite* (*build)(const KvInifile::SECTION& unnamed);
};
const LevelFlagObject kFlagObjects[] = {
    {"Traffic", [](const KvInifile::SECTION& unnamed) -> GameSprite* { return new TRAFFIC(unnamed); }},
    {"Rain", [](const KvInifile::SECTION& unnamed) -> GameSprite* { return new RAIN(unnamed); }}};

// Splits at each backslash, in one pass; a final backslash ends the last line. Keeps the first
// `most` lines, upper-cased.
std::vector<KvString> SplitHint(const KvString& hint, size_t most) {
    std::vector<KvString> lines;
    const char* text = hint.c_str();
    const size_t length = std::strlen(text);
    for (size_t start = 0; start < length && lines.size() < most;) {
        const void* slash = std::memchr(text + start, '\\', length - start);
        const size_t end = slash ? size_t(static_cast<const char*>(slash) - text) : length;
        KvString line(text + start, int(end - start));
        line.toupper();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

template <class T> void DeleteAll(LIST<T*>& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

} // namespace

void Hoverfare::StartLevelInit() {
    startLevelPanel.InitMasked("States\\START_LEVEL\\startlevelpanel.png",
                               "States\\START_LEVEL\\startlevelpanel_mask.bmp", false);
    startLevelPanel.m_inWorld = 0;
    startLevelPanel.Center(CRect(0, 0, 0, 0));
    startLevelPanel.SetGroup(0);
    // Screen-fixed like the panel, or it would be drawn beneath it (and drift with the world).
    infoPanel.m_inWorld = 0;
    infoPanel.SetGroup(0);
    okButton.InitKeyed("States\\START_LEVEL\\btn_ok.jpg", false, 1);
    okButton.m_inWorld = 0;
    okButton.SetGroup(0);
    okButton.SetScreenPos(startLevelPanel.ScreenX() + 406, startLevelPanel.ScreenY() + 196);
    infoFont = m_earthFont;
    infoFont.SetColor(0x70E6F8);
    InitPanel();
}

void Hoverfare::StartLevelEnter() {
    LoadLevel();
    ShowPanel(true);
    LUMEN::TurnCursor(true);
    for (KvOverlay* o : {static_cast<KvOverlay*>(&startLevelPanel), static_cast<KvOverlay*>(&infoPanel)}) {
        if (o->IsRegistered()) continue;
        o->Show();
        o->RegisterThis();
    }
    if (!okButton.IsButtonRegistered()) {
        okButton.RegisterButton("OK");
        m_buttons.AddTail(&okButton);
    }
    const KvString music = LevelFileParameter("music");
    if (!music.IsEmpty()) {
        m_music.LoadSong(music);
        m_music.Play(1, 0, 0, 0);
    }
    const KvString sound = LevelFileParameter("sound");
    if (!sound.IsEmpty()) {
        m_levelSound.Stop();
        m_levelSound.Create(sound);
        m_levelSound.Play(0, 0, 1);
    }
    LUMEN::SetCursorPos(okButton.ScreenXCenter(), okButton.ScreenYCenter());
    hintBlinkTimer.Restart();
    hintShown = true;
    SplitLevelHint();

    // The best level reached, for the warp transporter.
    const DWORD current = m_currLevel.skill * 256 + m_currLevel.level;
    DWORD best = 0;
    bool known = false;
    {
        KvConstReg reg(*this);
        known = reg.Get("BestLevel", best);
    }
    if (!known) {
        PutDword("BestLevel", 257);
    } else {
        const DWORD h = best / 256, l = best % 256;
        if (h != 0 && l != 0 && (h < m_currLevel.skill || (h == m_currLevel.skill && l < m_currLevel.level)))
            PutDword("BestLevel", current);
    }
}

void Hoverfare::StartLevelAnimate() {
    if (levelUnplayable) ChangeState(INTRO);
}

void Hoverfare::StartLevelOnButton(const KvButton* button) {
    ChangeState(levelUnplayable ? INTRO : PLAYING);
}

void Hoverfare::StartLevelLeave(unsigned next) {
    LUMEN::TurnCursor(false);
    for (KvOverlay* o : {static_cast<KvOverlay*>(&startLevelPanel), static_cast<KvOverlay*>(&infoPanel)}) {
        if (!o->IsRegistered()) continue;
        o->Hide();
        o->UnregisterThis();
    }
    if (okButton.IsButtonRegistered()) {
        okButton.UnregisterButton();
        if (POSITION pos = m_buttons.Find(&okButton)) m_buttons.RemoveAt(pos);
    }
    if (levelUnplayable && next == INTRO) {
        // A refused level goes as a quit from play goes: nothing of it sounds, shows or stays
        // registered behind the intro.
        Clear(true);
        ClearLevel();
        m_music.Stop();
        if (m_passenger) {
            m_passenger->DeleteMe();
            m_passenger = nullptr;
        }
    }
    levelUnplayable = false;
    LUMEN::SpriteFlip();
    LUMEN::SpriteFlip();
}

bool Hoverfare::HasTaxiStart() const {
    return !m_taxiStarts.IsEmpty();
}

void Hoverfare::LoadLevel() {
    DeleteLevelObjects();
    m_levelFares = m_levelTips = m_levelSeconds = m_balloonsLaunched = m_deliveries = 0;
    m_ticketDue = 0;
    m_passengerKinds.RemoveAll();
    m_customerPads.RemoveAll();

    m_progressBar.Show();
    m_progressBar.SetPercentage(0);
    {
        KvOverlay loading(480);
        loading.InitKeyed("Loading.png", false);
        loading.m_inWorld = 0;
        loading.SetScreenPos(m_progressBar.ScreenX() - 100, m_progressBar.ScreenY() - 17);
        for (int i = 0; i < 2; ++i) {
            LUMEN::BackBuffer().Fill(0);
            loading.DrawToBack();
            LUMEN::Flip();
        }
    }
    m_loadingTotal = NumObjects(m_currLevel);
    m_loadingCount = 0;

    const KvInifile::SECTION unnamed = Inifile().NullSection();
    for (const LevelFlagObject& flag : kFlagObjects) {
        if (unnamed.GetBool(flag.key, false)) m_levelSprites.AddTail(flag.build(unnamed));
    }
    if (unnamed.GetBool("TurboThrust", false)) m_taxi.SetTurbo(true);
    m_forceLastMan = GetParameter("ForceLastMan", "");

    m_hasDoorBeam = false;
    MAN::ReleaseLevelGraphics();
    Load(m_currLevel);

    KeepTaxiStartsInTheWorld();
    levelUnplayable = m_taxiStarts.IsEmpty();
    if (levelUnplayable)
        KvLog(KV_WARN, "level (%u, %u) %s has no taxi start (a section with Piece=Taxi); it cannot be played",
              m_currLevel.skill, m_currLevel.level, Inifile().FileName().c_str());

    ShuffleCustomerPads();

    m_progressBar.Hide();
    m_taxi.PrepareLevel();
    MAN::PrepareLevel();
}

void Hoverfare::KeepTaxiStartsInTheWorld() {
    // A cab put down wholly outside the world could never be scrolled to: it would count as gone
    // off the screen on the first step and end the level. An axis that wraps has no outside.
    const RECT world = LUMEN::GetWorldRect();
    const SIZE wrap = LUMEN::GetWrap();
    if (world.right <= world.left || world.bottom <= world.top) return;
    const int64_t w = m_taxi.Width(), h = m_taxi.Height();
    for (POSITION pos = m_taxiStarts.GetHeadPosition(); pos;) {
        TAXIDEF& start = m_taxiStarts.GetNext(pos);
        const bool outX = wrap.cx <= 0 && (start.x + w <= world.left || start.x >= world.right);
        const bool outY = wrap.cy <= 0 && (start.y + h <= world.top || start.y >= world.bottom);
        if (!outX && !outY) continue;
        const int x = outX ? int(std::clamp<int64_t>(start.x, world.left,
                                                     std::max<int64_t>(world.left, world.right - w)))
                           : start.x;
        const int y =
            outY
                ? int(std::clamp<int64_t>(start.y, world.top, std::max<int64_t>(world.top, world.bottom - h)))
                : start.y;
        KvLog(KV_WARN,
              "%s [%s]: the taxi start XPos=%d, YPos=%d lies outside the level's world (%ld, %ld, %ld, %ld); "
              "the cab starts at (%d, %d)",
              Inifile().FileName().c_str(), start.section.c_str(), start.x, start.y, long(world.left),
              long(world.top), long(world.right), long(world.bottom), x, y);
        start.x = x;
        start.y = y;
    }
}

KvString Hoverfare::GetLevelTitle() {
    if (m_currLevel.skill == 0 || m_currLevel.level == 0) return KvString();
    return GetParameter("Title", "");
}

std::vector<Hoverfare::InfoText> Hoverfare::StartLevelInfoTexts() {
    std::vector<InfoText> texts;
    const int px = startLevelPanel.ScreenX(), py = startLevelPanel.ScreenY(), w = startLevelPanel.Width();
    KvString title = GetLevelTitle();
    title.toupper();
    texts.push_back({&infoFont, title, px + w / 2, py + 25, KvFont::CENTER});
    texts.push_back({&m_earthFont, "SKILL:", px + 195, py + 75, KvFont::RIGHT});
    texts.push_back({&m_earthFont, m_gameMode == 1 ? "EXPERT" : "EASY", px + 215, py + 75, KvFont::LEFT});
    if (hintLevel != m_currLevel) SplitLevelHint();
    if (hasHint) {
        texts.push_back({&m_earthFont, "HINT:", px + 195, py + 118, KvFont::RIGHT});
        if (hintBlinkTimer.IsDue(hintShown ? 1000 : 700)) hintShown = !hintShown;
        if (hintShown) {
            for (size_t i = 0; i < hintLines.size(); ++i)
                texts.push_back({&m_earthFont, hintLines[i], px + 215, py + 118 + 28 * int(i), KvFont::LEFT});
        }
    } else {
        texts.push_back({&m_earthFont, "PLANET:", px + 195, py + 125, KvFont::RIGHT});
        KvString planet = PlanetNameAt(m_planet - 1);
        planet.toupper();
        texts.push_back({&m_earthFont, planet, px + 215, py + 125, KvFont::LEFT});
    }
    return texts;
}

void Hoverfare::SplitLevelHint() {
    const KvString hint = GetParameter("Hint", "");
    hasHint = !hint.IsEmpty();
    // Lines below the panel's bottom edge are not drawn.
    const int room = std::max(0, (startLevelPanel.Height() - 118) / 28);
    hintLines = SplitHint(hint, size_t(room));
    hintLevel = m_currLevel;
}

void Hoverfare::DrawStartLevelInfo() {
    for (const InfoText& t : StartLevelInfoTexts()) DrawShadowText(t.font, t.text, t.x, t.y, t.alignment);
}

void Hoverfare::DeleteLevelObjects() {
    DeleteAll(m_fuelPieces);
    DeleteAll(m_transporters);
    DeleteAll(m_projectors);
    DeleteAll(m_numbers);
    DeleteAll(m_pieces);
    DeleteAll(m_pads);
    DeleteAll(m_levelSprites);
    m_destinationPad = nullptr;
}

void Hoverfare::ClearLevel() {
    ShowPanel(false);
    m_doorBeam.TurnOff();
    m_taxi.Hide();
    m_windSound.Stop();
    m_customers.RemoveAll();
    m_taxiStarts.RemoveAll();
    // The cab (quit while landed on a moving pad) and the kept passenger may ride what goes now.
    m_taxi.MoveWith(nullptr);
    if (m_passenger) m_passenger->MoveWith(nullptr);
    DeleteLevelObjects();
    LUMEN::SetPlayfield(LUMEN::ScreenRect());
    LUMEN::ResetWorld();
    LUMEN::SetWrap(-1, -1);
    m_destinationPad = nullptr;
    if (m_radar.IsRegistered()) {
        m_radar.Hide();
        m_radar.UnregisterThis();
    }
    m_levelSound.Stop();
    m_taxi.SetTurbo(false);
    for (POSITION pos = m_balloons.GetHeadPosition(); pos;) m_balloons.GetNext(pos)->Hide();
    ClearGravity();
    MAN::DeleteAllButCurrent();
}

void Hoverfare::StartLevelObjects() {
    for (POSITION pos = m_levelSprites.GetHeadPosition(); pos;) m_levelSprites.GetNext(pos)->OnLevelStart();
    for (POSITION pos = m_pads.GetHeadPosition(); pos;) m_pads.GetNext(pos)->OnLevelStart();
    const KvString sound = LevelFileParameter("sound");
    if (!sound.IsEmpty()) {
        // One loop: the one Enter started goes first.
        m_levelSound.Stop();
        m_levelSound.Create(sound);
        m_levelSound.Play(0, 0, 1);
    }
}
