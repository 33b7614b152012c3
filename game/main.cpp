// The program: the one application object. The framework's entry point drives it.
#include "core/hoverfare.h"

Hoverfare theApp;
