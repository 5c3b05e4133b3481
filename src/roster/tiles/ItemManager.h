// Makes the right tile for a reward under a parent (a skin, currency or poster tile) and loads a
// reward's icon into an image. A scene-placed singleton.
#pragma once
#include <memory>

#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "roster/posters/PosterTiles.h"
#include "session/tiles/RewardTiles.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine
class RewardEntry;

class ItemManager : public OrvCore::Singleton<ItemManager> {
public:
    Engine::Ref<Engine::GameObject> PosterTilePrefab;
    Engine::Ref<Engine::GameObject> TokenTilePrefab;
    Engine::Ref<Engine::GameObject> CurrencyTilePrefab;
    Engine::Ref<Engine::GameObject> SkinTilePrefab;
    static constexpr const char* kPosterTilePath = "UI/Tiles/PosterTile";
    static constexpr const char* kCurrencyTilePath = "UI/Tiles/CurrencyTile";

    // Places the manager in the current scene with its poster, currency and skin tile templates
    // (the skin screens register the skin tile's).
    static ItemManager* Place();

    // The tile made for the reward under the parent, or null (no item, or a kind without a tile).
    Engine::GameObject* PopulateItemPanel(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward,
                                          PosterTileMode posterMode, CurrencyTileScript::TileMode currencyMode,
                                          bool isGachaReveal, bool showInventoryPopup);
    // The reward's amount; a currency's or a poster's icon loaded into the image.
    static void LoadItemSpriteToImage(Engine::Image* image, const std::shared_ptr<RewardEntry>& reward, int& amount);
};
