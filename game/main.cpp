// The program: the one application object. The framework's entry point drives it.
#include "app/hoverfare.h"

Hoverfare theApp;
