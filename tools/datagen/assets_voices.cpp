#include "asset_list.h"

namespace datagen {

void AddVoiceAssets(AssetList&) {}

} // namespace datagen
