#include "common/kv_game_state.h"

#include <climits>
#include <cstdint>

KvGameState::KvGameState(int pointsPerLife) : m_pointsPerLife(pointsPerLife) {}

KvGameState::~KvGameState() = default;

void KvGameState::AddScore(int delta, bool allowExtraLife) {
    // In 64 bits: a large fare or fine must neither wrap the score nor make it negative.
    int64_t sum = static_cast<int64_t>(m_score) + delta;
    if (sum < 0) sum = 0;
    if (sum > INT_MAX) sum = INT_MAX;
    m_score = static_cast<int>(sum);
    m_changed = true;
    // No points per life (a reset with 0 or less) earns no life at all.
    if (m_pointsPerLife <= 0) return;
    const int step = m_score / m_pointsPerLife;
    if (allowExtraLife && step > m_lastLifeStep) {
        m_lastLifeStep = step;
        AddLives(1);
        OnExtraLife();
    }
}

void KvGameState::SetFare(int fare) {
    m_fare = fare;
    m_changed = true;
}

void KvGameState::AddLives(int n) {
    m_lives += n;
    m_changed = true;
}

void KvGameState::Reset(int lives, int pointsPerLife) {
    m_pointsPerLife = pointsPerLife;
    m_score = 0;
    m_lives = lives;
    m_lastLifeStep = 0;
    m_fare = 0;
    m_changed = true;
}

bool KvGameState::TakeChanged() {
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
