// The program: the one application object, with the game's state table. The framework's entry
// point drives it.
#include "app/hoverfare.h"
#include "root/state_table.h"

Hoverfare theApp(FillStateTable);
