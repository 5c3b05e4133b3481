// The enhance popup "frontEnd_ss_enhance_info": what a superstar's next rarity brings, as a
// description and a list of information tiles (the new star count and level cap, the moves the
// next rarity adds, or the higher move level). The evolution presentation shows the same list as
// its unlocked-feature tiles.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Image;
class Sprite;
class TextLabel;
} // namespace Engine
class CharacterItem;

// One entry of what the next rarity brings.
class EnhanceInfo {
public:
    enum class InfoType { None = 0, MaxLevel = 1, NewMove = 2, NewMoveLevel = 3, NewTrainerSkill = 4, UpTalent = 5, UpHealth = 6 };

    EnhanceInfo(InfoType type, std::string title, std::string body);

    InfoType Type = InfoType::None;
    // The kind's icon, taken from the shared sprites on creation; none when they have none.
    std::shared_ptr<Engine::Sprite> IconSprite;
    std::string Title;
    std::string Body;
    int BadgeCount = 0;
};

class EnhanceInfoTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> Title;
    Engine::Ref<Engine::TextLabel> Desc;
    Engine::Ref<Engine::Image> Icon;

    // Sets both texts and the icon, hiding the icon when there is no sprite.
    void Populate(const std::shared_ptr<Engine::Sprite>& sprite, const std::string& title, const std::string& body);
};

class RosterSuperstarEnhancePopupController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_ss_enhance_info";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/EnhanceInfoPopup";
    static constexpr const char* kTilePath = "UI/FrontEnd/EnhanceInfoTile";
    static constexpr const char* kCurrentWrestler = "current_wrestler";
    static constexpr const char* kEnhanceList = "enhance_elm_list";
    // From this many entries on, the tiles go to the scrolling grid.
    static constexpr std::size_t kScrollFrom = 5;

    using EnhanceList = std::vector<EnhanceInfo>;

    static void OpenEnhancePopup(std::shared_ptr<CharacterItem> character, EnhanceList list);
    // What the superstar's next rarity brings: [the rarity entry, one entry per new move] or
    // [the rarity entry, the move-level entry]; empty at the top rarity. Never fails.
    static EnhanceList GetSSEnhanceInfoAtNextRarity(const CharacterItem* character);

    // The description for the superstar, from its localised text.
    static std::string EnhanceDescription(const CharacterItem& character);
    // Fills the placeholders of text. "<enhance>" becomes evoText when the superstar can promote
    // and goes away otherwise, so no placeholder is ever shown.
    static std::string FillEnhanceDescription(std::string text, const std::string& name,
                                              const std::string& title, int levelCap, bool canEvo,
                                              const std::string& evoText);

    Engine::Ref<Engine::TextLabel> Description;
    Engine::Ref<Engine::GameObject> TileGrid_Root;
    // The scrolling list's grid (its scroll view is the grid's parent).
    Engine::Ref<Engine::GameObject> ScrollableTileGrid_Root;
    // The template of one tile, with its EnhanceInfoTileController.
    Engine::Ref<Engine::GameObject> Tile_Prefab;
    std::shared_ptr<CharacterItem> mCurrentWrestler;
    EnhanceList EnhanceElementList;
    bool CanEvo = false;
    // The tiles made by the last fill, in list order.
    std::vector<Engine::Ref<EnhanceInfoTileController>> tiles;

    // The tile template gets the load fix-ups once, before any tile is made from it.
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnClickClose() { Back(); }

    static void RegisterTemplate();

private:
    void Populate();
    EnhanceInfoTileController* CreateNewTile(Engine::GameObject* parent);
};
