/*
 * Builds a beanstalk from its level section and grows it during play. Each construction joins the
 * shared All() list, so a later stalk with the same upper-cased FileName copies its twin's stage
 * pictures instead of loading them. The first construction under an application loads the shared
 * grow sound. OnLevelStart arms the stalk, restarts its clock and takes the pad out of service.
 * Update then waits, plays the four stages while deadly, and finally restores the pad and raises
 * the flag.
 */
#include "hazards/beanstalk.h"

#include "common/game_host.h"
#include "common/once_per_run.h"
#include "level_objects/pad.h"
#include "hazards/level_section_values.h"
#include "tessel/kv_log.h"
#include "tessel/kv_path.h"
#include "tessel/kv_string.h"

namespace {

OncePerRun soundLoaded;

} // namespace

LIST<BEANSTALK*>& BEANSTALK::All() {
    // Allocated once and never deleted, so destructors that run late can still remove themselves
    // from the list.
    static auto* list = new LIST<BEANSTALK*>;
    return *list;
}

KvWave& BEANSTALK::GrowSound() {
    static auto* wave = new KvWave;
    return *wave;
}

BEANSTALK::BEANSTALK(const KvInifile::SECTION& section) : GameSprite(), KvTickCount(true) {
    if (soundLoaded.First()) {
        GrowSound().Create("Beanstalk.ogg");
    }
    All().AddTail(this);

    const KvString file = LevelPictureName(section, "FileName");
    FileName = file;
    FileName.MakeUpper();
    const bool mirrorX = section.GetBool("MirrorX", false);
    const bool mirrorY = section.GetBool("MirrorY", false);

    BEANSTALK* twin = nullptr;
    // Stops at the first other stalk with the same name; an empty name never looks for a twin.
    for (POSITION pos = All().GetHeadPosition(); pos && !FileName.IsEmpty();) {
        BEANSTALK* other = All().GetNext(pos);
        if (other != this && other->FileName == FileName) {
            twin = other;
            break;
        }
    }
    if (twin) {
        for (int i = 0; i < 4; ++i) {
            // Copies the twin's pictures, then applies this section's own mirror flags, so twins
            // may face different ways.
            stages[i].InitCopy(&twin->stages[i], false);
            stages[i].MirrorImage(mirrorX, mirrorY);
        }
    } else if (!FileName.IsEmpty()) {
        const int cols = section.Get("Cols").atol();
        const int rows = section.Get("Rows").atol();
        const int count = section.Get("NumImages").atol();
        if (FileName.Find("0.PNG") < 0)
            KvLog(KV_WARN, "%s: FileName %s does not name stage 0 (\"...0.PNG\"); every stage shows it",
                  SectionPlace(section).c_str(), file.c_str());
        for (int i = 0; i < 4; ++i) {
            // The digit is put in as text: the name never becomes a format.
            CString name = FileName;
            // For stage 2, "PLANTS/STALK0.PNG" becomes "PLANTS/STALK2.PNG"; a name without "0.PNG"
            // stays unchanged for every stage, hence the warning above.
            name.Replace("0.PNG", FormatString("%d.PNG", i));
            stages[i].InitKeyed(name, true, cols, rows, count);
            stages[i].MirrorImage(mirrorX, mirrorY);
        }
    }
    InitCopy(stages[0], false, false);
    // The kernel mirrors by the drawing sprite's own flags.
    MirrorImage(mirrorX, mirrorY);
    SetWorldPos(section.Get("XPos").atol(), section.Get("YPos").atol());

    padNumber = section.Get("Pad").atol();
    pad = g_app ? g_app->FindPad(padNumber) : nullptr;
    if (!pad)
        KvLog(KV_WARN, "%s: no pad %d comes before the beanstalk; the stalk carries no pad",
              SectionPlace(section).c_str(), padNumber);
    UnregisterThis();
    RegisterThis();
    SetType("Land");
    Wait = static_cast<unsigned>(section.Get("Wait").atol());

    // Update shifts the pad back left by the same width once the stalk is grown.
    if (pad) {
        // Out of sight: moved by its width out of a clip rectangle over where it stood.
        pad->AddClipRect(pad->WorldRect());
        pad->SetScreenPos(pad->ScreenX() + pad->Width(), pad->ScreenY());
    }

    // Skipped when the section sets FileName but the name read from it came back empty. Otherwise
    // pad 3 with a picture in "Plants/" loads "Plants/Flag 3.png".
    if (!FileName.IsEmpty() || section.Get("FileName").IsEmpty()) {
        const KvString flagName = ExtractDirectory(file) + FormatString("Flag %d.png", padNumber);
        flagPicture.InitKeyed(flagName, true, 1, 1, 1);
    }
    flag.InitCopy(flagPicture, false, false);
    flag.ClipToPlayfield(true);
    const int x = WorldX();
    const int y = WorldY();
    // Odd pads put the flag base 126,16 from the stalk's corner and start the flag 30 to its
    // right. Even pads use 45,13 and start it 30 to its left. Update later slides the flag onto
    // the base over 500 ms.
    if (padNumber % 2 != 0) {
        flagBase = CPoint(x + 126, y + 16);
        flag.SetWorldPos(flagBase.x + 30, flagBase.y);
    } else {
        flagBase = CPoint(x + 45, y + 13);
        flag.SetWorldPos(flagBase.x - 30, flagBase.y);
    }
    flag.Hide();
    SetAnimationDelay(50);
}

BEANSTALK::~BEANSTALK() {
    LIST<BEANSTALK*>& all = All();
    if (POSITION pos = all.Find(this)) all.RemoveAt(pos);
}

void BEANSTALK::OnLevelStart() {
    armed = true;
    Restart();
    if (g_app) g_app->SetPadAvailable(padNumber, false);
}

void BEANSTALK::Update() {
    if (!armed || done) return;
    if (!growing) {
        // The clock was restarted by OnLevelStart, so growth starts Wait ms after the level
        // starts. With Wait 0 it starts at the first unpaused Update.
        if (IsPaused() || Elapsed() < Wait) return;
        Restart();
        growing = true;
        if (g_app) g_app->PlayPositional(&GrowSound(), KvPoint(WorldXCenter(), WorldYCenter()), 3000);
        StartAnimation(true, false);
        SetType("DeadlySubstance");
    }
    // Grown at image 3 of the last stage; a last stage with fewer images (or none) when its
    // animation has ended, so a short picture cannot leave the stalk deadly and the pad away.
    if (GetType() == "DeadlySubstance" && stage == 3 && (GetCurrentImage() >= 3 || !IsAnimating())) {
        SetType("Used");
        if (pad) pad->SetScreenPos(pad->ScreenX() - pad->Width(), pad->ScreenY());
        if (g_app) g_app->SetPadAvailable(padNumber, true);
        flag.Show();
        flag.MoveTo(flagBase.x, flagBase.y, 500);
        return;
    }
    // Each finished stage hands over to the next. Once stage 3 has ended, the stalk is done and
    // Update returns at its first check.
    if (IsAnimating()) return;
    if (stage < 3) {
        ++stage;
        InitCopy(stages[stage], false, false);
        StartAnimation(true, false);
    } else {
        done = true;
    }
}
