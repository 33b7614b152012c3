#pragma once
// PIECE: a level object placed from a section that names a piece template; the base of the
// passengers and of the special pieces. It takes its tile group, collision type, animation and
// alpha from the template.

#include "lumen/kv_sprite.h"
#include "mfc/c_string.h"
#include "tessel/kv_inifile.h"

class KvAnimator;
class PIECE_TEMPLATE;

class PIECE : public KvSprite {
public:
    // No template, no picture, clipped to the playfield.
    PIECE();
    // From a section whose Piece names an existing template: the template's look, then XPos,
    // YPos, Image and Id.
    explicit PIECE(const KvInifile::SECTION& section);
    ~PIECE() override;
    PIECE(const PIECE&) = delete;
    PIECE& operator=(const PIECE&) = delete;

    // The template's tile group, type, animation and alpha; the piece is registered.
    void Init(PIECE_TEMPLATE* pieceTemplate);
    void InitAnimation(PIECE_TEMPLATE* pieceTemplate);

    void SetId(CString text) { id = text; }
    CString GetId() const { return id; }
    // Empty for a piece made without a template.
    CString GetTemplateName() const;
    KvInifile GetTemplateIni() const;

    // A trigger string names the piece; only pieces that can be triggered override these.
    virtual void OnTrigger(CString mode) {}
    virtual bool CanTrigger() { return false; }

    // Advances the animation to the present tick, then draws.
    void DrawToBack() override;

    CString id;
    PIECE_TEMPLATE* pieceTemplate = nullptr;
    KvAnimator* animator = nullptr; // owned
};
