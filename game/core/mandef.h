#pragma once
// MANDEF: a customer definition of the level (copied by value).

#include "mfc/c_string.h"

class PIECE_TEMPLATE;

class MANDEF {
public:
    // Name of the customer's piece template.
    CString name;
    // The pad the customer waits at (1 to 9).
    int pad = 0;
    // Start and minimum fare in cents.
    int bonus = 0;
    int minBonus = 0;
    // A definition that is not available neither sends nor receives passengers.
    bool available = false;
    // The fixed passenger kind, or null for one chosen at random.
    PIECE_TEMPLATE* kind = nullptr;
};
