#pragma once
// NUMBER: the animated number sign of a pad, lit while that pad is the destination, with a
// translucent green beam from the sign down (or up) to the PROJECTOR of the same number.

#include "level_objects/piece.h"

class PROJECTOR;

class NUMBER : public PIECE {
public:
    // The sign of pad Image + 1: tile group "Number<n>", the Piece template's ANIM_START then
    // ANIM_LOOP, at (XPos, YPos), with its beam towards its projector when there is one.
    explicit NUMBER(const KvInifile::SECTION& section);
    ~NUMBER() override;

    // Stores whether the sign is lit; switching it on starts its animation afresh. Answers
    // whether that changed.
    bool SetActive(bool on);
    // Builds the beam towards the first projector of this sign's number, if any.
    void FindProjector();
    // The beam's picture and place for a projector.
    void BuildBeam(const PROJECTOR& projector);

    // Nothing while unlit. Lit: the sign, the beam on its even frames and, in play, the pad arrow
    // while the sign or its beam is not wholly on screen.
    void DrawToBack() override;
    // The beam's pixels are gone with the device: draw them again.
    void OnRestore(bool) override;
    // A wrap shift carries the beam along (the kernel shifts only registered overlays).
    void MoveByX(int step) override;

    KvOverlay beam{480};
    bool active = false;
    // The pad the sign belongs to.
    int number = 0;
};
