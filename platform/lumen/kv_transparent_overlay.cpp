/*
 * Gives the overlay a blank transparent picture of the given size as its only frame.
 */
#include "lumen/kv_transparent_overlay.h"

#include "lumen/picture.h"

bool KvTransparentOverlay::Init(int width, int height) {
    return TakePicture(lumen::Picture::MakeBlank(width, height, lumen::Picture::Kind::Transparent), 1, 1, 1,
                       "(transparent)");
}
