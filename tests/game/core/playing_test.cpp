// The play step: pacing, lift-off, refuelling, turning, tickets, entries and exits, scrolling.
#include "play_fixture.h"
