#include "asset_list.h"

namespace datagen {

void AddSongAssets(AssetList&) {}

} // namespace datagen
