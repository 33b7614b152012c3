#pragma once
// TRIGGER: a floor switch piece. When the cab touches it, it fires its trigger string at the
// level's pieces (Hoverfare::TriggerPieces) once per contact and, when the pieces took it, shows
// its next image.

#include "level_objects/piece.h"

class TRIGGER : public PIECE {
public:
    // A plain piece from the section; activate = Activate ("[MODE:]id,id,...").
    explicit TRIGGER(const KvInifile::SECTION& section);
    ~TRIGGER() override;

    // Any contact the kernel reports: fires unless this switch is the current one.
    void OnCollision(CString otherType, const ISECT_INFO* info) override;
    // Draws; lets go of the current switch once neither the cab nor its gear touches it.
    void DrawToBack() override;

    CString activate;

    // The switch the cab is touching; null when none.
    static TRIGGER* currentTrigger;
};
