// The level hazards and scenery live in this library, one class per file; the level-object
// factory (play) builds them by a level section's Type.
