/*
 * Turns a racer's table row and the player's balances into the panel's state, then carries a press
 * of the promote button through to the server's answer. Populate comes first: it stores the racer
 * and the Costs list that the click handlers read later. OnClickPromote passes Costs to the
 * purchase step, whose callback runs SendPromote; the answer goes to PromoteCallback, which starts
 * the hub's animation and this panel's own. The purchase and the request can both finish after the
 * panel is gone, so their callbacks hold an Engine::Ref and test it before use.
 */
#include "roster/promote/CharacterPromoteFlyout.h"

#include <algorithm>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "city/CityUpsellPopup.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/levelup/RosterSuperstarXPSpinner.h"
#include "roster/moves/MoveTooltip.h"
#include "roster/promote/PromoteArt.h"
#include "roster/promote/PromotePopup.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

// Runs during static initialisation and ties the click handlers to the names that FillTemplate
// gives its buttons. The strings here and there must stay the same, so rename both together.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CharacterPromoteFlyout>("OnClickPromote", &CharacterPromoteFlyout::OnClickPromote);
    Engine::Methods::Register<CharacterPromoteFlyout>("OnClickFindShard", &CharacterPromoteFlyout::OnClickFindShard);
    Engine::Methods::Register<CharacterPromoteFlyout>("OnClickDraft", &CharacterPromoteFlyout::OnClickDraft);
    return true;
}();

using Economy::Resources;

constexpr const char* kFlyoutRoutine = "PromoteFlyoutAnimation";

// Gives 0 when there is no player state or the id is empty, so a racer without a shard type reads
// as owning none.
int Owned(const std::string& currency) {
    QFResourceData* resources = Resources();
    return resources && !currency.empty() ? resources->GetCurrencyAmount(currency) : 0;
}

int RarityOf(const CharacterItem& character) {
    return character.Form ? character.Form->Rarity() : 0;
}

} // namespace

// Looks among the parents first, then asks the UI manager for its hub screen, so the panel need
// not sit under the hub. The result can be null, and callers test it before use.
RosterSuperstarHubController* CharacterPromoteFlyout::Hub() const {
    if (auto* hub = GetComponentInParent<RosterSuperstarHubController>()) {
        return hub;
    }
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>() : nullptr;
}

// Can run again for the same or another racer: the flags, lists and copied widgets are set anew
// each time. A null racer is stored too, which makes OnClickPromote and SendPromote do nothing,
// while the widgets keep what they last showed.
void CharacterPromoteFlyout::Populate(std::shared_ptr<CharacterItem> characterItem) {
    currentCharacter = std::move(characterItem);
    if (!currentCharacter) {
        return;
    }
    const CharacterItem& character = *currentCharacter;
    const CharacterData* row = character.Form;
    const int rarity = RarityOf(character);
    // next owns the promoted racer and preview only points into it, so next has to live until the
    // hub has read the stats below. preview is null when there is no next racer or it is not a
    // RacingCharacterItem; nextOVR is then -1.
    const std::shared_ptr<CharacterItem> next = character.CreateNextSS(true, false);
    auto* preview = dynamic_cast<RacingCharacterItem*>(next.get());
    const int nextOVR = preview ? preview->GetOverallRating() : -1;
    PromoteArt::Load(row && row->ShardType ? row->ShardType->IconTexture() : std::string(), shardArt);

    // Without a table row the cost is 0 and the shard id empty. With one, the cast to float
    // further down keeps the fraction: 30 owned of 120 fills 0.25 of the bar, and 150 of 120 is
    // clamped to 1.
    const int cost = row ? row->PromotionShardCost : 0;
    const std::string shard = row && row->ShardType ? row->ShardType->ID() : std::string();
    const int owned = Owned(shard);
    // A shard cost of 0 or less is a full bar and counts as enough.
    shardFill = cost < 1 ? 1.0f : std::clamp(static_cast<float>(owned) / static_cast<float>(cost), 0.0f, 1.0f);
    if (fillBar_Shards) {
        fillBar_Shards->fillPercent = shardFill;
    }

    const bool canPromote = character.CanPromote();
    // Shards alone decide this: at a cost of 50, 50 owned is ready and 49 is not. A racer that
    // cannot promote is never ready, however many shards are held.
    const bool ready = canPromote && owned >= cost;
    bool othersOwned = true;
    // Lists of two or more entries are checked entry by entry, the shards included; a shorter list
    // leaves othersOwned true. An entry without a currency row is passed over.
    if (row && row->PromoteCurrency.size() >= 2) {
        for (const ItemDataStrings& entry : row->PromoteCurrency) {
            if (entry.GetCurrencyData() && Owned(entry.CurrencyID()) < entry.CurrencyAmount()) {
                othersOwned = false;
            }
        }
    }
    UIUtils::SetShown(FX_PromoteBarReady, ready);
    if (canPromote && owned < cost) {
        // The owned count is large and red, the cost smaller and white: 12 owned of 50 reads 12 /
        // 50.
        UIUtils::SetText(val_Shards, "<size=120%><color=#eb2700>" + std::to_string(owned) +
                                         "<size=100%><color=#ffffff> / " + std::to_string(cost));
    } else {
        UIUtils::SetText(val_Shards, canPromote ? std::string() : OrvCore::OrvLocalization::Get("!!MAX"));
    }
    // Of the next four parts, 20 of 50 shards shows the cannot-promote part and the requirements,
    // 50 of 50 the requirements and the button, and a racer that cannot promote just the max-tier
    // part.
    UIUtils::SetShown(CannotPromoteRoot, canPromote && owned < cost);
    UIUtils::SetShown(MaxTierRoot, !canPromote);
    UIUtils::SetShown(reqsGridObj, canPromote);
    UIUtils::SetShown(PromoteButton, ready);
    // Ready but short of another currency: the button keeps reacting, in its disabled look.
    UIUtils::SetShown(PromoteVFX, ready && othersOwned);
    // Only the look depends on this. OnClickPromote does not read it, so a press still reaches the
    // purchase step, which offers what is short.
    buttonEnabledLook = ready && othersOwned;
    if (PromoteButtonArt) {
        if (buttonEnabledLook) {
            PromoteButtonArt->SetEnabledState();
        } else {
            PromoteButtonArt->SetDisabledState();
        }
    }
    UIUtils::SetShown(shardCheckIcon, ready);
    UIUtils::SetShown(shardFindButtonObj, !ready);

    // The costs the button shows: the shards have their own bar.
    UIUtils::SetText(val_ButtonName,
                     OrvCore::OrvLocalization::Get("!!PROMOTE") + " + <sprite=\"RarityStar\" index=0>");
    // Costs keeps the whole list because OnClickPromote charges from it. shownCosts is for display
    // and also drops entries whose currency row is missing.
    Costs = row ? row->PromoteCurrency : std::vector<ItemDataStrings>{};
    shownCosts.clear();
    for (const ItemDataStrings& entry : Costs) {
        const CurrencyData* currency = entry.GetCurrencyData();
        if (currency && currency->CurrencyCategory() != CurrencyCategoryEnum::CharacterShard) {
            shownCosts.push_back(entry);
        }
    }
    if (PromoteButtonArt) {
        std::vector<UIButtonArt::CostEntry> prices;
        for (const ItemDataStrings& entry : shownCosts) {
            prices.emplace_back(entry.CurrencyID(), entry.CurrencyAmount());
        }
        PromoteButtonArt->UpdateMultipurchaseByCosts(prices);
    }

    UIUtils::SetText(val_TitleText, OrvCore::OrvLocalization::Get(canPromote ? "!!PROMOTE_TO" : "!!MAX"));
    // A racer of rarity 3 shows 4 stars while it can promote, even if shards are short, and its
    // own 3 once it cannot.
    starsShown = canPromote ? rarity + 1 : rarity;
    if (RarityStarsGrid) {
        // The grid is refilled from its template each time.
        for (Engine::Transform* child :
             std::vector<Engine::Transform*>(RarityStarsGrid->transform()->children())) {
            // The template star sits in the same grid and is spared, because PopulateRarityStars
            // below copies it. The loop walks a copy of the child list, since DestroyImmediate
            // takes children out of the real one as it goes.
            if (child->gameObject() != RarityStar.Get()) {
                Engine::Object::DestroyImmediate(child->gameObject());
            }
        }
        WrestlerTileScript::PopulateRarityStars(RarityStarsGrid.Get(), RarityStar.Get(), starsShown, false);
    }
    if (OnActionChangeRarity) {
        // Passes the raised rarity only when the shards suffice, otherwise the present one, so a
        // listener can drop an earlier preview after a switch to a racer that is not ready.
        OnActionChangeRarity(ready ? rarity + 1 : rarity);
    }
    RosterSuperstarHubController* hub = Hub();
    if (ready && hub) {
        hub->UpdateUpgradeStar(rarity + 1);
        hub->UpdateOVR(nextOVR);
        if (preview) {
            hub->PopulateStatsWithPreview(*preview);
        }
    }

    PopulateMoves(character, canPromote);
    PopulateShardSource(character, canPromote);
}

// Builds at most two tooltips: the first equipped move, then either the first alternate ability or
// the first class gem. character must be the object behind currentCharacter, because the tooltips
// are given that shared pointer and not the reference.
void CharacterPromoteFlyout::PopulateMoves(const CharacterItem& character, bool canPromote) {
    moveTips.clear();
    if (MovesGrid) {
        // Walks a copy of the child list for the same reason as the stars. The old tooltips are
        // gone before the new ones are added to the row.
        for (Engine::Transform* child : std::vector<Engine::Transform*>(MovesGrid->children())) {
            Engine::Object::DestroyImmediate(child->gameObject());
        }
    }
    // Makes one tooltip. fill adds the entry that differs between a move, an alternate ability and
    // a gem, and has to run before Populate, which takes the info over.
    auto tip = [&](const std::string& id, auto&& fill) {
        // Recorded before the grid and prefab are tested, so moveTips names the chosen tooltips
        // even when there is nowhere to draw them.
        moveTips.push_back(id);
        if (!MovesGrid || !MovesPrefab) {
            return;
        }
        Engine::GameObject* copy = Engine::Instantiate(MovesPrefab.Get(), MovesGrid.Get());
        copy->SetActive(true);
        copy->transform()->SetLocalScale(Engine::Vector3(kMoveTipScale, kMoveTipScale, 1));
        if (auto* fitter = copy->GetComponent<Engine::ContentSizeFitter>()) {
            fitter->SetEnabled(false);
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(MoveTooltip::infoCharacterItem, currentCharacter);
        info->Add(MoveTooltip::infoAbilityShowUpgradeDesc, canPromote);
        fill(*info);
        if (auto* content = copy->GetComponent<MoveTooltip>()) {
            content->Populate(std::move(info));
        }
    };
    // The first move the superstar has equipped (its active set), as the character tab counts them.
    const auto active = std::find_if(character.AbilitySet.begin(), character.AbilitySet.end(),
                                     [](const auto& card) { return card != nullptr; });
    // Empty slots are skipped: a set of null, A, B gives A. A set without a move adds no tooltip.
    if (active != character.AbilitySet.end()) {
        std::shared_ptr<AbilityItem> move = *active;
        tip(move->AbilityID,
            [&](UIScreen::ScreenInfo& info) { info.Add(MoveTooltip::infoAbilityItem, move); });
    }
    // Has to come before the hook is read. A hook that is still unset counts as off.
    RosterFeatureHooks::EnsureInstalled();
    const CharacterData* row = character.Form;
    // With the hook on, a racer without alternate abilities gets no second tooltip: the gem
    // belongs to the hook being off and is not a fallback.
    if (RosterFeatureHooks::useOpponentActiveAbilities && RosterFeatureHooks::useOpponentActiveAbilities()) {
        const auto alternates = character.GetAlternateAbilities();
        if (!alternates.empty() && alternates.front()) {
            std::shared_ptr<AbilityItem> move = alternates.front();
            tip(move->AbilityID, [&](UIScreen::ScreenInfo& info) {
                info.Add(MoveTooltip::infoIsAlternateAbility, true);
                info.Add(MoveTooltip::infoAbilityItem, move);
            });
        }
    } else if (row && row->CharacterGems[0]) {
        CharacterGemData* gem = row->CharacterGems[0];
        tip(gem->ID(), [&](UIScreen::ScreenInfo& info) { info.Add(MoveTooltip::infoCharacterGem, gem); });
    }
}

// Looks up the loot event by the racer's group and picks among three texts: no event, an event
// named by its row, or an event id whose row is not found.
void CharacterPromoteFlyout::PopulateShardSource(const CharacterItem& character, bool canPromote) {
    // Swaps the first val1 marker for the name; the 6 counts its angle brackets. A text without
    // the marker comes back unchanged.
    auto named = [](std::string text, const std::string& name) {
        if (const std::size_t at = text.find("<val1>"); at != std::string::npos) {
            text.replace(at, 6, name);
        }
        return text;
    };
    // Cleared first so that the event of the racer shown before cannot stay when this one has
    // none.
    loot_jump_event = nullptr;
    const std::string eventID = WrestlerTileScript::GetGachaForCharacterShards(character.SSGroupID);
    if (eventID.empty()) {
        UIUtils::SetText(val_NoGacha, named(OrvCore::OrvLocalization::Get("!!GACHA_SHARDS_NOT_FOUND"),
                                            OrvCore::OrvLocalization::Get(character.Name())));
    } else {
        if (GachaEventDataManager::HasInstance()) {
            loot_jump_event = GachaEventDataManager::Instance().GetData(eventID, true);
        }
        UIUtils::SetText(val_GoToGacha,
                         loot_jump_event
                             ? named(OrvCore::OrvLocalization::Get("!!GACHA_SHARDS_FOUND_IN_SPECIFIC"),
                                     OrvCore::OrvLocalization::Get(loot_jump_event->Name()))
                             : OrvCore::OrvLocalization::Get("!!GACHA_SHARDS_FOUND_IN_GENERIC"));
    }
    // Has to come after the lookup, because it replaces the event text for a racer that cannot
    // promote. loot_jump_event keeps what the lookup found.
    if (!canPromote) {
        UIUtils::SetText(val_GoToGacha, OrvCore::OrvLocalization::Get("!!ROSTER_RARITY_MAXED"));
    }
}

void CharacterPromoteFlyout::OnClickPromote() {
    if (!currentCharacter) {
        return;
    }
    // Every promote cost, the shards included, goes to the purchase step: it sends at once when
    // nothing is short, otherwise it offers the shortfall and sends once that has been bought.
    CityUpsellPopup::CostMap costs;
    // Costs is the full list from the last Populate; shownCosts would leave the shards unpaid.
    for (const ItemDataStrings& entry : Costs) {
        CurrencyAmountParser::Add(costs, entry.CurrencyID(), entry.CurrencyAmount());
    }
    Engine::Ref<CharacterPromoteFlyout> self(this);
    CityUpsellPopup::AttemptPurchase(
        [self] {
            // Buying what is short can take a while, and a panel destroyed in the meantime sends
            // no request.
            if (self) {
                self->SendPromote();
            }
        },
        costs, false, 0, false);
}

// Runs once the costs are covered. The racer is tested again because time may have passed since
// the press, and without a request function nothing is sent or noted.
void CharacterPromoteFlyout::SendPromote() {
    if (!currentCharacter) {
        return;
    }
    PromotePopup::PromoteRequest& request = PromotePopup::SendPromoteRequest();
    if (!request) {
        return;
    }
    // Noted before the request goes, so a refused promotion is noted too, and while the racer and
    // Costs still describe the state before it.
    PromotePopup::NoteUpgradeForAnalytics(currentCharacter->ID, Costs);
    Engine::Ref<CharacterPromoteFlyout> self(this);
    // Keeps the old item alive for the comparison in the callback, since a Populate during the
    // request can replace currentCharacter.
    std::shared_ptr<CharacterItem> before = currentCharacter;
    // The log needs only before, so it is written even when the panel is gone; PromoteCallback
    // runs only while the panel exists.
    request(currentCharacter->ID, [self, before](bool success) {
        if (success && before) {
            QFResourceData* resources = Resources();
            std::shared_ptr<CharacterItem> promoted =
                resources ? resources->GetCharacterBySSGroupID(before->SSGroupID) : nullptr;
            // The new item is found by group, because a promotion gives the racer another ID. An
            // unchanged ID means there is no step to log.
            if (promoted && promoted->ID != before->ID) {
                Engine::Journey::Log("character promote " + before->ID + "->" + promoted->ID + " rarity " +
                                     std::to_string(RarityOf(*before)) + "->" + std::to_string(RarityOf(*promoted)));
            }
        }
        if (self) {
            self->PromoteCallback(success);
        }
    });
}

// A refused request leaves the panel open as it was, so the button can be pressed again.
void CharacterPromoteFlyout::PromoteCallback(bool success) {
    if (!success) {
        return;
    }
    // Both presentations run: the hub's plays the stand's promotion effects and ends on the parts
    // panel, as a promotion from the parts panel does; this panel's own then closes it at once and
    // keeps the hub's animation flag up while it slides out.
    if (RosterSuperstarHubController* hub = Hub()) {
        hub->PromoteAnimation();
    }
    PromoteAnimation();
}

void CharacterPromoteFlyout::OnClickDraft() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->OnClickButton(MenuType::Store);
    }
}

void CharacterPromoteFlyout::OnClickFindShard() {
    RosterSuperstarXPSpinner::FindShardOf(currentCharacter ? currentCharacter->Form : nullptr);
}

// Closes the panel in a fixed order: wait until the hub has focus, lock input, close, pause, then
// refresh the hub's stats. Without a hub nothing happens.
void CharacterPromoteFlyout::PromoteAnimation() {
    RosterSuperstarHubController* found = Hub();
    if (!found) {
        return;
    }
    // The routine runs on the hub: closing this panel deactivates it.
    Engine::Ref<RosterSuperstarHubController> hub(found);
    // Named apart from the hub's own promote routine, which runs beside this one.
    found->StopRoutine(kFlyoutRoutine);
    // Raised before the routine starts, so it is already up during the wait for focus. An earlier
    // run stopped just above never reached the line that lowers it; the new run does that instead.
    found->isLevelUpAnimationPlaying = true;
    found->StartRoutine(
        [hub]() -> Engine::Routine {
            // The hub's promotion effect shows while this runs.
            UIUtils::ShownScope vfx(hub ? hub->PromoteVFX : Engine::Ref<Engine::GameObject>());
            // The hub can be destroyed in any frame spent waiting, so the Ref is tested before
            // each read of hasFocus and once more after the loop.
            while (hub && !hub->hasFocus) {
                co_await Engine::NextFrame{};
            }
            if (!hub) {
                co_return;
            }
            // Taken only after the wait, as a lock held earlier could keep the player from closing
            // whatever has the focus. The scope releases it on every way out, co_return included.
            InputLock::Scope lock;
            // When the panel is already closed, the pause is skipped as well and the refresh
            // follows at once.
            if (hub->isPromoteFlyoutShown) {
                hub->OnClosePromoteFlyout();
                co_await Engine::WaitForSeconds{kCloseSeconds};
            }
            // The pause gives the hub another chance to go away, so the earlier test no longer
            // holds.
            if (!hub) {
                co_return;
            }
            // Lowered before RefreshStats, so the refresh does not run with the animation flag
            // still up.
            hub->isLevelUpAnimationPlaying = false;
            hub->RefreshStats();
        },
        kFlyoutRoutine);
}

// Builds the widgets in code and stores them in the Refs that Populate writes to. Texts that
// depend on the racer start empty, so Populate has to run before the panel is shown.
void CharacterPromoteFlyout::FillTemplate(CharacterPromoteFlyout& flyout) {
    using namespace ScreenLayout;
    Engine::Transform* panel = flyout.gameObject()->transform();
    auto label = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size, int font) {
        return Label(Box(name, panel, at, size), "", font);
    };
    auto part = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size) { return Box(name, panel, at, size); };
    flyout.val_TitleText.Reset(label("Title", {-200, 70}, {560, 50}, 34));
    flyout.val_Shards.Reset(label("Shards", {-250, 10}, {400, 50}, 32));
    flyout.val_GoToGacha.Reset(label("GoToGacha", {-250, -60}, {460, 50}, 26));
    flyout.val_NoGacha.Reset(label("NoGacha", {-250, -110}, {460, 50}, 24));
    flyout.FX_PromoteBarReady.Reset(part("BarReady", {-250, 10}, {420, 60}));
    flyout.PromoteVFX.Reset(part("PromoteVFX", {250, -60}, {340, 140}));
    flyout.CannotPromoteRoot.Reset(part("CannotPromote", {250, 40}, {340, 50}));
    flyout.MaxTierRoot.Reset(part("MaxTier", {250, 40}, {340, 50}));
    flyout.reqsGridObj.Reset(part("Reqs", {0, -20}, {200, 60}));
    flyout.shardCheckIcon.Reset(part("ShardCheck", {-20, 10}, {40, 40}));
    Engine::GameObject* find = part("ShardFind", {-20, 10}, {60, 40});
    find->AddComponent<Engine::Button>()->onClick.AddPersistentListener(&flyout, "OnClickFindShard");
    flyout.shardFindButtonObj.Reset(find);
    Engine::GameObject* button = Box("PromoteButton", panel, {250, -60}, {320, 100});
    Paint(button, Engine::Color(0.16f, 0.45f, 0.85f));
    // By name, so that the hub made from the template calls its own panel.
    button->AddComponent<Engine::Button>()->onClick.AddPersistentListener(&flyout, "OnClickPromote");
    flyout.val_ButtonName.Reset(Label(Box("Label", button->transform(), {0, 15}, {300, 50}), "", 30));
    flyout.PromoteButton.Reset(button);
    // The art component works on the object it sits on, so it is given that object's own Image and
    // Button, plus a price label under the button's name.
    auto* art = button->AddComponent<UIButtonArt>();
    art->img_Background.Reset(button->GetComponent<Engine::Image>());
    art->val_PurchaseCost.Reset(KeyLabel(Box("Price", button->transform(), {0, -30}, {300, 30}), "", 24));
    art->parentButton.Reset(button->GetComponent<Engine::Button>());
    flyout.PromoteButtonArt.Reset(art);
    // Shards come from the store's loot boxes: the panel's way there, under the promote button.
    Engine::GameObject* store = Box("StoreButton", panel, {250, -170}, {240, 60});
    Paint(store, Engine::Color(0.2f, 0.2f, 0.3f));
    store->AddComponent<Engine::Button>()->onClick.AddPersistentListener(&flyout, "OnClickDraft");
    KeyLabel(Box("Label", store->transform(), {0, 0}, {220, 50}), "!!BUTTON_STORE", 26);
    flyout.shardArt.Reset(ArtImage("ShardArt", panel, {-420, 10}, {50, 50}));
    Engine::GameObject* track = part("ShardTrack", {-250, -20}, {400, 12});
    Paint(track, Engine::Color(0.1f, 0.1f, 0.1f));
    // Starts as wide as its track, 400. The bar gets both rectangles, and Populate sets its
    // fillPercent between 0 and 1.
    Engine::GameObject* fill = Box("ShardFill", track->transform(), {0, 0}, {400, 12});
    Paint(fill, Engine::Color(0.3f, 0.8f, 0.3f));
    auto* bar = track->AddComponent<UIWidthFillBar>();
    bar->Track.Reset(track->GetComponent<Engine::RectTransform>());
    bar->Fill.Reset(fill->GetComponent<Engine::RectTransform>());
    flyout.fillBar_Shards.Reset(bar);
    Engine::GameObject* stars = part("RarityStars", {200, 120}, {300, 40});
    auto* starsLayout = stars->AddComponent<Engine::HorizontalLayoutGroup>();
    // With child control off, the layout places the stars but leaves their 36 by 36 size alone.
    starsLayout->SetChildControlWidth(false);
    starsLayout->SetChildControlHeight(false);
    Engine::GameObject* star = Box("RarityStar", stars->transform(), {0, 0}, {36, 36});
    Paint(star, Engine::Color(1, 1, 1));
    // Hidden because it only serves as the source of copies. It is a child of the grid it fills,
    // which is why Populate skips it when clearing.
    star->SetActive(false);
    flyout.RarityStarsGrid.Reset(stars);
    flyout.RarityStar.Reset(star);
    Engine::GameObject* moves = part("MovesGrid", {-250, -170}, {340, 110});
    auto* movesLayout = moves->AddComponent<Engine::HorizontalLayoutGroup>();
    movesLayout->SetChildControlWidth(false);
    movesLayout->SetChildControlHeight(false);
    flyout.MovesGrid.Reset(moves->transform());
    // Registering comes before the load, which asks for the template by its path.
    MoveTooltip::RegisterTemplate();
    flyout.MovesPrefab.Reset(Engine::Resources::Load(MoveTooltip::kTemplatePath));
}
