/*
 * Builds and destroys the police robot sprite, and defines its Init.
 */
#include "core/robocop.h"

Robocop::Robocop() = default;

Robocop::~Robocop() = default;

void Robocop::Init() {}
