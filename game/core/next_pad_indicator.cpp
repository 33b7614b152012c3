/*
 * Builds and destroys the arrow sprite with default base construction.
 */
#include "core/next_pad_indicator.h"

NextPadIndicator::NextPadIndicator() = default;

NextPadIndicator::~NextPadIndicator() = default;
