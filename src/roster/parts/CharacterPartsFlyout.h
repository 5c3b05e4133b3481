// The parts panel that slides out of the superstar hub for the racer shown there: one tile per
// part slot (engine, exhaust, wheels) with the racer's part of that slot, and the superstar's
// promotion section (shard bar and count, the promote button with its other costs, the way to
// find shards). A slot tile opens the parts popup on that part.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "roster/parts/PartsTileScript.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "gear/economy/ItemDataStrings.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;

class CharacterPartsFlyout : public Engine::Behaviour {
public:
    std::shared_ptr<CharacterItem> racingCharacter;
    Engine::Ref<PartsTileScript> engineTile, exhaustTile, wheelsTile;
    bool canCurrentlyPromote = false;
    std::vector<ItemDataStrings> Costs;
    Engine::Ref<RosterSuperstarHubController> hubCtrl;

    Engine::Ref<Engine::Transform> attachPointEngine, attachPointExhaust, attachPointWheel;
    // The object template path of a tile.
    std::string partTilePrefab;
    Engine::Ref<Engine::Image> shardArt;
    Engine::Ref<Engine::TextLabel> valShards;
    Engine::Ref<UIWidthFillBar> shardBar;
    Engine::Ref<Engine::GameObject> maxTierRoot, reqsGridRoot;
    Engine::Ref<UIButtonArt> promoteButtonArt;
    Engine::Ref<Engine::GameObject> shardFindButtonObj, promoteVFX;

    // The hub opens the panel with "infoCharacter" = its racer.
    void Populate(UIScreen::InfoPtr info);
    // After the parts popup changed the racer's parts; the promotion section stays.
    void Populate(std::shared_ptr<CharacterItem> racer);
    void OnFocus();
    void RefreshTiles();
    void OnClickPromote();
    void OnClickFindShard();

    // Builds the panel's parts under its own object.
    static void FillTemplate(CharacterPartsFlyout& flyout);

private:
    void PopulatePromote();
    void PopulatePromoteCosts();
};
