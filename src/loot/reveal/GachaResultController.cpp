/*
 * Builds the results screen and its tile template in code, fills them with a pull's rewards, and
 * sends the player on from their buttons. PushRoutine hands the rewards to the screen's Populate,
 * which has them grouped into tile data, clones the template per tile and gives the clones one
 * shared list of entries. Tile data refers to rewards by index, so that list and the converted
 * rewards must keep the same order and length. A tile derives its buttons first and its bar from
 * them, and fills its shard grid half a second later. View and Promote on a tile play the screen's
 * outro, close it, then open the next screen.
 */
#include "loot/reveal/GachaResultController.h"

#include <map>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/PosterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/LootFeatureHooks.h"
#include "loot/gacha/GachaSequenceController.h"
#include "loot/reveal/GachaRevealContainers.h"
#include "loot/reveal/GameRevealFacts.h"
#include "navigation/BottomMenuController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

// Runs during static initialisation, so the names are known before a screen is built. They must
// match the strings handed to TileButton, KeyButton and Invoke further down; a renamed method has
// to change in both places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<GachaResultController>("OnClickRosterButton", &GachaResultController::OnClickRosterButton);
    Register<GachaResultController>("OnClickLootButton", &GachaResultController::OnClickLootButton);
    Register<GachaResultTileScript>("OnClickView", &GachaResultTileScript::OnClickView);
    Register<GachaResultTileScript>("OnClickActivate", &GachaResultTileScript::OnClickActivate);
    Register<GachaResultTileScript>("OnClickPromote", &GachaResultTileScript::OnClickPromote);
    Register<GachaResultTileScript>("PopulateShardsGrid", &GachaResultTileScript::PopulateShardsGrid);
    return true;
}();

const Engine::Color kCard(0.18f, 0.2f, 0.3f);
constexpr float kTileHeight = 300;
// Both the width the template's track is built with and the width ShowBarAndButtons falls back on
// when a tile has no track.
constexpr float kTrackWidth = 420;

void SetWidth(const Engine::Ref<Engine::RectTransform>& rect, float width) {
    if (rect) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
    }
}

// An item tile of the item id under parent, the count below it unless it is 0, a tooltip on tap.
ItemTileScript* ItemTile(const Engine::Ref<Engine::GameObject>& parent, const std::string& itemId, int count,
                         bool withNumber) {
    // Gives null here and when no tile could be made, so a caller that goes on to use the tile has
    // to test it first.
    if (!parent || itemId.empty()) {
        return nullptr;
    }
    ItemTileScript* tile = ItemTileScript::CreateItemTile(parent->transform());
    if (!tile) {
        return nullptr;
    }
    // The tap handler captures nothing and finds the script on the tapped object, so it holds no
    // pointer to a tile that may since have been destroyed.
    tile->Populate(itemId, withNumber ? ItemNumberOrientation::Below : ItemNumberOrientation::None, count,
                   [](Engine::GameObject* go) {
                       if (auto* t = go ? go->GetComponent<ItemTileScript>() : nullptr) {
                           t->ShowTooltip(go);
                       }
                   });
    return tile;
}

Engine::RectTransform* RectOf(Engine::GameObject* go) {
    return dynamic_cast<Engine::RectTransform*>(go->transform());
}

// Returns the whole button object rather than its component, because the tile shows and hides the
// offer by switching that object.
Engine::GameObject* TileButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                               const std::string& key, GachaResultTileScript* tile, const char* method) {
    return KeyButton(name, parent, at, {200, 80}, key, tile, method)->gameObject();
}

// Builds the tile that the screen clones. The fields are wired by hand, each right after its box
// is made, so a new part needs both a box and a Reset here before the tile's methods can use it.
Engine::GameObject* BuildTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("GachaResultTile", parent, {0, 0}, {960, kTileHeight});
    auto* layout = root->AddComponent<Engine::LayoutElement>();
    layout->SetMinHeight(kTileHeight);
    layout->SetPreferredHeight(kTileHeight);
    // The card takes no touches, so a drag that starts on it reaches the viewport behind, which is
    // the one set to receive them.
    Paint(root, kCard)->raycastTarget = false;
    auto* tile = root->AddComponent<GachaResultTileScript>();
    Engine::Transform* r = root->transform();

    // Other rewards: a row of up to five tiles.
    Engine::GameObject* items = Box("ItemAttachPoint", r, {0, 0}, {920, 220});
    auto* row = items->AddComponent<Engine::HorizontalLayoutGroup>();
    // The row leaves its children at their own size and only spaces them, which lets Populate set
    // their scale itself.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetSpacing(10);
    tile->ItemAttachPoint.Reset(items);

    Engine::GameObject* display = Box("ShardAndPosterDisplayGroup", r, {0, 0}, {960, kTileHeight});
    tile->ShardAndPosterDisplayGroup.Reset(display);
    Engine::Transform* d = display->transform();
    Engine::GameObject* posterLayout = Box("PosterLayoutParent", d, {-380, 20}, {180, 220});
    tile->PosterLayoutParent.Reset(posterLayout);
    tile->PosterAttachPoint.Reset(Box("PosterAttachPoint", posterLayout->transform(), {0, 0}, {180, 220}));
    Engine::GameObject* shardRoot = Box("ShardDisplayRoot", d, {80, 0}, {740, kTileHeight});
    tile->ShardDisplayRoot.Reset(shardRoot);
    Engine::Transform* s = shardRoot->transform();
    tile->ShardAttachPoint.Reset(Box("ShardAttachPoint", s, {-320, 90}, {90, 90}));
    tile->ShardChangeVal.Reset(Label(Box("ShardChange", s, {-180, 90}, {160, 50}), "", 34));
    tile->PullVal.Reset(Label(Box("PullVal", s, {-40, 90}, {120, 50}), "", 34));
    // The two fills are children of the track and start at its full width; ShowBarAndButtons later
    // sets each to a share of the track.
    Engine::GameObject* track = Box("Track", s, {-90, 30}, {kTrackWidth, 30});
    Paint(track, Engine::Color(0.05f, 0.05f, 0.08f))->raycastTarget = false;
    tile->progBarTrackRect.Reset(RectOf(track));
    Engine::GameObject* oldFill = Box("FillOld", track->transform(), {0, 0}, {kTrackWidth, 30});
    Paint(oldFill, Engine::Color(0.4f, 0.4f, 0.5f))->raycastTarget = false;
    tile->progBarFillOldRect.Reset(RectOf(oldFill));
    Engine::GameObject* newFill = Box("FillNew", track->transform(), {0, 0}, {kTrackWidth, 30});
    Paint(newFill, Engine::Color(0.95f, 0.75f, 0.2f))->raycastTarget = false;
    tile->progBarFillNewRect.Reset(RectOf(newFill));
    tile->ProgbarVal.Reset(Label(Box("ProgbarVal", s, {-90, -10}, {kTrackWidth, 40}), "", 30));
    tile->completeGlow.Reset(Box("CompleteGlow", s, {160, 30}, {40, 40}));
    Engine::GameObject* grid = Box("ShardsGrid", s, {-90, -90}, {500, 100});
    auto* gridLayout = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    gridLayout->SetChildControlWidth(false);
    gridLayout->SetChildControlHeight(false);
    gridLayout->SetChildForceExpandWidth(false);
    gridLayout->SetSpacing(6);
    tile->ShardsGrid.Reset(grid);
    Engine::GameObject* holder = Box("ButtonHolder", s, {260, -20}, {220, 260});
    tile->ButtonHolder.Reset(holder);
    Engine::Transform* h = holder->transform();
    tile->ButtonView.Reset(TileButton("ButtonView", h, {0, 60}, "!!GACHA_VIEW", tile, "OnClickView"));
    // Promote and Activate stand in the same place. That works because a tile has one mode, and
    // UpdateButtonState raises Promote in one mode and New in others, so the two are not shown
    // together.
    tile->ButtonPromote.Reset(TileButton("ButtonPromote", h, {0, -40}, "!!BUTTON_EVO", tile, "OnClickPromote"));
    tile->newStack.Reset(TileButton("NewStack", h, {0, -40}, "!!BUTTON_ACTIVATE", tile, "OnClickActivate"));
    tile->activatePromoteStack.Reset(Box("ActivatePromoteStack", h, {90, 90}, {40, 40}));
    return root;
}

// Makes the screen's template; RegisterTemplate hands this function over rather than a finished
// object, so nothing is built until the template is asked for.
Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("GachaResult", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1000, 1300});
    auto* screen = root->AddComponent<GachaResultController>();
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    screen->GachaCount.Reset(Label(Box("GachaCount", c, {0, 520}, {900, 60}), "", 38));
    // The tiles scroll in a clipped window above the buttons; the list grows from its top.
    Engine::GameObject* window = Box("Viewport", c, {0, 50}, {980, 820});
    // The image is almost transparent, yet it has to exist: it gives the mask its shape and
    // catches the drags that scroll the list.
    Paint(window, Engine::Color(0, 0, 0, 0.01f))->raycastTarget = true;
    window->AddComponent<Engine::Mask>()->showMaskGraphic = false;
    auto* scroll = window->AddComponent<Engine::ScrollRect>();
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->horizontal = false;
    Engine::GameObject* list = Box("Container", window->transform(), {0, 0}, {980, 820});
    auto* listRect = dynamic_cast<Engine::RectTransform*>(list->transform());
    listRect->SetAnchorMin({0.5f, 1});
    listRect->SetAnchorMax({0.5f, 1});
    listRect->SetPivot({0.5f, 1});
    listRect->SetAnchoredPosition({0, 0});
    scroll->SetContent(listRect);
    // The list's height follows its tiles. Four tiles take 4 x 300 plus three gaps of 12, which is
    // 1236 and scrolls in the 820 window; two take 612 and fit.
    list->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(12);
    screen->Container.Reset(list);
    // The template is a child of the content and not of the list, so ClearGachaResult, which
    // destroys the list's children, leaves it alive for the next fill.
    Engine::GameObject* tile = BuildTile(c);
    tile->SetActive(false);
    screen->GachaResultTilePrefab.Reset(tile);
    KeyButton("RosterButton", c, {-220, -440}, {360, 120}, "!!BUTTON_GACHA_ROSTER", screen, "OnClickRosterButton");
    KeyButton("LootButton", c, {220, -440}, {360, 120}, "!!BUTTON_GACHA_LOOT", screen, "OnClickLootButton");
    return root;
}

} // namespace

// --- the tile ---------------------------------------------------------------------------------------------

const RewardEntry* GachaResultTileScript::At(std::size_t i) const {
    // Null when no list has been set or the index lies past its end, so callers test the result
    // instead of the index.
    return entries_ && i < entries_->size() ? (*entries_)[i].get() : nullptr;
}

// Keeps its own copy of the tile data but shares the entries. The list and its entries must not be
// null, since both are dereferenced; the screen's Populate drops null entries before it shares the
// list.
void GachaResultTileScript::Populate(const GachaReveal::GachaResultTileData& tileData,
                                     std::shared_ptr<const std::vector<std::shared_ptr<RewardEntry>>> entries) {
    data = tileData;
    entries_ = std::move(entries);
    rewards_.clear();
    // Converts the whole list and not just this tile's share, because the indexes in the data
    // count from the start of the screen's list.
    for (const auto& entry : *entries_) {
        rewards_.push_back(GachaReveal::ToRevealReward(*entry));
    }
    if (data.RewardEntries.empty()) {
        Engine::Debug::LogError("no rewards!");
        return;
    }
    // No superstar id means other rewards, or a superstar group that got no id. The shard display
    // goes as a whole, and the items are laid out with their amounts; the bar, buttons and grid
    // are not touched.
    if (data.WrestlerId.empty()) {
        UIUtils::SetShown(ShardAndPosterDisplayGroup, false);
        for (const std::size_t i : data.RewardEntries) {
            const RewardEntry* entry = At(i);
            if (ItemTileScript* tile = entry ? ItemTile(ItemAttachPoint, entry->GetItemID(), entry->Amount, true) : nullptr) {
                tile->transform()->SetLocalScale({0.8f, 0.8f, 1});
            }
        }
        return;
    }
    UIUtils::SetShown(ShardDisplayRoot, true);
    // Processing has moved a new poster to the front, so looking at the first reward is enough to
    // know whether the tile has one.
    const GachaReveal::RevealReward& first = rewards_[data.RewardEntries.front()];
    std::string shardItem = first.ItemId;
    // A poster's own item id names the poster, so the shard picture has to come from its currency
    // id. A new poster is also shown beside the shards, while a duplicate hides that place. For a
    // plain shard reward the item id is the shard itself.
    if (first.Kind == GachaReveal::RewardKind::Poster || first.Kind == GachaReveal::RewardKind::DuplicatePoster) {
        if (first.Kind == GachaReveal::RewardKind::Poster) {
            ItemTile(PosterAttachPoint, first.ItemId, 0, false);
        } else {
            UIUtils::SetShown(PosterLayoutParent, false);
        }
        shardItem = first.CurrencyId;
    } else {
        UIUtils::SetShown(PosterLayoutParent, false);
    }
    ItemTile(ShardAttachPoint, shardItem, 0, false);
    ShowBarAndButtons();
    // The grid is called by its registered name half a second later, and reads data and rewards_
    // then, so both must stay in the tile after this returns.
    Invoke("PopulateShardsGrid", 0.5f);
}

// Used for the first fill and for Refresh, so it sets both the shown and the hidden state of each
// part and depends on nothing left from the last call.
void GachaResultTileScript::ShowBarAndButtons() {
    const GachaReveal::GameRevealFacts facts;
    // The buttons come before the bar because the bar is drawn full when Promote or New is on
    // offer.
    const GachaReveal::ResultButtons buttons = GachaReveal::UpdateButtonState(data, facts);
    const GachaReveal::ResultBar bar = GachaReveal::UpdateProgressBar(data, buttons);
    // The fills are shares from 0 to 1 of the track's present width: 0.25 on a track of 420 gives
    // 105.
    const float track = progBarTrackRect ? progBarTrackRect->rect().width : kTrackWidth;
    UIUtils::SetShown(completeGlow, bar.CompleteGlow);
    UIUtils::SetText(ProgbarVal, bar.ProgbarVal);
    SetWidth(progBarFillOldRect, bar.OldFill * track);
    SetWidth(progBarFillNewRect, bar.NewFill * track);
    UIUtils::SetText(ShardChangeVal, bar.ShardChangeVal);
    UIUtils::SetText(PullVal, bar.PullVal);
    UIUtils::SetShown(ButtonPromote, buttons.Promote);
    UIUtils::SetShown(ButtonView, buttons.View);
    UIUtils::SetShown(newStack, buttons.New);
    UIUtils::SetShown(activatePromoteStack, buttons.ActivatePromoteStack);
    UIUtils::SetShown(ButtonHolder, buttons.Holder());
}

// Works the tile out again from the player's present holdings. Tiles of other rewards have no
// superstar id and nothing that can change, so they are left alone.
void GachaResultTileScript::Refresh() {
    if (data.WrestlerId.empty()) {
        return;
    }
    const GachaReveal::GameRevealFacts facts;
    // False leaves the pull's gain at 0. For an owned superstar with a balance of 60, the bar then
    // has 60 before and 60 now, and the change reads +0.
    GachaReveal::ProcessGachaResultTileData(data, rewards_, facts, false);
    ShowBarAndButtons();
}

// Adds tiles without clearing the grid, so it is meant to run once for a tile; a second call would
// put the same cells in again. With no grid it returns and shardsGridFilled stays false.
void GachaResultTileScript::PopulateShardsGrid() {
    if (!ShardsGrid) {
        return;
    }
    // The grid sits where the tile puts it rather than where the tile's layout would.
    ShardsGrid->GetOrAddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    for (const GachaReveal::ShardGridTile& cell : GachaReveal::ShardsGridTiles(data, rewards_)) {
        ItemTileScript* tile = ItemTileScript::CreateItemTile(ShardsGrid->transform());
        if (!tile) {
            continue;
        }
        // A cell that stands for several rewards goes through the overload taking an entry, as
        // that one accepts the extra figure. It passes no tap handler, so the tooltip is set up
        // for plain cells alone.
        if (cell.ExtraAmount > 0) {
            tile->Populate(std::make_shared<RewardEntry>(cell.ItemId, cell.Count, 0, 0, PosterUsageType::None, 0, true),
                           ItemNumberOrientation::Below, -1, nullptr, false, false, cell.ExtraAmount);
        } else {
            tile->Populate(cell.ItemId, ItemNumberOrientation::Below, cell.Count, [](Engine::GameObject* go) {
                if (auto* t = go ? go->GetComponent<ItemTileScript>() : nullptr) {
                    t->ShowTooltip(go);
                }
            });
        }
        tile->transform()->SetLocalScale({0.45f, 0.45f, 1});
    }
    // Its tiles stand in their row at once, not a frame later.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(ShardsGrid->transform())) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
    shardsGridFilled_ = true;
}

// The data holds just the superstar's id, so the character is looked up at the tap. Without
// resources, an owned character or a screen above the tile, the tap does nothing.
void GachaResultTileScript::OnClickView() {
    const QFResourceData* resources = Economy::Resources();
    std::shared_ptr<CharacterItem> character = resources ? resources->GetCharacter(data.WrestlerId) : nullptr;
    if (auto* screen = GetComponentInParent<GachaResultController>(true); screen && character) {
        screen->CloseAndView(character);
    }
}

// Unlike View and Promote, this leaves the results open beneath. The mode is optional: an empty
// one equals neither value, so it is read only when set, and it tells the activation whether
// shards or a poster is used.
void GachaResultTileScript::OnClickActivate() {
    if (data.Mode == GachaReveal::TileMode::Activate || data.Mode == GachaReveal::TileMode::PosterActivate) {
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::showActivatePromote) {
            LootFeatureHooks::showActivatePromote(*data.Mode, data.WrestlerId);
        }
    }
}

void GachaResultTileScript::OnClickPromote() {
    if (data.Mode != GachaReveal::TileMode::Promote) {
        return;
    }
    const QFResourceData* resources = Economy::Resources();
    std::shared_ptr<CharacterItem> character = resources ? resources->GetCharacter(data.WrestlerId) : nullptr;
    // A superstar locked by a fight card gets a message and the results stay open. When the
    // character can't be found there is no lock to test, and the promotion goes on with the id.
    if (character && character->IsLockedByFightCard()) {
        if (OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance()) {
            popups->ShowMessage(OrvCore::OrvLocalization::Get("!!WARNINGMESSAGE_CHARACTERLOCKED_FIGHTCARD"),
                                OrvCore::OrvLocalization::Get("!!WARNINGMESSAGE_CHARACTERLOCKED_FIGHTCARD_DESC"));
        }
        return;
    }
    if (auto* screen = GetComponentInParent<GachaResultController>(true)) {
        screen->CloseAndPromote(GachaReveal::TileMode::Promote, data.WrestlerId);
    }
}

// --- the screen -------------------------------------------------------------------------------------------

void GachaResultController::RegisterTemplate() {
    // Safe to repeat: a template already registered is left as it is.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    // A path already listed under this name is kept, and the title is added only along with a new
    // path, so an earlier entry is not half replaced.
    if (UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath).second) {
        UIPrefabs::Titles.try_emplace(PREFAB_NAME, "!!BUTTON_GACHA");
    }
}

// The tiles, title and count are set before the base class's push, so the screen comes in already
// filled. Without rewards in the info, or without info, the count is 0 and the tiles are left as
// they were.
Engine::Routine GachaResultController::PushRoutine(InfoPtr info) {
    std::size_t count = 0;
    if (info && info->KeyExists("rewards")) {
        const auto rewards = info->TryGet<RewardList>("rewards");
        Populate(rewards);
        count = rewards.size();
    }
    const std::string name = info ? info->TryGet<std::string>("gachaName") : std::string();
    // ResultTitle falls back on the generic title when the localised name is empty or a single
    // space.
    SetTitle(GachaReveal::ResultTitle(OrvCore::OrvLocalization::Get(name), OrvCore::OrvLocalization::Get("!!BUTTON_GACHA")),
             false, titleWidth, false);
    std::string counted = OrvCore::OrvLocalization::Get("!!GACHA_RESULTS_FROM_PULLS");
    // The 6 is the length of the placeholder with its brackets. The first one is replaced, and a
    // text without one is shown unchanged.
    if (const auto at = counted.find("<val1>"); at != std::string::npos) {
        counted.replace(at, 6, std::to_string(count));
    }
    UIUtils::SetText(GachaCount, counted);
    // Has to come last, since it moves info away and the lines above still read it.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GachaResultController::OnFocus() {
    PopupContentScreen::OnFocus();
    // Tiles are worked out again only if a character was reserved for activation before the focus
    // came back. Dropping the reservation afterwards keeps later focus changes from repeating the
    // work.
    if (presentationReservedCharacter) {
        for (const auto& tile : tileScripts) {
            if (tile) {
                tile->Refresh();
            }
        }
        presentationReservedCharacter.reset();
    }
}

std::string GachaResultController::TryGetGroupId(const InventoryItem* item) {
    if (!item) {
        return {};
    }
    // The item type decides which member is read, and each pointer on the way is tested. A poster
    // without a character to recruit fails this test, then the next, and ends with an empty group.
    if (item->ItemType == InventoryItemType::Poster && item->Poster && item->Poster->CharacterToRecruit) {
        return item->Poster->CharacterToRecruit->GroupID();
    }
    if (item->ItemType == InventoryItemType::Currency && item->Currency &&
        item->Currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard) {
        return item->Currency->CharacterShardGroupId();
    }
    return {};
}

// Replaces the tiles shown. The entries passed in must not be mRewardEntries itself, which is
// emptied before they are read.
void GachaResultController::Populate(const RewardList& entries) {
    // The roster and loot buttons ignore taps while this is false.
    DataRefreshDone = true;
    ClearGachaResult();
    mRewardEntries.clear();
    for (const auto& entry : entries) {
        if (entry) {
            mRewardEntries.push_back(entry);
        }
    }
    // Tiles share a separate constant copy, so a later change to mRewardEntries can't shift the
    // indexes they hold.
    auto shared = std::make_shared<const RewardList>(mRewardEntries);
    std::vector<GachaReveal::RevealReward> rewards;
    // Null entries are already gone, so position i here, in mRewardEntries and in the shared copy
    // is the same reward.
    for (const auto& entry : mRewardEntries) {
        rewards.push_back(GachaReveal::ToRevealReward(*entry));
    }
    const GachaReveal::GameRevealFacts facts;
    for (const GachaReveal::GachaResultTileData& tileData : GachaReveal::GroupResultTiles(rewards, facts)) {
        if (!GachaResultTilePrefab || !Container) {
            break;
        }
        for (const std::size_t i : tileData.RewardEntries) {
            Engine::Journey::Log("gacha result " + rewards[i].ItemId + " " + std::to_string(rewards[i].Amount));
        }
        Engine::GameObject* go = Engine::Instantiate(GachaResultTilePrefab.Get(), Container->transform());
        // The clone comes from an inactive template and has to be switched on before it is filled.
        go->SetActive(true);
        auto* tile = go->GetComponent<GachaResultTileScript>();
        tile->Populate(tileData, shared);
        tileScripts.emplace_back(tile);
    }
}

// Destroys the tiles and drops the references together, so OnFocus doesn't walk over tiles that
// are gone. The reward entries are kept.
void GachaResultController::ClearGachaResult() {
    UIUtils::DestroyChildren(Container);
    tileScripts.clear();
}

void GachaResultController::OnSoldOrRecruited(bool isSold, bool isRecruited) {
    // The selection is static and so common to all instances of the screen. It is dropped once
    // marked, so one outcome reaches one tile; with none selected nothing happens.
    if (SelectedTile) {
        SelectedTile->IsSold = isSold;
        SelectedTile->IsRecruited = isRecruited;
        SelectedTile.Reset();
    }
}

// Takes the reveal scene, if there is one, out of its mode and empties the list. It does not close
// the screen; that is left to the caller.
void GachaResultController::MenuHideFunc() {
    if (GachaSequenceController* reveal = GachaSequenceController::Scene()) {
        reveal->GachaMode = GachaSequenceController::GachaModeEnum::None;
    }
    ClearGachaResult();
}

void GachaResultController::OnClickRosterButton() {
    if (!DataRefreshDone) {
        return;
    }
    MenuHideFunc();
    // Instance is called only after a menu is known to exist, either as the set instance or as an
    // object found in the scene.
    if (BottomMenuController::HasInstance() || Engine::FindObjectOfType<BottomMenuController>()) {
        BottomMenuController::Instance()->OnClickButton(MenuType::Roster);
    }
}

void GachaResultController::OnClickLootButton() {
    if (!DataRefreshDone) {
        return;
    }
    MenuHideFunc();
    CloseScreen();
}

void GachaResultController::CloseAndView(std::shared_ptr<CharacterItem> characterToView) {
    // The outro may outlast the screen, so the callback holds a Ref and tests it, while the
    // character is kept alive by its captured shared pointer.
    Engine::Ref<GachaResultController> self(this);
    UITweenController::PlayThen(OutroTween.Get(), this, [self, characterToView] {
        if (!self) {
            return;
        }
        // The outro has played: closing must not play it a second time.
        self->TweenAutomatically = false;
        self->CloseScreen();
        if (UIManager::HasInstance()) {
            auto info = std::make_shared<ScreenInfo>();
            info->Add("wrestler", characterToView);
            // Queued after the close, so the superstar's screen follows this one instead of
            // opening on top of it.
            UIManager::Instance()->QueuePush("frontEnd_roster_ss", info);
        }
    });
}

void GachaResultController::CloseAndPromote(GachaReveal::TileMode mode, const std::string& wrestlerID) {
    Engine::Ref<GachaResultController> self(this);
    // The id is captured by value: it arrives as a reference into the tile's data, which may be
    // gone with the tile when the outro ends.
    UITweenController::PlayThen(OutroTween.Get(), this, [self, mode, wrestlerID] {
        if (!self) {
            return;
        }
        self->TweenAutomatically = false;
        self->CloseScreen();
        // The hook is made sure of before it is tested, and called once the close has been asked
        // for; when it is still not set, the screen just closes.
        LootFeatureHooks::EnsureInstalled();
        if (LootFeatureHooks::showActivatePromote) {
            LootFeatureHooks::showActivatePromote(mode, wrestlerID);
        }
    });
}
