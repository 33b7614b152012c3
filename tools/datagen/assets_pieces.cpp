#include "asset_list.h"

namespace datagen {

void AddPieceAssets(AssetList&) {}

} // namespace datagen
