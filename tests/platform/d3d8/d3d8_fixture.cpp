/*
 * Builds a fresh windowed 64x48 X8R8G8B8 software device for each test, with the recording
 * presenter installed as the device's presenter, and tears everything down in reverse order.
 * Textures made through MakeTexture are kept in a list and released before the sprite, back buffer
 * and device, so TearDown can require the test to have dropped every other reference to the
 * device.
 */
#include "d3d8_fixture.h"

#include <cstring>

int RecordingPresenter::presents = 0;
bool RecordingPresenter::failPresent = false;

void D3d8Test::SetUp() {
    // The hooks and the presenter's counters are static and outlive each test, so they are reset
    // before anything is created.
    d3d8test::ResetHooks();
    RecordingPresenter::presents = 0;
    RecordingPresenter::failPresent = false;
    d3d8::SetPresenterFactory(RecordingPresenter::Make);
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 48;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_FLIP;
    p.Windowed = TRUE;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
}

void D3d8Test::TearDown() {
    for (IDirect3DTexture8* t : textures) t->Release();
    if (sprite) sprite->Release();
    if (backBuffer) backBuffer->Release();
    if (device) {
        // A count of 0 here proves every texture, surface and sprite taken during the test was
        // released; a leak fails the test at this point.
        EXPECT_EQ(device->Release(), 0u) << "something still holds the device";
    }
    if (d3d) d3d->Release();
    d3d8::SetPresenterFactory(nullptr);
    d3d8test::ResetHooks();
}

IDirect3DTexture8* D3d8Test::MakeTexture(int width, int height, const std::vector<uint32_t>& pixels,
                                         D3DPOOL pool) {
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(D3DXCreateTexture(device, width, height, 1, 0, D3DFMT_A8R8G8B8, pool, &texture), D3D_OK);
    if (!texture) return nullptr;
    // Copies pixels.size() values without comparing them to width times height, so the caller must
    // pass exactly that many.
    std::memcpy(texture->Level0()->Bits(), pixels.data(), pixels.size() * sizeof(uint32_t));
    texture->Level0()->Touch();
    textures.push_back(texture);
    return texture;
}

void D3d8Test::FillBackBuffer(uint32_t colour) {
    ASSERT_EQ(device->SetRenderTarget(backBuffer, nullptr), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
}

uint32_t D3d8Test::BackPixel(int x, int y) {
    // Pitch is used as a count of pixels per row, since x is added to the index directly.
    return backBuffer->Bits()[y * backBuffer->Pitch() + x];
}
