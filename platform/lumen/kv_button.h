#pragma once
// KvButton: a pressable overlay. Push buttons show up, hovered and pressed frames; toggle buttons
// show their toggle state. Presses reach the application's OnButton (see lumen/input.h).

#include "lumen/kv_tiled_overlay.h"

class KvSprite;
class KvWave;

class KvButton : public KvTiledOverlay {
public:
    enum { STYLE_PUSH = 1, STYLE_TOGGLE = 4 };

    KvButton();
    ~KvButton() override;

    // Takes the sprite's picture and frames.
    bool InitFromSprite(const KvSprite& sprite, int style);
    // Cuts its own picture: push 1 x 3 (up, over, pressed), toggle 1 x 2 (off, on).
    bool InitKeyed(const char* picture, bool colorKey, int style);
    bool InitKeyed(const char* picture, const char* mask, int style) = delete;

    // Pressable and registered for drawing; UnregisterButton undoes both (harmless when not
    // registered).
    void RegisterButton(const char* name);
    void UnregisterButton();
    bool IsButtonRegistered() const;
    CString GetName() const { return m_name; }

    void Up() { m_toggle = 0; }
    void Toggle(int reserved = 0) { m_toggle = m_toggle ? 0 : 1; }
    int GetToggleState() const { return m_toggle; }
    void SetToggleState(int state) { m_toggle = state ? 1 : 0; }
    void Enable(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    int GetStyle() const { return m_style; }

    static void SetGlobalSounds(KvWave* click, KvWave* mouseOver);

    // Shows the frame of its state, then draws as any overlay.
    void DrawToBack() override;

private:
    CString m_name;
    int m_style = STYLE_PUSH;
    int m_toggle = 0;
    bool m_enabled = true;
};
