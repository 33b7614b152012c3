/*
 * Builds the complete asset list by calling each area's Add function in turn, so the list holds
 * every area's entries in this order.
 */
#include "asset_list.h"

namespace datagen {

AssetList AllAssets() {
    AssetList list;
    AddFontAssets(list);
    AddHudAssets(list);
    AddCabAssets(list);
    AddEffectAssets(list);
    AddPassengerAssets(list);
    AddPieceAssets(list);
    AddScreenAssets(list);
    AddLevelArtAssets(list);
    AddPlanetArtAssets(list);
    AddHazardAssets(list);
    AddSoundAssets(list);
    AddVoiceAssets(list);
    AddSongAssets(list);
    return list;
}

} // namespace datagen
