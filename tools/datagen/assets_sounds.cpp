#include "asset_list.h"

namespace datagen {

void AddSoundAssets(AssetList&) {}

} // namespace datagen
