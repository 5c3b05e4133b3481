// The code-built templates of the loot screens: the hub and its tile, the detail screen with its
// pull buttons, the drop-rates popup and the loot table popup with its tile.
#pragma once

namespace Engine {
class GameObject;
}

namespace GachaLayouts {
constexpr const char* kHubPath = "UI/FrontEnd/Gacha/Main";
constexpr const char* kTilePath = "UI/FrontEnd/Gacha/Tile";
constexpr const char* kDetailsPath = "UI/FrontEnd/Gacha/Details";
constexpr const char* kWeightListPath = "UI/FrontEnd/Gacha/WeightList";
constexpr const char* kLootTablePath = "UI/FrontEnd/Gacha/LootTable";
constexpr const char* kRewardTilePath = "UI/FrontEnd/Gacha/RewardTile";

// Every loot template with its short name; the hub as the Loot section's screen.
void RegisterTemplates();
} // namespace GachaLayouts
