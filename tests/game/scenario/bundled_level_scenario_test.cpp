// A bundled level flown headless from take-off to a landing on each of its pads.
#include "pilot.h"
