// Every screen works with the keys that fly the cab: the thrust keys move the cursor from button
// to button, the Landing Gear key presses the button under the cursor, and Accept works as a
// second Landing Gear key everywhere.
#include "app/hoverfare.h"

#include "app/key_definitions.h"
#include "tessel/directions.h"
#include "lumen/kv_button.h"
#include "lumen/lumen.h"

#include <cstdint>

namespace {

bool SameDirection(const KvPoint& a, const KvPoint& b) {
    return a.x == b.x && a.y == b.y;
}

bool IsDirection(const KvPoint& d) {
    return SameDirection(d, RIGHT) || SameDirection(d, LEFT) || SameDirection(d, UP) ||
           SameDirection(d, DOWN);
}

// A button a screen took off while its entry stayed in the list must not be pressed.
bool IsLive(const KvButton* button) {
    return button && button->IsButtonRegistered();
}

bool LiesBeyond(const CRect& b, const CRect& current, const KvPoint& d) {
    if (SameDirection(d, RIGHT)) return b.left > current.left;
    if (SameDirection(d, LEFT)) return b.left < current.left;
    if (SameDirection(d, DOWN)) return b.top > current.top;
    return b.top < current.top;
}

// Edges that touch count as overlapping.
bool OverlapsAcross(const CRect& b, const CRect& current, const KvPoint& d) {
    if (SameDirection(d, LEFT) || SameDirection(d, RIGHT))
        return b.top <= current.bottom && b.bottom >= current.top;
    return b.left <= current.right && b.right >= current.left;
}

bool WhollyBeyondPoint(KvButton* b, const POINT& cursor, const KvPoint& d) {
    if (SameDirection(d, RIGHT)) return b->ScreenX() > cursor.x;
    if (SameDirection(d, LEFT)) return b->ScreenX() + b->Width() < cursor.x;
    if (SameDirection(d, DOWN)) return b->ScreenY() > cursor.y;
    return b->ScreenY() + b->Height() < cursor.y;
}

} // namespace

bool Hoverfare::MenuKey(unsigned key) {
    if (KeyMatches(key, keyThrustRight.key)) {
        NavigateButtons(RIGHT);
        return true;
    }
    if (KeyMatches(key, keyThrustLeft.key)) {
        NavigateButtons(LEFT);
        return true;
    }
    if (KeyMatches(key, keyThrustUp.key)) {
        NavigateButtons(UP);
        return true;
    }
    if (KeyMatches(key, keyThrustDown.key)) {
        NavigateButtons(DOWN);
        return true;
    }
    // Plain equality: a letter bound to Landing Gear must arrive in the case it is bound in.
    if (key == keyLandingGear.key) {
        KvButton* button = ButtonUnderCursor();
        if (!button) return false;
        if (button->GetStyle() & KvButton::STYLE_TOGGLE) button->Toggle(0);
        PostButton(button);
        return true;
    }
    return false;
}

bool Hoverfare::DefaultOnKey(unsigned key) {
    return MenuKey(key);
}

bool Hoverfare::AcceptKeyHook(unsigned key) {
    // With Accept and Landing Gear bound to matching keys, the posted Landing Gear key would be
    // caught here again on every delivery; it goes through to the state instead.
    if (key == keyLandingGear.key) return false;
    if (!KeyMatches(key, keyAccept.key)) return false;
    PostKey(keyLandingGear.key);
    return true;
}

KvButton* Hoverfare::ButtonUnderCursor() {
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        KvButton* button = m_buttons.GetNext(pos);
        if (IsLive(button) && button->IntersectsCursor(false)) return button;
    }
    return nullptr;
}

void Hoverfare::NavigateButtons(const KvPoint& direction) {
    if (!IsDirection(direction)) return;
    const LIST<KvButton*> candidates = CandidateButtons(direction);
    if (candidates.IsEmpty()) return;
    KvButton* nearest = NearestButtonToCursor(candidates);
    if (nearest) LUMEN::SetCursorPos(nearest->ScreenXCenter(), nearest->ScreenYCenter());
}

LIST<KvButton*> Hoverfare::CandidateButtons(const KvPoint& direction) {
    LIST<KvButton*> candidates;
    if (!IsDirection(direction)) return candidates;
    const POINT cursor = LUMEN::GetCursorPos();
    KvButton* current = ButtonUnderCursor();
    if (!current) {
        for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
            KvButton* b = m_buttons.GetNext(pos);
            if (IsLive(b) && WhollyBeyondPoint(b, cursor, direction)) candidates.AddTail(b);
        }
        return candidates;
    }
    // Buttons in line with the current one first; any button beyond it otherwise.
    const CRect here = current->ScreenRect();
    LIST<KvButton*> beyond;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        KvButton* b = m_buttons.GetNext(pos);
        if (!IsLive(b)) continue;
        const CRect r = b->ScreenRect();
        if (!LiesBeyond(r, here, direction)) continue;
        beyond.AddTail(b);
        if (OverlapsAcross(r, here, direction)) candidates.AddTail(b);
    }
    if (candidates.IsEmpty()) return beyond;
    return candidates;
}

KvButton* NearestButtonToCursor(const LIST<KvButton*>& buttons) {
    const POINT cursor = LUMEN::GetCursorPos();
    KvButton* nearest = nullptr;
    int64_t best = 0;
    for (POSITION pos = buttons.GetHeadPosition(); pos;) {
        KvButton* b = buttons.GetNext(pos);
        const int64_t dx = static_cast<int64_t>(b->ScreenXCenter()) - cursor.x;
        const int64_t dy = static_cast<int64_t>(b->ScreenYCenter()) - cursor.y;
        const int64_t d = dx * dx + dy * dy;
        // Only a strictly nearer button replaces one found earlier.
        if (!nearest || d < best) {
            nearest = b;
            best = d;
        }
    }
    return nearest;
}
