// The loot tables of a loot box: its rewards grouped into tiles (one per racer, skin, currency kind
// or part kind) with the amount or star range each can come in. The popup "frontEnd_gacha_table"
// lists them; the detail screen embeds the same tiles split into titled sections.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupContentScreen.h"

class CharacterItem;
namespace Engine {
class Button;
class ScrollRect;
}

namespace RGlyph {
class OrvRichGlyphLabel;
}
class InventoryItem;
class RewardEntry;

enum class GachaRewardType {
    Wrestler = 0,
    Shard = 1,
    GachaToken = 2,
    GrabBag = 3,
    Skin = 4,
    ResearchToken = 5,
    Firmware = 6,
    HealthPack = 7,
    Skyvane = 8,
    HardCurrency = 9,
    SoftCurrency = 10,
    Gear = 11,
    Weapon = 12,
    Other = 99,
};

class GachaRewardTileData : public ScrollerDataBase {
public:
    GachaRewardType type = GachaRewardType::Other;
    std::shared_ptr<InventoryItem> itemRewarded;
    int min = 0;
    int max = 0;

    int CompareTo(const GachaRewardTileData* otherReward) const;
    static int GetMarkNumberFromName(const std::string& GearName);
};

// Which loot table a reward is being grouped for: the two differ in a few kinds and matches.
enum class GachaLootTableKind { Popup, Nested };

namespace GachaLootTables {
// The rewards as sorted tiles; the featured order is rebuilt from the event first.
std::vector<std::shared_ptr<GachaRewardTileData>> BuildTiles(const GachaEventStatus& event, GachaLootTableKind kind);
// The localisation key of a tile's section in the embedded table; previous for a token.
std::string SectionKey(GachaRewardType type, const std::string& previous);
// The range text of a tile that is not a racer.
std::string RangeText(const GachaRewardTileData& tile);
} // namespace GachaLootTables

class GachaRewardTileScript : public Engine::Behaviour {
public:
    static constexpr const char* kPrefabName = "frontEnd_gacha_reward_tile";

    Engine::Ref<Engine::GameObject> itemSpawn;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> range;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> itemName;
    // The tile's own button, on for a superstar: its tap opens the superstar's poster.
    Engine::Ref<Engine::Button> posterButton;
    bool isPosterOnClick = false;
    // The superstar a poster tile shows, made from the poster's character at level 0.
    std::shared_ptr<CharacterItem> mCurrentWrestler;
    int pullMinStars = 0, pullMaxStars = 0, pullMinShards = 0, pullMaxShards = 0, pullConvertShards = 0;

    void Populate(const GachaRewardTileData& data);
    const std::optional<GachaRewardTileData>& Data() const { return data; }
    void OnClickGachaPoster();

private:
    std::optional<GachaRewardTileData> data;
};

class GachaLootTableController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_gacha_table";
    static constexpr const char* GACHA_EVENT = "gachaEvent";

    Engine::Ref<RGlyph::OrvRichGlyphLabel> title;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> subtitle;
    // The tiles' recycling list; its cells are copies of the reward tile template.
    Engine::Ref<ScrollerController> scrollerCtrl;
    std::optional<GachaEventStatus> gachaEvent;
    bool mButtonActive = true;

    static int GetFeaturedWrestlerOrder(const std::string& groupID);
    static void CacheFeaturedWrestlerOrder(const GachaEventStatus& gachaEvent);

    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;
    void OnClickBack();
    int TileCount() const { return tileCount; }

private:
    int tileCount = 0;
};

class GachaLootTableNestedScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> SectionHeader_Template;
    Engine::Ref<Engine::GameObject> RewardGrid;
    // The view the grid scrolls in: headers and tiles that hide off screen watch it.
    Engine::Ref<Engine::ScrollRect> scrollRect;
    std::optional<GachaEventStatus> gachaEvent;

    void Populate(const GachaEventStatus& event);
    // The height the grid's layout asks for.
    float PreferredGridHeight() const;
};
