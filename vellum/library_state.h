// State the whole back-end shares: the engine, the live surfaces and their bytes, the
// back-buffer surface and the render target the device draws into.
#pragma once

#include "engine_headers/list.h"

#include <cstdint>

class Direct3D;
class Vellum;
class IDirect3DSurface8;

struct LibraryState {
    Direct3D* engine = nullptr;
    LIST<Vellum*> surfaces;
    int64_t surfaceBytes = 0;
    Vellum* backBuffer = nullptr;
    IDirect3DSurface8* renderTarget = nullptr;
};

LibraryState& Library();
