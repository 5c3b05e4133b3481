/*
 * Runs the moves tab: it lists a superstar's moves as rows and carries an upgrade from the button
 * press to its presentation. Populate takes the superstar, Rebuild makes the row records in
 * allMoveTiles, and ShowRows brings the row objects in rowViews in line with them, index for
 * index. A press reaches OnClickUpgradeMove, which raises the upsell or sends the upgrade; a
 * successful reply starts UpgradeMoveSequence, which ends by refreshing the rows. Since the list
 * can be rebuilt while a reply or a wait is pending, later steps look rows up again instead of
 * keeping references. The last part builds the tab's template in code.
 */
#include "roster/moves/RosterSuperstarMovesController.h"

#include <algorithm>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "city/CityUpsellPopup.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "roster/moves/MoveUpgradeAnalytics.h"
#include "roster/moves/MoveUpgradeFlow.h"
#include "roster/moves/RosterMovesTileScript.h"
#include "ui/input/InputLock.h"
#include "ui/popups/BannerController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

// The input lock of the presentation, given back however the presentation ends.
class HeldInputLock {
public:
    HeldInputLock() { InputLock::Lock(); }
    // Copying is barred because two holders would give back one lock twice.
    HeldInputLock(const HeldInputLock&) = delete;
    HeldInputLock& operator=(const HeldInputLock&) = delete;
    // A routine's locals are destroyed along with it, so the lock is also given back when the
    // presentation is ended during a wait.
    ~HeldInputLock() { Release(); }
    void Release() {
        // The flag drops before the unlock, so an early Release followed by the destructor unlocks
        // once.
        if (held_) {
            held_ = false;
            InputLock::Unlock();
        }
    }

private:
    bool held_ = true;
};

} // namespace

// Returns the static hook by reference, so assigning to the result replaces the upsell for every
// tab. An empty hook is allowed: OnClickUpgradeMove tests it before the call.
RosterSuperstarMovesController::UpsellHook& RosterSuperstarMovesController::Upsell() {
    static UpsellHook hook = [](const std::string& currency, int amount, std::function<void()> bought) {
        CityUpsellPopup::RaiseUpsellPopup(currency, amount, std::move(bought), nullptr, false);
    };
    return hook;
}

// Works like Upsell: the default sends through MoveUpgradeFlow, a caller can assign another
// function, and UpgradeAbility skips an empty one.
RosterSuperstarMovesController::SendHook& RosterSuperstarMovesController::Send() {
    static SendHook hook = &MoveUpgradeFlow::Send;
    return hook;
}

void RosterSuperstarMovesController::Populate(UIScreen::InfoPtr info) {
    auto wrestler = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoWrestler) : nullptr;
    // Compares the pointers, not the characters, so a new object for the same superstar also drops
    // the selection.
    if (wrestler != mWrestler) {
        selectedAbilityTile = -1;
    }
    // Without a superstar the tab keeps its previous one and the rows already shown.
    if (!wrestler) {
        Engine::Debug::LogError("ERROR: Tab doesn't receive Valid Wrestler Data");
        return;
    }
    mWrestler = std::move(wrestler);
    Rebuild();
}

void RosterSuperstarMovesController::Rebuild() {
    // The selected move's ID is copied before the list is cleared, since the index means nothing
    // in the new list. An index out of range or a row without a move gives an empty string, and
    // nothing is selected again.
    const std::string remembered = selectedAbilityTile >= 0 &&
                                           selectedAbilityTile < int(allMoveTiles.size()) &&
                                           allMoveTiles[std::size_t(selectedAbilityTile)].ability
                                       ? allMoveTiles[std::size_t(selectedAbilityTile)].ability->AbilityID
                                       : std::string();
    selectedAbilityTile = -1;
    allMoveTiles.clear();
    const MoveLists::TabRows rows = MoveLists::BuildTab(mWrestler, MiscParams::AbilityRevealRarityMax());
    for (const MoveLists::TabRow& tabRow : rows.All()) {
        Row row;
        row.ability = tabRow.ability;
        row.unlocked = tabRow.unlocked;
        row.ability_unlock_rarity = tabRow.unlockRarity;
        row.block = MoveUpgradeBlock::Build(*tabRow.ability, *mWrestler, tabRow.unlocked);
        // Restores the selection on the first unlocked row with the remembered move. The size
        // before push_back is the index the row is about to get: if the move was row 4 and now
        // comes after two others, the selection becomes 2.
        if (!remembered.empty() && selectedAbilityTile < 0 && tabRow.unlocked &&
            tabRow.ability->AbilityID == remembered) {
            selectedAbilityTile = int(allMoveTiles.size());
        }
        allMoveTiles.push_back(std::move(row));
    }
    ShowRows();
}

// Reuses the row objects that exist, destroys the surplus and copies the template for those still
// needed, so that rowViews[i] shows allMoveTiles[i].
void RosterSuperstarMovesController::ShowRows() {
    if (rowTemplate) {
        // Done before the checks below, so the template stays hidden even when there is no grid or
        // superstar yet.
        rowTemplate->SetActive(false);
    }
    if (!rowTemplate || !EquippedMovesGrid || !mWrestler) {
        return;
    }
    // Surplus rows go from the back, which leaves the other indices alone: with five objects and
    // three moves, objects 4 and 3 go.
    while (rowViews.size() > allMoveTiles.size()) {
        if (rowViews.back()) {
            Engine::Object::Destroy(rowViews.back()->gameObject());
        }
        rowViews.pop_back();
    }
    Engine::Ref<RosterSuperstarMovesController> self(this);
    for (std::size_t i = 0; i < allMoveTiles.size(); ++i) {
        // A slot whose object has gone is filled again in place. Appending there would shift the
        // objects against their records.
        if (i >= rowViews.size() || !rowViews[i]) {
            Engine::GameObject* copy = Engine::Instantiate(rowTemplate.Get(), EquippedMovesGrid->transform());
            auto* view = copy->GetComponent<RosterMovesTileScript>();
            if (i >= rowViews.size()) {
                rowViews.emplace_back(view);
            } else {
                rowViews[i].Reset(view);
            }
        }
        RosterMovesTileScript* view = rowViews[i].Get();
        if (!view) {
            continue;
        }
        // The template is inactive and a copy starts out the same way, so the row has to be
        // switched on.
        view->gameObject()->SetActive(true);
        Row& row = allMoveTiles[i];
        view->rowIndex = int(i);
        // Set again on each pass together with rowIndex, since a reused object may now show
        // another move. The Ref makes a press do nothing once the tab is gone.
        view->onUpgrade = [self](int index) {
            if (self) {
                self->OnClickUpgradeMove(index);
            }
        };
        view->Populate(*row.ability, *mWrestler, row.unlocked, row.ability_unlock_rarity, row.block);
    }
}

// Drops the records and the objects together. selectedAbilityTile is left alone; its users check
// it against the size of the list.
void RosterSuperstarMovesController::ClearMoveTileLists() {
    allMoveTiles.clear();
    for (const auto& view : rowViews) {
        if (view) {
            Engine::Object::Destroy(view->gameObject());
        }
    }
    rowViews.clear();
}

// Anchors at the parent's opposite corners with no offset or extra size make the tab fill its
// parent. A transform that is not a RectTransform is left as it is.
void RosterSuperstarMovesController::ForceBiDirectionalStretch() {
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
}

// True while at least one row is being presented, and false for an empty list.
bool RosterSuperstarMovesController::IsUpgradePresentation() const {
    return std::any_of(allMoveTiles.begin(), allMoveTiles.end(),
                       [](const Row& row) { return row.inUpgradePresentation; });
}

void RosterSuperstarMovesController::OnFocus() {
    UITabScreen::OnFocus();
    if (!reClickUpgradeMoveOnFocus) {
        return;
    }
    // Lowered before the click is repeated, so one purchase leads to one repeat. If the repeat
    // ends in another upsell, its callback can raise the flag again.
    reClickUpgradeMoveOnFocus = false;
    if (selectedAbilityTile < 0 || selectedAbilityTile >= int(allMoveTiles.size()) || !mWrestler) {
        return;
    }
    // The balances changed with the purchase: the row shows them before the upgrade is asked again.
    Row& row = allMoveTiles[std::size_t(selectedAbilityTile)];
    // The check has to come before Populate and the click, because the row draws its result and
    // Click decides by the block.
    row.block.CheckRequirements(*mWrestler);
    if (std::size_t(selectedAbilityTile) < rowViews.size() && rowViews[std::size_t(selectedAbilityTile)]) {
        rowViews[std::size_t(selectedAbilityTile)]->Populate(*row.ability, *mWrestler, row.unlocked,
                                                             row.ability_unlock_rarity, row.block);
    }
    OnClickUpgradeMove(selectedAbilityTile);
}

// Lets the row's block decide what a press means: raise the upsell, send the upgrade or do
// nothing. OnFocus uses the same path after a purchase, so a price that is still not covered leads
// to the upsell again.
void RosterSuperstarMovesController::OnClickUpgradeMove(int index) {
    if (index < 0 || index >= int(allMoveTiles.size()) || !mWrestler) {
        return;
    }
    const Row& row = allMoveTiles[std::size_t(index)];
    switch (row.block.Click()) {
    case MoveUpgradeClick::Upsell:
        // The purchase callback carries no index, so the row is remembered here for OnFocus.
        // Rebuild carries the selection over by move ID if the list changes in between.
        selectedAbilityTile = index;
        if (const auto& upsell = Upsell()) {
            Engine::Ref<RosterSuperstarMovesController> self(this);
            upsell(row.block.priceCurrency, row.block.priceAmount, [self] {
                if (self) {
                    // The purchase just sets the flag through this call; the upgrade is asked for
                    // again when the tab next gets the focus.
                    self->ReClickUpgradeMoveOnFocus();
                }
            });
        }
        break;
    case MoveUpgradeClick::Send:
        UpgradeAbility(index);
        break;
    case MoveUpgradeClick::Nothing:
        break;
    }
}

// The index must be valid, which OnClickUpgradeMove has checked.
void RosterSuperstarMovesController::UpgradeAbility(int index) {
    Row& row = allMoveTiles[std::size_t(index)];
    // Marks the row as waiting for its reply, which AbilityRefreshCallback requires. It is set
    // before the send, so even an immediate answer finds it.
    row.refreshUpgrade = true;
    Engine::Ref<RosterSuperstarMovesController> self(this);
    const std::string id = row.ability ? row.ability->AbilityID : std::string();
    auto done = [self, index, id](bool success) {
        // The row is found again by its move: the list may have been rebuilt meanwhile.
        if (self && index < int(self->allMoveTiles.size()) &&
            self->allMoveTiles[std::size_t(index)].ability &&
            self->allMoveTiles[std::size_t(index)].ability->AbilityID == id) {
            self->AbilityRefreshCallback(index, success);
        }
    };
    if (const auto& send = Send()) {
        // Preset runs before the request goes out, and Landed follows in AbilityRefreshCallback
        // once the upgrade has succeeded.
        MoveUpgradeAnalytics::Preset(mWrestler, row.ability);
        send(mWrestler, row.ability, std::move(done));
    }
}

void RosterSuperstarMovesController::AbilityRefreshCallback(int index, bool success) {
    // The index is checked here because UpgradeMoveSequence uses it unchecked until its first
    // wait. A failed reply starts no presentation.
    if (!success || index < 0 || index >= int(allMoveTiles.size()) ||
        !allMoveTiles[std::size_t(index)].refreshUpgrade) {
        return;
    }
    MoveUpgradeAnalytics::Landed(allMoveTiles[std::size_t(index)].ability);
    StartRoutine(UpgradeMoveSequence(index), "UpgradeMoveSequence");
}

// Plays the upgrade in steps: the block's tween, one tween per token, the level's tween, then the
// banner. The waits let other code run, so nothing here keeps a reference to a Row across them;
// the token count is copied and the view is held by Ref.
Engine::Routine RosterSuperstarMovesController::UpgradeMoveSequence(int index) {
    allMoveTiles[std::size_t(index)].inUpgradePresentation = true;
    const std::size_t tokens = allMoveTiles[std::size_t(index)].block.tokens.size();
    // The row's object, when the tab has its template; a rebuild meanwhile leaves it as it is.
    Engine::Ref<RosterMovesTileScript> view =
        std::size_t(index) < rowViews.size() ? rowViews[std::size_t(index)] : Engine::Ref<RosterMovesTileScript>();
    HeldInputLock lock;
    if (view && view->UpgradeTween) {
        view->UpgradeTween->Play();
    }
    for (std::size_t i = 0; i < tokens; ++i) {
        // The tokens share kTokenSeconds evenly, so with four of them each waits a quarter of it.
        // With no tokens the loop is skipped and the division is never reached.
        co_await Engine::WaitForSeconds{kTokenSeconds / float(tokens)};
        // The tile list is checked on each turn, since the row may have been filled again with
        // fewer tiles during the wait.
        if (view && i < view->tokenTileList.size() && view->tokenTileList[i] && view->tokenTileList[i]->UpgradeTween) {
            view->tokenTileList[i]->UpgradeTween->Play();
        }
    }
    co_await Engine::WaitForSeconds{kStepSeconds};
    if (view && view->UpgradeMoveTween) {
        view->UpgradeMoveTween->Play();
    }
    co_await Engine::WaitForSeconds{kStepSeconds};
    // Input comes back before the banner, so the player is not held up for the kBannerSeconds it
    // stays.
    lock.Release();
    Engine::Ref<BannerController> banner;
    if (view && view->BannerAttachRoot) {
        banner.Reset(BannerController::CreateAndShowBanner(
            view->BannerAttachRoot.Get(), Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!LOC_MOVELEVELUP")),
            -1.0f));
    }
    co_await Engine::WaitForSeconds{kBannerSeconds};
    // Tested again after the wait, because the banner may be gone by then; it also stays empty
    // when there was no place to attach it.
    if (banner) {
        banner->NoCoroutineBannerClose();
    }
    // The list may have become shorter during the waits, so the index is checked before the flag
    // is lowered.
    if (index < int(allMoveTiles.size())) {
        allMoveTiles[std::size_t(index)].inUpgradePresentation = false;
    }
    // A set onUpgradeShown takes the place of the rebuild, so whoever sets it has to see that the
    // rows are refreshed.
    if (onUpgradeShown) {
        onUpgradeShown();
    } else {
        Rebuild();
    }
}

namespace {

using namespace ScreenLayout;

// Lays the object's children out side by side at their own sizes.
void LeftToRight(Engine::GameObject* go) {
    // Children keep their own size: the group places them but neither resizes them nor spreads
    // them over spare width.
    auto* layout = go->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
}

// A token: its item tile, owned over needed beside it, and a mark when enough is owned.
RosterMovesTokenTileScript* BuildTokenTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("TokenTile", parent, {0, 0}, {160, 60});
    auto* tile = root->AddComponent<RosterMovesTokenTileScript>();
    Engine::GameObject* attach = Box("ItemAttach", root->transform(), {-50, 0}, {150, 150});
    // The 150 wide item tile becomes 54 wide at this scale and fits the 60 high token tile.
    attach->transform()->SetLocalScale({0.36f, 0.36f, 1.0f});
    tile->ItemAttachPoint.Reset(attach->transform());
    tile->val_AmtOwned.Reset(Label(Box("Owned", root->transform(), {30, 0}, {100, 50}), "", 22));
    Engine::GameObject* check = Box("ReqCheck", root->transform(), {-20, -20}, {20, 20});
    Paint(check, Engine::Color(0.2f, 0.9f, 0.2f));
    tile->ReqCheck.Reset(check);
    tile->UpgradeTween.Reset(Fade(attach, root->transform(), "UpgradeTween", true, 0.2f, false));
    // Left inactive because this tile serves as a template to be copied.
    root->SetActive(false);
    return tile;
}

// A condition: its text, met or not, and the icon or the stars it names.
RosterMovesRequirementTileScript* BuildRequirementTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("RequirementTile", parent, {0, 0}, {480, 26});
    auto* line = root->AddComponent<RosterMovesRequirementTileScript>();
    Engine::Transform* t = root->transform();
    Engine::GameObject* check = Box("Check", t, {-228, 0}, {20, 20});
    Paint(check, Engine::Color(0.2f, 0.9f, 0.2f));
    line->CheckMark.Reset(check);
    // The cross lies exactly over the check mark, and the rank icon below over the gear icon, so
    // at most one of each pair should be shown at a time.
    Engine::GameObject* cross = Box("X", t, {-228, 0}, {20, 20});
    Paint(cross, Engine::Color(0.9f, 0.2f, 0.2f));
    line->XMark.Reset(cross);
    Engine::GameObject* gear = Box("GearIcon", t, {-202, 0}, {22, 22});
    Paint(gear, Engine::Color(0.7f, 0.7f, 0.75f));
    line->img_ReqGearIcon.Reset(gear);
    Engine::GameObject* rank = Box("RankIcon", t, {-202, 0}, {22, 22});
    Paint(rank, Engine::Color(0.9f, 0.75f, 0.3f));
    line->img_ReqRankIcon.Reset(rank);
    line->val_RequirementText.Reset(Label(Box("Text", t, {0, 0}, {360, 26}), "", 20));
    Engine::GameObject* stars = Box("Stars", t, {200, 0}, {120, 20});
    line->RarityStarGroup.Reset(stars);
    LeftToRight(stars);
    line->RarityStarGrid.Reset(stars->transform());
    Engine::GameObject* star = Box("Star", stars->transform(), {0, 0}, {18, 18});
    Paint(star, Engine::Color(1, 0.85f, 0.2f));
    line->RarityStar.Reset(star);
    root->SetActive(false);
    return line;
}

// Builds the row template and fills the references that RosterMovesTileScript draws into.
// Positions are measured from the row's centre; at 331 high, its top edge is at 165.5.
Engine::GameObject* BuildRow(Engine::Transform* parent) {
    Engine::GameObject* root = Box("MoveRow", parent, {0, 0}, {1000, RosterMovesTileScript::kUnlockedHeight});
    Paint(root, Engine::Color(0.1f, 0.12f, 0.2f, 0.85f));
    auto* row = root->AddComponent<RosterMovesTileScript>();
    row->innerLayoutElement.Reset(root->AddComponent<Engine::LayoutElement>());
    Engine::Transform* t = root->transform();
    // The top line is laid out without overlaps: the name runs from -490 to 50, the level from 50
    // to 190, the marker from 236 to 264 and the kind from 280 to 480.
    row->val_MoveName.Reset(Label(Box("Name", t, {-220, 130}, {540, 56}), "", 34));
    row->val_MoveLevel.Reset(Label(Box("Level", t, {120, 130}, {140, 56}), "", 30));
    row->val_ActivePassive.Reset(Label(Box("Kind", t, {380, 130}, {200, 50}), "", 26));
    // The active or passive marker beside the kind, clear of the level.
    Engine::GameObject* activeMark = Box("ActiveIcon", t, {250, 130}, {28, 28});
    Paint(activeMark, Engine::Color(0.95f, 0.55f, 0.2f));
    row->icon_Active.Reset(activeMark);
    Engine::GameObject* passiveMark = Box("PassiveIcon", t, {250, 130}, {28, 28});
    Paint(passiveMark, Engine::Color(0.45f, 0.6f, 0.95f));
    row->icon_Passive.Reset(passiveMark);
    // The move's icon and its cost colour's gem, right of the description.
    row->img_MoveIcon.Reset(ArtImage("MoveIcon", t, {300, 20}, {64, 64}));
    row->img_GemIcon.Reset(ArtImage("GemIcon", t, {380, 20}, {40, 40}));
    row->color_DescUnlocked = Engine::Color(0.92f, 0.93f, 0.97f);
    row->color_DescLocked = Engine::Color(0.55f, 0.57f, 0.63f);
    Engine::GameObject* charge = Box("Charge", t, {380, 80}, {200, 44});
    row->chargeGroup.Reset(charge);
    row->val_GemFillCost.Reset(Label(charge, "", 24));
    // Takes the same place as the charge group, as a row shows either a charge cost or a turn
    // count.
    Engine::GameObject* passive = Box("PassiveTurns", t, {380, 80}, {200, 44});
    row->passiveGroup.Reset(passive);
    row->val_PassiveTurnCost.Reset(Label(passive, "", 24));
    row->val_MoveDesc.Reset(Label(Box("Desc", t, {-120, 50}, {740, 100}), "", 24));
    Engine::GameObject* unlocked = Box("Unlocked", t, {0, -90}, {1000, 150});
    row->unlockedGroup.Reset(unlocked);
    Engine::GameObject* block = Box("UpgradeBlock", unlocked->transform(), {0, 0}, {1000, 150});
    row->upgradeBlock.Reset(block);
    // One token tile per required token in a row, and one line per condition below them.
    Engine::GameObject* tokens = Box("Tokens", block->transform(), {-250, 40}, {480, 60});
    LeftToRight(tokens);
    row->UpgradeTokenGrid.Reset(tokens->transform());
    // The tokens end at 40 - 30 = 10 and the requirements begin at -30 + 40 = 10, so the two areas
    // meet without overlapping. At 26 high, three condition lines need 78 of the 80 before any
    // spacing.
    Engine::GameObject* requirements = Box("Requirements", block->transform(), {-250, -30}, {480, 80});
    auto* requirementColumn = requirements->AddComponent<Engine::VerticalLayoutGroup>();
    requirementColumn->SetChildControlWidth(false);
    requirementColumn->SetChildControlHeight(false);
    requirementColumn->SetChildForceExpandHeight(false);
    row->UpgradeRequirementGrid.Reset(requirements->transform());
    // The two templates hang under the row and not under the grids, so the layout groups do not
    // place them among the copies.
    row->tokenTilePrefab.Reset(BuildTokenTile(t));
    row->requirementTilePrefab.Reset(BuildRequirementTile(t));
    Engine::Button* upgrade = MakeButton("Upgrade", block->transform(), {320, 0}, {300, 100}, "");
    upgrade->onClick.AddPersistentListener(row, "OnClickUpgradeMove");
    row->UpgradeButton.Reset(upgrade);
    // The price: the cost currency's icon, then the cost against the balance.
    Engine::Transform* priceRow = Box("PriceRow", upgrade->transform(), {0, 0}, {280, 80})->transform();
    auto* art = upgrade->gameObject()->AddComponent<UIButtonArt>();
    art->img_PurchaseIcon.Reset(ArtImage("PriceIcon", priceRow, {-105, 0}, {50, 50}));
    art->val_PurchaseCost.Reset(KeyLabel(Box("Price", priceRow, {30, 0}, {200, 60}), "", 30));
    art->parentButton.Reset(upgrade);
    row->upgradeButtonArt.Reset(art);
    // The get-more button: the upsell bag's picture, then its caption.
    Engine::Button* getMoreButton = MakeButton("GetMore", block->transform(), {320, 0}, {300, 100}, "");
    row->GetMoreBagImage.Reset(ArtImage("BagImage", getMoreButton->transform(), {-105, 0}, {80, 80}));
    Label(Box("GetMoreText", getMoreButton->transform(), {40, 0}, {200, 100}), "Get more", 36);
    getMoreButton->onClick.AddPersistentListener(row, "OnClickGetMore");
    Engine::GameObject* getMore = getMoreButton->gameObject();
    getMore->SetActive(false);
    row->GetMoreButtonRoot.Reset(getMore);
    // Covers the same area as the upgrade block, which it replaces on a move at its highest level.
    Engine::GameObject* maxed = Box("Maxed", unlocked->transform(), {0, 0}, {1000, 150});
    Label(maxed, "MAX", 36);
    row->maxedBlock.Reset(maxed);
    Engine::GameObject* locked = Box("Locked", t, {0, -40}, {1000, 60});
    row->lockedGroup.Reset(locked);
    // The unlock rarity's stars, right of the unlock line.
    Engine::GameObject* unlockStars = Box("UnlockStars", locked->transform(), {380, 0}, {200, 40});
    LeftToRight(unlockStars);
    row->unlockRarityStarsGroup.Reset(unlockStars);
    // The group that is shown or hidden and the grid that holds the stars are one object here.
    row->RarityStarGrid.Reset(unlockStars);
    Engine::GameObject* unlockStar = Box("Star", unlockStars->transform(), {0, 0}, {28, 28});
    Paint(unlockStar, Engine::Color(1, 0.85f, 0.2f));
    unlockStar->SetActive(false);
    row->RarityStar.Reset(unlockStar);
    row->val_UnlockCriteria.Reset(Label(Box("UnlockCriteria", locked->transform(), {0, 0}, {800, 50}), "", 26));
    row->UnlockRequirementGrid.Reset(Box("UnlockRequirement", locked->transform(), {0, -10}, {800, 40})->transform());
    row->BannerAttachRoot.Reset(Box("BannerAttach", t, {0, 0}, {900, 160}));
    // UpgradeMoveSequence plays these two: the first fades the whole unlocked group, the second
    // just the level label.
    row->UpgradeTween.Reset(Fade(unlocked, t, "UpgradeTween", true, 0.2f, false));
    row->UpgradeMoveTween.Reset(Fade(row->val_MoveLevel->gameObject(), t, "UpgradeMoveTween", true, 0.2f, false));
    return root;
}

Engine::GameObject* BuildTab() {
    Engine::GameObject* root = Box("MovesTab", nullptr, {0, 0}, {1040, 1200});
    auto* tab = root->AddComponent<RosterSuperstarMovesController>();
    // The racer page's header card covers the page area's top 80 and its tab bar crosses the
    // area 530 below its top (SuperstarPageTabs), with the racer's arrows above it at its sides:
    // the rows scroll, clipped, in a list between the card and the arrows, growing from its top,
    // on a backdrop that hides the hub's panels behind the page.
    Paint(Box("Backdrop", root->transform(), {0, 370}, {1040, 290}), Engine::Color{0.08f, 0.09f, 0.13f, 1.0f});
    // The list is 290 high around 370, so it runs from 515 down to 225. Measured from the tab's
    // top at 600, that is 85 to 375 below it, clear of the header's 80 and of the bar at 530.
    Engine::GameObject* list = Box("MovesList", root->transform(), {0, 370}, {1040, 290});
    list->AddComponent<Engine::RectMask2D>();
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    scroll->horizontal = false;
    Engine::GameObject* grid = Box("EquippedMovesGrid", list->transform(), {0, 0}, {1040, 290});
    auto* gridRect = dynamic_cast<Engine::RectTransform*>(grid->transform());
    // Anchored and pivoted at the top centre, the grid keeps its top edge in place and grows
    // downward as rows are added.
    gridRect->SetAnchorMin({0.5f, 1});
    gridRect->SetAnchorMax({0.5f, 1});
    gridRect->SetPivot({0.5f, 1});
    gridRect->SetAnchoredPosition({0, 0});
    scroll->SetContent(gridRect);
    // Gives the grid the height its rows ask for, which is what the scroll area measures. One
    // unlocked row of 331 is already taller than the 290 high list.
    grid->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* column = grid->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    // The column sets the heights, so a row's LayoutElement can make it tall or short; the widths
    // stay as built.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandHeight(false);
    tab->EquippedMovesGrid.Reset(grid);
    // Placed under the tab and not in the grid, so the template takes no room in the list.
    // ShowRows puts its copies into the grid.
    Engine::GameObject* row = BuildRow(root->transform());
    row->SetActive(false);
    tab->rowTemplate.Reset(row);
    return root;
}

} // namespace

// Has to run before the tab is opened by its short name. Repeated calls change nothing, as an
// existing template or path is kept.
void RosterSuperstarMovesController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTab);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
