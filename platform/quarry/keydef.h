#pragma once

// A named key binding. Codes below 0x10000 are characters; virtual keys are shifted left by 16.
struct KEYDEF {
    const char* name;
    unsigned key;
};
