#pragma once
// The game-state table, filled with every state's handlers. The handlers are members of the
// application written in play/ and screens/, which sit above it; so the table is filled here, above
// them all, and whoever makes the application hands it this function (Hoverfare's constructor),
// which Init calls.

class Hoverfare;

// Every slot of rows 0..15 gets a handler: the state's own, else the default (row 3 names no state
// and keeps the defaults); the hook row stays empty.
void FillStateTable(Hoverfare& app);
