/*
 * Shows one superstar's level, moves and promotion progress on a tab and hands its buttons on to
 * the level-up popup, the move tooltip and the hub. Populate and RefreshContent choose the
 * character record and pass it to Fill, which has CharacterTabView::Of work out what to show and
 * then writes the result into the widgets. Fill also keeps the character and its two moves, which
 * the click handlers and the promote animation use later, so those do nothing useful before a
 * fill. The widgets come from BuildTab, whose buttons find their handlers through the method names
 * registered at startup.
 */
#include "roster/superstar/RosterSuperstarCharacterController_TabSceen.h"

#include <algorithm>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "navigation/TopMenuController.h"
#include "roster/levelup/CharacterLevelUpPopup.h"
#include "roster/moves/MoveTooltip.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Tab = RosterSuperstarCharacterController_TabSceen;

// BuildTab wires its buttons by these strings, so a renamed handler has to be changed in both
// places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Tab>("OnClickLevelUp", &Tab::OnClickLevelUp);
    Register<Tab>("OnClickMoveInfo", &Tab::OnClickMoveInfo);
    Register<Tab>("OnClickActiveMoveInfo", &Tab::OnClickActiveMoveInfo);
    Register<Tab>("OnClickPassiveMoveInfo", &Tab::OnClickPassiveMoveInfo);
    Register<Tab>("OnClickPromote", &Tab::OnClickPromote);
    Register<Tab>("CloseToolTip", &Tab::CloseToolTip);
    Register<RosterSuperstarMoveTile>("OnClickMoveInfo", &RosterSuperstarMoveTile::OnClickMoveInfo);
    return true;
}();

void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void ShowMoveTip(Engine::GameObject* root, const UIToolTipController::ConfigPtr& config,
                 const Engine::Ref<Engine::GameObject>& prefab, const std::shared_ptr<CharacterItem>& character,
                 const std::shared_ptr<AbilityItem>& move) {
    // A tooltip is optional: with no controller, no prefab or no root the click is simply ignored.
    // A missing config is replaced by a default one further down.
    if (!UIToolTipController::HasInstance() || !prefab || !root) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The tooltip screen gets its data by key, so these two names are a contract with whatever
    // prefab is shown.
    info->Add("infoCharacterItem", character);
    info->Add("infoAbilityItem", move);
    UIToolTipController::Instance()->Show(root, config ? config : std::make_shared<UIToolTipController::Config>(),
                                          prefab.Get(), std::move(info), -1);
}

std::shared_ptr<CharacterItem> SavedOfGroup(const std::string& group) {
    // An empty group is turned away first, since it would otherwise match any saved character
    // whose own group is empty.
    if (group.empty() || !PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    // The first match wins. The result shares the saved record and is not a copy, so a change made
    // through it changes the save data.
    for (const auto& owned : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
        if (owned && owned->SSGroupID == group) {
            return owned;
        }
    }
    return nullptr;
}

} // namespace

// ---- move tile ----------------------------------------------------------------------------------

void RosterSuperstarMoveTile::Populate(std::shared_ptr<AbilityItem> activeItem, bool locked,
                                       std::shared_ptr<CharacterItem> character, bool upgradeDesc) {
    (void)upgradeDesc;
    abilitytem = std::move(activeItem);
    characterItem = std::move(character);
    showUpgradeDesc = false;
    // With no ability, no form or an empty texture name nothing is loaded and the image keeps what
    // it had.
    if (abilitytem && abilitytem->Form() && img_AbilityIcon && !abilitytem->Form()->MoveCardIconTexture().empty()) {
        UIAssets::Current().LoadLooseTextureToImage(abilitytem->Form()->MoveCardIconTexture(), img_AbilityIcon.Get(),
                                                    nullptr, {});
    }
    UIUtils::SetShown(Lock_Root, locked);
    // The next level is simply one more than the current one, so a tile without an ability reads 0
    // and 1.
    const int level = abilitytem ? abilitytem->AbilityLevel() : 0;
    SetLabel(val_LevelNum, std::to_string(level));
    SetLabel(val_NextLevelNum, std::to_string(level + 1));
    isLocked = locked;
}

// The choice rests on isLocked as the last Populate left it. To get the unlock tween, play it
// while the tile still holds the locked state; after a refill with the move unlocked, the level-up
// tween is taken instead.
void RosterSuperstarMoveTile::PlayeUpgradeUnlockTween() {
    const auto& tween = isLocked ? UnlockTween : LevelUpTween;
    if (tween) {
        tween->Play();
    }
}

void RosterSuperstarMoveTile::OnClickMoveInfo() {
    ShowMoveTip(toolTipRoot ? toolTipRoot.Get() : gameObject(), moveToolTipConfig, moveToolTipPrefab, characterItem,
                abilitytem);
}

// ---- what the tab shows -------------------------------------------------------------------------

CharacterTabView CharacterTabView::Of(const CharacterItem& character, int levelCap, int rankLevel, int ownedShards) {
    // Everything is worked out here without touching a widget; Fill alone writes it to the screen.
    CharacterTabView view;
    const int level = character.Level;
    // Level 12 under a cap of 20 reads "12 / 20", while level 20 reads just "20".
    const std::string text = level >= levelCap ? std::to_string(level)
                                               : std::to_string(level) + " / " + std::to_string(levelCap);
    view.levelText = Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get("!!LEVEL")) + " " + text;
    view.levelButtonShown = level < levelCap;
    view.maxShown = level >= levelCap;
    // The superstar's own cap and the player's rank are two separate limits. Level 20 with cap 20
    // and rank 30 asks for a higher rarity; level 30 at rank 30 reports the level cap, whatever
    // the superstar's cap is; level 10 with cap 20 and rank 30 gives no message.
    if (level < rankLevel) {
        if (level >= levelCap) {
            view.capMessage = OrvCore::OrvLocalization::Get("!!LEVELUP_RARITY_INCREASE_NEEDED");
        }
    } else {
        view.capMessage = OrvCore::OrvLocalization::Get("!!LEVEL_CAP_REACHED");
    }
    // The last move of each kind is the one shown.
    for (const auto& move : character.AbilitySet) {
        if (move) {
            view.active = move;
        }
    }
    for (const auto& move : character.PassiveAbilitySet) {
        if (move) {
            view.passive = move;
        }
    }
    // The lock state comes from the full ability list, where the passive is found by identity, not
    // by name or level. If it is not listed there, passiveLocked keeps its default.
    if (view.passive) {
        for (const auto& entry : character.GetAllAbilities(MiscParams::AbilityRevealRarityMax())) {
            if (entry.ability == view.passive) {
                view.passiveLocked = !entry.unlocked;
                break;
            }
        }
    }
    view.canPromote = character.CanPromote();
    if (view.canPromote && character.Form) {
        const int cost = character.Form->PromotionShardCost;
        // A cost below 1 counts as a full bar, which also avoids dividing by zero. Otherwise 30
        // shards of 120 fill 0.25, and 150 of 120 are clamped to 1.
        view.shardFill = cost < 1 ? 1.0f : std::clamp(float(ownedShards) / float(cost), 0.0f, 1.0f);
        view.promoteReady = ownedShards >= cost;
        view.promoteText = OrvCore::OrvLocalization::Get("!!BUTTON_EVO");
        // The badge follows the form's own isPromotable answer, not promoteReady, so the two can
        // differ.
        view.badgeShown = character.Form->isPromotable();
    } else {
        // This also covers a character that says it can be promoted but has no form to give a
        // cost. Clearing the flag lets Fill choose every promotion widget from canPromote alone.
        view.canPromote = false;
        view.promoteText = OrvCore::OrvLocalization::Get("!!MAX");
    }
    return view;
}

// ---- the tab ------------------------------------------------------------------------------------

Tab::LevelUpHook& Tab::RaiseLevelUpPopup() {
    // The hook is returned by reference, so a caller can assign another function in place of the
    // popup. It lives for the whole run and is shared by all tabs.
    static LevelUpHook hook = [](const std::shared_ptr<CharacterItem>& character) {
        CharacterLevelUpPopup::RaiseLevelUpPopup(character);
    };
    return hook;
}

void Tab::Cleanup() {
    CloseToolTip();
    UITabScreen::Cleanup();
}

void Tab::Populate(UIScreen::InfoPtr info) {
    // Without a character in the info the tab keeps what it showed before.
    auto character = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacter) : nullptr;
    if (!character) {
        return;
    }
    if (EvoSequenceController::HasInstance()) {
        std::shared_ptr<CharacterItem> before;
        if (EvoSequenceController::Instance()->TryGetPrevWrestler(character->SSGroupID, before) && before) {
            Fill(before);
        }
    }
    // The saved record of the group is preferred to the one passed in, which serves only when the
    // player has none saved.
    auto saved = SavedOfGroup(character->SSGroupID);
    Fill(saved ? saved : character);
}

void Tab::RefreshContent() {
    if (!characterItem) {
        return;
    }
    // The record is looked up again by group instead of refilling from the held pointer, because
    // the save may by now hold a different object for the same superstar. If none is found, the
    // display stays as it is.
    if (auto saved = SavedOfGroup(characterItem->SSGroupID)) {
        Fill(saved);
    }
}

void Tab::Fill(const std::shared_ptr<CharacterItem>& character) {
    // The held items are replaced before the null check, so filling with null leaves no old
    // character or move for a later click to act on, even though the widgets are not cleared.
    characterItem = character;
    activeAbilityItem.reset();
    passiveAbilityItem.reset();
    if (!character) {
        return;
    }
    if (UIManager::HasInstance()) {
        if (auto* hub = UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()) {
            hub->UpdateSimpleLevelText();
        }
    }
    const int cap = CharacterLevelDataManager::Instance().GetLevelCap(character.get());
    // Missing player data counts as rank 0 and no shards, so a promotion that costs anything is
    // then not ready.
    const int rank = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->GetRankLevel() : 0;
    int owned = 0;
    if (character->Form && character->Form->ShardType && PlayerInfoScript::HasInstance()) {
        owned = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrencyAmount(character->Form->ShardType->ID());
    }
    shown = CharacterTabView::Of(*character, cap, rank, owned);

    SetLabel(val_Level, shown.levelText);
    // The button and the MAX label occupy the same spot in the template. One is shown below the
    // level cap and the other from it upwards, so they are not seen together.
    if (levelButton) {
        levelButton->SetInteractable(shown.levelButtonShown);
        levelButton->gameObject()->SetActive(shown.levelButtonShown);
    }
    UIUtils::SetShown(maxObj, shown.maxShown);
    if (!shown.capMessage.empty()) {
        SetLabel(val_maxMeassage, shown.capMessage);
    }
    if (character->Form) {
        SetLabel(val_CommanderName, OrvCore::OrvLocalization::Get(character->Form->NameAlt()));
        if (img_Commander && !character->Form->PortraitAlt().empty()) {
            UIAssets::Current().LoadLooseTextureToImage(character->Form->PortraitAlt(), img_Commander.Get(), nullptr,
                                                        {});
        }
    }
    if (img_Country) {
        WrestlerTileScript::PopulateCountryFlagODL(character.get(), img_Country.Get());
    }
    // Kept for OnClickMoveInfo, which takes the move from here and not from the tile.
    activeAbilityItem = shown.active;
    passiveAbilityItem = shown.passive;
    // The active move is shown unlocked in every case; only the passive carries a lock state.
    if (shown.active && ActiveAbilityMoveTile) {
        ActiveAbilityMoveTile->Populate(shown.active, false, character, shown.promoteReady);
    }
    if (shown.passive && PassiveAbilityMoveTile) {
        PassiveAbilityMoveTile->Populate(shown.passive, shown.passiveLocked, character, shown.promoteReady);
    }
    // A superstar without a passive hides the whole block, so the passive tile needs no clearing.
    UIUtils::SetShown(PassiveAbility_Root, shown.passive != nullptr);
    // No form counts as rarity 0, which makes the next icon rarity 1.
    const int rarity = character->Form ? character->Form->Rarity() : 0;
    if (img_RarityIcon) {
        WrestlerTileScript::PopulateRarityIcon(img_RarityIcon.Get(), rarity);
    }
    if (img_NextRarityIcon) {
        WrestlerTileScript::PopulateRarityIcon(img_NextRarityIcon.Get(), rarity + 1);
    }
    if (progBarFillRect) {
        // The width is read from the track at fill time: a quarter full bar on the template's
        // track of 640 is 160 wide. Without a track the bar shrinks to nothing.
        const float track = progBarTrackRect ? progBarTrackRect->rect().width : 0.0f;
        progBarFillRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, shown.shardFill * track);
    }
    // The three promotion states exclude each other: base while shards are missing, ready once
    // they suffice, maxed when no promotion is left. Their backgrounds lie on top of one another,
    // so two conditions true at once would hide one of them.
    UIUtils::SetShown(BG_Base, shown.canPromote && !shown.promoteReady);
    for (const auto* ready : {&BG_Ready, &nextRarity_Root, &ActiveAbility_BG_Ready, &PassiveAbility_BG_Ready}) {
        UIUtils::SetShown(*ready, shown.canPromote && shown.promoteReady);
    }
    showMoveUpgradeDesc = shown.canPromote && shown.promoteReady;
    UIUtils::SetShown(BG_Maxed, !shown.canPromote);
    SetLabel(val_PromtoeButtonText, shown.promoteText);
    if (buttonPromote) {
        // The button works even while shards are missing, since a click only opens the hub's
        // promote panel.
        buttonPromote->SetInteractable(shown.canPromote);
    }
    UIUtils::SetShown(enhanceStackSpawner, shown.badgeShown);
}

void Tab::Update() {
    // The tab is stretched over its parent again every frame: anchors at the corners with a size
    // delta of zero give it the parent's exact size, whatever size the template had. An animation
    // on this rect's own place or size would be overwritten, so animate the blocks inside it
    // instead.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetLocalPosition({0, 0, 0});
        rect->SetSizeDelta({0, 0});
    }
    if (TEST_ANIM) {
        // The switch is cleared before the call, so setting it once gives one run.
        TEST_ANIM = false;
        TriggerPromoteAnimation(nullptr);
    }
}

// Runs whenever the tab is hidden, not just on Cleanup. The top menu gets one fixed set of
// currency bars here, regardless of what was shown before the tab opened.
void Tab::OnDisable() {
    CloseToolTip();
    if (TopMenuController::HasInstance()) {
        TopMenuController::Instance()->SetCurrencyBars(true, false, true, true, false, false, false, false, false, "",
                                                       true);
    }
}

// The tooltip controller is shared, so this closes whichever tooltip is open, not only one raised
// by this tab.
void Tab::CloseToolTip() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->CloseIfOpen();
    }
}

void Tab::OnClickLevelUp() {
    // The hook may have been set empty and the tab may not have been filled yet; in both cases the
    // click does nothing.
    if (const auto& raise = RaiseLevelUpPopup(); raise && characterItem) {
        raise(characterItem);
    }
}

void Tab::OnClickMoveInfo(bool isActiveAbility) {
    const auto& tile = isActiveAbility ? ActiveAbilityMoveTile : PassiveAbilityMoveTile;
    // The tooltip hangs on the tile's root when there is one, otherwise on the tab itself, so a
    // missing tile does not stop it.
    Engine::GameObject* root = tile && tile->toolTipRoot ? tile->toolTipRoot.Get() : gameObject();
    ShowMoveTip(root, moveToolTipConfig, moveToolTipPrefab, characterItem,
                isActiveAbility ? activeAbilityItem : passiveAbilityItem);
}

void Tab::OnClickPromote() {
    // The hub's promote panel offers the promotion.
    if (UIManager::HasInstance()) {
        if (auto* hub = UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()) {
            hub->OnClickPromoteFlyout();
        }
    }
}

void Tab::TriggerPromoteAnimation(const std::shared_ptr<PromoteChangeData>& data) {
    (void)data;
    // Only the true or false answer is used; the mode is taken because the call requires it. This
    // method plays the opening swell alone and does not start the presentation or remove it from
    // the queue.
    EvoSequenceMode mode = EvoSequenceMode::None;
    if (!characterItem || !EvoSequenceController::HasInstance() ||
        !EvoSequenceController::Instance()->ShouldShowPresentation(characterItem->SSGroupID, mode)) {
        return;
    }
    // A promote routine left in the hub's slot would run on over the start tween.
    if (UIManager::HasInstance()) {
        if (auto* hub = UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>();
            hub && hub->PromoteAnimationCo) {
            // The routine is stopped before its handle is cleared, because the handle is what
            // identifies it. The empty handle then tells later checks of the hub's slot that
            // nothing is running.
            hub->StopRoutine(hub->PromoteAnimationCo);
            hub->PromoteAnimationCo = {};
        }
    }
    if (PromoteStartsTween) {
        PromoteStartsTween->Play();
    }
}

// ---- template -----------------------------------------------------------------------------------

namespace {

using namespace ScreenLayout;

const Engine::Color kPanel(0.1f, 0.12f, 0.2f, 0.85f);

// The click handler is a method of the tab, not of the tile, and is passed in by its registered
// name. The next-level label and the two tweens are left unset here, which the tile's methods
// allow for by testing them before use.
RosterSuperstarMoveTile* MoveTile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                  Tab* tab, const char* method) {
    Engine::GameObject* root = Box(name, parent, center, {180, 180});
    auto* tile = root->AddComponent<RosterSuperstarMoveTile>();
    tile->img_AbilityIcon.Reset(Paint(root, Engine::Color::white()));
    tile->val_LevelNum.Reset(Label(Box("Level", root->transform(), {55, -65}, {60, 40}), "", 26));
    Engine::GameObject* lock = Box("Lock", root->transform(), {0, 0}, {180, 180});
    // The shade lets taps through, so a locked move can still be opened to read its tooltip.
    Paint(lock, Engine::Color(0, 0, 0, 0.6f))->raycastTarget = false;
    lock->SetActive(false);
    tile->Lock_Root.Reset(lock);
    tile->toolTipRoot.Reset(root);
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tab, method);
    return tile;
}

Engine::GameObject* BuildTab() {
    // Built without a parent, so this size is only a starting value until Update stretches the tab
    // over the parent it is given.
    Engine::GameObject* root = Box("CharacterTab", nullptr, {0, 0}, {1040, 1200});
    auto* tab = root->AddComponent<Tab>();
    Engine::Transform* top = root->transform();
    Engine::GameObject* level = Box("LevelPanel", top, {0, 480}, {1000, 180});
    Paint(level, kPanel);
    tab->val_Level.Reset(Label(Box("Level", level->transform(), {-200, 40}, {560, 70}), "", 40));
    tab->val_maxMeassage.Reset(Label(Box("CapMessage", level->transform(), {-200, -40}, {560, 56}), "", 28));
    Engine::GameObject* max = Box("Max", level->transform(), {330, 0}, {260, 100});
    Label(max, "MAX", 36);
    tab->maxObj.Reset(max);
    tab->levelButton.Reset(MakeButton("LevelUp", level->transform(), {330, 0}, {260, 100}, "Level up"));
    tab->levelButton->onClick.AddPersistentListener(tab, "OnClickLevelUp");

    Engine::GameObject* commander = Box("Commander", top, {0, 230}, {1000, 260});
    Paint(commander, kPanel);
    tab->img_Commander.Reset(Paint(Box("Portrait", commander->transform(), {-380, 0}, {200, 220}), Engine::Color::white()));
    tab->val_CommanderName.Reset(Label(Box("Name", commander->transform(), {100, 60}, {700, 70}), "", 40));
    tab->img_Country.Reset(Paint(Box("Flag", commander->transform(), {100, -50}, {90, 60}), Engine::Color::white()));

    Engine::GameObject* moves = Box("Moves", top, {0, -60}, {1000, 280});
    Paint(moves, kPanel);
    Engine::GameObject* active = Box("ActiveAbility", moves->transform(), {-250, 0}, {400, 260});
    tab->ActiveAbility_Root.Reset(active);
    tab->ActiveAbilityMoveTile.Reset(MoveTile("ActiveMoveTile", active->transform(), {0, 0}, tab, "OnClickActiveMoveInfo"));
    Engine::GameObject* activeReady = Box("ActiveReady", active->transform(), {150, 100}, {40, 40});
    Paint(activeReady, Engine::Color(0.4f, 1, 0.5f));
    tab->ActiveAbility_BG_Ready.Reset(activeReady);
    Engine::GameObject* passive = Box("PassiveAbility", moves->transform(), {250, 0}, {400, 260});
    tab->PassiveAbility_Root.Reset(passive);
    tab->PassiveAbilityMoveTile.Reset(MoveTile("PassiveMoveTile", passive->transform(), {0, 0}, tab, "OnClickPassiveMoveInfo"));
    Engine::GameObject* passiveReady = Box("PassiveReady", passive->transform(), {150, 100}, {40, 40});
    Paint(passiveReady, Engine::Color(0.4f, 1, 0.5f));
    tab->PassiveAbility_BG_Ready.Reset(passiveReady);
    tab->moveToolTipConfig = std::make_shared<UIToolTipController::Config>();
    // With no prefab the move tooltips stay silent, so the tooltip's template has to be registered
    // before a tab is built.
    tab->moveToolTipPrefab.Reset(Engine::Resources::Load(MoveTooltip::kTemplatePath));
    // Both tiles share the tab's single config object, so a setting changed through one applies to
    // all three. They were made just above, so they need no null test.
    for (auto* tile : {tab->ActiveAbilityMoveTile.Get(), tab->PassiveAbilityMoveTile.Get()}) {
        tile->moveToolTipConfig = tab->moveToolTipConfig;
        tile->moveToolTipPrefab = tab->moveToolTipPrefab;
    }

    Engine::GameObject* promote = Box("Promotion", top, {0, -380}, {1000, 300});
    // The three backgrounds fill the same rect and come before the icons, the bar and the button,
    // because later siblings are drawn on top.
    Engine::GameObject* base = Box("BGBase", promote->transform(), {0, 0}, {1000, 300});
    Paint(base, kPanel);
    tab->BG_Base.Reset(base);
    Engine::GameObject* ready = Box("BGReady", promote->transform(), {0, 0}, {1000, 300});
    Paint(ready, Engine::Color(0.15f, 0.35f, 0.2f, 0.85f));
    tab->BG_Ready.Reset(ready);
    Engine::GameObject* maxed = Box("BGMaxed", promote->transform(), {0, 0}, {1000, 300});
    Paint(maxed, Engine::Color(0.3f, 0.3f, 0.3f, 0.85f));
    tab->BG_Maxed.Reset(maxed);
    tab->img_RarityIcon.Reset(Paint(Box("RarityIcon", promote->transform(), {-420, 60}, {80, 80}), Engine::Color::white()));
    Engine::GameObject* next = Box("NextRarity", promote->transform(), {420, 60}, {80, 80});
    tab->nextRarity_Root.Reset(next);
    tab->img_NextRarityIcon.Reset(Paint(next, Engine::Color::white()));
    Engine::GameObject* track = Box("ShardTrack", promote->transform(), {0, 60}, {640, 40});
    Paint(track, Engine::Color(0, 0, 0, 0.5f));
    // The track and the fill are both kept as rects: Fill measures the first to set the width of
    // the second, which starts out at the full 640.
    tab->progBarTrackRect.Reset(dynamic_cast<Engine::RectTransform*>(track->transform()));
    Engine::GameObject* fill = Box("ShardFill", track->transform(), {0, 0}, {640, 40});
    Paint(fill, Engine::Color(0.4f, 0.8f, 1.0f));
    tab->progBarFillRect.Reset(dynamic_cast<Engine::RectTransform*>(fill->transform()));
    // MakeButton hands its label back through this pointer. The text starts empty because Fill
    // writes either the promote caption or the maxed one.
    Engine::TextLabel* promoteText = nullptr;
    tab->buttonPromote.Reset(MakeButton("Promote", promote->transform(), {0, -70}, {360, 110}, "", &promoteText));
    tab->buttonPromote->onClick.AddPersistentListener(tab, "OnClickPromote");
    tab->val_PromtoeButtonText.Reset(promoteText);
    Engine::GameObject* badge = Box("EnhanceBadge", promote->transform(), {200, -40}, {50, 50});
    Label(badge, "!", 36);
    tab->enhanceStackSpawner.Reset(badge);
    // A pending promotion swells the promote block as the tab opens on it; the closing tween is
    // the matching settle, kept for screens that end the swell themselves.
    tab->PromoteStartsTween.Reset(ScreenLayout::Scale(promote, root->transform(), "PromoteStartsTween", 1.0f, 1.08f, 0.25f));
    tab->PromoteEndsTween.Reset(ScreenLayout::Scale(promote, root->transform(), "PromoteEndsTween", 1.08f, 1.0f, 0.25f));
    return root;
}

} // namespace

void Tab::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTab);
    }
    // An entry already present for the short name is kept, so a path set earlier is not replaced.
    // Together with the test above this makes repeated calls harmless.
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
