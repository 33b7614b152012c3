/*
 * Builds the UP arrow, passing true to its bob timer's constructor.
 */
#include "core/up_indicator.h"

UpIndicator::UpIndicator() : m_timer(true) {}

UpIndicator::~UpIndicator() = default;
