/*
 * Builds the level-up popup in code and drives it from a queued push to the reply of the level-up
 * request. PushRoutine takes the superstar out of the screen info and fills the labels; after that
 * each accepted target change redraws the panel and computes the gains again, so the deltas match
 * the target on screen. The panel holds the target, the prices and the state, while the popup
 * holds the superstar, a copy of it at the target level and the three gains. The level-up button
 * runs a check, then the request, then a callback that hands the gains to the hub and closes the
 * popup.
 */
#include "roster/levelup/CharacterLevelUpPopup.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/levelup/LevelUpRequest.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/UIAssets.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// An empty reference is skipped, so callers need no test for a label the template leaves out.
void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (Engine::TextLabel* l = label.Get()) {
        l->SetText(text);
    }
}

// Guards the places that need a stat or a gem sprite of a colour; other gem types have neither
// here.
bool IsColour(GemType gem) {
    switch (gem) {
    case GemType::Red:
    case GemType::Blue:
    case GemType::Green:
    case GemType::Yellow:
    case GemType::Purple: return true;
    default: return false;
    }
}

// The stat of the superstar's main gem type; 0 when that is none of the five colours.
int Attack(const CharacterItem& character) {
    const GemType gem = character.GetMainGemType();
    // The colour test comes first, so StatForGemType is asked about the five colours only.
    return IsColour(gem) ? character.GetStat(CharacterInfoTooltip::StatForGemType(gem)) : 0;
}

} // namespace

void CharacterLevelUpPopup::RaiseLevelUpPopup(std::shared_ptr<CharacterItem> characterItem) {
    if (!characterItem || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The superstar travels under the key that PushRoutine reads back. TryGet there asks for the
    // same shared_ptr type, so the two have to change together.
    info->Add(infoCharacterItem, std::move(characterItem));
    UIManager::Instance()->QueuePush(kShortName, info);
}

Engine::Routine CharacterLevelUpPopup::PushRoutine(InfoPtr info) {
    // A missing info gives a null superstar, and the popup then closes itself instead of filling
    // labels from nothing.
    characterItem = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacterItem) : nullptr;
    if (characterItem) {
        titleString = OrvCore::OrvLocalization::Get("!!BUTTON_LEVELUP");
        // The frame shows a counter of each currency the cost tiles price.
        panel.askCounterBar = [this](const std::string& currencyID) { CreateResourceBar(currencyID); };
        // Comes after askCounterBar is set, because filling reaches panel.FillCostTiles, which
        // calls it. The callback can hold a bare this since the panel is a member of the popup.
        Fill();
    } else {
        CloseScreen();
    }
    // The base push is awaited on both paths, also after CloseScreen. The info is moved only here,
    // after its last read.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Needs characterItem to be set, as it is dereferenced at once. What is written here does not
// depend on the target level; everything that does goes through RefreshPanel at the end.
void CharacterLevelUpPopup::Fill() {
    const CharacterItem& character = *characterItem;
    SetText(val_CharacterName, character.Name());
    SetText(val_CommanderName, character.Form ? character.Form->NameAlt() : std::string());
    SetText(val_Power, std::to_string(character.GetPower()));
    // Stat index 0 is the health figure, here and in ComputeGains, so both must use the same index
    // for the delta to fit the label.
    SetText(val_Health, std::to_string(character.GetStat(0)));
    SetText(val_Attack, std::to_string(Attack(character)));
    // Form may be null: the commander name is then blank and the portrait stays as the template
    // has it.
    if (img_Portrait && character.Form) {
        UIAssets::Current().LoadLooseTextureToImage(character.PortraitTextureAltCombined(),
                                                    img_Portrait.Get(), {}, {});
    }
    const GemType gem = character.GetMainGemType();
    if (SharedSpritesHolder::HasInstance()) {
        const SharedSpritesHolder* sprites = SharedSpritesHolder::Instance();
        if (img_Class) {
            img_Class->SetSprite(sprites->GetClassIcon(gem, false));
        }
        // The class icon is set for whatever the main gem type is, the attack gem only for a
        // colour; otherwise its sprite is left alone.
        if (img_AttackGem && IsColour(gem)) {
            img_AttackGem->SetSprite(sprites->GetGemSprite(gem));
        }
    }
    if (img_Tier) {
        img_Tier->SetSprite(WrestlerTileScript::GetTierSprite(&character));
    }
    RefreshPanel();
}

void CharacterLevelUpPopup::RefreshPanel() {
    // Runs before ComputeGains, which reads the state and target it sets. Passing false means the
    // targets are worked out anew.
    panel.Refresh(*characterItem, false);
    ComputeGains();
}

void CharacterLevelUpPopup::RefreshLevelUpCostGrid() {
    // Prices the current target again and rereads the held amounts; the target and the gains stay
    // as they are.
    panel.FillCostTiles();
}

// Each gain is the difference between a copy of the superstar at the target level and the
// superstar itself, read through the same getters. With power 500 now and 560 in the copy,
// deltaPower is 60.
void CharacterLevelUpPopup::ComputeGains() {
    const CharacterItem& character = *characterItem;
    // Only the Available state offers a choice; in the others the current level stands in, which
    // makes the gains zero.
    const int target = panel.levelUpState == LevelUpState::Available ? panel.setTargetLevel : character.Level;
    nextCharacterItem = CopyAtLevel(character, target);
    // Cleared first, so that a missing copy or an unchanged level leaves zeros and not the gains
    // of the previous target.
    deltaPower = deltaAttack = deltaHealth = 0;
    // At the cap or the row's maximum the target is the current level: no gain, whatever a copy
    // leaves out.
    if (nextCharacterItem && target != character.Level) {
        deltaPower = nextCharacterItem->GetPower() - character.GetPower();
        deltaHealth = nextCharacterItem->GetStat(0) - character.GetStat(0);
        deltaAttack = Attack(*nextCharacterItem) - Attack(character);
    }
    SetText(val_PowerDelta, FormatGain(deltaPower));
    SetText(val_AttackDelta, FormatGain(deltaAttack));
    SetText(val_HealthDelta, FormatGain(deltaHealth));
}

void CharacterLevelUpPopup::AfterTargetChange() {
    // Show is enough, since only the choice within the known range has moved. It comes before
    // ComputeGains because it may put the target back to the default when the targets no longer
    // hold it.
    panel.Show(*characterItem);
    ComputeGains();
}

void CharacterLevelUpPopup::OnClickXPSliderPlus() {
    // The order of the tests matters: Plus moves the target, so it runs only once the state allows
    // it. Its false at the highest target skips the redraw.
    if (characterItem && panel.levelUpState == LevelUpState::Available && panel.Plus()) {
        AfterTargetChange();
    }
}

void CharacterLevelUpPopup::OnClickXPSliderMinus() {
    // Guarded like the plus button; at the lowest target Minus returns false and nothing is
    // redrawn.
    if (characterItem && panel.levelUpState == LevelUpState::Available && panel.Minus()) {
        AfterTargetChange();
    }
}

void CharacterLevelUpPopup::OnClickMax() {
    // A second click finds the target already at the highest level, so Max returns false and
    // nothing is redrawn.
    if (characterItem && panel.levelUpState == LevelUpState::Available && panel.Max()) {
        AfterTargetChange();
    }
}

// Checks, disables the buttons, then sends. The prices are those of the last FillCostTiles, so the
// request pays for the target that is on screen.
void CharacterLevelUpPopup::OnClickLevelUp() {
    if (!characterItem || panel.levelUpState != LevelUpState::Available) {
        return;
    }
    // The retry and the reply can run after the popup is gone, so both lambdas capture this
    // reference and test it instead of capturing a bare this.
    Engine::Ref<CharacterLevelUpPopup> self(this);
    // The retry runs the whole method again, so the state and the held amounts are checked anew. A
    // result other than Send has already raised its own toast or upsell popup.
    const auto check = LevelUpRequest::CheckBeforeSend(panel.levelUpCost, panel.xpCost, [self] {
        if (self) {
            self->OnClickLevelUp();
        }
    });
    if (check != LevelUpRequest::Check::Send) {
        return;
    }
    // Goes before the send, so the buttons do not take another press while the reply is pending.
    panel.DisableButtons();
    LevelUpRequest::Send(characterItem, LevelUpRequest::SingleItemDictionary(panel.xpCost), panel.levelUpCost,
                         [self](bool success) {
                             if (self) {
                                 self->LevelUpCallback(success);
                             }
                         });
}

void CharacterLevelUpPopup::LevelUpCallback(bool success) {
    if (success) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackLeanPlumTotalTalent(true);
        }
    }
    // By now a successful reply has already added one owed presentation in LevelUpRequest::Send.
    // With no hub to play it the count is cleared below, or a later StartPresentation would still
    // find it.
    RosterSuperstarHubController* hub =
        UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>() : nullptr;
    if (hub) {
        // These are the gains from the last ComputeGains, made before the request; they are not
        // worked out again from the superstar after the reply.
        hub->LevelUpAnimation(deltaPower, deltaAttack, deltaHealth);
    } else if (success) {
        // Nothing here plays a count-up for it.
        LevelUpRequest::ResetPresentations();
    }
    CloseScreen();
}

namespace {

using namespace ScreenLayout;

// Runs at static initialisation; the bool only gives the lambda a reason to run. BuildPopup binds
// the buttons by these names, so a renamed handler has to change in both places.
[[maybe_unused]] const bool registered = [] {
    using Popup = CharacterLevelUpPopup;
    using Engine::Methods::Register;
    Register<Popup>("OnClickXPSliderPlus", &Popup::OnClickXPSliderPlus);
    Register<Popup>("OnClickXPSliderMinus", &Popup::OnClickXPSliderMinus);
    Register<Popup>("OnClickMax", &Popup::OnClickMax);
    Register<Popup>("OnClickLevelUp", &Popup::OnClickLevelUp);
    return true;
}();

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("CharacterLevelUpPopup", 10);
    // This is ScreenLayout's Fill, a free function, and not the popup's member of the same name.
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 1000});
    auto* popup = root->AddComponent<CharacterLevelUpPopup>();
    popup->NoTitleBarTrigger = true;
    Engine::Transform* c = content->transform();
    auto label = [&](const char* name, Engine::Vector2 at, int size) {
        return Label(Box(name, c, at, {340, 60}), "", size);
    };
    popup->val_CharacterName.Reset(label("Name", {0, 420}, 52));
    popup->val_CommanderName.Reset(label("CommanderName", {0, 350}, 34));
    popup->val_Power.Reset(label("Power", {-180, 250}, 40));
    popup->val_PowerDelta.Reset(label("PowerDelta", {180, 250}, 40));
    popup->val_Attack.Reset(label("Attack", {-180, 170}, 40));
    popup->val_AttackDelta.Reset(label("AttackDelta", {180, 170}, 40));
    popup->val_Health.Reset(label("Health", {-180, 90}, 40));
    popup->val_HealthDelta.Reset(label("HealthDelta", {180, 90}, 40));
    popup->img_Portrait.Reset(ArtImage("Portrait", c, {-300, 420}, {140, 140}));
    popup->img_Class.Reset(ArtImage("Class", c, {300, 420}, {80, 80}));
    popup->img_Tier.Reset(ArtImage("Tier", c, {300, 340}, {80, 80}));
    popup->img_AttackGem.Reset(ArtImage("AttackGem", c, {-330, 170}, {50, 50}));
    LevelUpPanel& panel = popup->panel;
    panel.val_SelectedLevelCount.Reset(label("SelectedLevel", {-80, -10}, 44));
    panel.val_MaxLevelCount.Reset(label("MaxLevel", {80, -10}, 44));
    Engine::GameObject* buttons = Box("ButtonBlock", c, {0, -110}, {760, 100});
    panel.ButtonBlock.Reset(buttons);
    auto button = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size, const char* text,
                      const char* method) {
        Engine::Button* b = MakeButton(name, buttons->transform(), at, size, text);
        // The listener is stored as a name on the popup, which is why each handler is registered
        // above.
        b->onClick.AddPersistentListener(popup, method);
        return b;
    };
    panel.MinusButton.Reset(button("Minus", {-300, 0}, {120, 90}, "-", "OnClickXPSliderMinus"));
    panel.PlusButton.Reset(button("Plus", {-160, 0}, {120, 90}, "+", "OnClickXPSliderPlus"));
    // Made without text, because LevelUpPanel::Refresh writes the caption together with the
    // highest target level.
    Engine::Button* max = button("Max", {120, 0}, {360, 90}, "", "OnClickMax");
    panel.MaxButton.Reset(max);
    panel.MaxButtonLabel.Reset(max->GetComponentInChildren<Engine::TextLabel>(true));
    Engine::GameObject* costs = Box("CostBlock", c, {0, -230}, {760, 100});
    auto* costRow = costs->AddComponent<Engine::HorizontalLayoutGroup>();
    // The row places the tiles but does not size them, so they keep the 300 by 80 of the tile
    // template.
    costRow->SetChildControlWidth(false);
    costRow->SetChildControlHeight(false);
    panel.CostBlock.Reset(costs);
    panel.CostGrid.Reset(costs->transform());
    // The template tile hangs under the content and not in the cost row; FillCostTiles puts its
    // copies into the row.
    panel.CostPrefab.Reset(LevelUpPanel::CostTileTemplate(c));
    // Sits beside ButtonBlock and not in it, so hiding the block takes away minus, plus and Max
    // but not this button.
    Engine::Button* levelUp = MakeButton("LevelUp", c, {0, -360}, {420, 100},
                                         OrvCore::OrvLocalization::Get("!!BUTTON_LEVELUP"));
    levelUp->onClick.AddPersistentListener(popup, "OnClickLevelUp");
    panel.LevelUpButton.Reset(levelUp);
    // This message and the maximum one below share a position. Both start hidden, and
    // LevelUpPanel::Show turns on at most one of them.
    Engine::GameObject* cant = Box("CantLevel", c, {0, -170}, {760, 80});
    panel.cantLevelText.Reset(Label(cant, "", 34));
    cant->SetActive(false);
    panel.cantLevelMessage.Reset(cant);
    Engine::GameObject* maxed = Box("LevelMax", c, {0, -170}, {760, 80});
    Label(maxed, OrvCore::OrvLocalization::Get("!!MAX"), 40);
    maxed->SetActive(false);
    panel.levelMaxObj.Reset(maxed);
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    return root;
}

} // namespace

// Can be called repeatedly: a known template is not registered again, and try_emplace keeps a path
// already stored under the short name.
void CharacterLevelUpPopup::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
