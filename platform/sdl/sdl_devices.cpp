// The one place where the stand-ins get their SDL devices: lumen and chime declare what they open
// when nobody installed other devices (lumen/video_host.h, chime/audio_device.h), and this file
// answers with the SDL ones. The stand-ins never include sdl/; only this layer knows both sides.

#include "chime/audio_device.h"
#include "lumen/video_host.h"
#include "mfc/dialog_window.h"
#include "sdl/sdl_audio_device.h"
#include "sdl/sdl_dialog_window.h"
#include "sdl/sdl_presenter.h"
#include "sdl/sdl_window.h"

std::unique_ptr<lumen::VideoHost> lumen::CreateDefaultVideoHost() {
    return sdl::CreateSdlVideoHost();
}

void lumen::InstallDefaultPresenter() {
    SdlPresenter::Install();
}

std::unique_ptr<mfc::DialogWindow> lumen::CreateDefaultDialogWindow() {
    return sdl::CreateSdlDialogWindow();
}

std::unique_ptr<chime::AudioDevice> chime::CreateDefaultAudioDevice() {
    return sdl::CreateSdlAudioDevice();
}
