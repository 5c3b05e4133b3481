/*
 * Lists what a superstar gains at the next rarity and shows it as a column of information tiles
 * under a description. GetSSEnhanceInfoAtNextRarity works out the entries without needing a
 * screen, and OpenEnhancePopup queues the popup with a superstar and such a list. PushRoutine then
 * reads both back and Populate turns each entry into a tile, in a fixed grid or a scrolling one
 * depending on their number. The tile has a template of its own, which the popup's template loads,
 * so RegisterTemplate registers both.
 */
#include "roster/promote/RosterSuperstarEnhancePopupController.h"

#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvPrefabManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Replaces every occurrence in place: "<level> of <level>" with 40 becomes "40 of 40". The search
// goes on behind the inserted text, so a replacement that contains the tag itself doesn't loop.
// The tag must not be empty, since an empty one matches at every position and the loop would not
// end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string Localized(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Gives null both for an empty slot and for an index past the end, so lists of different lengths
// can be compared slot by slot.
std::shared_ptr<AbilityItem> Slot(const CharacterItem& character, std::size_t i) {
    return i < character.InnateCards.size() ? character.InnateCards[i] : nullptr;
}

} // namespace

EnhanceInfo::EnhanceInfo(InfoType type, std::string title, std::string body)
    : Type(type), Title(std::move(title)), Body(std::move(body)) {
    // The icon is picked once, when the entry is made. An entry made without the sprite holder
    // keeps no icon, and its tile hides the image.
    if (SharedSpritesHolder::HasInstance()) {
        IconSprite = SharedSpritesHolder::Instance()->GetSSEnhanceTypeIcon(type);
    }
}

void EnhanceInfoTileController::Populate(const std::shared_ptr<Engine::Sprite>& sprite, const std::string& title,
                                         const std::string& body) {
    if (Icon) {
        Icon->SetSprite(sprite);
        // An image without a sprite is turned off, so no blank square is drawn. Setting both
        // states matters if the tile is filled again with a sprite.
        Icon->gameObject()->SetActive(sprite != nullptr);
    }
    UIUtils::SetText(Title, title);
    UIUtils::SetText(Desc, body);
}

void RosterSuperstarEnhancePopupController::OpenEnhancePopup(std::shared_ptr<CharacterItem> character,
                                                             EnhanceList list) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The keys and value types here must match those PushRoutine asks for. The character may be
    // null; the popup then opens with an empty description.
    info->Add(kCurrentWrestler, std::move(character));
    info->Add(kEnhanceList, std::move(list));
    UIManager::Instance()->QueuePush(kShortName, info);
}

RosterSuperstarEnhancePopupController::EnhanceList
RosterSuperstarEnhancePopupController::GetSSEnhanceInfoAtNextRarity(const CharacterItem* character) {
    // The list stays empty without a character or a next rarity. Otherwise it starts with the
    // level cap entry, followed by either one entry for each new move or, without new moves, one
    // entry about the first move's level cap.
    EnhanceList list;
    if (!character) {
        return list;
    }
    const std::shared_ptr<CharacterItem> next = character->CreateNextSS(true, true);
    // A next superstar with the same ID is the present one again, so it counts as having no
    // further rarity.
    if (!next || next->ID == character->ID) {
        return list;
    }
    const int rarity = next->Form ? next->Form->Rarity() : 0;
    // The localized texts carry tags that are filled in here: for a next superstar of rarity 4
    // with a level cap of 50, <star_count> becomes 4 and <max_level> becomes 50.
    std::string title = Localized("!!ROSTER_ENHANCE_RARITY_INFO");
    ReplaceAll(title, "<star_count>", std::to_string(rarity));
    std::string body = Localized("!!ROSTER_ENHANCE_RARITY_INFO_DESC");
    ReplaceAll(body, "<max_level>", std::to_string(next->MaxLevel()));
    list.emplace_back(EnhanceInfo::InfoType::MaxLevel, std::move(title), std::move(body));

    EnhanceList moves;
    // A move is new when its slot is filled on the next superstar and empty on the present one.
    // With {A} now and {A, B, none} next, slot 0 is skipped as already held, slot 1 gives B, and
    // slot 2 is skipped as empty.
    for (std::size_t i = 0; i < next->InnateCards.size(); ++i) {
        const std::shared_ptr<AbilityItem> added = next->InnateCards[i];
        if (Slot(*character, i) || !added) {
            continue;
        }
        std::string moveTitle = Localized("!!ROSTER_ENHANCE_NEW_MOVE_INFO");
        // A move without a form shows its ability ID in place of a localized name.
        ReplaceAll(moveTitle, "<new_move>",
                   added->Form() ? OrvCore::OrvLocalization::Get(added->Form()->Name()) : added->AbilityID);
        moves.emplace_back(EnhanceInfo::InfoType::NewMove, std::move(moveTitle),
                           added->GetParsedPreviewDescription().value_or(""));
    }
    if (!moves.empty()) {
        list.insert(list.end(), std::make_move_iterator(moves.begin()), std::make_move_iterator(moves.end()));
    } else if (const std::shared_ptr<AbilityItem> first = Slot(*next, 0)) {
        // Reached when no slot gained a move. The cap is asked for the next superstar, not the
        // present one, so it is the value after the promotion.
        std::string levelBody = Localized("!!ROSTER_ENHANCE_NEW_MOVE_LEVEL_INFO_DESC");
        ReplaceAll(levelBody, "<max_level>", std::to_string(first->AbilityMaxLevel(next.get())));
        list.emplace_back(EnhanceInfo::InfoType::NewMoveLevel, Localized("!!ROSTER_ENHANCE_NEW_MOVE_LEVEL_INFO"),
                          std::move(levelBody));
    }
    return list;
}

// Fills the tags in a fixed order, <enhance> last. Text that comes in through evoText is therefore
// not searched for the other tags. When canEvo is false the tag is removed, so "Cap
// <level>.<enhance>" with 50 becomes "Cap 50.".
std::string RosterSuperstarEnhancePopupController::FillEnhanceDescription(std::string text,
                                                                          const std::string& name,
                                                                          const std::string& title,
                                                                          int levelCap, bool canEvo,
                                                                          const std::string& evoText) {
    ReplaceAll(text, "<ss_name>", name);
    ReplaceAll(text, "<ss_title>", title);
    ReplaceAll(text, "<level>", std::to_string(levelCap));
    ReplaceAll(text, "<enhance>", canEvo ? evoText : std::string());
    return text;
}

std::string RosterSuperstarEnhancePopupController::EnhanceDescription(const CharacterItem& character) {
    const std::string title =
        character.Form ? OrvCore::OrvLocalization::Get(character.Form->Title()) : std::string();
    return FillEnhanceDescription(OrvCore::OrvLocalization::Get("!!ROSTER_ENHANCE_INFO_DESC"),
                                  character.Name(), title, character.MaxLevel(), character.CanPromote(),
                                  OrvCore::OrvLocalization::Get("!!ROSTER_ENHANCE_INFO_EVO"));
}

void RosterSuperstarEnhancePopupController::Setup() {
    OrvCore::OrvPrefabManager::FixPrefab(Tile_Prefab.Get());
    PopupContentScreen::Setup();
}

Engine::Routine RosterSuperstarEnhancePopupController::PushRoutine(InfoPtr info) {
    // Both values are read before info is moved into the base routine at the end. A missing info
    // leaves no superstar and an empty list, and Populate copes with both.
    mCurrentWrestler = info ? info->TryGet<std::shared_ptr<CharacterItem>>(kCurrentWrestler) : nullptr;
    EnhanceElementList = info ? info->TryGet<EnhanceList>(kEnhanceList) : EnhanceList{};
    Populate();
    SetTitle(Localized("!!ENHANCE_DETAILS"), false, titleWidth, true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void RosterSuperstarEnhancePopupController::Populate() {
    // Cleared first, so that a fill without a superstar doesn't keep the text or the CanEvo value
    // of an earlier one.
    UIUtils::SetText(Description, "");
    CanEvo = false;
    if (mCurrentWrestler) {
        CanEvo = mCurrentWrestler->CanPromote();
        UIUtils::SetText(Description, EnhanceDescription(*mCurrentWrestler));
    }
    // The number of entries decides the grid before any tile is made, because tiles are created
    // directly under the grid that will be shown.
    const bool scrolling = EnhanceElementList.size() >= kScrollFrom;
    Engine::GameObject* parent = scrolling ? ScrollableTileGrid_Root.Get() : TileGrid_Root.Get();
    // A fill replaces the tiles of the one before.
    for (const auto& old : tiles) {
        if (old) {
            Engine::Object::Destroy(old->gameObject());
        }
    }
    // Drops the references to the tiles destroyed above; the list then holds just those of this
    // fill.
    tiles.clear();
    for (const EnhanceInfo& entry : EnhanceElementList) {
        if (EnhanceInfoTileController* tile = CreateNewTile(parent)) {
            tile->Populate(entry.IconSprite, entry.Title, entry.Body);
            tiles.emplace_back(tile);
        }
    }
    // The two grids take the same place, so exactly one of them is shown.
    UIUtils::SetShown(TileGrid_Root, !scrolling);
    UIUtils::SetShown(ScrollableTileGrid_Root, scrolling);
}

// Returns null when the parent, the tile prefab, the copy or its tile component is missing.
// Populate then leaves that entry out and goes on with the next.
EnhanceInfoTileController* RosterSuperstarEnhancePopupController::CreateNewTile(Engine::GameObject* parent) {
    if (!parent || !Tile_Prefab) {
        return nullptr;
    }
    Engine::GameObject* copy = ScenicExtensions::InstantiateAsChild(parent, Tile_Prefab.Get());
    if (!copy) {
        return nullptr;
    }
    copy->SetActive(true);
    return copy->GetComponent<EnhanceInfoTileController>();
}

namespace {

const Engine::Vector2 kTileSize{760, 120};
// Four tiles take 4 * 120 + 3 * 10 = 510 of the grid's 600 height. A fifth would need 640, which
// is why longer lists scroll.
constexpr float kTileGap = 10;

// One information tile: the kind's icon at the left, the title over the body text.
Engine::GameObject* BuildTile() {
    using namespace ScreenLayout;
    // Built without a parent, because it is registered as a template in its own right and not as
    // part of the popup.
    Engine::GameObject* root = Box("EnhanceTile", nullptr, {0, 0}, kTileSize);
    Paint(root, Engine::Color(0.16f, 0.18f, 0.25f));
    auto* tile = root->AddComponent<EnhanceInfoTileController>();
    tile->Icon.Reset(Paint(Box("Icon", root->transform(), {-320, 0}, {100, 100}), Engine::Color(1, 1, 1)));
    tile->Title.Reset(Label(Box("Title", root->transform(), {60, 30}, {600, 50}), "", 34));
    tile->Desc.Reset(Label(Box("Desc", root->transform(), {60, -30}, {600, 50}), "", 26));
    return root;
}

Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("EnhanceInfoPopup", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {820, 900});
    auto* screen = root->AddComponent<RosterSuperstarEnhancePopupController>();
    screen->NoTitleBarTrigger = true;
    // The frame's close button (and its background tap) close the popup as the back key does.
    screen->showCloseButton = true;
    screen->Description.Reset(Label(Box("Description", content->transform(), {0, 340}, {760, 160}), "", 30));
    // Up to four tiles stand in a fixed column; more scroll in a view of the same place.
    Engine::GameObject* fixed = Box("TileGrid", content->transform(), {0, -80}, {780, 600});
    auto* column = fixed->AddComponent<Engine::GridLayoutGroup>();
    // Uses the same cell size and gap as the scrolling grid below, so tiles look alike in either
    // one.
    column->SetCellSize(kTileSize);
    column->SetSpacing({0, kTileGap});
    screen->TileGrid_Root.Reset(fixed);
    Engine::ScrollRect* scroll =
        VerticalScrollGrid(Box("ScrollableTileView", content->transform(), {0, -80}, {780, 600}), kTileSize.x,
                           kTileSize, {0, kTileGap});
    // Refers to the scroll view's content, not the view around it, since tiles have to be children
    // of the content to scroll. It starts hidden, and Populate decides which grid is shown.
    screen->ScrollableTileGrid_Root.Reset(scroll->content()->gameObject());
    screen->ScrollableTileGrid_Root->SetActive(false);
    // Loads the tile by path, so the tile template must be registered by the time this popup is
    // built.
    screen->Tile_Prefab.Reset(Engine::Resources::Load(RosterSuperstarEnhancePopupController::kTilePath));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

// Registers the tile ahead of the popup that loads it. Each template has its own check, so a
// repeated call, or one where just one of them exists, adds what is absent and keeps the rest.
void RosterSuperstarEnhancePopupController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTilePath)) {
        Engine::Resources::RegisterTemplate(kTilePath, BuildTile);
    }
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
