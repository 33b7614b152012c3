/*
 * Creates each definition's spawn point as a registered overlay and reads its world position.
 */
#include "level_objects/mandef.h"

MANDEF::_HookWrap::_HookWrap() : KvOverlay(480) {
    RegisterThis();
}

MANDEF::MANDEF() : hook(new _HookWrap) {}

CPoint MANDEF::GetHookWorldPos() const {
    if (!hook.Get()) return CPoint(0, 0);
    return CPoint(hook->WorldX(), hook->WorldY());
}
