#pragma once
// What the screens share: sliding their elements in and out, showing and hiding plain overlays,
// and the list of buttons on screen (Hoverfare::m_buttons) that the menu keys walk.

class KvButton;
class KvOverlay;
class KvSprite;
class MoveSmoothSprite;

namespace screens {

// Slide-in: from the start point to where the sprite stands now, on the sprite's own eased path.
// The screens' sprites are fixed to the screen, so the path runs in screen coordinates.
void SlideIn(MoveSmoothSprite& sprite, int startX, int startY, int ms);
// Start points: x = -width; x = screen width; y = screen height.
void SlideInFromLeft(MoveSmoothSprite& sprite, int ms);
void SlideInFromRight(MoveSmoothSprite& sprite, int ms);
void SlideInFromBottom(MoveSmoothSprite& sprite, int ms);
// A member of a row that comes in from the right keeping its spacing: shifted right by (screen
// width - x of the row's first member), so that the first starts at the right edge.
void SlideInRowFromRight(MoveSmoothSprite& sprite, int firstX, int ms);

// An overlay not yet registered is shown and registered; a registered one is left as it is.
void ShowAndRegister(KvOverlay& overlay);
// A registered overlay is hidden and unregistered.
void HideAndUnregister(KvOverlay& overlay);
// The same for a sprite that may be on a path: the path is dropped too, so a later registration
// (for whatever reason) cannot finish an old slide.
void HideAndUnregisterSprite(KvSprite& sprite);

// The button is pressable under its name and last in the key navigation order (once).
void RegisterAndAppend(KvButton& button, const char* name);
// Appends the button to Hoverfare::m_buttons unless it is there already.
void AppendButton(KvButton& button);
// Unregisters the button and takes it out of Hoverfare::m_buttons; either part does nothing when
// it does not apply.
void RemoveButton(KvButton& button);
bool IsInButtonList(const KvButton& button);

} // namespace screens
