#include "asset_list.h"

namespace datagen {

void AddScreenAssets(AssetList&) {}

} // namespace datagen
