#pragma once
// The application base with sound: where sound files live, and the mixer's start and end.

#include "mfc/c_string.h"
#include "tessel/kv_win_app.h"

class KvSoundEnabledApp : public KvWinApp {
public:
    explicit KvSoundEnabledApp(const char* appName = "Hoverfare II") : KvWinApp(appName) {}
    ~KvSoundEnabledApp() override;

    // Relative: RootDir() + "Sounds\" + name; absolute: unchanged. Every wave and song name goes
    // through it.
    CString SoundFilename(const CString& name) const;

    // Opens the mixer; failure leaves every wave and song silent (one warning) and is not fatal.
    bool InitSound();
    // Halts and frees every sound and song; waves and songs destroyed later do nothing. Safe to
    // call twice.
    void UninitSound();
};
