// The level-object factory: the level map hands every section of a level file, and every piece
// template file at start-up, to these hooks of the application.
#include "app/hoverfare.h"

#include "level_objects/activatable_game_sprite.h"
#include "level_objects/anchored_game_sprite.h"
#include "level_objects/fuel.h"
#include "level_objects/gear.h"
#include "common/level_file_name.h"
#include "level_objects/mine.h"
#include "level_objects/moving_pad.h"
#include "level_objects/number.h"
#include "level_objects/oscillating_pad.h"
#include "level_objects/pad.h"
#include "level_objects/piece.h"
#include "level_objects/piece_template.h"
#include "level_objects/projector.h"
#include "level_objects/sliding_door.h"
#include "level_objects/space_pad.h"
#include "level_objects/transporter.h"
#include "level_objects/trigger.h"
#include "level_objects/trigger_game_sprite.h"
#include "hazards/beanstalk.h"
#include "hazards/black_hole.h"
#include "hazards/cannon.h"
#include "hazards/dust_clouds.h"
#include "hazards/elevator.h"
#include "hazards/laser.h"
#include "hazards/machine_pipe.h"
#include "hazards/machine_static.h"
#include "hazards/mine_trigger.h"
#include "hazards/mining_bot.h"
#include "hazards/pingpong_ball.h"
#include "hazards/radar_scrambler.h"
#include "hazards/secret_bonus.h"
#include "hazards/shield.h"
#include "hazards/shooting_stars.h"
#include "hazards/space_guard.h"
#include "hazards/tentacle.h"
#include "hazards/warp_a_tron.h"
#include "lumen/lumen.h"
#include "pixkit/get_image_dimensions.h"
#include "tessel/kv_log.h"

#include <algorithm>
#include <cstdint>

namespace {

using ObjectBuilder = GameSprite* (*)(const KvInifile::SECTION&);
using PadBuilder = PAD* (*)(const KvInifile::SECTION&);
// A special piece's builder also puts the piece into its list.
using PieceBuilder = void (*)(Hoverfare&, const KvInifile::SECTION&);

// Each object type is built by its own constructor from the section, and the result goes straight
// into one of the application's lists.
template <class T> GameSprite* Build(const KvInifile::SECTION& section) {
    return new T(section);
}

template <class T> PAD* BuildPad(const KvInifile::SECTION& section) {
    return new T(section);
}

// The gear is the only object whose type is set after construction, to "Gear", whatever its
// constructor left there.
GameSprite* BuildGear(const KvInifile::SECTION& section) {
    GameSprite* gear = new GEAR(section);
    gear->SetType("Gear");
    return gear;
}

// Level objects by Type, tested in this order.
struct ObjectType {
    const char* type;
    ObjectBuilder build;
};
// OnTileSection walks this table after the door, moving-pad, plain-pad and bot-waypoint cases. The
// first row whose Type matches builds the object, which joins the level sprites.
const ObjectType kObjectTypes[] = {
    {"GameSprite", Build<GameSprite>},
    {"AnchoredGameSprite", Build<AnchoredGameSprite>},
    {"Trigger", Build<TriggerGameSprite>},
    {"ActivatableSprite", Build<ActivatableGameSprite>},
    {"Shield", Build<SHIELD>},
    {"Elevator", Build<ELEVATOR>},
    {"RadarScrambler", Build<RADAR_SCRAMBLER>},
    {"MachinePipe", Build<MACHINE_PIPE>},
    {"MachineStatic", Build<MACHINE_STATIC>},
    {"Tentacle", Build<TENTACLE>},
    {"MineTrigger", Build<MINE_TRIGGER>},
    {"ShootingStar", Build<SHOOTING_STARS>},
    {"DustCloud", Build<DUST_CLOUDS>},
    {"MiningBot", Build<MINING_BOT>},
    {"BeanstalkPad", Build<BEANSTALK>},
    {"PingpongBall", Build<PINGPONG_BALL>},
    {"Cannon", Build<CANNON>},
    {"Gear", BuildGear},
    {"Laser", Build<LASER>},
    {"BlackHole", Build<BLACK_HOLE>},
    {"SpaceGuard", Build<SPACE_GUARD>},
    {"WarpATron", Build<WARP_A_TRON>},
    {"SecretBonus", Build<SECRET_BONUS>},
};

// Pads that move; each goes to the pads or, as a moving part, to the level sprites.
struct PadType {
    const char* type;
    PadBuilder build;
};
// OnTileSection tests these before the plain "Pad" type. Which list a built pad joins depends on
// the type the pad itself reports, not on the row that built it.
const PadType kMovingPadTypes[] = {
    {"MovingPad", BuildPad<MOVING_PAD>},
    {"SpacePad", BuildPad<SPACE_PAD>},
    {"OscillatingPad", BuildPad<OSCILLATING_PAD>},
};
// Special pieces by template name (the list each goes to is the application's business).
struct PieceType {
    const char* name;
    PieceBuilder build;
};
template <class T> void BuildPiece(Hoverfare& app, const KvInifile::SECTION& section) {
    app.m_pieces.AddTail(new T(section));
}

void BuildTransporter(Hoverfare& app, const KvInifile::SECTION& section) {
    // Numbered in file order: 0, 1, 2 ...
    app.m_transporters.AddTail(new TRANSPORTER(int(app.m_transporters.GetCount()), section));
    // Each transporter loaded also sets the cab's teleport count back to 0.
    app.m_taxi.teleportCount = 0;
}

void BuildNumber(Hoverfare& app, const KvInifile::SECTION& section) {
    app.m_numbers.AddTail(new NUMBER(section));
}

void BuildProjector(Hoverfare& app, const KvInifile::SECTION& section) {
    app.m_projectors.AddTail(new PROJECTOR(section));
}

// These are matched against the template's name, not the section's Piece value. A template name
// that is not here becomes a plain PIECE.
const PieceType kSpecialPieces[] = {
    {"Transporter", BuildTransporter}, {"Number", BuildNumber},          {"Projector", BuildProjector},
    {"TRIGGER", BuildPiece<TRIGGER>},  {"VSLIDER", BuildPiece<VSLIDER>}, {"HSLIDER", BuildPiece<HSLIDER>},
    {"MINE", BuildPiece<MINE>},
};

// Unlike Fare, this applies no default and no range: the key's text is read as a number as it
// stands.
int Number(const KvInifile::SECTION& section, const char* key) {
    return section.Get(key).atol();
}

// The most a fare can be: what the status panel's nine digits show, in cents.
constexpr int kMostFare = 999999999;

// A customer's fare in cents: a negative one, or one beyond the panel's digits, is no fare an
// author means; it is cut to 0 or to the most, with a warning.
int Fare(const KvInifile::SECTION& section, const char* key, int def) {
    const KvString text = section.Get(key);
    // An empty value yields def untouched, so a default is never clamped or logged.
    if (text.IsEmpty()) return def;
    const int value = text.atol();
    // For example, Bonus=-50 gives 0 and a warning, while Bonus=1500 passes unchanged.
    const int fare = std::clamp(value, 0, kMostFare);
    if (fare != value)
        KvLog(KV_WARN, "%s [%s]: %s=%s is not a fare from 0 to %d cents; %d is used",
              section.Inifile().FileName().c_str(), section.Name().c_str(), key, text.c_str(), kMostFare,
              fare);
    return fare;
}

} // namespace

// This is called once per tile or piece section before the section is examined, so even a section
// that makes nothing advances the bar.
void Hoverfare::OnLevelObjectLoaded() {
    ++m_loadingCount;
    // The total is counted from the file apart from the load: never divide by 0, never pass 100.
    unsigned percent =
        m_loadingTotal ? unsigned((unsigned long long)m_loadingCount * 100 / m_loadingTotal) : 0;
    if (percent > 100) percent = 100;
    m_progressBar.SetPercentage(percent);
    m_progressBar.DrawToBack();
    // The bar is drawn to the back buffer and flipped here, so each section's progress shows on
    // screen as it loads.
    LUMEN::Flip();
}

// Returns false when the section became an object here, was a door or bot waypoint, or has
// ShouldCreate=false. Returns true when it is left as it stands: no Type, Land, DeadlySubstance, a
// Pad with no Pad key, or a Type no table knows.
bool Hoverfare::OnTileSection(const KvInifile::SECTION& section) {
    OnLevelObjectLoaded();
    if (section.Get("ShouldCreate").equi("false")) return false;
    const KvString type = section.Get("Type");
    if (type.IsEmpty() || type.equi("Land") || type.equi("DeadlySubstance")) return true;
    if (type.equi("Door")) {
        // A door makes no sprite; its section only sets up the energy beam.
        InitEnergyBeam(section);
        return false;
    }
    for (const PadType& p : kMovingPadTypes) {
        if (!type.equi(p.type)) continue;
        PAD* pad = p.build(section);
        const KvString padType = pad->GetType();
        if (padType.equi("MovingPad") || padType.equi("Pad"))
            m_pads.AddTail(pad);
        else
            m_levelSprites.AddTail(pad);
        return false;
    }
    if (type.equi("Pad")) {
        // A Pad section without a pad number makes no PAD.
        if (section.Get("Pad").IsEmpty()) return true;
        m_pads.AddTail(new PAD(section, true));
        return false;
    }
    if (type.equi("BotPos")) {
        // A waypoint of the mining bots: no object of its own.
        MINING_BOT::AddWaypoint(section);
        return false;
    }
    for (const ObjectType& o : kObjectTypes) {
        if (!type.equi(o.type)) continue;
        m_levelSprites.AddTail(o.build(section));
        return false;
    }
    return true;
}

// Sections are told apart by the Piece key. "Taxi" records a start point; any other name is looked
// up as a template, and the template's type or name decides what is made.
void Hoverfare::OnPieceSection(const KvInifile::SECTION& section) {
    OnLevelObjectLoaded();
    const KvString piece = section.Get("Piece");
    if (piece.equi("Taxi")) {
        TAXIDEF start;
        start.x = Number(section, "XPos");
        start.y = Number(section, "YPos");
        // 0 faces right, 1 left: the cab's strip has two rows of 11 frames.
        int image = Number(section, "Image");
        // Image=1 gives firstImage 11; Image=5 is cut to 1 and Image=-2 to 0, so only frames 0 and
        // 11 can start.
        image = image < 0 ? 0 : image > 1 ? 1 : image;
        start.firstImage = image * 11;
        start.pad = Number(section, "Pad");
        // Any HasDoor value but "false", an empty one included, gives the cab a door.
        start.hasDoor = !section.Get("HasDoor").equi("false");
        start.section = section.Name();
        // No taxi is made here; each start is only recorded, in file order.
        m_taxiStarts.AddTail(start);
        return;
    }

    PIECE_TEMPLATE* t = PIECE_TEMPLATE::Find(piece);
    if (!t) {
        KvLog(KV_WARN, "%s [%s]: no piece template \"%s\" (Pieces\\%s.PCE); nothing is made",
              section.Inifile().FileName().c_str(), section.Name().c_str(), piece.c_str(), piece.c_str());
        return;
    }

    const KvString type = t->GetType();
    if (type.equi("Customer") || type.equi("Fuel")) {
        const int pad = Number(section, "Pad");
        // Fuel pieces take any pad number; only customers are held to 1 to 9.
        if (type.equi("Customer") && (pad < 1 || pad > 9)) {
            // Passengers call pads 1 to 9 only: any other number has no voice and no digit.
            KvLog(KV_WARN, "%s [%s]: customer Pad %d is not 1 to 9; the customer is left out",
                  section.Inifile().FileName().c_str(), section.Name().c_str(), pad);
            return;
        }
        MANDEF def;
        // The x is shifted by the hook's shiftTotal before it is stored as the hook's world
        // position.
        def.hook->SetWorldPos(Number(section, "XPos") + def.hook->shiftTotal, Number(section, "YPos"));
        def.pad = pad;
        // Bonus defaults to 1500 cents when empty; MinBonus below defaults to 0.
        const int bonus = Fare(section, "Bonus", 1500);
        def.bonus = bonus;
        if (m_gameMode == 1) {
            // In mode 1 the bonus is doubled in 64 bits, so the product cannot overflow before the
            // cap: Bonus=600000000 doubles to 1200000000 and is cut to 999999999 with a warning.
            const int64_t doubled = int64_t(bonus) * 2;
            def.bonus = int(std::min<int64_t>(doubled, kMostFare));
            if (def.bonus != doubled)
                KvLog(KV_WARN, "%s [%s]: Bonus=%d doubled for EXPERT is more than %d cents; %d is used",
                      section.Inifile().FileName().c_str(), section.Name().c_str(), bonus, kMostFare,
                      def.bonus);
        }
        def.minBonus = Fare(section, "MinBonus", 0);
        def.name = piece;
        def.available = true;
        // Random, true by default, leaves kind null; Random=false ties the definition to this
        // template.
        def.kind = section.GetBool("Random", true) ? nullptr : t;
        if (type.equi("Customer")) {
            m_customers.AddTail(def);
            // m_customers and m_customerPads grow together, one entry each per customer section.
            m_customerPads.AddTail(def.pad);
            KvString kind = piece;
            // The name is upper-cased so that names differing only in case are kept once in the
            // passenger kinds.
            kind.toupper();
            if (!m_passengerKinds.Find(kind)) m_passengerKinds.AddTail(kind);
        } else {
            auto* fuel = new FUEL;
            fuel->definition = def;
            // With Draw=false the fuel piece is still listed, but its sprite is neither
            // initialised nor placed.
            if (section.GetBool("Draw", true)) {
                // The pump sign; a data set whose fuel template has another name uses its own.
                PIECE_TEMPLATE* sign = PIECE_TEMPLATE::Find("Fuel");
                fuel->Init(sign ? sign : t);
                const CPoint at = def.GetHookWorldPos();
                // The pump sprite sits where the hook lies, which includes the shiftTotal offset
                // above.
                fuel->SetWorldPos(at.x, at.y);
            }
            m_fuelPieces.AddTail(fuel);
        }
        return;
    }

    const KvString name = t->GetName();
    for (const PieceType& p : kSpecialPieces) {
        if (!name.equi(p.name)) continue;
        p.build(*this, section);
        return;
    }
    m_pieces.AddTail(new PIECE(section));
}

// A template is built only from a file whose [PARAMETERS] section has at least one key. The new
// template is not stored in any list here.
void Hoverfare::OnPieceFile(const KvInifile& ini, KvString fileName) {
    const KvInifile::SECTION parameters = ini.GetSection("PARAMETERS");
    if (!parameters.IsValid() || parameters.KeyCount() == 0) {
        KvLog(KV_WARN, "%s: no [PARAMETERS] keys; the piece template \"%s\" is not made",
              ini.FileName().c_str(), fileName.c_str());
        return;
    }
    auto* t = new PIECE_TEMPLATE(ini, fileName);
    t->Load();
}

// The trigger has the form "mode:id,id,...", with the mode optional. "Open:DoorA, DoorB" gives
// mode "Open" and the ids DoorA and DoorB; without a colon the mode stays empty and the whole text
// is ids.
bool Hoverfare::TriggerPieces(CString trigger) {
    KvString rest = trigger;
    KvString mode;
    if (rest.Find(':') >= 0) mode = rest.strtok(":");
    LIST<PIECE*> fired;
    while (!rest.IsEmpty()) {
        KvString token = rest.strtok(",");
        token.trim(" \t\n\r");
        // Blank tokens, left by extra commas or spaces, match nothing and are skipped.
        if (token.IsEmpty()) continue;
        for (POSITION pos = m_pieces.GetHeadPosition(); pos;) {
            PIECE* piece = m_pieces.GetNext(pos);
            // A piece with no id never matches. Every piece whose id matches the token is
            // collected, not just the first.
            if (piece->id.IsEmpty() || !KvString(piece->id).equi(token)) continue;
            // All or nothing: one piece that cannot move now stops the whole trigger.
            if (!piece->CanTrigger()) return false;
            fired.AddTail(piece);
        }
    }
    // Pieces fire only after every token has been checked, in the order the ids are listed and
    // then in list order within each id.
    for (POSITION pos = fired.GetHeadPosition(); pos;) fired.GetNext(pos)->OnTrigger(mode);
    return true;
}

// The beam runs level across the door image at half its height: a 64 x 40 image at (100, 200)
// gives endpoints (100, 220) and (164, 220). With no name, a name not allowed or a size that
// cannot be read, width and height stay 0 and the beam is a single point.
void Hoverfare::InitEnergyBeam(KvInifile::SECTION section) {
    m_doorBeam.TurnOff();
    int width = 0, height = 0;
    const KvString file = section.Get("FileName");
    if (!file.IsEmpty() && LevelFileNameAllowed(file, section, "FileName") &&
        !GetImageDimensions(GraphicsFilename(file), width, height))
        width = height = 0;
    const int x = Number(section, "XPos");
    const int y = Number(section, "YPos") + int(unsigned(height) / 2);
    m_doorBeam.SetEndpoints(x, y, x + width, y);
    m_hasDoorBeam = true;
}

// Reads the key from the level file's null section and returns empty unless the file name it gives
// passes LevelFileNameAllowed.
KvString Hoverfare::LevelFileParameter(const char* key) {
    const KvString raw = Inifile().NullSection().Get(key);
    if (raw.IsEmpty()) return KvString();
    const KvString where = Inifile().FileName();
    if (raw.headequi("<a href=")) {
        // The link names a file beside the level file: the same rule for the name it gives.
        KvString rest = raw;
        // From <a href="music.ogg">, strtok("=") drops "<a href", strtok(">") keeps the quoted
        // name, and trimming quotes leaves music.ogg to be checked.
        rest.strtok("=");
        KvString href = rest.strtok(">");
        href.trim("\"");
        if (!LevelFileNameAllowed(href, where, key)) return KvString();
        // Once the linked name passes, the value returned comes from GetParameter, not from the
        // raw text.
        return GetParameter(key, "");
    }
    return LevelFileNameAllowed(raw, where, key) ? raw : KvString();
}
