/*
 * Hides the sprite from its own draw once m_delay ms have passed since Show restarted m_timer.
 */
#include "animation/kv_hide_sprite.h"

KvHideSprite::KvHideSprite(unsigned delayMs) : KvSprite(1, true, true), m_timer(true), m_delay(delayMs) {}

KvHideSprite::~KvHideSprite() = default;

void KvHideSprite::DrawToBack() {
    KvSprite::DrawToBack();
    if (m_timer.IsDue(m_delay)) Hide();
}

void KvHideSprite::Show() {
    KvSprite::Show();
    m_timer.Restart();
}
