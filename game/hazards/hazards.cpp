// The level hazards and scenery live in this library, one class per file; the factory of the
// core builds them by a level section's Type.
