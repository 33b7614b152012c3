/*
 * Plays a main animation with sub-animations spliced in before given main frames, read from
 * FileName1, FileName2 and onward. The constructor loads each sub's picture, offset and InsertAt.
 * StartSequence resets the parts and plays main frames up to the first splice. Every animation
 * end, of the main picture or of a sub (SubAnimation forwards it to its owner), reaches
 * OnAnimationEnd. That method picks the next segment from played, the number of subs started, and
 * the main frame shown. Show, Hide and SetScreenPos keep the parts' visibility and positions in
 * step.
 */
#include "hazards/multi_anim_game_sprite.h"

#include "hazards/level_section_values.h"
#include "tessel/kv_log.h"

#include <algorithm>

MultiAnimGameSprite::SubAnimation::SubAnimation(MultiAnimGameSprite* owner_)
    : KvSprite(1, true, true), owner(owner_) {}

MultiAnimGameSprite::SubAnimation::~SubAnimation() = default;

void MultiAnimGameSprite::SubAnimation::OnAnimationEnd() {
    if (owner) owner->OnAnimationEnd();
}

void MultiAnimGameSprite::SubAnimation::OnCollision(CString otherType, const ISECT_INFO* info) {
    if (owner) owner->OnCollision(otherType, info);
}

MultiAnimGameSprite::MultiAnimGameSprite(const KvInifile::SECTION& section) : GameSprite(section) {
    // Taken before any sub is added, so it counts the main picture's frames only.
    mainImages = GetImageCount();
    int lastInsert = 0;
    // Keys are read upward from 1 until the first empty FileName; if FileName3 is missing,
    // FileName4 is never read.
    for (int c = 1;; ++c) {
        const KvString fileKey = FormatString("FileName%d", c);
        if (section.Get(fileKey).IsEmpty()) break;
        const KvString file = LevelPictureName(section, fileKey);
        // A missing numeric key reads as 0.
        auto dword = [&](const char* key) {
            return static_cast<int>(section.GetDword(FormatString("%s%d", key, c), 0));
        };
        auto* sub = new SubAnimation(this);
        const int cols = dword("Cols");
        const int rows = dword("Rows");
        const int count = dword("NumImages");
        sub->insertAt = dword("InsertAt");
        sub->xOffset = dword("XOffset");
        sub->yOffset = dword("YOffset");
        if (!file.IsEmpty()) sub->picture.InitKeyed(file, true, cols, rows, count);
        sub->InitCopy(sub->picture, false, false);
        sub->Hide();
        sub->ClipToPlayfield(true);
        subs.AddTail(sub);
        // Sub-animations are spliced in the order of their keys.
        if (sub->insertAt < lastInsert || sub->insertAt < 1 || sub->insertAt > mainImages)
            KvLog(KV_WARN,
                  "%s: InsertAt%d %d is not a main frame after the earlier ones (1 to %d); it plays as soon "
                  "as its turn comes",
                  SectionPlace(section).c_str(), c, sub->insertAt, mainImages);
        // Keeps the highest splice so far, so an out-of-order value warns without lowering the bar
        // for later ones. With 10 main frames, InsertAt 0 or 11 also warns.
        lastInsert = std::max(lastInsert, sub->insertAt);
    }
}

MultiAnimGameSprite::~MultiAnimGameSprite() {
    while (!subs.IsEmpty()) delete subs.RemoveHead();
}

void MultiAnimGameSprite::PlayMain(int first, int last) {
    SetAnimationRange(first, last);
    StartAnimation(true, false);
}

void MultiAnimGameSprite::StartSequence(bool once) {
    // The subs are stopped, rewound to frame 0 and hidden. The base Show and Hide are called
    // directly so that the overrides' rules do not apply here.
    KvSprite::Show();
    for (POSITION pos = subs.GetHeadPosition(); pos;) {
        SubAnimation* sub = subs.GetNext(pos);
        sub->StopAnimation();
        sub->SetCurrentImage(0);
        sub->KvSprite::Hide();
    }
    played = 0;
    oneShot = once;
    // Without subs the whole main picture plays, looping unless once is set.
    if (subs.IsEmpty()) {
        SetAnimationRange(0, mainImages - 1);
        StartAnimation(oneShot, false);
    } else {
        // Main frames 0 up to the frame before the first splice play once; InsertAt 4 gives frames
        // 0 to 3.
        PlayMain(0, subs.GetHead()->insertAt - 1);
    }
}

bool MultiAnimGameSprite::IsSequenceRunning() const {
    if (IsAnimating()) return true;
    for (POSITION pos = subs.GetHeadPosition(); pos;)
        if (subs.GetNext(pos)->IsAnimating()) return true;
    return false;
}

void MultiAnimGameSprite::SetTypeAll(CString type) {
    SetType(type);
    for (POSITION pos = subs.GetHeadPosition(); pos;) subs.GetNext(pos)->SetType(type);
}

void MultiAnimGameSprite::SetAnimationDelayAll(unsigned ms) {
    SetAnimationDelay(static_cast<int>(ms));
    for (POSITION pos = subs.GetHeadPosition(); pos;)
        subs.GetNext(pos)->SetAnimationDelay(static_cast<int>(ms));
}

void MultiAnimGameSprite::Show() {
    for (POSITION pos = subs.GetHeadPosition(); pos;) {
        SubAnimation* sub = subs.GetNext(pos);
        // Only the first animating sub is revealed; the main picture shows only when no sub plays.
        if (sub->IsAnimating()) {
            sub->KvSprite::Show();
            return;
        }
    }
    KvSprite::Show();
}

void MultiAnimGameSprite::Hide() {
    KvSprite::Hide();
    for (POSITION pos = subs.GetHeadPosition(); pos;) subs.GetNext(pos)->KvSprite::Hide();
}

void MultiAnimGameSprite::SetScreenPos(int x, int y) {
    KvSprite::SetScreenPos(x, y);
    for (POSITION pos = subs.GetHeadPosition(); pos;) {
        SubAnimation* sub = subs.GetNext(pos);
        sub->SetScreenPos(x + sub->xOffset, y + sub->yOffset);
    }
}

void MultiAnimGameSprite::OnAnimationEnd() {
    // Each pass either starts an animation (whose end calls again) or ends the sequence; a
    // sub-animation without frames is passed over, so the passes are at most one per part.
    for (;;) {
        const int n = subs.GetCount();
        if (n == 0) {
            OnSequenceEnd();
            return;
        }
        // With 10 main frames and subs at 4 and 7: after frames 0 to 3, f=3 and k=0 give d=0, so
        // sub 0 plays. Then k=1 gives d=min(3,6)=3, so frames 4 to 6 play. Then f=6 gives d=0, so
        // sub 1 plays. With k=2=n, frames 7 to 9 play, and f=9 ends or loops the sequence.
        const int k = played;
        const int f = GetCurrentImage();
        const int last = mainImages - 1;
        if (k < n) {
            // Frames to play before sub-animation k. A splice point at or before the frame shown
            // (out of order, or 0) plays the sub-animation at once rather than running the main
            // frames backwards for ever; one beyond the picture plays up to its last frame.
            const int d = std::max(0, std::min(subs[unsigned(k)]->insertAt - f - 1, last - f));
            // The sub that just finished is hidden before the next segment; when k is 0 there is
            // none.
            if (k > 0) subs[unsigned(k - 1)]->KvSprite::Hide();
            if (d != 0) {
                KvSprite::Show();
                PlayMain(f + 1, f + d);
                return;
            }
            KvSprite::Hide();
            SubAnimation* sub = subs[unsigned(k)];
            sub->KvSprite::Show();
            sub->StartAnimation(true, false);
            ++played;
            // A sub that does not animate sends no end call, so the loop moves on at once instead
            // of waiting.
            if (sub->IsAnimating()) return;
            continue;
        }
        // Every sub has played: the main frames after the last splice finish the pass.
        if (f < last) {
            subs[unsigned(n - 1)]->KvSprite::Hide();
            KvSprite::Show();
            PlayMain(f + 1, last);
            return;
        }
        // Looping restarts with oneShot false, so the loop keeps going.
        if (!oneShot)
            StartSequence(false);
        else
            OnSequenceEnd();
        return;
    }
}
