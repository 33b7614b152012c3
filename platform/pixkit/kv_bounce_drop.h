#pragma once
// A drop with bounces: falls from the start with gravity (speed capped), bounces back at
// restitution x impact speed, and stops when a bounce would rise less than 1 px or after maxMs;
// with settle it then stands exactly on the rest point (start y + height).

#include "tessel/kv_trajectory.h"

#include <vector>

class KvBounceDrop : public KvTrajectory {
public:
    void SetParams(int height, int gravity, int maxSpeed, int maxMs, float restitution, bool settle);
    // The start (the last call wins).
    void SetPosition(int x, int y);
    // Starts after delayMs.
    void StartMoving(int delayMs) override;

    bool IsMoving() override;
    bool IsFinished() override;
    KvPoint CurrentPosition() override;
    KvPoint CurrentVelocity() override;

private:
    void Simulate();
    int64_t Elapsed();

    int m_x = 0;
    int m_y = 0;
    int m_height = 0;
    int m_gravity = 0;
    int m_maxSpeed = 0;
    int m_maxMs = 0;
    float m_restitution = 0.0f;
    bool m_settle = false;
    std::vector<float> m_offsets; // y offset from the start at each millisecond
    int m_endMs = 0;
};
