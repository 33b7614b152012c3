// Integer trigonometry and rounding.
#pragma once

// round(-a * sin deg) and round(a * cos deg): the screen offsets of a vector of length a
// at deg degrees counter-clockwise. Any int angle (reduced mod 360 first); exact at
// multiples of 30 degrees; halves away from zero.
int ASinB(int a, int deg);
int ACosB(int a, int deg);
// Nearest, halves away from zero, NaN -> 0, clamped to int32.
int KvRound(double x);
