// The generated files, area by area: every entry pairs the name of the file it
// writes first with the function that draws or synthesises it.
#pragma once

#include "output.h"

#include <functional>
#include <string>
#include <vector>

namespace datagen {

struct Asset {
    std::string name;
    std::function<void(Output&)> make;
};
using AssetList = std::vector<Asset>;

void AddFontAssets(AssetList& list);
void AddHudAssets(AssetList& list);
void AddCabAssets(AssetList& list);
void AddEffectAssets(AssetList& list);
void AddPassengerAssets(AssetList& list);
void AddPieceAssets(AssetList& list);
void AddScreenAssets(AssetList& list);
void AddLevelArtAssets(AssetList& list);
void AddPlanetArtAssets(AssetList& list);
void AddHazardAssets(AssetList& list);
void AddSoundAssets(AssetList& list);
void AddVoiceAssets(AssetList& list);
void AddSongAssets(AssetList& list);

AssetList AllAssets();

} // namespace datagen
