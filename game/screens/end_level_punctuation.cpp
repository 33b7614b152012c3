/*
 * Draws the tally's separators each time the overlay is drawn. It reads the current screen
 * positions of the fields set beforehand, so the marks follow fields that move.
 */
#include "screens/end_level_punctuation.h"

#include "lumen/kv_font.h"

#include <utility>

EndLevelPunctuation::EndLevelPunctuation() : KvOverlay(480) {}

EndLevelPunctuation::~EndLevelPunctuation() = default;

void EndLevelPunctuation::SetFields(std::vector<const KvOverlay*> dollars,
                                    std::vector<const KvOverlay*> cents, const KvOverlay* seconds) {
    m_dollars = std::move(dollars);
    m_cents = std::move(cents);
    m_seconds = seconds;
}

void EndLevelPunctuation::DrawToBack() {
    if (!m_font) return;
    for (const KvOverlay* field : m_cents)
        m_font->OutText(".", field->ScreenX() - 7, field->ScreenY(), KvFont::LEFT);
    if (m_seconds) m_font->OutText(":", m_seconds->ScreenX() - 10, m_seconds->ScreenY() - 3, KvFont::LEFT);
    // The dollar sign always ends five pixels left of its field, whatever the font's width. For
    // example, an 8-pixel-wide "$" starts 13 pixels left of the field.
    const int dollarWidth = m_font->TextWidth("$");
    for (const KvOverlay* field : m_dollars)
        m_font->OutText("$", field->ScreenX() - dollarWidth - 5, field->ScreenY(), KvFont::LEFT);
}
