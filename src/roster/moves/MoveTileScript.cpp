/*
 * Fills a move tile, decides what shows on it and filters its taps. The three Populate overloads
 * each store a different source and meet in AfterPopulate, which loads the icon and tint first and
 * then lets RefreshOverlay set badges, locks and background for the tile's CardType. Both steps
 * read CardType, so it has to be set before Populate. Equip slots, owned posters and the current
 * character are read from the session's resources, and a tile still draws when those are absent.
 * Equip slots are read here but not changed; an accepted tap goes to the owner through
 * OnClickRefresh.
 */
#include "roster/moves/MoveTileScript.h"

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/ScenicExtensions.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

constexpr const char* kBattleCardMessage = "Dov doesn't support MoveTileScript.MoveCardType.BattleCard";

using Economy::Resources;

template <class Part> void Show(const Engine::Ref<Part>& part, bool shown) {
    UIUtils::SetShown(part, shown);
}

void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

} // namespace

// Hands out a reference to one function shared by all tiles, so assigning to it replaces the
// refusal sound everywhere. An empty function is allowed: the callers test it before calling.
std::function<void()>& MoveTileScript::ErrorSound() {
    static std::function<void()> sound = [] { OrvCore::OrvSoundPlayer::PlayErrorSound(); };
    return sound;
}

void MoveTileScript::Clear() {
    AItem.reset();
    AData = nullptr;
    Ability = nullptr;
}

// A null item empties all three sources, while a real one replaces AItem alone and leaves AData
// and Ability as they were. The tile shares ownership of the item.
void MoveTileScript::Populate(std::shared_ptr<AbilityItem> item, int slot) {
    if (!item) {
        Clear();
    } else {
        AItem = std::move(item);
    }
    AfterPopulate(slot);
}

// The row is kept as a plain pointer that the tile doesn't own, so it must outlive the tile's use
// of it. It decides the look when AItem is missing or has no row.
void MoveTileScript::Populate(AbilityData* row, int slot) {
    if (!row) {
        Clear();
    } else {
        AData = row;
    }
    AfterPopulate(slot);
}

// The match state isn't owned either. Its row supplies the sprites for a BattleCard tile; for
// other card types the look comes from AItem or AData.
void MoveTileScript::Populate(AbilityState* state, int slot) {
    if (!state) {
        Clear();
    } else {
        Ability = state;
    }
    AfterPopulate(slot);
}

// Sprites load before RefreshOverlay because SetActiveBG may copy the first tinted image's colour,
// which would otherwise still be that of the previous move.
void MoveTileScript::AfterPopulate(int slot) {
    // A DisplayOnly tile needs no slot, so -1 passes without a warning and Slot keeps its old
    // value. For the other types -1 is logged but still stored.
    if (CardType != MoveCardType::DisplayOnly) {
        if (slot == -1) {
            Engine::Debug::LogWarning("in battle, the movetile has to be populated with slot number");
        }
        Slot = slot;
        if (CardType == MoveCardType::BattleCard && Ability && Ability->Item && Ability->Item->Form()) {
            LoadSprites(*Ability->Item->Form());
        }
    }
    if (const AbilityData* row = AItem && AItem->Form() ? AItem->Form() : AData) {
        LoadSprites(*row);
    }
    RefreshOverlay();
}

// The background gets the colour scaled by BGDimAmount and is made opaque whatever the alpha
// passed in. With the default 0.5, (1.0, 0.6, 0.2) becomes (0.5, 0.3, 0.1) with alpha 1.
void MoveTileScript::Tint(Engine::Color color) {
    for (const auto& image : MoveColorList) {
        if (image) {
            image->SetColor(color);
        }
    }
    if (BGImage) {
        BGImage->SetColor(Engine::Color(color.r * BGDimAmount, color.g * BGDimAmount, color.b * BGDimAmount, 1.0f));
    }
}

// A row without an icon path leaves the previous icon on the tile, yet the tint is still applied.
void MoveTileScript::LoadSprites(const AbilityData& row) {
    if (!row.MoveCardIconTexture().empty() && mAbilityIcon) {
        UIAssets::Current().LoadLooseTextureToImage(row.MoveCardIconTexture(), mAbilityIcon.Get(), nullptr, {});
    }
    Tint(row.GetGemColor());
}

// Recolours the tile without touching its icon. The next Populate that finds a row tints it again
// from that row.
void MoveTileScript::SetMoveColor(GemType gem) {
    Tint(SharedSpritesHolder::GemColorFor(gem));
}

// The move icon's shadow is 0.2 fainter than the gem icon's for each listed colour, for example
// 0.6 and 0.4 for yellow. Any other colour gets zero for both.
MoveTileScript::ShadowAlphas MoveTileScript::DropShadowAlphas(GemType gem) {
    switch (gem) {
    case GemType::Black: return {0.5f, 0.3f};
    case GemType::Red: return {0.3f, 0.1f};
    case GemType::Blue: return {0.3f, 0.1f};
    case GemType::Green: return {0.5f, 0.3f};
    case GemType::Yellow: return {0.6f, 0.4f};
    case GemType::Purple: return {0.4f, 0.2f};
    default: return {};
    }
}

// Without a row the cost colour counts as None, so both shadows are switched on but fully
// transparent. Just the alpha of the gem icon's shadow changes; without that image the move icon's
// shadow starts from black.
void MoveTileScript::SetDropShadows() {
    const AbilityData* row = AItem && AItem->Form() ? AItem->Form() : AData;
    const ShadowAlphas alphas = DropShadowAlphas(row ? row->CostType() : GemType::None);
    Engine::Color gemShadow = GemIconDropshadow ? GemIconDropshadow->color() : Engine::Color(0, 0, 0, 1);
    if (GemIconDropshadow) {
        GemIconDropshadow->gameObject()->SetActive(true);
        gemShadow.a = alphas.gemIcon;
        GemIconDropshadow->SetColor(gemShadow);
    }
    if (mAbilityIconDropShadow) {
        // The move icon's shadow takes the gem icon shadow's colour.
        mAbilityIconDropShadow->gameObject()->SetActive(true);
        Engine::Color moveShadow = gemShadow;
        moveShadow.a = alphas.moveIcon;
        mAbilityIconDropShadow->SetColor(moveShadow);
    }
}

Engine::GameObject* MoveTileScript::StartLevelupVfx(int level, bool maxLevel) {
    (void)level;
    (void)maxLevel;
    if (!levelupVfxPrefab || !LevelupVfxRoot) {
        return nullptr;
    }
    Engine::GameObject* effect = Engine::Instantiate(levelupVfxPrefab.Get(), LevelupVfxRoot.Get());
    effect->SetActive(true);
    // Without a particle canvas the effect stays under LevelupVfxRoot. On the canvas it also takes
    // the canvas's layer.
    if (ParticleCanvasController::HasInstance()) {
        ParticleCanvasController* canvas = ParticleCanvasController::Instance();
        effect->transform()->SetParent(canvas->transform(), false);
        ScenicExtensions::ChangeLayer(effect, canvas->gameObject()->layer);
    }
    // Set after the parent change because a local position is relative to the parent the effect
    // ends up under.
    effect->transform()->SetLocalPosition(kLevelupVfxPosition);
    return effect;
}

// Besides toggling the unlocked background, this colours MoveImage: white when active, otherwise
// the colour of the first image in MoveColorList, or white if there is none.
void MoveTileScript::SetActiveBG(bool active) {
    activeBG_ = active;
    Show(UnlockedBGObj, active);
    if (MoveImage) {
        const Engine::Color first = !MoveColorList.empty() && MoveColorList.front() ? MoveColorList.front()->color()
                                                                                     : Engine::Color::white();
        MoveImage->SetColor(active ? Engine::Color::white() : first);
    }
}

// First puts the shared parts into a default state, then lets the card type override it. The
// defaults must come first: the Manage case shows the level again, and Equip and Innate may switch
// the background off.
void MoveTileScript::RefreshOverlay() {
    Show(MoveLevelObj, false);
    if (CardType == MoveCardType::BattleCard) {
        Engine::Debug::LogError(kBattleCardMessage);
        return;
    }
    Show(LockAchievedGroup, false);
    Show(LockLearnedGroup, false);
    SetActiveBG(true);
    for (const auto& highlight : HighlightObjs) {
        Show(highlight, false);
    }
    QFResourceData* resources = Resources();
    switch (CardType) {
    case MoveCardType::Equip: {
        // Slots count from 0 and -1 means not equipped, so a move in slot 0 is labelled "1".
        // Missing resources or a missing item also read as not equipped.
        const int slot =
            resources && AItem ? resources->GetEquipedSlotForCard(AItem.get(), Wrestler.get()) : -1;
        if (slot != -1) {
            SetLabel(EquippedSlot, std::to_string(slot + 1));
            Show(EquippedGroup, true);
            Show(UnEquippedGroup, false);
        } else {
            Show(EquippedGroup, false);
            // For a move that isn't equipped, this group appears when the superstar has no free
            // slot left.
            Show(UnEquippedGroup, resources && resources->GetAvailableSlot(Wrestler.get()) == -1);
        }
        // A missing superstar or item counts as locked, so the lock shows and the background is
        // inactive.
        const bool unlocked = Wrestler && AItem && Wrestler->IsInnateCardUnlocked(AItem->AbilityID);
        Show(LockAchievedGroup, !unlocked);
        SetActiveBG(unlocked);
        Show(UpgradeAvailableGroup, false);
        break;
    }
    case MoveCardType::Innate: {
        PosterData* poster = AItem ? FindPosterToSkillUpThisCard(*AItem) : nullptr;
        // The poster search ignores counts and may return an entry held zero times, so the copies
        // are added up here before the poster counts as owned.
        int held = 0;
        if (poster && resources) {
            for (const auto& [owned, count] : resources->Posters) {
                if (owned == poster) {
                    held += count;
                }
            }
        }
        const bool hasPoster = poster && held > 0;
        // Swapping needs at least four different entries one rarity lower, each held at least four
        // times; three such entries aren't enough.
        const bool canSwap = poster && FindLowPostersToSwap(*poster).size() > 3;
        const bool unlocked = Wrestler && AItem && Wrestler->IsInnateCardUnlocked(AItem->AbilityID);
        const bool atMax = AItem && AItem->IsAtMaxLevel(Wrestler.get());
        Show(MaxLevelBannerObj, atMax);
        // The badge needs a way to pay, by poster or by swap, and also an unlocked move below its
        // maximum level.
        Show(UpgradeAvailableGroup, (hasPoster || canSwap) && unlocked && !atMax);
        Show(LockAchievedGroup, !unlocked);
        SetActiveBG(unlocked);
        Show(EquippedGroup, false);
        Show(UnEquippedGroup, false);
        break;
    }
    case MoveCardType::DisplayOnly:
        Show(UpgradeAvailableGroup, false);
        // Turns off both the tile's own flag and the button component, if there is one. The other
        // cases leave both alone.
        interactable = false;
        if (auto* button = GetComponent<Engine::Button>()) {
            button->SetInteractable(false);
        }
        if (AItem && Wrestler) {
            Show(MaxLevelBannerObj, AItem->IsAtMaxLevel(Wrestler.get()));
        }
        break;
    case MoveCardType::Manage:
        if (AItem) {
            ShowLevel(true, AItem->AbilityLevel());
            Show(GemCostGroup, true);
            SetLabel(GemCostText, std::to_string(AItem->Cost1()));
            if (AItem->Form() && SharedSpritesHolder::HasInstance()) {
                if (auto gem =
                        SharedSpritesHolder::Instance()->GetGemFillIconSprite(AItem->Form()->CostType())) {
                    for (const auto* image : {&GemIconImage, &GemIconImageBG}) {
                        if (*image) {
                            (*image)->SetSprite(gem);
                        }
                    }
                }
            }
            // Without a superstar the badge is hidden, as readiness is judged for a particular
            // one.
            ShowUpgradeReady(Wrestler && AItem->isUpgradeAvailable(*Wrestler));
        }
        break;
    case MoveCardType::BattleCard:
    case MoveCardType::PrepDisplay:
        break;
    }
}

void MoveTileScript::OnClickTile() {
    if (clickSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    }
    if (!Ability) {
        if (const auto& error = ErrorSound()) {
            error();
        }
        return;
    }
    if (CardType == MoveCardType::DisplayOnly) {
        return;
    }
    // A PrepDisplay tap goes to the owner without any slot or unlock checks.
    if (CardType == MoveCardType::PrepDisplay) {
        if (OnClickRefresh) {
            OnClickRefresh(this);
        }
        return;
    }
    if (CardType == MoveCardType::BattleCard) {
        Engine::Debug::LogError(kBattleCardMessage);
        return;
    }
    if (!AItem || CardType != MoveCardType::Equip) {
        return;
    }
    // The slots stay as the server keeps them: a tap the tile's owner can turn into a request
    // (an equipped move, or an unlocked one with a free slot); any other tap is refused.
    QFResourceData* resources = Resources();
    const bool equipped = resources && resources->IsCardEquiped(AItem.get(), Wrestler.get());
    const bool canEquip = resources && resources->GetAvailableSlot(Wrestler.get()) != -1 && Wrestler &&
                          Wrestler->IsInnateCardUnlocked(AItem->AbilityID);
    // An equipped move passes even when no slot is free, since that tap doesn't need one. If no
    // callback is set, an otherwise valid tap ends in the error sound too.
    if ((equipped || canEquip) && OnClickRefresh) {
        OnClickRefresh(this);
    } else if (const auto& error = ErrorSound()) {
        error();
    }
}

void MoveTileScript::OnPointerEnter() {
    if (OnPointerEnterCallback) {
        OnPointerEnterCallback(this);
    }
}

void MoveTileScript::OnPointerExit() {
    if (OnPointerExitCallback) {
        OnPointerExitCallback(this);
    }
}

// Ignored for Equip tiles, whose badge RefreshOverlay keeps hidden.
void MoveTileScript::ShowUpgradeReady(bool show) {
    if (CardType != MoveCardType::Equip) {
        Show(UpgradeAvailableGroup, show);
    }
}

void MoveTileScript::ShowLevelMax(bool show) {
    Show(MaxLevelBannerObj, show);
}

// Call this after Populate: RefreshOverlay hides the level and sets the background again, but
// leaves LockedGroup as it was.
void MoveTileScript::SetLockedGroup(bool locked) {
    Show(LockedGroup, locked);
    SetActiveBG(!locked);
    Show(GemCostGroup, !locked);
    Show(MoveLevelObj, !locked);
}

// Needs both the level object and its text; if either is missing, neither changes.
void MoveTileScript::ShowLevel(bool show, int level) {
    if (MoveLevelObj && MoveLevelText) {
        Show(MoveLevelObj, show);
        SetLabel(MoveLevelText, std::to_string(level));
    }
}

// Has to follow Populate on a Manage tile, because RefreshOverlay shows the level and cost again.
void MoveTileScript::SetIconOnly() {
    Show(MoveLevelObj, false);
    Show(GemCostGroup, false);
}

// The superstar is the session's current character, not the tile's Wrestler. A poster matches when
// it recruits that character and its colour equals the move's cost colour; the count is not looked
// at.
PosterData* MoveTileScript::FindPosterToSkillUpThisCard(const AbilityItem& move) {
    QFResourceData* resources = Resources();
    if (!resources || !move.Form()) {
        return nullptr;
    }
    const auto current = resources->GetCurrentCharacter();
    if (!current || !current->Form) {
        return nullptr;
    }
    for (const auto& [poster, count] : resources->Posters) {
        (void)count;
        if (poster && poster->CharacterToRecruit == current->Form &&
            poster->AbilityColor == move.Form()->CostType()) {
            return poster;
        }
    }
    return nullptr;
}

std::vector<PosterData*> MoveTileScript::FindLowPostersToSwap(const PosterData& target) {
    std::vector<PosterData*> found;
    QFResourceData* resources = Resources();
    if (!resources) {
        return found;
    }
    for (const auto& [poster, count] : resources->Posters) {
        // For a target of rarity 4, a rarity 3 poster held 4 times qualifies, while one held 3
        // times or one of rarity 2 doesn't.
        if (poster && poster->Rarity() + 1 == target.Rarity() && count > 3) {
            found.push_back(poster);
        }
    }
    return found;
}
