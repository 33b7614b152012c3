#include "asset_list.h"

namespace datagen {

void AddHazardAssets(AssetList&) {}

} // namespace datagen
