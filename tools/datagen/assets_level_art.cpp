#include "asset_list.h"

namespace datagen {

void AddLevelArtAssets(AssetList&) {}

} // namespace datagen
