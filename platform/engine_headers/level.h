// LEVEL: a skill (planet) and a level within it, both counted from 1; (0, 0) is no level.
#pragma once

#include <cstdint>

struct LEVEL {
    uint32_t skill = 0;
    uint32_t level = 0;

    LEVEL() = default;
    LEVEL(uint32_t skill_, uint32_t level_) : skill(skill_), level(level_) {}

    // A level with a part 0 names nothing and equals nothing, itself included.
    bool operator==(const LEVEL& other) const {
        return skill != 0 && level != 0 && skill == other.skill && level == other.level;
    }
    bool operator!=(const LEVEL& other) const { return !(*this == other); }
    // False when a part of this level is 0; the other's parts are not tested.
    bool operator<(const LEVEL& other) const {
        if (skill == 0 || level == 0) return false;
        if (skill != other.skill) return skill < other.skill;
        return level < other.level;
    }
};
