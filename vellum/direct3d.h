// Direct3D: the back-end's engine. Opens the device in a window or a full-screen mode, makes
// surfaces, and answers the kernel's questions about memory.
#pragma once

#include "d3d8/d3d8.h"
#include "lumen/iengine.h"

// One full-screen display mode, as the adapter lists it.
struct SCREEN_MODE {
    UINT width;
    UINT height;
    UINT refreshRate;
    D3DFORMAT format;
};

class Direct3D : public IENGINE {
public:
    Direct3D();
    ~Direct3D() override;
    Direct3D(const Direct3D&) = delete;
    Direct3D& operator=(const Direct3D&) = delete;

    bool Init(int width, int height, int bpp, bool windowed, HWND window) override;
    bool CreateSurface(ISURFACE** out) override;
    void Release() override;
    bool Reserved4(int a, int b, int c) override { return true; }
    bool Reserved5() override { return false; }
    bool Reserved6() override { return false; }
    bool Reserved7() override { return true; }
    bool Reserved8() override { return false; }
    bool Reserved9() override { return true; }
    bool Reserved10() override { return false; }
    bool GetVideoMemory(DWORD out[2]) override;
    CString GetName() override { return "Direct 3D"; }
    int GetSurfaceMemory() override;

    // The mode of the engine's size at 72 Hz or below, 32-bit or 16-bit lists by bpp.
    bool ChooseDisplayMode(int bpp, SCREEN_MODE& mode);
    bool CheckTextureFormat(D3DFORMAT backBufferFormat);

    IDirect3DDevice8* Device() const { return m_device; }
    HWND Window() const { return m_window; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    D3DPRESENT_PARAMETERS& PresentParameters() { return m_presentParams; }

private:
    void ReleaseDevice();

    HWND m_window = nullptr;
    int m_width = 0;
    int m_height = 0;
    D3DPRESENT_PARAMETERS m_presentParams{};
    D3DFORMAT m_textureFormat = D3DFMT_UNKNOWN;
    IDirect3D8* m_d3d = nullptr;
    IDirect3DDevice8* m_device = nullptr;
};
