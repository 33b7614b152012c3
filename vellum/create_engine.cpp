// The module's only export.
#include "direct3d.h"
#include "library_state.h"

extern "C" __attribute__((visibility("default"))) IENGINE* CreateEngine() {
    Direct3D* engine = new Direct3D;
    Library().engine = engine; // a second call makes a second engine; the library keeps the newest
    return engine;
}
