#pragma once

// The state numbers. Number 3 names no state.
enum GAME_STATE : unsigned {
    INTRO = 0,
    INSTRUCTIONS = 1,
    NOT_AVAILABLE = 2,
    PLAYING = 4,
    PAUSED = 5,
    CRASHED = 6,
    INTERMISSION = 7,
    GAME_OVER = 8,
    END_LEVEL = 9,
    NEXT_MISSION = 10,
    START_LEVEL = 11,
    TRANSITION = 12,
    HIGHSCORES = 13,
    OPTIONS = 14,
    IMPOUNDED = 15,
};
