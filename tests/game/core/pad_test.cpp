// The landing pads: motion tables, touches and signs, look-ups, riding and the pause.
#include "play_fixture.h"
