#pragma once
// EndLevelPunctuation: the separators of the end-of-level tally ("$" before each dollar row, "."
// between dollars and cents, ":" between minutes and seconds), written with the earth font beside
// the digit fields they belong to.

#include "lumen/kv_overlay.h"

#include <vector>

class KvFont;

class EndLevelPunctuation : public KvOverlay {
public:
    EndLevelPunctuation();
    ~EndLevelPunctuation() override;

    // The fields the marks go with (not owned); each kind replaces what was given before.
    void SetFields(std::vector<const KvOverlay*> dollars, std::vector<const KvOverlay*> cents,
                   const KvOverlay* seconds);
    void SetFont(KvFont* font) { m_font = font; }

    void DrawToBack() override;

private:
    KvFont* m_font = nullptr;
    std::vector<const KvOverlay*> m_dollars;
    std::vector<const KvOverlay*> m_cents;
    const KvOverlay* m_seconds = nullptr;
};
