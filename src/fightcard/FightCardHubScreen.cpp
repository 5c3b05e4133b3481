/*
 * Builds and drives two screens of a fight card: the hub where the player picks a tier, checks the
 * lineup and joins, and the browser that shows what each tier pays. Static builders make the
 * templates, buttons reach their handlers through method names registered as text, and each screen
 * takes its card from the ScreenInfo it is pushed with. The hub refills itself on push and on
 * every focus, choosing a lineup for a card that is not joined before it judges whether joining is
 * possible. A join goes through the feature to the server, and an accepted reply hands the card to
 * the play hub. Screens may close while a reply or a tween is pending, so callbacks hold an
 * Engine::Ref and test it first.
 */
#include "fightcard/FightCardHubScreen.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "session/PlayerInfoScript.h"
#include "session/tiles/ItemTileScript.h"
#include "store/FindItemController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using Orv::GameFeatures::FightCardFeature;

// The builders below name their handlers as strings, so a handler has to be registered under
// exactly the text a button uses. The returned bool only gives the lambda a variable to
// initialise, which makes the registration run during static initialisation, before a template is
// built.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FightCardHubScreen>("OnClickJoin", &FightCardHubScreen::OnClickJoin);
    Register<FightCardHubScreen>("OnClickSim", &FightCardHubScreen::OnClickSim);
    Register<FightCardHubScreen>("OnClickTeam", &FightCardHubScreen::OnClickTeam);
    Register<FightCardHubScreen>("OnClickViewAll", &FightCardHubScreen::OnClickViewAll);
    Register<FightCardHubScreen>("Back", &FightCardHubScreen::Back);
    Register<FightCardTierTile>("OnClickTier", &FightCardTierTile::OnClickTier);
    Register<FightCardRewardsScreen>("OnClickNext", &FightCardRewardsScreen::OnClickNext);
    Register<FightCardRewardsScreen>("OnClickPrev", &FightCardRewardsScreen::OnClickPrev);
    Register<FightCardRewardsScreen>("CloseScreen", &FightCardRewardsScreen::CloseScreen);
    Register<FightCardRewardsScreen>("OnClickInfo", &FightCardRewardsScreen::OnClickInfo);
    return true;
}();

// Shared by the hub's background and the rewards panel, so changing it recolours both.
const Engine::Color kTint(0.12f, 0.1f, 0.22f);

// Takes null, so callers can pass an optional widget straight through; the same holds for the two
// helpers after it.
void Shown(Engine::GameObject* go, bool shown) {
    if (go) {
        go->SetActive(shown);
    }
}

// Leaves a label that is unset or already destroyed alone, which lets Populate methods write their
// texts without testing each field.
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Empties a grid before it is filled again. Lists that refer to the children, such as tierTiles,
// are not touched here and have to be cleared by the caller.
void ClearChildren(Engine::Transform* parent) {
    if (!parent) {
        return;
    }
    ScenicExtensions::DestroyAllChildren(parent);
}

// Used only for journey log lines; a missing card or league gives an empty text instead of
// stopping the log.
std::string LeagueOf(const FightCard* card) { return card && card->League ? card->League->ID() : std::string(); }

// Creates the fixed widgets of the hub and stores them in its fields. Tier tiles and character
// tiles are not part of the template: Populate makes them inside the two grids. Every button
// passes the hub itself as the listener, so each copy has to keep its handlers on its own
// component.
Engine::GameObject* BuildHub() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("frontEnd_fight_card_prejoin_hub", 10);
    Paint(Fill("Background", root->transform()), kTint);
    auto* hub = root->AddComponent<FightCardHubScreen>();
    Engine::Transform* at = root->transform();
    // Between the title strip (its bottom at y 600) and the chat strip (its top at y -620).
    hub->val_Timer.Reset(BlankText("Timer", at, {0, 560}, {900, 70}, 40));
    // A 1000 wide grid takes three tier tiles of 320 with gaps of 20, as Populate lays them out.
    hub->tierGrid.Reset(Box("TierGrid", at, {0, 370}, {1000, 300})->transform());
    hub->val_ChasePrize.Reset(BlankText("ChasePrize", at, {0, 180}, {900, 70}, 36));
    hub->characterGrid.Reset(Box("CharacterGrid", at, {0, -15}, {1000, 320})->transform());
    hub->val_Feedback.Reset(BlankText("Feedback", at, {0, -220}, {900, 70}, 34));
    // This button and the edit button share one place and one handler. Populate hides both and
    // then shows the one that fits, so they should never be made visible together.
    hub->createTeamButton.Reset(KeyButton("CreateTeamButton", at, {-250, -340}, {420, 130}, "!!FC_CREATE_TEAM", hub, "OnClickTeam"));
    hub->editTeamButton.Reset(KeyButton("EditTeamButton", at, {-250, -340}, {420, 130}, "!!FC_EDIT_TEAM", hub, "OnClickTeam"));
    hub->viewAllButton.Reset(KeyButton("ViewAllButton", at, {250, -340}, {420, 130}, "!!FC_VIEW_ALL", hub, "OnClickViewAll"));
    // The lowest row is centred at y -515 and is 150 high, so it ends at -590, 30 above the chat
    // strip.
    hub->simButton.Reset(KeyButton("SimButton", at, {-250, -515}, {420, 150}, "!!SIM", hub, "OnClickSim"));
    hub->joinButton.Reset(KeyButton("JoinButton", at, {250, -515}, {420, 150}, "!!FC_JOIN", hub, "OnClickJoin"));
    // The join button carries the selected tier's ticket price under its name.
    {
        // The price parts are gathered in a UIButtonArt so that SetSelectedTier can update amount
        // and icon with one call and hide the whole group when the tier has no row.
        auto* art = hub->joinButton->gameObject()->AddComponent<UIButtonArt>();
        art->val_ButtonName.Reset(hub->joinButton->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
        Engine::GameObject* price =
            Box("BottomPriceGroup", hub->joinButton->transform(), {0, -44}, {400, 34});
        art->BottomPriceGroup.Reset(price);
        art->val_PurchaseCost.Reset(KeyLabel(Box("Price", price->transform(), {20, 0}, {300, 34}), "", 24));
        Engine::Image* icon =
            Paint(Box("PriceIcon", price->transform(), {-110, 0}, {32, 32}), Engine::Color::white());
        // Keeps the icon from being a pointer target of its own on top of the join button.
        icon->raycastTarget = false;
        art->img_PurchaseIcon.Reset(icon);
        art->parentButton.Reset(hub->joinButton.Get());
        hub->joinButtonArt.Reset(art);
    }
    KeyButton("BackButton", at, {-420, 860}, {180, 110}, "!!BACK", hub, "Back");
    return root;
}

// Builds the one template that serves both modes of the rewards screen. The widgets of both are
// present from the start; PushRoutine hides those the tier browser does not use, and the
// tap-outside area and the border start inactive.
Engine::GameObject* BuildRewards() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("frontEnd_fight_card_rewards", 14);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 1300});
    Paint(content, kTint);
    auto* browser = root->AddComponent<FightCardRewardsScreen>();
    browser->NoTitleBarTrigger = true;
    browser->frameRoot.Reset(frame);
    browser->contentRoot.Reset(content);
    Engine::Transform* at = content->transform();
    // Two strips lie in exactly the same place. Populate shows the yellow one for the card's own
    // tier and this one for the others, which is why the tier name above them changes colour as
    // well.
    browser->tierBG.Reset(Box("TierBG", at, {0, 580}, {600, 90}));
    Paint(browser->tierBG.Get(), Engine::Color(0.3f, 0.3f, 0.4f));
    browser->currentTierBG.Reset(Box("CurrentTierBG", at, {0, 580}, {600, 90}));
    Paint(browser->currentTierBG.Get(), Engine::Color(0.95f, 0.8f, 0.2f));
    browser->val_TierName.Reset(BlankText("TierName", at, {0, 596}, {600, 50}, 40));
    browser->val_TalentRange.Reset(BlankText("TalentRange", at, {0, 552}, {600, 32}, 28));
    browser->prevButton.Reset(KeyButton("PrevButton", at, {-380, 580}, {110, 110}, "<", browser, "OnClickPrev"));
    browser->nextButton.Reset(KeyButton("NextButton", at, {380, 580}, {110, 110}, ">", browser, "OnClickNext"));
    Engine::GameObject* view = Box("NodeView", at, {0, 0}, {860, 1000});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    // The grid starts as tall as its view. Populate enlarges it with the number of matches, and
    // only then is there anything to scroll, since the movement is clamped.
    Engine::GameObject* grid = Box("NodeGrid", view->transform(), {0, 0}, {860, 1000});
    scroll->SetContent(grid->GetComponent<Engine::RectTransform>());
    browser->nodeScroll.Reset(scroll);
    browser->nodeGrid.Reset(grid->transform());
    // The match node's template, outside the grid that is emptied at each fill.
    Engine::GameObject* node = Box("RewardNode", at, {0, 0}, {820, 160});
    auto* nodeTile = node->AddComponent<FightCardRewardsTile>();
    nodeTile->val_NodeName.Reset(BlankText("NodeName", node->transform(), {-250, 0}, {300, 140}, 32));
    nodeTile->itemGrid.Reset(Box("Items", node->transform(), {160, 0}, {480, 150})->transform());
    Engine::GameObject* cleared = Fill("Cleared", node->transform());
    Paint(cleared, Engine::Color(0, 0, 0, 0.35f))->raycastTarget = false;
    // The overlay starts hidden and is revealed by its tween, so a node that is not cleared never
    // shows it.
    cleared->SetActive(false);
    nodeTile->clearedTween.Reset(Fade(cleared, node->transform(), "ClearedLook", true, 0.2f, false));
    Engine::GameObject* current = Fill("Current", node->transform());
    Paint(current, Engine::Color(0.95f, 0.8f, 0.2f, 0.15f))->raycastTarget = false;
    current->SetActive(false);
    nodeTile->currentTween.Reset(Fade(current, node->transform(), "CurrentLook", true, 0.2f, false));
    // The template must not be seen itself. Copies made from it are switched on one by one in
    // Populate.
    node->SetActive(false);
    browser->nodePrefab.Reset(nodeTile);
    // A tier change fades the column out, fills it again and fades it back in.
    browser->switchStartTween.Reset(Fade(view, root->transform(), "SwitchStart", false, 0.15f, false));
    browser->switchFinishTween.Reset(Fade(view, root->transform(), "SwitchFinish", true, 0.15f, false));
    KeyButton("CloseButton", at, {0, -580}, {360, 120}, "!!CLOSE", browser, "CloseScreen");
    browser->infoButton.Reset(KeyButton("InfoButton", at, {380, -580}, {110, 110}, "?", browser, "OnClickInfo"));
    browser->logoImage.Reset(Box("Logo", at, {-330, -580}, {200, 100})->AddComponent<Engine::Image>());
    browser->logoImage->raycastTarget = false;
    // The lineup's rewards paint the card's colours: the panel and the tier strips, and a border
    // of the card's art round the frame.
    browser->backgroundImages1.emplace_back(content->GetComponent<Engine::Image>());
    browser->backgroundImages2.emplace_back(browser->tierBG->GetComponent<Engine::Image>());
    browser->accentImages1.emplace_back(browser->currentTierBG->GetComponent<Engine::Image>());
    Engine::Image* strip =
        Paint(Box("AccentStrip", at, {0, 520}, {860, 8}), Engine::Color(0.95f, 0.8f, 0.2f));
    strip->raycastTarget = false;
    browser->accentImages2.emplace_back(strip);
    browser->tilingBorder.Reset(ArtImage("TilingBorder", root->transform(), {0, 0}, {960, 1380}));
    browser->tilingBorder->raycastTarget = false;
    // Index 0 puts the border behind the panel. The full-screen close area takes index 0 after it
    // and so ends up behind the border too.
    browser->tilingBorder->transform()->SetSiblingIndex(0);
    browser->tilingBorder->gameObject()->SetActive(false);
    // Closes on a tap anywhere outside the panel, when the caller asks for it.
    Engine::GameObject* fullClose = Box("FullScreenClose", root->transform(), {0, 0}, {1080, 1920});
    // Fully transparent, but the image is still needed: it gives the button below an area that can
    // be tapped.
    Paint(fullClose, Engine::Color(0, 0, 0, 0));
    fullClose->AddComponent<Engine::Button>()->onClick.AddPersistentListener(browser, "CloseScreen");
    // Being first among its siblings, it lies under the panel, so a tap on the panel's own
    // controls does not close the screen.
    fullClose->transform()->SetSiblingIndex(0);
    fullClose->SetActive(false);
    browser->fullScreenCloseButtons.emplace_back(fullClose);
    return root;
}

} // namespace

// ---- tiles -----------------------------------------------------------------------------------

void FightCardTierTile::Populate(const FightCardTierData* tierData) {
    // Null is accepted and gives a tile with blank texts. Data is kept because the hub compares
    // its tier with the card's to mark the selection, and reads it again when the tile is tapped.
    Data = tierData;
    // The picture is requested only when the row names one and the resource manager exists;
    // otherwise the icon stays as it was.
    if (tierIcon && tierData && !tierData->IconOTAArt.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(tierData->IconOTAArt,
                                                                                 tierIcon.Get());
    }
    SetText(val_Name, tierData ? OrvCore::OrvLocalization::Get(tierData->Name) : std::string());
    SetText(val_MaxTalent, tierData ? std::to_string(tierData->MaxTalent) : std::string());
    Shown(checkMark.Get(), false);
}

// Exactly one of the two backgrounds is shown. Talent texts turn black on the yellow selected
// background and white on the dark one so that they stay readable.
void FightCardTierTile::SetSelected(bool isSelected) {
    Shown(selectedBG.Get(), isSelected);
    Shown(unselectedBG.Get(), !isSelected);
    const Engine::Color colour = isSelected ? Engine::Color::black() : Engine::Color::white();
    for (const auto& label : {val_MaxTalent, lbl_MaxTalent}) {
        if (label) {
            label->SetColor(colour);
        }
    }
}

// The tile does not select itself. It reports to whoever set OnSelected, and the hub then repaints
// all tiles, so the old choice is unmarked in the same pass.
void FightCardTierTile::OnClickTier() {
    if (OnSelected) {
        OnSelected(*this);
    }
}

// Can be called again on the same tile: the old item slots are removed first. The unnamed flag has
// no effect here; only isCleared changes the look, by marking the items and playing the cleared
// tween.
void FightCardRewardsTile::Populate(const std::string& nodeName,
                                    const std::vector<std::shared_ptr<RewardEntry>>& rewardEntries, bool,
                                    bool isCleared) {
    SetText(val_NodeName, nodeName);
    for (const auto& item : items) {
        if (item) {
            // Each item tile sits in an "ItemSlot" box made below, so the parent is destroyed;
            // destroying the tile alone would leave empty boxes in the grid.
            Engine::Object::Destroy(item->transform()->parent()->gameObject());
        }
    }
    // Done before the grid test so that the list holds no destroyed tiles even when the method
    // leaves early.
    items.clear();
    if (!itemGrid) {
        return;
    }
    // Side by side from the grid's left edge, one slot a reward; each tile is scaled into its slot.
    constexpr float kSlot = 150.0f;
    // The centre of the first slot. The grid is 480 wide, so its left edge is -240 and the first
    // centre is -240 + 75 = -165; the next ones follow at -15 and 135.
    const float left = -240.0f + kSlot / 2;
    for (const auto& entry : rewardEntries) {
        if (!entry) {
            continue;
        }
        using namespace ScreenLayout;
        // The place comes from the number of tiles made so far, not from the entry's index. A null
        // entry or a failed tile therefore leaves no gap: if the second of three rewards is
        // skipped, the third takes x -15.
        Engine::GameObject* slot = Box("ItemSlot", itemGrid.Get(), {left + kSlot * float(items.size()), 0},
                                       {kSlot - 10, kSlot - 10});
        ItemTileScript* tile = ItemTileScript::CreateItemTile(slot->transform());
        if (!tile) {
            Engine::Object::Destroy(slot);
            continue;
        }
        tile->Populate(entry, ItemNumberOrientation::RewardFrame, entry->Amount);
        tile->FitToParent();
        items.emplace_back(tile);
    }
    if (isCleared) {
        for (const auto& item : items) {
            item->SetClearCheck(false);
        }
        // The tween is held by its own reference, so the callback does not touch this tile, which
        // may have been destroyed by the time the cleared tween ends.
        Engine::Ref<UITweenController> then = currentTween;
        UITweenController::PlayThen(clearedTween.Get(), this, [then] {
            if (then) {
                then->Play();
            }
        });
    }
}

// Builds an empty tile at the given place in the parent; Populate must follow to give it a
// character or the empty look. The badge starts hidden because only a boosted character shows it.
FightCardCharcaterTile* FightCardCharcaterTile::Create(Engine::Transform* parent, Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("CharacterTile", parent, at, {180, 260});
    auto* tile = go->AddComponent<FightCardCharcaterTile>();
    tile->tint.Reset(Paint(go, Engine::Color::gray()));
    tile->portrait.Reset(Box("Portrait", go->transform(), {0, 20}, {164, 200}));
    tile->portraitImage.Reset(Paint(tile->portrait.Get(), Engine::Color::white()));
    tile->ratingGroup.Reset(Box("Rating", go->transform(), {0, -100}, {160, 50}));
    tile->val_Rating.Reset(BlankText("RatingText", tile->ratingGroup->transform(), {0, 0}, {160, 50}, 30));
    Engine::GameObject* badge = Box("BoostBadge", go->transform(), {66, 106}, {36, 36});
    Paint(badge, Engine::Color(1.0f, 0.75f, 0.1f));
    badge->SetActive(false);
    tile->boostBadge.Reset(badge);
    return tile;
}

// Null means an empty slot: portrait, rating and badge are hidden and the tile turns grey. These
// are set both ways on each call, so a tile can go from filled to empty and back.
void FightCardCharcaterTile::Populate(const std::shared_ptr<CharacterItem>& charcacterItem) {
    Shown(portrait.Get(), charcacterItem != nullptr);
    Shown(ratingGroup.Get(), charcacterItem != nullptr);
    // The racer's overall rating is preferred; a character without one shows its talent instead.
    SetText(val_Rating, charcacterItem ? std::to_string(charcacterItem->RacerOverallRating().value_or(charcacterItem->Talent))
                                       : std::string());
    if (!charcacterItem) {
        if (tint) {
            tint->SetColor(Engine::Color::gray());
        }
        Shown(boostBadge.Get(), false);
        return;
    }
    if (portraitImage && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            charcacterItem->PortraitTextureODL(), portraitImage.Get());
    }
    // The background takes the colour of the character's main gem type. Without the sprites holder
    // the tile keeps its present colour.
    if (tint && SharedSpritesHolder::HasInstance()) {
        tint->SetColor(SharedSpritesHolder::Instance()->GetGemColor(charcacterItem->GetMainGemType()));
    }
    // The badge depends on the mode being prepared for as well as on the character, so the same
    // character may show it in one mode and not in another.
    Shown(boostBadge.Get(), charcacterItem->IsLTBoosted(RosterInventoryController::GetPreMatchMode()));
}

// ---- hub -------------------------------------------------------------------------------------

void FightCardHubScreen::RegisterTemplate() {
    // Guarded so that repeated calls do not register the template twice; the try_emplace calls
    // likewise leave an entry that is already there unchanged.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildHub);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
    // The title strip names the feature over its hub, its card's own hub and its lineup.
    UIPrefabs::Titles.try_emplace(PREFAB_NAME, "!!NAV_TITLE_FIGHT_CLUB");
    FightCardRewardsScreen::RegisterTemplate();
    // Must come before the slot is read. Until the hooks are installed registerPlayHub is empty,
    // and the play hub's template would be silently skipped.
    FightCardFeatureHooks::EnsureInstalled();
    if (FightCardFeatureHooks::registerPlayHub) {
        FightCardFeatureHooks::registerPlayHub();
    }
    FightClubController::RegisterTemplate();
}

// Queues the hub with the card as its only input. PushRoutine reads it back under the same key and
// as the same shared_ptr type, so key and type have to change together.
void FightCardHubScreen::RaiseFightCardHub(const std::shared_ptr<FightCard>& fightCard) {
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<ScreenInfo>();
        info->Add(infoFightCard, fightCard);
        UIManager::Instance()->QueuePush(PREFAB_NAME, info);
    }
}

// The card is read and the screen filled before the base push is awaited. This order matters
// because info is moved into that call and can't be read afterwards. Without the key the card is
// null and the hub shows no content.
Engine::Routine FightCardHubScreen::PushRoutine(InfoPtr info) {
    currentFightCard = info && info->KeyExists(infoFightCard) ? info->TryGet<std::shared_ptr<FightCard>>(infoFightCard)
                                                              : nullptr;
    Populate();
    co_await UIScreen::PushRoutine(std::move(info));
}

void FightCardHubScreen::PostPush() {
    UIScreen::PostPush();
    SetTitleAndBackground();
}

// The refill lets the hub pick up a lineup changed on a screen that was opened over it, and
// restores the title and background after that screen.
void FightCardHubScreen::OnFocus() {
    UIScreen::OnFocus();
    Populate();
    SetTitleAndBackground();
}

// Sets the shared menus and the backdrop, which belong to no single screen, so it runs after a
// push and again on each focus. A card without a league gets an empty title.
void FightCardHubScreen::SetTitleAndBackground() {
    if (!currentFightCard) {
        return;
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(currentFightCard->League ? currentFightCard->League->Name()
                                                                            : std::string(),
                                                   true, true, true, false);
    }
    if (TopMenuController::HasInstance()) {
        // Soft currency 1, hard currency, campaign and event energy, and soft currency.
        TopMenuController::Instance()->SetCurrencyBars(true, false, true, true, false, true, false, false,
                                                       false, "", true);
    }
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground(
            currentFightCard->Data ? currentFightCard->Data->CardHubImageOTA().value_or("") : std::string());
    }
}

// Without a card the answer is tier 1, so callers need no null test of their own.
int FightCardHubScreen::SelectedTier() const { return currentFightCard ? currentFightCard->Tier() : 1; }

// Applies a choice to the card and then brings tile marks, chase prize and ticket price in line
// with it. Everything after the call to SetTier reads the tier back from the card and not from the
// argument, so the screen shows what the card really holds even if the choice was not taken.
void FightCardHubScreen::SetSelectedTier(int tier) {
    if (!currentFightCard) {
        return;
    }
    // Showing the card's own tier again is no choice (and no refusal to log).
    if (tier != currentFightCard->Tier()) {
        currentFightCard->SetTier(tier);
    }
    for (auto& tile : tierTiles) {
        if (tile) {
            tile->SetSelected(tile->Data && tile->Data->Tier == currentFightCard->Tier());
        }
    }
    const FightCardTierData* tierData = currentFightCard->TierData();
    // The chase prize is the first reward of the tier's last match.
    if (tierData && !tierData->Items.empty() && !tierData->Items.back().empty() && tierData->Items.back().front().reward) {
        const auto& reward = tierData->Items.back().front().reward;
        std::string text = OrvCore::OrvLocalization::Get("!!FC_CHASE_PRIZE_DESC");
        // Replaces the first occurrence only, and does nothing when the placeholder is not in the
        // translated text. With an Amount of 50, "<amount>" becomes "50".
        auto replace = [&text](const std::string& what, const std::string& with) {
            if (const auto at = text.find(what); at != std::string::npos) {
                text.replace(at, what.size(), with);
            }
        };
        replace("<amount>", std::to_string(reward->Amount));
        // Falls back to the item's ID when the reward has no display name.
        replace("<currency>", reward->DisplayName().value_or(reward->GetItemID()));
        SetText(val_ChasePrize, text);
    }
    if (joinButtonArt) {
        // No tier row, no price.
        Shown(joinButtonArt->BottomPriceGroup.Get(), tierData != nullptr);
        if (tierData) {
            joinButtonArt->UpdateButtonPrice(tierData->TicketID, tierData->TicketCost, false, false);
        }
    }
}

// A tile without a tier row can't choose anything, so its tap is ignored.
void FightCardHubScreen::OnTierTileSelected(FightCardTierTile& selectedTile) {
    if (selectedTile.Data) {
        SetSelectedTier(selectedTile.Data->Tier);
    }
}

// Chooses the lineup the card would be entered with, trying sources in order: the strongest
// general team for a card without a formation, the saved fight-card lineup, then a general team of
// the same formation. The last is also sent to the server to become the card's own. When nothing
// matches, the card's lineup is left as it is. A joined card is skipped, so its lineup is not
// swapped during a run.
void FightCardHubScreen::PopulateCurrentFightCardLoadout() {
    auto* feature = FightCardFeature::Instance();
    if (!currentFightCard || !feature || currentFightCard->Joined()) {
        return;
    }
    auto* formations = Orv::GameFeatures::FormationsFeature::Instance();
    const FormationLoadoutItemSet* general = formations ? formations->FormationLoadouts() : nullptr;
    const std::string& formationId = currentFightCard->Data->FormationID;
    // Blank covers an empty ID as well as one made of spaces and tabs only.
    if (formationId.find_first_not_of(" \t") == std::string::npos) {
        // A card of no formation enters the player's strongest general team.
        const auto ranked = general ? general->OrderByDescendingOverallRating()
                                    : std::vector<const FormationLoadoutItem*>{};
        // With no general team at all the lineup is set to null, which makes Populate offer the
        // create button.
        currentFightCard->SetLoadout(ranked.empty() ? nullptr : ranked.front());
        return;
    }
    // Tested before the general teams so that a lineup the player saved for the card is not
    // replaced by a general one.
    if (const FormationLoadoutItem* saved = feature->GetLoadout(formationId)) {
        currentFightCard->SetLoadout(saved);
        return;
    }
    const FormationLoadoutItem* found = nullptr;
    if (general) {
        const auto& teams = general->Items();
        const auto it = std::find_if(teams.begin(), teams.end(),
                                     [&](const FormationLoadoutItem& team) { return team.FormationID == formationId; });
        // Points into the general set's own list, so it is good only while that list is unchanged.
        // The reply further down works on a copy for this reason.
        found = it == teams.end() ? nullptr : &*it;
    }
    if (!found) {
        return;
    }
    currentFightCard->SetLoadout(found);
    // The general team of the formation becomes the card's own: kept once the server has it.
    if (!feature->Loadouts || !feature->LoadoutServer || savingFormation_ == formationId) {
        return;
    }
    // The save sends the full list, so the new team is added to a copy of the current lineups and
    // the others go along with it. The feature's own set is not changed until the server has
    // accepted.
    Orv::GameFeatures::FightCardLoadoutItemSet copy(*feature->Loadouts);
    copy.Items().push_back(*found);
    Engine::Json::Array list;
    copy.SaveToDict(list);
    // Marks the save as under way. The hub refills on push and on each focus, and without the mark
    // every refill before the reply would send the same team again. It is set before the call so
    // that a reply arriving at once can clear it.
    savingFormation_ = formationId;
    Engine::Ref<FightCardHubScreen> self(this);
    // A copy by value, because the reply may come after the general teams have changed or gone.
    FormationLoadoutItem team = *found;
    // The mark is cleared on failure too, so a later refill tries again. The lineup is kept even
    // when the hub has closed, since it belongs to the feature, which is looked up afresh. The
    // GetLoadout test prevents a second entry for the formation if one was added meanwhile.
    feature->LoadoutServer->SaveLoadouts(list, [self, team](bool success, const Engine::Json::Object*) {
        if (self) {
            self->savingFormation_.clear();
        }
        auto* f = FightCardFeature::Instance();
        if (success && f && f->Loadouts && !f->GetLoadout(team.FormationID)) {
            f->Loadouts->Items().push_back(team);
        }
    });
}

// Rebuilds the hub from the card. The order counts: tiles and tier first, then buttons to their
// locked state, then the choice of lineup, and last the checks that read that lineup. The timer is
// restarted before the card test, so that without a card it still runs once and clears its label.
void FightCardHubScreen::Populate() {
    StopRoutine(timerCo_);
    timerCo_ = StartRoutine(Timer(), "Timer");
    if (!currentFightCard) {
        return;
    }
    ClearChildren(tierGrid.Get());
    // The tiles were just destroyed with the grid's children, so the list has to be emptied before
    // SetSelectedTier walks it.
    tierTiles.clear();
    // Centres the row: tiles stand 340 apart, so the first lies 170 left of the middle for each
    // further tier. Three tiers give x -340, 0 and 340; two give -170 and 170.
    float x = -float(currentFightCard->Tiers.size() - 1) * 170.0f;
    for (const FightCardTierData* tier : currentFightCard->Tiers) {
        using namespace ScreenLayout;
        Engine::GameObject* go = Box("TierTile", tierGrid.Get(), {x, 0}, {320, 280});
        x += 340.0f;
        auto* tile = go->AddComponent<FightCardTierTile>();
        tile->selectedBG.Reset(Fill("Selected", go->transform()));
        Paint(tile->selectedBG.Get(), Engine::Color(0.95f, 0.8f, 0.2f));
        tile->unselectedBG.Reset(Fill("Unselected", go->transform()));
        Paint(tile->unselectedBG.Get(), Engine::Color(0.3f, 0.3f, 0.4f));
        // The whole tile is the tier's button, under its art and texts.
        auto* button = go->AddComponent<Engine::Button>();
        // The button sits on the tile's root object, so it covers both backgrounds and keeps
        // working whichever of them is shown.
        button->onClick.AddPersistentListener(tile, "OnClickTier");
        tile->tierIcon.Reset(ArtImage("Icon", go->transform(), {-100, 60}, {90, 90}));
        tile->val_Name.Reset(BlankText("Name", go->transform(), {40, 60}, {220, 60}, 34));
        tile->lbl_MaxTalent.Reset(BlankText("MaxTalentLabel", go->transform(), {0, -10}, {300, 50}, 28));
        tile->lbl_MaxTalent->SetText(OrvCore::OrvLocalization::Get("!!FC_MAX_TALENT"));
        tile->val_MaxTalent.Reset(BlankText("MaxTalent", go->transform(), {0, -70}, {300, 60}, 34));
        tile->checkMark.Reset(Box("Check", go->transform(), {120, 110}, {40, 40}));
        tile->Populate(tier);
        // Holding the plain pointer works because the tiles are children of this hub's grid and
        // are rebuilt by its own Populate.
        tile->OnSelected = [this](FightCardTierTile& t) { OnTierTileSelected(t); };
        tierTiles.emplace_back(tile);
    }
    // Passes the card's own tier, so nothing is changed on the card; the call only paints the new
    // tiles, the prize and the price.
    SetSelectedTier(currentFightCard->Tier());
    ClearChildren(characterGrid.Get());
    if (simButton) {
        simButton->SetInteractable(false);
    }
    // Locked before the early return below, so a hub without a lineup can't be joined. It is
    // unlocked only once the lineup has passed both checks.
    if (joinButton) {
        joinButton->SetInteractable(false);
    }
    Shown(editTeamButton ? editTeamButton->gameObject() : nullptr, false);
    Shown(createTeamButton ? createTeamButton->gameObject() : nullptr, false);
    // Has to run before Loadout and Characters are read, because it may give the card a different
    // lineup.
    PopulateCurrentFightCardLoadout();
    const CharacterLoadoutItem* loadout = currentFightCard->Loadout();
    const int slots = FightCardLoadoutParamDataManager::Instance().LoadoutSlotMax();
    const auto characters = currentFightCard->Characters();
    // Counts the slots whose character was found; slots without one are null in the list.
    const int filled = int(std::count_if(characters.begin(), characters.end(), [](const auto& c) { return c != nullptr; }));
    // Held at zero, so one free play with two used gives 0 and not -1.
    const int freeLeft = std::max(0, currentFightCard->Data->FreePlays - currentFightCard->UsedFreePlayCount());
    Engine::Journey::Log("fightcard hub " + LeagueOf(currentFightCard.get()) + " tier " +
                         std::to_string(currentFightCard->Tier()) + " lineup " + std::to_string(filled) + "/" +
                         std::to_string(slots) + " free " + std::to_string(freeLeft));
    // Nothing further can be judged without a lineup: the player is asked to create a team, and
    // the character grid stays empty.
    if (!loadout) {
        Shown(createTeamButton ? createTeamButton->gameObject() : nullptr, true);
        SetText(val_Feedback, OrvCore::OrvLocalization::Get("!!FC_FEEDBACK_CREATE_TEAM"));
        return;
    }
    Shown(editTeamButton ? editTeamButton->gameObject() : nullptr, true);
    // A card's slots name the characters themselves (not their superstar groups, as the general
    // teams do): ownership is every named slot finding its owned character.
    int named = 0;
    // Counts the slots that carry an ID, whether or not the character is owned. Unset and empty
    // slots are left out.
    if (loadout->ItemIDs()) {
        for (const auto& slot : *loadout->ItemIDs()) {
            named += slot && !slot->empty() ? 1 : 0;
        }
    }
    using Status = LoadoutValidationResult::Status;
    const LoadoutValidationResult check = loadout->IsValid(
        FightCardLoadoutParamDataManager::Instance(), {Status::ItemNotOwnedByPlayer, Status::ItemNotUnique});
    // Two conditions: every named slot has found its character, and the lineup passes its own
    // rules. With five names and four characters found, 4 is not 5 and the lineup is invalid. An
    // empty slot is in neither count, so judging it is left to IsValid.
    const bool valid = filled == named && check.IsOK();
    // A valid lineup is not enough: a card already joined keeps the button locked.
    if (valid && joinButton && !currentFightCard->Joined()) {
        joinButton->SetInteractable(true);
    }
    SetText(val_Feedback, OrvCore::OrvLocalization::Get(valid ? "!!FC_FEEDBACK_UNLOCK_SIM" : "!!FC_FEEDBACK_INVALID_TEAM"));
    for (int i = 0; i < slots; ++i) {
        using namespace ScreenLayout;
        // Slots are 200 apart from x -400, so five of them run from -400 to 400, centred, with 20
        // between the 180 wide tiles. The loop goes over the slot limit and not over the
        // characters, so a short lineup is filled up with empty tiles.
        auto* tile = FightCardCharcaterTile::Create(characterGrid.Get(), {-400.0f + 200.0f * float(i), 0});
        tile->Populate(i < int(characters.size()) ? characters[std::size_t(i)] : nullptr);
    }
}

// Writes the time left at once and then every second. It ends by itself when there is no card.
// Populate stops the running one before starting another, so two never write to the same label.
Engine::Routine FightCardHubScreen::Timer() {
    while (currentFightCard) {
        SetText(val_Timer, PlayerInfoScript::BuildSeasonDaysString(int(currentFightCard->GetTimeRemaining())));
        co_await Engine::WaitForSeconds{1.0f};
    }
    SetText(val_Timer, "");
}

void FightCardHubScreen::OnClickViewAll() {
    if (currentFightCard) {
        FightCardRewardsScreen::RaiseFightCardRewards(currentFightCard);
    }
}

// Serves both the create and the edit button. The team screens get the feature's fight-card
// lineups with their own server controller, so edits there do not touch the general teams, and
// only this card's formation is offered.
void FightCardHubScreen::OnClickTeam() {
    auto* feature = FightCardFeature::Instance();
    FightCardFeatureHooks::EnsureInstalled();
    if (feature && currentFightCard && FightCardFeatureHooks::pushTeams) {
        FightCardFeatureHooks::pushTeams(feature->Loadouts.get(), feature->LoadoutServer.get(),
                                         {currentFightCard->Data->FormationID}, 0);
    }
}

// Passes the card's ID and not the card, so the popup has to look the card up itself.
void FightCardHubScreen::OnClickSim() {
    FightCardFeatureHooks::EnsureInstalled();
    if (currentFightCard && currentFightCard->Data && FightCardFeatureHooks::raiseSimulation) {
        FightCardFeatureHooks::raiseSimulation(currentFightCard->Data->ID());
    }
}

// Either joins directly or first makes sure the ticket is there. Nothing is sent for a card
// already joined.
void FightCardHubScreen::OnClickJoin() {
    auto* feature = FightCardFeature::Instance();
    if (!feature || !currentFightCard || currentFightCard->Joined()) {
        return;
    }
    Engine::Ref<FightCardHubScreen> self(this);
    // Kept as a separate step because it may run much later, after the ticket offer. Screen,
    // feature, card and joined state are therefore all tested again: the hub may have closed or
    // the card may have been joined in the meantime.
    auto join = [self] {
        auto* feature = FightCardFeature::Instance();
        if (!self || !feature || !self->currentFightCard || self->currentFightCard->Joined()) {
            return;
        }
        feature->Join(self->currentFightCard, [self](bool success, const Engine::Json::Object* dict) {
            if (self) {
                self->JoinCallback(success, dict);
            }
        });
    };
    const FightCardTierData* tier = currentFightCard->TierData();
    // The ticket is needed only when no free play is left and the tier names a ticket with a cost
    // above zero. A free play, a missing tier row, no ticket ID or a cost of 0 all lead straight
    // to the join.
    if (!currentFightCard->FreePlaysAvailable() && tier && !tier->TicketID.empty() && tier->TicketCost > 0) {
        // The ticket is covered first (bought through the offer when short); the server charges it.
        FindItemController::ShowUpsellAndFind(
            tier->TicketID, tier->TicketCost, false,
            [join](bool success) {
                // If the ticket was not obtained, no join is sent and the hub stays as it is.
                if (success) {
                    join();
                }
            },
            true);
        return;
    }
    join();
}

// Ends the join on the hub's side: a refusal shows a popup and stays here, a success moves on to
// the play hub. The reply's dictionary isn't read; the outcome comes from the success flag and the
// recorded error code.
void FightCardHubScreen::JoinCallback(bool success, const Engine::Json::Object* dict) {
    (void)dict;
    auto* feature = FightCardFeature::Instance();
    const std::string league = LeagueOf(currentFightCard.get());
    // Error codes are kept by reply type, so the name is built with the feature's prefix to ask
    // for this reply's own code.
    const std::string type = feature ? feature->PrefixString(Orv::GameFeatures::FightCardServerController::JOIN_FIGHT_CARD)
                                     : std::string();
    const int code = feature ? feature->Server->MessageErrorCode(type) : 0;
    // Either sign is enough to refuse: a failed request, or a negative code on a request that did
    // arrive. The popup puts a negative code, say -3, into its text; a failure without one, where
    // the code is 0, gets the common message.
    if (!success || code < 0) {
        // Decided on this reply alone: a failure never goes on as a join.
        Engine::Journey::Log("fightcard join " + league + " refused " + std::to_string(code));
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
                OrvCore::OrvLocalization::Get("!!ERROR_MATCH_START"),
                code < 0 ? Engine::Format(OrvCore::OrvLocalization::Get("!!SERVER_RESPONSE"), code)
                         : OrvCore::OrvLocalization::Get("!!SERVER_RESPONSE_COMMON"),
                code);
        }
        return;
    }
    const FightCardTierData* tier = currentFightCard ? currentFightCard->TierData() : nullptr;
    // The free play is taken while one was left before this join.
    const bool free = currentFightCard && currentFightCard->UsedFreePlayCount() < currentFightCard->Data->FreePlays;
    // Logs the ticket only when the tier is known and no free play was left; all other cases are
    // logged as free.
    Engine::Journey::Log("fightcard join " + league +
                         (free || !tier ? std::string(" ok free")
                                        : " ok ticket " + tier->TicketID + " " + std::to_string(tier->TicketCost)));
    // A joined card is raced from its own hub. It is given the card alone: the hub takes the
    // card's next match itself (the first one, straight after a join), so no quest is passed.
    FightCardFeatureHooks::EnsureInstalled();
    // With the slot empty the join still stands, but the player remains on this screen.
    if (FightCardFeatureHooks::pushPlayHub) {
        FightCardFeatureHooks::pushPlayHub(MatchMode::FC, currentFightCard);
    }
}

// ---- rewards browser -------------------------------------------------------------------------

void FightCardRewardsScreen::RegisterTemplate() {
    // Called from the hub's own registration, so both screens become available together. Repeated
    // calls change nothing.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildRewards);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

// Passes the card under the hub's key, which is what makes PushRoutine choose the tier browser and
// not the lineup mode.
void FightCardRewardsScreen::RaiseFightCardRewards(const std::shared_ptr<FightCard>& fightCard) {
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<ScreenInfo>();
        info->Add(FightCardHubScreen::infoFightCard, fightCard);
        UIManager::Instance()->QueuePush(PREFAB_NAME, info);
    }
}

Engine::Routine FightCardRewardsScreen::PushRoutine(InfoPtr info) {
    // One screen for both callers: the pre-join hub passes the card as "infoFightCard" and gets
    // the tier browser; the lineup screen passes it as "currentFightCard" and gets the match
    // tiles with their progress.
    popupMode = info && info->KeyExists(kCurrentFightCard);
    if (popupMode) {
        co_await PopupPush(std::move(info));
        co_return;
    }
    // The help button and the logo are not used by the tier browser, and the node template must
    // not appear beside its copies.
    Shown(infoButton ? infoButton->gameObject() : nullptr, false);
    Shown(logoImage ? logoImage->gameObject() : nullptr, false);
    Shown(nodePrefab ? nodePrefab->gameObject() : nullptr, false);
    card = nullptr;
    for (const char* key : {FightCardHubScreen::infoFightCard, kCurrentFightCard}) {
        if (!card && info && info->KeyExists(key)) {
            card = info->TryGet<std::shared_ptr<FightCard>>(key);
        }
    }
    const bool joined = card && card->Joined();
    // A joined card is shown with its own tier only, so the arrows to the other tiers are hidden.
    Shown(nextButton ? nextButton->gameObject() : nullptr, !joined);
    Shown(prevButton ? prevButton->gameObject() : nullptr, !joined);
    // The card's tier is found by comparing row pointers, so TierData has to return one of the
    // rows in Tiers. If it doesn't, the index stays -1 and the column is left empty.
    selectedTierIndex = -1;
    if (card) {
        const auto at = std::find(card->Tiers.begin(), card->Tiers.end(), card->TierData());
        selectedTierIndex = at == card->Tiers.end() ? -1 : int(at - card->Tiers.begin());
    }
    // -1 stands for the card's own tier, which was worked out just above. This has to happen
    // before the base push, which takes info over.
    Populate(-1, true);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FightCardRewardsScreen::PostPush() {
    PopupContentScreen::PostPush();
    // The frame is changed only for the tier browser; the lineup mode keeps the look it was given.
    if (popupMode || !popupFrame) {
        return;
    }
    Shown(popupFrame->thinFrame.Get(), false);
    Shown(popupFrame->thinFrame_OpenTop.Get(), true);
    SetTitle("", false, titleWidth, false);
}

// Time grows with the distance and with the number of tiers. From 0 to 1 with four tiers it takes
// 1 * 0.4 = 0.4 seconds, and from 0.5 to 1 it takes 0.2. No tiers, or no distance, gives 0, which
// AutoScroll handles separately.
float FightCardRewardsScreen::AutoScrollDuration(float from, float target, int tierRows) {
    return std::abs(std::max(target, from) - std::min(target, from)) * (float(tierRows) * 0.1f);
}

// Fills the column with one tier's matches and rewards. An index outside the list, or no card,
// leaves the column empty and starts no scroll. With autoScroll set, a scroll still running is
// stopped and a new one begins.
void FightCardRewardsScreen::Populate(int tierIndex, bool autoScroll) {
    if (tierIndex == -1) {
        tierIndex = selectedTierIndex;
    }
    currentTierIndex = tierIndex;
    ClearChildren(nodeGrid.Get());
    if (!card || tierIndex < 0 || tierIndex >= int(card->Tiers.size())) {
        return;
    }
    const FightCardTierData* tier = card->Tiers[std::size_t(tierIndex)];
    // Compares with the card's own tier and not with the one being browsed, so the yellow strip
    // tells the player which tier the card is set to.
    const bool isCardTier = tierIndex == selectedTierIndex;
    Shown(tierBG.Get(), !isCardTier);
    Shown(currentTierBG.Get(), isCardTier);
    SetText(val_TierName, OrvCore::OrvLocalization::Get(tier->Name));
    if (val_TierName) {
        val_TierName->SetColor(isCardTier ? Engine::Color::black() : Engine::Color::white());
    }
    const auto& quests = card->League ? card->League->Quests : std::vector<QuestData*>();
    // The last match at the top, the first at the bottom; the column is as tall as its nodes.
    const float height = std::max(1000.0f, 180.0f * float(tier->Items.size()));
    // The height is 180 a match but at least the view's 1000: five matches need 900 and get 1000,
    // eight get 1440.
    if (auto* rect = nodeGrid ? nodeGrid->gameObject()->GetComponent<Engine::RectTransform>() : nullptr) {
        rect->SetSizeDelta({860.0f, height});
    }
    // The centre of the top node, half a step below the upper edge. For eight matches it is 720 -
    // 90 = 630, and the last node drawn lands at 630 - 7 * 180 = -630, level with the lower edge
    // in the same way.
    float y = height / 2.0f - 90.0f;
    for (int i = int(tier->Items.size()) - 1; i >= 0; --i) {
        if (!nodePrefab) {
            break;
        }
        auto* node = ScenicExtensions::InstantiateAsChild(nodeGrid.Get(), nodePrefab.Get());
        // The template is inactive and so are its copies, which have to be switched on here.
        node->gameObject()->SetActive(true);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(node->transform())) {
            rect->SetAnchoredPosition({0, y});
        }
        y -= 180.0f;
        // Rewards and quests are matched by position. Where the league has fewer quests than the
        // tier has reward rows, the node shows its number counted from 1.
        const std::string name = i < int(quests.size())
                                     ? OrvCore::OrvLocalization::Get(quests[std::size_t(i)]->LevelName())
                                     : std::to_string(i + 1);
        std::vector<std::shared_ptr<RewardEntry>> rewards;
        for (const auto& item : tier->Items[std::size_t(i)]) {
            // A fresh entry per node: an item tile may change the entry it shows.
            try {
                rewards.push_back(std::make_shared<RewardEntry>(item.stringID));
            } catch (const std::exception&) {
                // the table kept only the texts it could read
            }
        }
        // The browser shows what a tier pays, not the player's progress: no node is cleared.
        node->Populate(name, rewards, false, false);
    }
    // Starts an unjoined card's scroll at the bottom, where the first match is, so that it travels
    // up to the last match at 1.
    if (!card->Joined()) {
        autoScrollStart = 0.0f;
    }
    if (autoScroll) {
        StopRoutine(autoScrollCo_);
        // A stopped scroll never reaches its own unlock, so the lock it holds is released here.
        // Without this the input would stay locked after a quick change of tier.
        if (scrollLocked_) {
            scrollLocked_ = false;
            InputLock::Unlock();
        }
        autoScrollCo_ = StartRoutine(AutoScroll(1.0f), "AutoScroll");
    }
}

// Moves the column to the target while input is locked. scrollLocked_ records that this screen
// holds a lock, so Populate and OnDestroy can give it back if the routine is cut short; lock and
// flag have to change together.
Engine::Routine FightCardRewardsScreen::AutoScroll(float target) {
    InputLock::Lock();
    scrollLocked_ = true;
    auto setScroll = [this](float value) {
        if (nodeScroll) {
            nodeScroll->SetVerticalNormalizedPosition(value);
        }
    };
    // The column starts from its place once the frame has shown itself.
    while (popupFrame && popupFrame->showPopupTween && popupFrame->showPopupTween->AnyTweenPlaying()) {
        co_await Engine::WaitForEndOfFrame{};
        // Repeated in each frame so that the column stays at its start while the frame is still
        // opening.
        setScroll(autoScrollStart);
    }
    co_await Engine::WaitForEndOfFrame{};
    setScroll(autoScrollStart);
    co_await Engine::WaitForSeconds{0.2f};
    // Read back from the view after the pause, so the movement begins where the column really
    // stands, even if that differs from the value that was set.
    const float from = nodeScroll ? nodeScroll->verticalNormalizedPosition() : autoScrollStart;
    const float duration = AutoScrollDuration(from, target, card ? int(card->Tiers.size()) : 0);
    float elapsed = 0.0f;
    // The end test comes after the position is set, so the pass with t at 1 is still drawn and the
    // column reaches its target. With a duration of 0 the first pass already uses t = 1, which
    // also avoids a division by zero.
    for (float t = 0.0f; t < 1.0f;) {
        elapsed += Engine::Time::deltaTime();
        t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        co_await Engine::WaitForEndOfFrame{};
        setScroll(from + (target - from) * autoScrollCurve.Evaluate(t));
    }
    // The normal end of the scroll: flag and lock are given up together, so neither Populate nor
    // OnDestroy unlocks a second time.
    scrollLocked_ = false;
    InputLock::Unlock();
}

// A screen destroyed during its scroll would otherwise leave the input locked for the screens that
// remain.
void FightCardRewardsScreen::OnDestroy() {
    if (scrollLocked_) {
        scrollLocked_ = false;
        InputLock::Unlock();
    }
    PopupContentScreen::OnDestroy();
}

// The index is stored at once and not after the fade, so quick taps add up: two taps on next from
// tier 0 lead to tier 2, and the change to tier 1 is stopped on the way.
void FightCardRewardsScreen::SwitchTo(int tierIndex) {
    currentTierIndex = tierIndex;
    StopRoutine(switchCo_);
    switchCo_ = StartRoutine(SwitchTier(tierIndex), "SwitchTier");
}

// Fades the column out, swaps its content while it can't be seen, and fades it in again. The steps
// are spread over frames and wait on isSwitching, which the end of the first tween clears.
Engine::Routine FightCardRewardsScreen::SwitchTier(int tierIndex) {
    isSwitching = true;
    if (switchStartTween) {
        Engine::Ref<FightCardRewardsScreen> self(this);
        switchStartTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->isSwitching = false;
                }
            },
            true);
    } else {
        // Without a tween no callback would come, so the flag is cleared here; otherwise the loop
        // below would wait for ever.
        isSwitching = false;
    }
    while (isSwitching) {
        co_await Engine::NextFrame{};
    }
    ClearChildren(nodeGrid.Get());
    co_await Engine::NextFrame{};
    // Puts the emptied column back to 0 on the vertical axis, so that the new tier does not
    // inherit the scroll offset of the old one.
    if (auto* rect = nodeGrid ? nodeGrid->gameObject()->GetComponent<Engine::RectTransform>() : nullptr) {
        rect->SetAnchoredPositionOnAxis(1, 0.0f);
    }
    co_await Engine::NextFrame{};
    // Starts the scroll as well, which then runs while the finishing tween fades the column in.
    Populate(tierIndex, true);
    if (switchFinishTween) {
        switchFinishTween->Play();
    }
}

void FightCardRewardsScreen::OnClickInfo() {
    if (UIToolTipController::HasInstance()) {
        // The tip is attached to the info button, or to the screen itself when there is no button.
        UIToolTipController::Instance()->Show(infoButton ? infoButton->gameObject() : gameObject(), nullptr,
                                              OrvCore::OrvLocalization::Get("!!FC_REWARDS_HELP"));
    }
    Engine::Journey::Log("fightclub rewards help");
}

// In the lineup mode the arrows turn pages; in the tier browser they change the tier, and the last
// one leads round to the first: with three tiers, (2 + 1) % 3 = 0.
void FightCardRewardsScreen::OnClickNext() {
    if (popupMode) {
        Page(1);
        return;
    }
    if (card && !card->Tiers.empty()) {
        SwitchTo((currentTierIndex + 1) % int(card->Tiers.size()));
    }
}

void FightCardRewardsScreen::OnClickPrev() {
    if (popupMode) {
        Page(-1);
        return;
    }
    if (card && !card->Tiers.empty()) {
        const int n = int(card->Tiers.size());
        // The count is added first because % keeps the sign of a negative number in C++. From tier
        // 0 of three this gives (0 - 1 + 3) % 3 = 2, the last tier, where -1 % 3 would be -1.
        SwitchTo((currentTierIndex - 1 + n) % n);
    }
}
