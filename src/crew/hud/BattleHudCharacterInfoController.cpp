/*
 * Fills and drives the information panel of one fighter, before and during a match, and builds the
 * panel's object tree in code. Populate(PlayerState*) is the centre: it stores mPlayer and
 * mBattle, which the fill steps, Update and the tap handlers then read. Boosts pass through a
 * filter and a page count before a page of tiles is made, while status rows are remade when the
 * fighter's set of effects changes. Switching fighters runs an exit tween, a new fill and an enter
 * tween, and isSwitchingCharacter holds off Update and further switches until the last one ends.
 * Many widgets are tested before use, so a panel lacking them still fills the rest.
 */
#include "crew/hud/BattleHudCharacterInfoController.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityBoosts.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/abilities/WeaponAbilityData.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/ui/StatusEffectTiles.h"
#include "characters/CharacterItem.h"
#include "characters/hud/BattleHudWidgets.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/OrvLocalization.h"
#include "crew/CrewPlayerHooks.h"
#include "crew/boosts/BoostController.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Format.h"
#include "engine/util/Text.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "ui/UIAssets.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
using OrvCore::OrvLocalization;

// An unset label is passed over, which lets Populate serve panels that have only some of the
// labels.
void SetText(const BattleHudCharacterInfoController::Label& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void SetActive(const BattleHudCharacterInfoController::Object& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void Tint(const std::vector<BattleHudCharacterInfoController::ImageRef>& images, Engine::Color color) {
    for (const auto& image : images) {
        if (image) {
            image->SetColor(color);
        }
    }
}

// Plays the tween and then the step; the step at once without a tween.
void PlayThen(const BattleHudCharacterInfoController::Tween& tween, std::function<void()> then) {
    // Without a tween the step runs inside this call, before PlayThen returns. Callers must
    // therefore set any state the step reads or clears before they call, as SwitchTo does with
    // isSwitchingCharacter.
    if (UITweenController* t = tween.Get()) {
        t->PlayWithCallback(std::move(then), true);
    } else {
        then();
    }
}

// A player without a type counts as not being on the user's side, so the pointer is tested before
// it is compared.
bool IsUserSide(const PlayerState& player) {
    return player.Type() && *player.Type() == OrvCore::PlayerType::User();
}
} // namespace

IBattleGame* BattleHudCharacterInfoController::BattleGame() {
    // Null when there is no registry or when the registry has no game, so callers test the result.
    // Populate also takes a non-null result as a sign of being in a match.
    BattleSceneRegistry* registry =
        BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

// Call this before Populate: the fill reads infoBar_ to decide where the name and title go, and
// isOpponent to decide whether the engine part's name gets the switch hint.
void BattleHudCharacterInfoController::InitializeParameter(PreMatchInfoBar* infoBar, bool isOpponent_) {
    isOpponent = isOpponent_;
    infoBar_ = infoBar;
}

// Shows a bare character by wrapping it in a player state on the user's side and running the
// ordinary fill on that. A null character leaves the panel as it was.
void BattleHudCharacterInfoController::Populate(const std::shared_ptr<CharacterItem>& character) {
    if (!character) {
        return;
    }
    // The member keeps the state alive after this call, because the fill is handed a plain pointer
    // and the panel goes on reading the player through mPlayer.
    ownPlayer_ = PlayerState::Create(0);
    ownPlayer_->Init(OrvCore::PlayerType::User(), character);
    Populate(ownPlayer_.get());
}

void BattleHudCharacterInfoController::ShowPortrait(const PlayerState& player, Engine::Image* image) const {
    if (!image) {
        return;
    }
    // The && binds before the ||: the user's side always gets true, the other side only when the
    // match mode is PVP. CurrentMatchMode is a hook that may be unset, so it is tested before it
    // is called.
    const bool altCombined =
        IsUserSide(player) || BoostController::Instance().CurrentMatchMode &&
                                  BoostController::Instance().CurrentMatchMode() == MatchMode::PVP;
    UIAssets::Current().LoadLooseTextureToImage(
        player.GetPortraitTexturePath(player.GetCharacterState(), false, altCombined), image, {}, {});
}

// Stars with an index below the rarity are switched on: rarity 3 with six stars shows indexes 0 to
// 2 and hides 3 to 5. Without the sprite holder the stars keep their sprite but are still
// switched.
void BattleHudCharacterInfoController::ShowStars(int rarity) {
    const SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    for (int i = 0; i < int(rarityStars.size()); ++i) {
        if (Engine::Image* star = rarityStars[std::size_t(i)].Get()) {
            star->gameObject()->SetActive(i < rarity);
            if (sprites) {
                star->SetSprite(sprites->GetRarityStarSprite(0));
            }
        }
    }
}

// Writes one number per gem colour, into the label at the index that SharedSpritesHolder gives the
// colour rather than at its place in kColours. The order of gemDamages must therefore follow
// GetGemTypeIndex.
void BattleHudCharacterInfoController::ShowGemDamage(const PlayerState& player) {
    static constexpr GemType kColours[] = {GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow,
                                           GemType::Purple};
    for (int i = 0; i < int(std::size(kColours)); ++i) {
        const GemType gem = kColours[i];
        const int index = SharedSpritesHolder::GetGemTypeIndex(gem);
        // A colour with a negative index, an index past the labels or an unset label is skipped,
        // so a panel may show fewer than five colours.
        if (index < 0 || index >= int(gemDamages.size()) || !gemDamages[std::size_t(index)]) {
            continue;
        }
        // The ability boosts are applied to the raw stat first; the percentage below then
        // multiplies that result.
        const float stat = AbilityBoosts::ApplyGemDamage(
            &player, nullptr, float(player.GetStatForGemType(gem)), false, gem, GemModifier::None);
        const float boost = float(player.CalculateDamageBoostPercent(gem, DamageBoostInfo::DamageType::Gem));
        // The boost is in percent and the product is rounded down: a stat of 101 with a boost of
        // 50 gives 101 * 1.5 = 151.5, shown as 151.
        const int damage = int(std::floor(stat * (1.0f + boost * 0.01f)));
        gemDamages[std::size_t(index)]->SetText(std::to_string(damage));
        gemDamages[std::size_t(index)]->SetColor(Engine::Color{1, 1, 1, 1});
    }
}

// Fills the whole panel from one player and may be called again for another. A null player or one
// without a character changes nothing, so mPlayer still names the previous fighter after such a
// call.
void BattleHudCharacterInfoController::Populate(PlayerState* player) {
    if (!player || !player->Character()) {
        return;
    }
    // A mode with a scene of its own (the classic board's) is in a match while its match is
    // registered.
    mBattle = (BoostController::Instance().InBattleScene && BoostController::Instance().InBattleScene()) ||
              BattleGame() != nullptr;
    // The panel goes on using this player after the fill, in Update, in the tap handlers and in
    // the status rows' isStillOn, so the player must live as long as it is shown. It is set before
    // the steps below because PopulateBoosts and PopulateStatusList read the member, not the
    // argument.
    mPlayer = player;
    const CharacterItem& character = *player->Character();
    // The row may be null; the star step further down then gets rarity 0 and hides every star.
    const CharacterData* row = character.Form;
    const SSGroupData* group = SSGroupDataManager::Instance().GetData(character.SSGroupID, true);

    ShowPortrait(*player, portrait.Get());
    // A character without a group shows its own ID as the name and an empty title.
    const std::string name = group ? OrvLocalization::Get(group->Name()) : character.ID;
    const std::string title = group ? OrvLocalization::Get(group->Title()) : std::string();
    // With an info bar, the name and title go there and the panel's own two labels are left alone;
    // the class font material below follows the same choice.
    if (infoBar_) {
        SetText(infoBar_->characterName, name);
        SetText(infoBar_->className, title);
    } else {
        SetText(nameLabel, name);
        SetText(taglineLabel, title);
    }
    SetText(levelLabel, std::to_string(character.Level));
    SetText(tankLevelLabel, std::to_string(character.Level));
    const Engine::Color classColor = character.GetClassColor();
    if (portraitBG) {
        portraitBG->SetColor(classColor);
    }
    if (const SharedSpritesHolder* sprites =
            SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr) {
        const GemType classGem = character.GetMainGemType();
        for (const ImageRef* icon : {&classImage, &tileClassImage}) {
            if (*icon) {
                (*icon)->SetSprite(sprites->GetClassIcon(classGem, false));
            }
        }
        if (taglineLabel && !infoBar_) {
            // The label refers to its material by name, so after the name changes it has to be
            // marked dirty for the new material to be drawn.
            if (const auto material = sprites->GetClassFontMaterial(classGem)) {
                taglineLabel->material = material->name;
                taglineLabel->SetMaterialDirty();
            }
        }
    }
    if (healthBar) {
        healthBar->SetHealth(float(player->HP()), float(player->MaxHP()));
    }
    SetText(powerLabel, std::to_string(character.Talent));
    SetText(gearLevelLabel, std::to_string(character.GearLevel));
    ShowTierAndBoost(character, tierImage.Get(), limitedTimeBoost.Get());
    if (tierIcon) {
        tierIcon->SetSprite(CrewPlayerHooks::TierSprite(character));
    }

    // mBattle can be true through the scene hook alone, with no registered game. The teammate
    // index then falls back to 0 and the text reads slot 1; with a game, index 2 reads slot 3.
    if (mBattle) {
        const bool user = IsUserSide(*player);
        std::string slot = user ? OrvLocalization::Get("!!BATTLE_PLAYER_SLOT_NUM", "LOC: TANK SLOT <val>")
                                : OrvLocalization::Get("!!BATTLE_OPPONENT_SLOT_NUM", "LOC: ENEMY SLOT <val>");
        const IBattleGame* game = BattleGame();
        const int teammate = game ? game->GetTeammateIndex(player) : 0;
        Engine::ReplaceAll(slot, "<val>", std::to_string(teammate + 1));
        SetText(slotNameLabel, slot);
    }
    // Asks for a registered game and not just mBattle, so the gem numbers stay as they are in a
    // battle scene that has no game in the registry.
    if (!gemDamages.empty() && BattleGame()) {
        ShowGemDamage(*player);
    }
    ShowStars(row ? row->Rarity() : 0);
    Tint(classColorBase, classColor);
    Tint(classColorDark, classColor);
    Tint(classColorBright, classColor);

    ShowTarget(*player);

    ShowEnginePart(*player);
    ShowAbilities(*player);
    // These steps come after mPlayer and mBattle are set: the boost and status steps read mPlayer
    // themselves and take only the match flag as an argument.
    PopulateBoosts(mBattle);
    PopulateStatusList(mBattle);
    PopulateTargetEnemy(mBattle);
    PopulateRPS(mBattle);
    // During a switch the enter tween in SwitchTo brings the panel in, so the intro is held back
    // to keep the two from playing together.
    if (!isSwitchingCharacter && introTween) {
        introTween->Play();
    }
}

// Shared by the fighter and its target; either widget may be null and is then left out. When no
// match mode hook is set, the limited-time test is made for PVE.
void BattleHudCharacterInfoController::ShowTierAndBoost(const CharacterItem& character, Engine::Image* tier,
                                                        Engine::GameObject* boostMark) {
    if (tier) {
        tier->SetSprite(CrewPlayerHooks::TierSprite(character));
    }
    if (boostMark) {
        const BoostController& boosts = BoostController::Instance();
        boostMark->SetActive(
            character.IsLTBoosted(boosts.CurrentMatchMode ? boosts.CurrentMatchMode() : MatchMode::PVE));
    }
}

// Shows the team's target beside the panel. It fills only the target's own widgets and leaves
// mPlayer alone, so boosts, statuses and taps still belong to the fighter.
void BattleHudCharacterInfoController::ShowTarget(const PlayerState& player) {
    if (!targetRoot) {
        return;
    }
    const IBattleGame* game = BattleGame();
    // The team is found through the player's type, so a player without one has no target here, as
    // has any panel without a registered game.
    PlayerState* target = game && player.Type() ? game->GetTeamTarget(player.Type()->Index()) : nullptr;
    // The group is switched before the early return, so a target that has gone hides the group
    // instead of leaving the last one on show.
    targetRoot->SetActive(target && target->Character());
    if (!target || !target->Character()) {
        return;
    }
    const CharacterItem& character = *target->Character();
    ShowPortrait(*target, targetPortrait.Get());
    const Engine::Color targetColor = character.GetClassColor();
    if (targetPortraitBG) {
        targetPortraitBG->SetColor(targetColor);
    }
    const SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    if (targetClass && sprites) {
        targetClass->SetSprite(sprites->GetClassIcon(character.GetMainGemType(), false));
    }
    ShowTierAndBoost(character, targetTier.Get(), targetLimitedTimeBoost.Get());
    if (targetHealthBar) {
        targetHealthBar->SetHealth(float(target->HP()), float(target->MaxHP()));
    }
    SetText(targetPowerLabel, std::to_string(character.Talent));
    Tint(targetColorBase, targetColor);
    Tint(targetColorDark, targetColor);
    Tint(targetColorBright, targetColor);
}

// Fills the engine part's group, or puts the empty group in its place. Each fill sets both groups,
// so exactly one of the two is active when both exist.
void BattleHudCharacterInfoController::ShowEnginePart(const PlayerState& player) {
    const std::shared_ptr<WeaponItem> part =
        player.Character()->GetEquippedWeapon(int(WeaponType::Engine), true);
    // A missing part and a part without a data row are treated alike: both lead to the empty group
    // and the early return.
    const WeaponData* row = part ? part->Weapon : nullptr;
    SetActive(weaponGroup, row != nullptr);
    SetActive(emptyWeaponGroup, row == nullptr);
    if (!row) {
        return;
    }
    for (int i = 0; i < int(weaponStars.size()); ++i) {
        if (weaponStars[std::size_t(i)]) {
            weaponStars[std::size_t(i)]->gameObject()->SetActive(i < row->Rarity);
        }
    }
    std::string name = OrvLocalization::Get(row->Name);
    // The hint that a tap switches the part is added only outside a match, on a panel not marked
    // as the opponent's and for a player on the user's side.
    if (!mBattle && !isOpponent && IsUserSide(player)) {
        name += " (" + OrvLocalization::Get("!!TAP_TO_SWITCH") + ")";
    }
    SetText(weaponName, name);
    if (weaponImage) {
        LoadIconOrHide(row->IconPath, weaponImage.Get());
    }
    if (Engine::Transform* attach = weaponAttach.Get()) {
        // At once: a switch fills the panel again in the same frame, and it must hold one tile.
        for (int i = attach->childCount() - 1; i >= 0; --i) {
            // The loop counts down because each child leaves the list as it is destroyed; counting
            // up would shift the rest and skip every second one.
            Engine::Object::DestroyImmediate(attach->GetChild(i)->gameObject());
        }
        if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(attach)) {
            tile->gameObject()->SetActive(true);
            tile->Populate(std::make_shared<WeaponTileCell>(part, 0), false);
        }
    }
    // The part's abilities run as the fighter's weapon passives; their states give the cooldowns.
    SetText(weaponEffects, part->GetAllEffectDescriptions(&player.PassiveAbilitySet));
}

// Picks at most two abilities to show. Active ones are gathered before passive ones, so one active
// and one passive fill abilityTile and passiveTile in that order, while two active ones fill both
// tiles and leave no room for a passive. Simple abilities are left out.
void BattleHudCharacterInfoController::ShowAbilities(PlayerState& player) {
    std::vector<AbilityState*> shown;
    for (const auto& ability : player.AbilitySet) {
        const AbilityData* row = ability && ability->Item ? ability->Item->Form() : nullptr;
        if (row && !row->IsSimpleAbility) {
            shown.push_back(ability.get());
        }
    }
    for (const auto& ability : player.PassiveAbilitySet) {
        const AbilityData* row = ability && ability->Item ? ability->Item->Form() : nullptr;
        // Passives that come from a weapon are skipped here because ShowEnginePart already lists
        // their effects under the part.
        if (row && !row->IsSimpleAbility && !dynamic_cast<const WeaponAbilityData*>(row)) {
            shown.push_back(ability.get());
        }
    }
    ShowAbilityTile(abilityTile, shown.size() > 0 ? shown[0] : nullptr, player);
    ShowAbilityTile(passiveTile, shown.size() > 1 ? shown[1] : nullptr, player);
}

// A null ability hides the tile. Any other must have an item with a data row, since both are
// dereferenced without a test; ShowAbilities lets only such abilities through. The kind of text
// follows the item and not the tile, so passiveTile can show an active ability.
void BattleHudCharacterInfoController::ShowAbilityTile(AbilityTile& tile, AbilityState* ability,
                                                       const PlayerState& player) {
    SetActive(tile.root, ability != nullptr);
    if (!ability) {
        return;
    }
    const AbilityItem& item = *ability->Item;
    const AbilityData& row = *item.Form();
    const SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    // White stays in use when there is no sprite holder to give a gem colour.
    Engine::Color color{1, 1, 1, 1};
    // A passive shows its cooldown as a rounded whole number, 2.7 as 3, takes the fighter's main
    // gem colour and has no charge bar. An active ability takes the colour of its own cost.
    if (item.isPassive) {
        if (sprites) {
            color = sprites->GetGemColor(player.Character()->GetMainGemType());
        }
        std::string progress = OrvLocalization::Get("!!CHARACTER_UI_PASSIVE_TURN");
        Engine::ReplaceAll(progress, "<value>",
                           std::to_string(Engine::Mathf::RoundToInt(ability->CurrentCooldown)));
        SetText(tile.progress, progress);
        if (tile.fillBar) {
            tile.fillBar->gameObject()->SetActive(false);
        }
    } else {
        if (sprites) {
            color = sprites->GetGemColor(row.CostType());
        }
        const int total = ability->GetMaxFillAmount();
        std::string progress;
        if (mBattle) {
            progress = OrvLocalization::Get("!!BATTLE_ABILITY_CHARGING");
            // The filled amount is rounded up in the text but not in the bar: 2.2 of 10 reads as 3
            // while the bar stands at 0.22.
            Engine::ReplaceAll(progress, "<filled>", std::to_string(int(std::ceil(ability->CostFilled))));
        } else {
            progress = OrvLocalization::Get("!!PREMATCH_ABILITY_CHARGE", "CHARGE: <total>");
        }
        // Both texts carry this mark, so it is replaced once after the branch; the one used
        // outside a match shows just the total.
        Engine::ReplaceAll(progress, "<total>", std::to_string(total));
        SetText(tile.progress, progress);
        if (tile.fillBar) {
            tile.fillBar->gameObject()->SetActive(true);
            // In a match the bar shows filled over total, and a total of 0 gives a full bar
            // instead of a division by zero. Outside a match the bar is always full.
            tile.fillBar->SetFillAmount(mBattle ? (total > 0 ? ability->CostFilled / float(total) : 1.0f)
                                                : 1.0f);
            tile.fillBar->SetColor(color);
        }
    }
    SetText(tile.name, OrvLocalization::Get(row.Name()) + "  " + OrvLocalization::Get("!!LV") +
                           std::to_string(item.AbilityLevel()));
    // An ability that yields no parsed description gets an empty text, which also clears what the
    // tile showed for the previous fighter.
    SetText(tile.description,
            const_cast<AbilityItem&>(item).GetParsedDescription(ability).value_or(std::string()));
    if (tile.image) {
        tile.image->SetColor(color);
        LoadIconOrHide(row.MoveCardIconTexture(), tile.image.Get());
    }
}

void BattleHudCharacterInfoController::PopulateTargetEnemy(bool inBattle) {
    (void)inBattle;
    for (const auto& object : hideTargetPortraitObjs) {
        SetActive(object, false);
    }
}

void BattleHudCharacterInfoController::PopulateRPS(bool inBattle) {
    (void)inBattle;
    if (classAdvantageText) {
        classAdvantageText->gameObject()->SetActive(false);
    }
    SetActive(classAdvantageIndicator, false);
}

// Gathers the buffs for the current player and hands them to SetBoosts. It needs the attach point,
// the plain tile template and a player with a character; without any of them the boost page is
// left as it is.
void BattleHudCharacterInfoController::PopulateBoosts(bool inBattle) {
    if (!boostTileAttach || !boostTileTemplate || !mPlayer || !mPlayer->Character()) {
        return;
    }
    const CharacterItem& character = *mPlayer->Character();
    BoostController& controller = BoostController::Instance();
    std::vector<BuffData> entries;
    if (inBattle) {
        entries = controller.GetCurrentBuffsInBattle(mPlayer).value_or(std::vector<BuffData>{});
        std::vector<BuffData> special = BoostController::GetSpecialBattleStateBuffs(*mPlayer);
        // The special battle state buffs go in front of the others, so they take the first places
        // on the first page.
        entries.insert(entries.begin(), special.begin(), special.end());
    } else {
        // A character the player does not own previews as the other side's.
        const bool owned = character.isPlayerOwned;
        entries =
            controller.GetPreviewBuffs(owned ? 0 : 1, character.SSGroupID).value_or(std::vector<BuffData>{});
    }
    SetBoosts(std::move(entries));
}

// Takes a new list, drops the entries that the panel does not show, counts the pages and returns
// to the first one. A refresh from Update therefore also brings a reader on a later page back to
// page 0.
void BattleHudCharacterInfoController::SetBoosts(std::vector<BuffData> entries) {
    using Source = BuffData::BuffSource;
    // Entries from RPS, Weapon and Gear are always dropped; one from Boost stays only when it is
    // limited in time. This runs before the count, so dropped entries take up no page space.
    std::erase_if(entries, [](const BuffData& buff) {
        return buff.Source == Source::RPS || buff.Source == Source::Weapon || buff.Source == Source::Gear ||
               (buff.Source == Source::Boost && !buff.IsLimitedTime);
    });
    boosts = std::move(entries);
    const int perPage = std::max(1, boostPerPage);
    // Rounds the page count up: 7 entries at 3 a page give (7 + 2) / 3 = 3 pages, and no entries
    // give 2 / 3 = 0. The lower bound of 1 on perPage keeps the division valid.
    boostPageCount = (int(boosts.size()) + perPage - 1) / perPage;
    SetActive(boostPrevButton, false);
    SetActive(boostNextButton, boostPageCount > 1);
    SetActive(noBoostsPrompt, boosts.empty());
    SetText(boostHeader, OrvLocalization::Get("!!BATTLE_BOOSTS_STATUS_HEADER"));
    // With PagingMode::None there are no tweens, so the first page is in place before this
    // returns.
    PagingBoosts(0, PagingMode::None);
}

// Moves to a page, with the outro of the old page before the tiles change and the intro of the new
// one after. The mode picks the pair of tweens.
void BattleHudCharacterInfoController::PagingBoosts(int pageIndex, PagingMode mode) {
    // The upper bound is applied first and 0 last, so with no pages at all, where the upper bound
    // is -1, the index still comes out as 0.
    pageIndex = std::max(0, std::min(pageIndex, boostPageCount - 1));
    // Stored before the outro plays, so a tap during the tween counts on from the new page.
    curBoostPageIndex = pageIndex;
    const Tween none;
    const Tween& outro = mode == PagingMode::LeftToRight   ? boostOutroNext
                         : mode == PagingMode::RightToLeft ? boostOutroPrev
                                                           : none;
    const Tween& intro = mode == PagingMode::LeftToRight   ? boostIntroNext
                         : mode == PagingMode::RightToLeft ? boostIntroPrev
                                                           : none;
    Engine::Ref<BattleHudCharacterInfoController> self(this);
    // The step may run after this function has returned, so it holds its own copy of the intro,
    // which may be the local empty tween, and tests self in case the panel went away during the
    // outro.
    PlayThen(outro, [self, pageIndex, intro] {
        if (!self) {
            return;
        }
        self->ShowBoostPage(pageIndex);
        if (intro) {
            intro->Play();
        }
    });
}

// Remakes the tiles of one page from the filtered list; the old ones are removed even when the new
// page turns out to be empty.
void BattleHudCharacterInfoController::ShowBoostPage(int pageIndex) {
    if (!boostTileAttach) {
        return;
    }
    // Walks a copy of the child list, because taking a child off its parent changes the list
    // itself.
    for (Engine::Transform* child : std::vector<Engine::Transform*>(boostTileAttach->children())) {
        Engine::Object::Destroy(child->gameObject());
        // Gone from the page at once, not at the end of the frame.
        child->SetParent(nullptr);
    }
    const int perPage = std::max(1, boostPerPage);
    const int first = pageIndex * perPage;
    // The last page may be short: with 7 entries at 3 a page, page 2 runs from 6 to min(9, 7) = 7
    // and holds one tile.
    const int end = std::min((pageIndex + 1) * perPage, int(boosts.size()));
    const bool isPlayer = mPlayer && IsUserSide(*mPlayer);
    for (int i = std::max(0, first); i < end; ++i) {
        const BuffData& buff = boosts[std::size_t(i)];
        // A trainer's buff with a rarity above 0 gets the tile with stars. When that template is
        // missing, it falls through to the plain tile below instead of being dropped.
        if (superstarBoostTileTemplate && buff.Source == BuffData::BuffSource::Trainer && buff.TrainerRarity > 0) {
            Engine::GameObject* tile = Engine::Instantiate(superstarBoostTileTemplate.Get(), boostTileAttach.Get());
            tile->SetActive(true);
            if (auto* script = tile->GetComponent<BattleSuperstarInfoBoostTileController>()) {
                // The description depends on whose side the shown fighter is on: Desc for the
                // user's side, DescAI for the other.
                script->Populate(buff.IconName, isPlayer ? buff.Desc : buff.DescAI, buff.TrainerRarity);
            }
            continue;
        }
        if (!boostTileTemplate) {
            continue;
        }
        Engine::GameObject* tile = Engine::Instantiate(boostTileTemplate.Get(), boostTileAttach.Get());
        // The templates Build makes are inactive, so each copy has to be switched on.
        tile->SetActive(true);
        if (auto* script = tile->GetComponent<BattleHudCharacterInfoBoostTileScript>()) {
            script->Populate(buff, isPlayer);
        }
    }
    if (boostPageLabel) {
        // Page numbers are shown from 1, and the label is hidden when there are fewer than two
        // pages.
        boostPageLabel->gameObject()->SetActive(boostPageCount > 1);
        boostPageLabel->SetText(std::to_string(pageIndex + 1) + "/" + std::to_string(boostPageCount));
    }
}

namespace {
// Lists the addresses of the player's effects in their order. They serve only to compare one set
// with another and are never followed, so an address may outlast its effect.
std::vector<const void*> EffectsOf(const PlayerState* player) {
    std::vector<const void*> out;
    if (player) {
        for (const auto& effect : player->GetStatusEffects()) {
            out.push_back(effect.get());
        }
    }
    return out;
}
} // namespace

// Keeps the boosts and status rows in step with the match. It waits during a switch, since the
// fill at its middle rebuilds both for the new fighter.
void BattleHudCharacterInfoController::Update() {
    if (!mBattle || !mPlayer || isSwitchingCharacter) {
        return;
    }
    // Only an effect added, removed or moved is noticed; a value that changes inside the same
    // effect does not rebuild the rows. PopulateStatusList stores the new set, so each change
    // leads to one rebuild.
    if (EffectsOf(mPlayer) != shownEffects_) {
        PopulateBoosts(true);
        PopulateStatusList(true);
    }
}

void BattleHudCharacterInfoController::PopulateStatusList(bool inBattle) {
    // Stored ahead of every early return. On a panel without a status list, Update would otherwise
    // find a difference on each call and rebuild the boosts every time.
    shownEffects_ = EffectsOf(mPlayer);
    if (!statusListAttach) {
        return;
    }
    for (Engine::Transform* child : std::vector<Engine::Transform*>(statusListAttach->children())) {
        Engine::Object::Destroy(child->gameObject());
        child->SetParent(nullptr);
    }
    // The old rows are already gone at this point, so a fill outside a match leaves the list
    // empty.
    if (!inBattle || !mPlayer || !statusListTileTemplate) {
        return;
    }
    const auto* area = dynamic_cast<const Engine::RectTransform*>(statusListAttach.Get());
    const float pitch = std::max(1.0f, statusListRowPitch);
    // The number of whole rows that fit: a height of 224 at a pitch of 56 gives 4. The pitch is
    // held to at least 1 to avoid dividing by zero, and without a rectangle to measure there is
    // room for every effect.
    const int room = area ? std::max(0, int(area->rect().height / pitch)) : int(mPlayer->GetStatusEffects().size());
    int row = 0;
    for (const auto& effect : mPlayer->GetStatusEffects()) {
        // A null effect takes up no row, so the rows stay without gaps and the alternate colours
        // stay regular. Effects past the last row that fits are not shown.
        if (!effect || row >= room) {
            continue;
        }
        Engine::GameObject* tile = Engine::Instantiate(statusListTileTemplate.Get(), statusListAttach.Get());
        tile->SetActive(true);
        // Positions are measured from the middle of the list: at height 224 and pitch 56, row 0
        // stands at 112 - 28 = 84 and row 1 at 112 - 84 = 28.
        if (auto* rect = tile->GetComponent<Engine::RectTransform>(); rect && area) {
            // Rows stand from the top of the list down.
            rect->SetAnchoredPosition({0, area->rect().height / 2 - pitch * (float(row) + 0.5f)});
        }
        if (auto* script = tile->GetComponent<StatusEffectListTileScript>()) {
            script->Populate(effect.get(), row % 2 == 1);
            // Lets the row ask whether its effect is still on the player. The effect is matched by
            // address and not read, so the question can be put after the effect has ended. A panel
            // that is gone or shows another fighter answers false before the captured player is
            // touched.
            script->isStillOn = [self = Engine::Ref<BattleHudCharacterInfoController>(this),
                                 shown = mPlayer](const StatusEffectInfo* e) {
                if (!self || self->mPlayer != shown) {
                    return false;
                }
                for (const auto& on : shown->GetStatusEffects()) {
                    if (on.get() == e) {
                        return true;
                    }
                }
                return false;
            };
        }
        ++row;
    }
}

void BattleHudCharacterInfoController::OnTapBoostNext() {
    // Also keeps the remainder below from dividing by zero when there are no boosts.
    if (boostPageCount <= 0) {
        return;
    }
    // Wraps around: with 3 pages, next from page 2 gives 3 % 3 = 0.
    PagingBoosts((curBoostPageIndex + 1) % boostPageCount, PagingMode::LeftToRight);
}

void BattleHudCharacterInfoController::OnTapBoostPrev() {
    if (boostPageCount <= 0) {
        return;
    }
    // The page count is added first because the remainder of a negative number is negative in C++:
    // from page 0 of 3, (0 - 1 + 3) % 3 = 2.
    PagingBoosts((curBoostPageIndex - 1 + boostPageCount) % boostPageCount, PagingMode::RightToLeft);
}

// Steps through the fighter's team in the chosen direction to the nearest teammate who is not
// eliminated. Nothing happens during a switch, without a game, or when the shown player is not in
// the team list.
void BattleHudCharacterInfoController::OnTapCharChange(bool isNext) {
    IBattleGame* game = BattleGame();
    if (isSwitchingCharacter || !game || !mPlayer || !mPlayer->Type()) {
        return;
    }
    // The direction is recorded before the search because SwitchTo does nothing unless one of the
    // two flags is set, and it picks its tweens by them.
    isCharNext = isNext;
    isCharPrev = !isNext;
    const std::vector<PlayerState*> team = game->GetTeamPlayers(mPlayer->Type()->Index());
    const auto at = std::find(team.begin(), team.end(), mPlayer);
    if (at == team.end()) {
        return;
    }
    const int size = int(team.size());
    const int position = int(at - team.begin());
    // Stops one short of the full circle, so the shown fighter is never chosen again; when no
    // other is left standing, the panel stays as it is.
    for (int step = 1; step < size; ++step) {
        // The second remainder brings a negative index back into range: in a team of 3, one step
        // back from 0 is -1 % 3 = -1, then (-1 + 3) % 3 = 2.
        const int index = ((position + (isNext ? step : -step)) % size + size) % size;
        PlayerState* candidate = team[std::size_t(index)];
        if (candidate && !candidate->Eliminated()) {
            SwitchTo(candidate);
            return;
        }
    }
}

void BattleHudCharacterInfoController::OnTapTargetPortrait() {
    IBattleGame* game = BattleGame();
    PlayerState* target = game && mPlayer ? game->GetCurrentTarget(mPlayer) : nullptr;
    // A tap on the portrait has no direction of its own. Before the first step either way both
    // flags are false and SwitchTo would refuse, so next is taken; later taps reuse the last
    // direction.
    if (target && !isCharNext && !isCharPrev) {
        isCharNext = true;
    }
    SwitchTo(target);
}

// Replaces the shown fighter between two tweens. A null player, a switch already under way or no
// recorded direction makes it do nothing.
void BattleHudCharacterInfoController::SwitchTo(PlayerState* player) {
    if (!player || isSwitchingCharacter) {
        return;
    }
    if (!isCharNext && !isCharPrev) {
        return;
    }
    // Set before the tween is started, since without tweens the whole chain runs inside the call
    // below and clears the flag there. Setting it afterwards would leave the panel locked.
    isSwitchingCharacter = true;
    const bool next = isCharNext;
    Engine::Ref<BattleHudCharacterInfoController> self(this);
    // Going to the next fighter plays charPrevExit and then charPrevEnter, going back the charNext
    // pair. The direction is captured so that both halves match. The player is used only once the
    // exit has ended and must still exist then.
    PlayThen(next ? charPrevExit : charNextExit, [self, player, next] {
        if (!self) {
            return;
        }
        // The flag is still set here, which makes Populate leave out its intro tween.
        self->Populate(player);
        PlayThen(next ? self->charPrevEnter : self->charNextEnter, [self] {
            if (self) {
                self->isSwitchingCharacter = false;
            }
        });
    });
}

void BattleHudCharacterInfoController::OnTapRPSInfo() {
    if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) {
        ui->QueuePush("all_rps_popup", {});
    }
}

void BattleHudCharacterInfoController::OnClose() {
    Engine::Ref<BattleHudCharacterInfoController> self(this);
    // The panel is destroyed only after the outro, or at once when there is none; the test of self
    // covers a panel that something else removed during the tween.
    PlayThen(outroTween, [self] {
        if (self) {
            Engine::Object::Destroy(self->gameObject());
        }
    });
}

namespace {

using Panel = BattleHudCharacterInfoController;

// The panel's buttons reach it by method name, so that a copy of a template answers.
[[maybe_unused]] const bool panelMethods = [] {
    using Engine::Methods::Register;
    // These names must match the strings that Build and BuildTargetGroup give their buttons; a
    // handler wired there by a new name needs an entry here too.
    Register<Panel>("OnTapBoostNext", &Panel::OnTapBoostNext);
    Register<Panel>("OnTapBoostPrev", &Panel::OnTapBoostPrev);
    Register<Panel>("OnClose", &Panel::OnClose);
    Register<Panel>("OnTapCharNext", &Panel::OnTapCharNext);
    Register<Panel>("OnTapCharPrev", &Panel::OnTapCharPrev);
    Register<Panel>("OnTapTargetPortrait", &Panel::OnTapTargetPortrait);
    Register<Panel>("OnTapRPSInfo", &Panel::OnTapRPSInfo);
    return true;
}();

RGlyph::OrvRichGlyphLabel* PanelLabel(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                                      Engine::Vector2 size, float fontSize) {
    return ScreenLayout::KeyLabel(ScreenLayout::Box(name, parent, at, size), "", fontSize);
}

// Builds one of the two ability tiles, which share a layout and differ in name and height. The
// widgets are stored in the tile for ShowAbilityTile to fill.
void BuildAbilityTile(Panel::AbilityTile& tile, const std::string& name, Engine::Transform* parent, float y) {
    Engine::GameObject* root = ScreenLayout::Box(name, parent, {0, y}, {520, 96});
    tile.root.Reset(root);
    tile.image.Reset(ScreenLayout::Paint(ScreenLayout::Box("Image", root->transform(), {-220, 8}, {62, 62}),
                                         Engine::Color(1, 1, 1)));
    tile.name.Reset(PanelLabel("Name", root->transform(), {40, 30}, {440, 30}, 24));
    tile.description.Reset(PanelLabel("Description", root->transform(), {40, -1}, {440, 30}, 18));
    tile.progress.Reset(PanelLabel("Progress", root->transform(), {40, -32}, {440, 28}, 18));
    for (RGlyph::OrvRichGlyphLabel* label : {tile.name.Get(), tile.description.Get(), tile.progress.Get()}) {
        ScreenLayout::ShrinkToFit(label, 12);
    }
    Engine::GameObject* fill = ScreenLayout::Box("FillBar", root->transform(), {-220, -36}, {62, 10});
    tile.fillBar.Reset(ScreenLayout::Paint(fill, Engine::Color(1, 1, 1)));
    // The filled type with a horizontal method is what makes SetFillAmount in ShowAbilityTile draw
    // just a part of the bar's width.
    tile.fillBar->type = Engine::Image::Type::Filled;
    tile.fillBar->fillMethod = Engine::Image::FillMethod::Horizontal;
}

// The engine part: a tile of it, its icon, its name and the lines of its effects; an empty group
// stands in its place for a fighter without one.
void BuildWeaponGroup(Panel& panel, Engine::Transform* parent, float y) {
    Engine::GameObject* group = ScreenLayout::Box("WeaponGroup", parent, {0, y}, {520, 76});
    Engine::Transform* w = group->transform();
    // Scaled by 0.45, the 150-wide box takes up 67.5 units.
    Engine::GameObject* attach = ScreenLayout::Box("WeaponAttach", w, {-220, 0}, {150, 150});
    // The part tile is made at its own size; here it stands in a 70 x 70 corner.
    attach->transform()->SetLocalScale({0.45f, 0.45f, 1.0f});
    panel.weaponAttach.Reset(attach->transform());
    panel.weaponImage.Reset(ScreenLayout::ArtImage("WeaponImage", w, {-145, 4}, {48, 48}));
    // Six stars are the most that can be shown; ShowEnginePart switches on those with an index
    // below the part's rarity. Their centres run from -170 to -120 in steps of 10.
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject* star =
            ScreenLayout::Box("WeaponStar" + std::to_string(i), w, {-170.0f + 10.0f * float(i), -30}, {8, 8});
        panel.weaponStars.emplace_back(ScreenLayout::Paint(star, Engine::Color(1.0f, 0.85f, 0.3f)));
        panel.weaponStars.back()->raycastTarget = false;
    }
    panel.weaponName.Reset(PanelLabel("WeaponName", w, {60, 20}, {380, 30}, 22));
    panel.weaponEffects.Reset(PanelLabel("WeaponEffects", w, {60, -20}, {380, 34}, 16));
    ScreenLayout::ShrinkToFit(panel.weaponName.Get(), 12);
    ScreenLayout::ShrinkToFit(panel.weaponEffects.Get(), 10);
    panel.weaponGroup.Reset(group);
    // Stands at the same height and size as the filled group, so the two must not be active
    // together; it starts hidden, and ShowEnginePart chooses between them.
    Engine::GameObject* empty = ScreenLayout::Box("EmptyWeaponGroup", parent, {0, y}, {520, 76});
    ScreenLayout::Paint(empty, {0.16f, 0.19f, 0.27f, 1})->raycastTarget = false;
    empty->SetActive(false);
    panel.emptyWeaponGroup.Reset(empty);
}

// The fighter's target, to the right of a match panel: its portrait (a tap shows the target in
// the panel), tier, class, limited-time mark, power and health.
void BuildTargetGroup(Panel& panel, Engine::Transform* parent, Engine::Vector2 at) {
    Engine::GameObject* target = ScreenLayout::Box("TargetRoot", parent, at, {230, 250});
    ScreenLayout::Paint(target, {0.1f, 0.12f, 0.18f, 0.95f})->raycastTarget = false;
    Engine::Transform* t = target->transform();
    Engine::GameObject* portraitBox = ScreenLayout::Box("TargetPortraitBG", t, {0, 45}, {130, 130});
    panel.targetPortraitBG.Reset(ScreenLayout::Paint(portraitBox, Engine::Color(1, 1, 1)));
    panel.targetPortrait.Reset(
        ScreenLayout::ArtImage("TargetPortrait", portraitBox->transform(), {0, 0}, {116, 116}));
    // The picture lies over the box that carries the button, so it must not catch the tap itself.
    panel.targetPortrait->raycastTarget = false;
    portraitBox->AddComponent<Engine::Button>()->onClick.AddPersistentListener(&panel, "OnTapTargetPortrait");
    panel.targetTier.Reset(ScreenLayout::ArtImage("TargetTier", t, {-90, 90}, {36, 36}));
    panel.targetClass.Reset(ScreenLayout::ArtImage("TargetClass", t, {90, 90}, {36, 36}));
    Engine::GameObject* boost = ScreenLayout::Box("TargetLimitedTimeBoost", t, {90, 0}, {30, 30});
    ScreenLayout::Paint(boost, Engine::Color(0.85f, 0.65f, 0.1f))->raycastTarget = false;
    boost->SetActive(false);
    panel.targetLimitedTimeBoost.Reset(boost);
    panel.targetPowerLabel.Reset(PanelLabel("TargetPower", t, {0, -45}, {200, 30}, 22));
    Engine::GameObject* health = ScreenLayout::Box("TargetHealthBar", t, {0, -90}, {200, 26});
    auto* bar = health->AddComponent<HealthBarScript>();
    ScreenLayout::Paint(health, {0.25f, 0.05f, 0.05f, 1})->raycastTarget = false;
    Engine::GameObject* fill = ScreenLayout::Box("Fill", health->transform(), {0, 0}, {200, 26});
    auto* fillRect = fill->GetComponent<Engine::RectTransform>();
    // The fill is anchored to the track's left edge with its pivot on its own left side, so a
    // change of its width moves only the right end. Its height follows the track.
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({0, 1});
    fillRect->SetPivot({0, 0.5f});
    fillRect->SetAnchoredPosition({0, 0});
    fillRect->SetSizeDelta({200, 0});
    bar->FillBar.Reset(ScreenLayout::Paint(fill, {0.2f, 0.8f, 0.3f, 1}));
    bar->FillBar->raycastTarget = false;
    bar->healthBarTrackRect.Reset(health->GetComponent<Engine::RectTransform>());
    bar->healthBarFillRect.Reset(fillRect);
    bar->Val_FillText.Reset(PanelLabel("Value", health->transform(), {0, 0}, {200, 26}, 18));
    panel.targetHealthBar.Reset(bar);
    // Hidden until ShowTarget finds a target that has a character.
    target->SetActive(false);
    panel.targetRoot.Reset(target);
}

} // namespace

// Creates the panel and connects its widgets, but shows no fighter until Populate is called. A
// statusRows of 0 leaves out the status list, the buttons that change fighter and the target
// group.
BattleHudCharacterInfoController* BattleHudCharacterInfoController::Build(Engine::Transform* parent,
                                                                          Engine::Vector2 center, int statusRows) {
    // The status list adds its rows below the rest, which keeps its place.
    constexpr float kRowPitch = 56;
    // Four rows give 56 * 4 + 20 = 244, so the root becomes 984 high. Its centre moves down by 122
    // and the body inside it up by 122, which keeps the body centred on the point the caller gave.
    const float listHeight = statusRows > 0 ? kRowPitch * float(statusRows) + 20 : 0;
    Engine::GameObject* root = ScreenLayout::Box("BattleHudCharacterInfo", parent, {center.x, center.y - listHeight / 2},
                                                 {540, 740 + listHeight});
    ScreenLayout::Paint(root, {0.1f, 0.12f, 0.18f, 0.95f})->raycastTarget = false;
    Engine::GameObject* body = ScreenLayout::Box("Body", root->transform(), {0, listHeight / 2}, {540, 740});
    Engine::Transform* t = body->transform();
    auto* panel = root->AddComponent<BattleHudCharacterInfoController>();
    Engine::GameObject* info = ScreenLayout::Box("InfoRoot", t, {0, 250}, {540, 240});
    panel->infoRoot.Reset(info);
    Engine::Transform* i = info->transform();
    Engine::GameObject* portraitBox = ScreenLayout::Box("PortraitBG", i, {-190, 40}, {140, 140});
    panel->portraitBG.Reset(ScreenLayout::Paint(portraitBox, Engine::Color(1, 1, 1)));
    panel->portrait.Reset(ScreenLayout::ArtImage("Portrait", portraitBox->transform(), {0, 0}, {126, 126}));
    panel->nameLabel.Reset(PanelLabel("Name", i, {80, 90}, {360, 44}, 32));
    panel->taglineLabel.Reset(PanelLabel("Tagline", i, {80, 48}, {360, 34}, 24));
    panel->levelLabel.Reset(PanelLabel("Level", i, {20, 8}, {120, 34}, 24));
    panel->powerLabel.Reset(PanelLabel("Power", i, {150, 8}, {140, 34}, 24));
    panel->gearLevelLabel.Reset(PanelLabel("GearLevel", i, {20, -30}, {120, 34}, 24));
    panel->slotNameLabel.Reset(PanelLabel("SlotName", i, {150, -30}, {240, 34}, 20));
    // The health bar: a track, its fill from the left and the value over it.
    Engine::GameObject* health = ScreenLayout::Box("HealthBar", i, {0, -90}, {500, 30});
    auto* bar = health->AddComponent<HealthBarScript>();
    ScreenLayout::Paint(health, {0.25f, 0.05f, 0.05f, 1})->raycastTarget = false;
    Engine::GameObject* fill = ScreenLayout::Box("Fill", health->transform(), {0, 0}, {500, 30});
    auto* fillRect = fill->GetComponent<Engine::RectTransform>();
    // The same left-edge anchoring as in the target's health bar, so the fill shrinks towards the
    // left.
    fillRect->SetAnchorMin({0, 0});
    fillRect->SetAnchorMax({0, 1});
    fillRect->SetPivot({0, 0.5f});
    fillRect->SetAnchoredPosition({0, 0});
    fillRect->SetSizeDelta({500, 0});
    bar->FillBar.Reset(ScreenLayout::Paint(fill, {0.2f, 0.8f, 0.3f, 1}));
    bar->FillBar->raycastTarget = false;
    bar->healthBarTrackRect.Reset(health->GetComponent<Engine::RectTransform>());
    bar->healthBarFillRect.Reset(fillRect);
    bar->Val_FillText.Reset(PanelLabel("Value", health->transform(), {0, 0}, {500, 30}, 22));
    panel->healthBar.Reset(bar);

    // Class, tier and the limited-time mark in a row under the portrait; the class icon explains
    // the class advantage.
    Engine::GameObject* classBox = ScreenLayout::Box("ClassImage", i, {-235, -52}, {36, 36});
    panel->classImage.Reset(ScreenLayout::Paint(classBox, Engine::Color(1, 1, 1)));
    classBox->AddComponent<Engine::Button>()->onClick.AddPersistentListener(panel, "OnTapRPSInfo");
    panel->tierImage.Reset(ScreenLayout::ArtImage("TierImage", i, {-190, -52}, {36, 36}));
    Engine::GameObject* boostMark = ScreenLayout::Box("LimitedTimeBoost", i, {-145, -52}, {30, 30});
    ScreenLayout::Paint(boostMark, Engine::Color(0.85f, 0.65f, 0.1f))->raycastTarget = false;
    boostMark->SetActive(false);
    panel->limitedTimeBoost.Reset(boostMark);

    BuildAbilityTile(panel->abilityTile, "AbilityTile", t, 78);
    // The group refers to the same object as the tile's root, so hiding the tile hides the group.
    panel->abilityGroup.Reset(panel->abilityTile.root.Get());
    BuildAbilityTile(panel->passiveTile, "PassiveTile", t, -22);
    panel->passiveGroup.Reset(panel->passiveTile.root.Get());
    BuildWeaponGroup(*panel, t, -110);

    // The boost and status pages.
    Engine::GameObject* boostsBox = ScreenLayout::Box("Boosts", t, {0, -260}, {540, 220});
    Engine::Transform* b = boostsBox->transform();
    panel->boostHeader.Reset(PanelLabel("BoostHeader", b, {0, 92}, {400, 34}, 26));
    panel->boostPageLabel.Reset(PanelLabel("BoostPage", b, {200, 92}, {100, 34}, 22));
    panel->boostPrevButton.Reset(
        ScreenLayout::KeyButton("BoostPrev", b, {-240, 0}, {50, 120}, "<", panel, "OnTapBoostPrev")->gameObject());
    panel->boostNextButton.Reset(
        ScreenLayout::KeyButton("BoostNext", b, {240, 0}, {50, 120}, ">", panel, "OnTapBoostNext")->gameObject());
    Engine::GameObject* attach = ScreenLayout::Box("BoostTiles", b, {0, -20}, {420, 170});
    panel->boostTileAttach.Reset(attach->transform());
    Engine::GameObject* tile = ScreenLayout::Box("BoostTile", b, {0, 0}, {420, 52});
    // Kept inactive because it is only a pattern: ShowBoostPage copies it and switches the copies
    // on.
    tile->SetActive(false);
    auto* tileScript = tile->AddComponent<BattleHudCharacterInfoBoostTileScript>();
    tileScript->icon.Reset(ScreenLayout::ArtImage("Icon", tile->transform(), {-185, 0}, {44, 44}));
    tileScript->description.Reset(PanelLabel("Description", tile->transform(), {25, 0}, {360, 52}, 18));
    panel->boostTileTemplate.Reset(tile);
    // A crew member's boost: its icon and text, with the member's rarity in stars under the text.
    Engine::GameObject* crewTile = ScreenLayout::Box("SuperstarBoostTile", b, {0, 0}, {420, 52});
    crewTile->SetActive(false);
    auto* crewScript = crewTile->AddComponent<BattleSuperstarInfoBoostTileController>();
    crewScript->BoostIcon.Reset(ScreenLayout::ArtImage("Icon", crewTile->transform(), {-185, 0}, {44, 44}));
    crewScript->BoostText.Reset(PanelLabel("Description", crewTile->transform(), {25, 8}, {360, 36}, 18));
    Engine::GameObject* stars = ScreenLayout::Box("Stars", crewTile->transform(), {25, -18}, {360, 16});
    crewScript->StarsGridObject.Reset(stars);
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject* star = ScreenLayout::Box("Star" + std::to_string(i), stars->transform(),
                                                     {-170.0f + 18.0f * float(i), 0}, {16, 16});
        crewScript->RarityStars.emplace_back(ScreenLayout::Paint(star, Engine::Color(1.0f, 0.85f, 0.3f)));
    }
    panel->superstarBoostTileTemplate.Reset(crewTile);
    panel->noBoostsPrompt.Reset(ScreenLayout::Box("NoBoosts", b, {0, -20}, {420, 52}));
    panel->statusLayout.Reset(boostsBox);
    if (statusRows > 0) {
        // With four rows the list's centre is at -492 + 122 = -370 in the root. Its 224 units run
        // from -258 to -482, leaving 10 to the body above and 10 to the root's lower edge, which
        // is where the extra 20 in listHeight goes.
        Engine::GameObject* list =
            ScreenLayout::Box("StatusList", root->transform(), {0, -(740 + listHeight) / 2 + listHeight / 2},
                              {520, kRowPitch * float(statusRows)});
        panel->statusListAttach.Reset(list->transform());
        // PopulateStatusList divides the list's height by this pitch, so it has to be the one the
        // list was sized with; exactly statusRows rows then fit.
        panel->statusListRowPitch = kRowPitch;
        // The row is 6 lower than the pitch, which leaves a gap between neighbouring rows.
        Engine::GameObject* row = ScreenLayout::Box("StatusEffectRow", root->transform(), {0, 0}, {520, kRowPitch - 6});
        row->SetActive(false);
        auto* rowScript = row->AddComponent<StatusEffectListTileScript>();
        rowScript->background.Reset(ScreenLayout::Paint(row, Engine::Color(1, 1, 1)));
        rowScript->background_Color = {0.16f, 0.19f, 0.27f, 1};
        rowScript->background_AltColor = {0.21f, 0.24f, 0.33f, 1};
        rowScript->icon.Reset(ScreenLayout::ArtImage("Icon", row->transform(), {-230, 0}, {40, 40}));
        rowScript->nameLabel.Reset(PanelLabel("Name", row->transform(), {-110, 0}, {180, 46}, 20));
        rowScript->descriptionLabel.Reset(PanelLabel("Description", row->transform(), {110, 0}, {260, 46}, 16));
        ScreenLayout::ShrinkToFit(rowScript->nameLabel.Get(), 14);
        ScreenLayout::ShrinkToFit(rowScript->descriptionLabel.Get(), 12);
        // A tap on a row explains its effect.
        row->AddComponent<Engine::Button>()->onClick.AddPersistentListener(rowScript, "OnClickRow");
        panel->statusListTileTemplate.Reset(row);
        // In a match the panel steps through the side's fighters and shows the fighter's target
        // beside it, both outside the panel's own box.
        ScreenLayout::KeyButton("CharPrev", t, {-305, 250}, {60, 120}, "<", panel, "OnTapCharPrev");
        ScreenLayout::KeyButton("CharNext", t, {305, 250}, {60, 120}, ">", panel, "OnTapCharNext");
        // The group is 230 wide, so at 410 it starts at 295, clear of the panel's edge at 270. Its
        // top at 105 stays below the CharNext button, which reaches down to 190.
        BuildTargetGroup(*panel, t, {410, -20});
    }
    return panel;
}

// A member that cannot be copied, such as a unique_ptr, would stop the build here instead of
// failing where a template is copied.
static_assert(std::is_copy_constructible_v<BattleHudCharacterInfoController>,
              "the panel is copied with the templates that hold it");
