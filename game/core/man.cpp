#include "core/man.h"

// The tick-count base is the fare clock: it runs from the passenger's creation.
MAN::MAN(const MANDEF& definition) : KvTickCount(true), def(definition) {}

MAN::~MAN() = default;

void MAN::PrepareLevel() {}

void MAN::ReleaseLevelGraphics() {}

void MAN::DeleteAllButCurrent() {}
