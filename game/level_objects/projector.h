#pragma once
// PROJECTOR: an invisible piece that marks where the beam of the sign of pad `number` ends.

#include "level_objects/piece.h"

class PROJECTOR : public PIECE {
public:
    // A plain piece from the section, never drawn; number = Number.
    explicit PROJECTOR(const KvInifile::SECTION& section);
    ~PROJECTOR() override;

    int number = 0;
};
