/*
 * Forwards the application's sound calls to chime: file names go through SoundFilePath, and
 * opening and closing the mixer go to the shared AudioSystem instance.
 */
#include "chime/kv_sound_enabled_app.h"

#include "chime/audio_system.h"
#include "chime/sound_file.h"

KvSoundEnabledApp::~KvSoundEnabledApp() = default;

CString KvSoundEnabledApp::SoundFilename(const CString& name) const {
    return CString(chime::SoundFilePath(name).c_str());
}

bool KvSoundEnabledApp::InitSound() {
    return chime::AudioSystem::Instance().Open();
}

void KvSoundEnabledApp::UninitSound() {
    chime::AudioSystem::Instance().Close();
}
