#pragma once
// KvGameState: the player's score record: the money earned (the score, in cents), the fare shown
// on the panel, the lives left, and the rule by which money earns extra lives.

class KvGameState {
public:
    explicit KvGameState(int pointsPerLife);
    virtual ~KvGameState();

    // Adds money (delta may be negative; the score stays within 0 .. INT_MAX). When allowed, a
    // gain that reaches a new multiple of the points per life earns one extra life.
    void AddScore(int delta, bool allowExtraLife);
    void SetFare(int fare);
    void AddLives(int n);
    void Reset(int lives, int pointsPerLife);
    bool IsGameOver() const { return m_lives < 0; }
    // Whether anything changed since the last call.
    bool TakeChanged();

    // After an extra life was added.
    virtual void OnExtraLife() {}

    // The highest multiple of the points per life that has earned a life so far.
    int m_lastLifeStep = 0;
    int m_score = 0;
    int m_fare = 0;
    int m_lives = 0;
    int m_pointsPerLife;
    bool m_changed = true;
};
