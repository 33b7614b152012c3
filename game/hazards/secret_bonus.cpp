/*
 * Types the bonus area SecretBonus and switches its drawing off.
 */
#include "hazards/secret_bonus.h"

SECRET_BONUS::SECRET_BONUS(const KvInifile::SECTION& section) : GameSprite(section) {
    SetType("SecretBonus");
    m_draw = 0;
}
