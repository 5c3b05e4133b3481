/*
 * Fills one character card and keeps it current while it is on screen. Populate takes a character,
 * clears what the last one left, picks the portrait and lets ApplyModeTable turn TileMode into a
 * badge type, a status and two shard flags, which the display methods then paint; TileMode must
 * therefore be set before Populate runs. From then on Update reads the shared status, redraws the
 * health bar while the character heals or is injured, and has the status worked out again. Taps
 * enter through OnClickPortrait, which runs the owner's callback and then the selection effect.
 * Skin subscriptions made while filling are dropped on the next fill and on destruction. The
 * static tier and star helpers mostly forward to CharacterTierLabels.
 */
#include "roster/tiles/WrestlerTileScript.h"

#include "engine/components/Render.h"

#include <algorithm>
#include <array>

#include "characters/CharacterItem.h"
#include "characters/hud/BattleHudWidgets.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/HSVColorUtility.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "loot/gacha/CharacterTierLabels.h"
#include "roster/CharacterSelectController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/RarityStarTileScript.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

using M = WrestlerTileMode;
using S = WrestlerDisplayStatus;
using D = WrestlerSortDisplayType;

// Tint for the class-coloured images when the card is empty, hides who it shows, or has no shared
// sprites to take a gem colour from.
const Engine::Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

// True for the modes that hide the character's identity. Such a card gets the silhouette, the grey
// tint, a blank name and no tier icon, even though Wrestler is set.
bool NameOrSecret(M mode) {
    return mode == M::None || mode == M::RosterInventorySecret;
}

// Returns a borrowed pointer that is null before the player info object exists, so callers must
// test it.
QFPlayerData* Profile() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

std::string Upper(const std::string& text) {
    return Engine::Unicode::ToUpper(text);
}

} // namespace

// --- small setters ---------------------------------------------------------------------------------

void WrestlerTileScript::SetActive(const Engine::Ref<Engine::GameObject>& go, bool on) {
    // An unset reference is skipped, so a card layout may leave out parts and callers need no test
    // of their own.
    if (go) {
        go->SetActive(on);
    }
}

void WrestlerTileScript::SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void WrestlerTileScript::SetRarityGroup(bool shown) {
    SetActive(RarityGroup, shown);
}
void WrestlerTileScript::SetTalentGroup(bool shown) {
    SetActive(TalentGroup, shown);
}
void WrestlerTileScript::SetLevelGroup(bool shown) {
    SetActive(LevelGroup, shown);
}
void WrestlerTileScript::SetHighlight(bool shown) {
    SetActive(mHighlight, shown);
}
void WrestlerTileScript::ShowLTBoostIcon(bool shown) {
    SetActive(LTBoostGroupObj, shown);
}
void WrestlerTileScript::ShowNameShardGroup(bool shown) {
    SetActive(nameShardGroup, shown);
}
void WrestlerTileScript::ShowShardGroup(bool shown) {
    SetActive(ShardGroup, shown);
}
// Sets both marks alike. UpdateShardUI later decides between them and lights at most one.
void WrestlerTileScript::ShowUnlockAndPromoteButtons(bool shown) {
    SetActive(PromoteReadyGroup, shown);
    SetActive(UnlockReadyGroup, shown);
}
// Darkening leaves the stats visible, unlike SetLockStatus, which hides them. Lifting the filter
// also brings back the stats and the lock icon, in case either had been switched off.
void WrestlerTileScript::SetDarkenedFilter(bool active) {
    SetActive(LockedGroup, active);
    if (!active) {
        SetActive(StatsGroup, true);
        if (WhyLockedIcon) {
            WhyLockedIcon->gameObject()->SetActive(true);
        }
    }
}
void WrestlerTileScript::SetButtonInteractability(bool interactable) {
    if (button) {
        button->SetInteractable(interactable);
    }
}
void WrestlerTileScript::SetWrestlerPortraitSaturation(const std::string& material) {
    if (WrestlerPortrait) {
        WrestlerPortrait->material = material;
        WrestlerPortrait->SetMaterialDirty();
    }
}
// Writes the values into the portrait's own material copy, so the material passed in is only read.
// A null material leaves the portrait as it is.
void WrestlerTileScript::SetWrestlerPortraitSaturation(const Engine::Material* material) {
    if (WrestlerPortrait && material) {
        WrestlerPortrait->material = material->name;
        *WrestlerPortrait->GetMaterialCopy() = *material;
        WrestlerPortrait->SetMaterialDirty();
    }
}
// The two flags are stored because Populate repaints the arrows from them. Populate does not reset
// them, so they hold until the next call here.
void WrestlerTileScript::SetLineUpBuffDebuff(bool isBuffed, bool isDebuffed) {
    isBuffedByLineUp = isBuffed;
    isDebuffedByLineUp = isDebuffed;
    UpdateBuffDebuff();
}
void WrestlerTileScript::UpdateBuffDebuff() {
    SetActive(BuffDebuffRoot, isBuffedByLineUp || isDebuffedByLineUp);
    SetActive(BuffArrow, isBuffedByLineUp);
    SetActive(DebuffArrow, isDebuffedByLineUp);
}
// A value of -1 means there is nothing to compare with and hides both arrows. Otherwise the arrow
// speaks for this card's character: with a Talent of 85, comparing against 70 shows up, 90 shows
// down, and 85 shows neither.
void WrestlerTileScript::UpdatePowerDelta(int comparePower) {
    if (comparePower == -1 || !Wrestler) {
        SetActive(deltaUp, false);
        SetActive(deltaDown, false);
        return;
    }
    SetActive(deltaUp, comparePower < Wrestler->Talent);
    SetActive(deltaDown, comparePower > Wrestler->Talent);
}
// Changes the printed text and not the character, so a later fill or sort refresh can write the
// real rating over it.
void WrestlerTileScript::OverrideTalent(int talent) {
    SetText(mTextTalent, std::to_string(talent));
}
// Works on the sort badges, not on mWrestlerStatus. Every badge goes off first, then the one for
// the current sort type may come on.
void WrestlerTileScript::SetActiveWrestlerStatus(bool active) {
    for (auto& element : mSortDisplayGroup) {
        SetActive(element, false);
    }
    // The enum value doubles as the list position, so the order of mSortDisplayGroup must match
    // WrestlerSortDisplayType. A value beyond the list shows no badge.
    const auto index = std::size_t(mSortDisplayType);
    if (active && index < mSortDisplayGroup.size()) {
        SetActive(mSortDisplayGroup[index], true);
    }
}
// Old weapon tiles are removed even when hiding, so a hidden group holds no leftovers and a later
// call starts from an empty attach point.
void WrestlerTileScript::ShowAssignedWeapon(bool isShown) {
    SetActive(WeaponGroup, isShown);
    Engine::Transform* attach = WeaponAttachPoint.Get();
    if (!attach) {
        return;
    }
    // At once: the card may be filled again in the same frame, and must then hold one tile.
    for (int i = attach->childCount() - 1; i >= 0; --i) {
        // Counting down keeps the remaining indices valid while children disappear from the list.
        Engine::Object::DestroyImmediate(attach->GetChild(i)->gameObject());
    }
    if (!isShown) {
        return;
    }
    if (WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(attach)) {
        tile->gameObject()->SetActive(true);
        // With no character the part is null, and the tile is still created and filled with that
        // null part.
        const auto part = Wrestler ? Wrestler->GetEquippedWeapon(int(WeaponType::Engine), true) : nullptr;
        tile->Populate(std::make_shared<WeaponTileCell>(part, 0), false);
    }
}
void WrestlerTileScript::UpdateGearUI() {
    SetActive(GearGroup, false);
}

void WrestlerTileScript::ShowTierFrame(const CharacterItem* character) {
    (void)character;
    for (const auto* list : {&TierFrames, &TierGlows}) {
        for (const auto& part : *list) {
            SetActive(part, false);
        }
    }
}

// The sort comes from a hook that may be unset or may return nothing; either way the answer is
// false.
bool WrestlerTileScript::IsMatchSortType(SortTypeEnum type) {
    const std::optional<SortTypeEnum> sort = RosterPrimarySort ? RosterPrimarySort() : std::nullopt;
    return sort && *sort == type;
}

// Only a match touches the mark. A mismatch returns false and leaves an earlier mark lit, so
// moving a selection means clearing the old card separately.
bool WrestlerTileScript::SetSelected(const std::string& currentID) {
    if (Wrestler && Wrestler->ID == currentID) {
        SetActive(mSelectedGroup, true);
        return true;
    }
    return false;
}

// Stops at the first ID that matches this card. An empty list returns false and changes nothing.
bool WrestlerTileScript::SetSelected(const std::vector<std::string>& currentIds) {
    for (const auto& id : currentIds) {
        if (SetSelected(id)) {
            return true;
        }
    }
    return false;
}

// A count of 0 is what clears the bubble, whereas UpdateStackCount passes -1 to raise it.
void WrestlerTileScript::ClearBubble(bool immediate) {
    if (stackCount) {
        stackCount->SetCount(0, immediate);
    }
}

// --- statics ------------------------------------------------------------------------------------

int WrestlerTileScript::StarCount(const CharacterItem* character) {
    return CharacterTierLabels::StarCount(character);
}

void WrestlerTileScript::SetRarityStars(int count, const std::vector<Engine::Ref<Engine::GameObject>>& stars) {
    CharacterTierLabels::SetRarityStars(count, stars);
}

void WrestlerTileScript::SetRarityStars(const CharacterItem* character,
                                        const std::vector<Engine::Ref<Engine::GameObject>>& stars) {
    CharacterTierLabels::SetRarityStars(character, stars);
}

// Lights the first stars and turns off the rest: with five images and a count of 3, indices 0 to 2
// are on. A count of zero or less turns them all off, and one above the list size lights them all.
void WrestlerTileScript::SetRarityStars(int count, const std::vector<Engine::Ref<Engine::Image>>& stars) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) {
            stars[i]->gameObject()->SetActive(int(i) < count);
        }
    }
}

void WrestlerTileScript::SetRarityStars(const CharacterItem* character,
                                        const std::vector<Engine::Ref<Engine::Image>>& stars) {
    SetRarityStars(StarCount(character), stars);
}

// Unlike the other overloads this one does not use StarCount. It starts from StartedRarity and,
// for a character with an original character ID, raises the count to the form's rarity: started at
// 2 with a form of 4 gives 4, while started at 5 stays 5. A null character gives 0 and turns all
// the stars off. The count is returned so the caller can reuse it.
int WrestlerTileScript::SetRarityStars(const CharacterItem* character,
                                       const std::vector<Engine::Ref<RarityStarTileScript>>& stars) {
    int count = character ? character->StartedRarity : 0;
    if (character && character->Form && !character->GetOriginalCharacterID().empty()) {
        count = std::max(count, character->Form->Rarity());
    }
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) {
            stars[i]->gameObject()->SetActive(int(i) < count);
        }
    }
    return count;
}

void WrestlerTileScript::PopulateRarityStars(Engine::GameObject* grid, Engine::GameObject* star, int rarity,
                                             bool useSpriteSwap) {
    CharacterTierLabels::PopulateRarityStars(grid, star, rarity, useSpriteSwap);
}

// Leaves the image untouched when the shared sprites are not available yet.
void WrestlerTileScript::PopulateRarityIcon(Engine::Image* image, int rarity) {
    if (!image || !SharedSpritesHolder::HasInstance()) {
        return;
    }
    const SharedSpritesHolder* holder = SharedSpritesHolder::Instance();
    // Rarity counts from 1 and the sprite list from 0, so rarity 1 takes index 0. Rarity 0,
    // negative values and values beyond the list get the blank icon.
    const int index = rarity - 1;
    if (index >= 0 && index < int(holder->RarityIconSprites.size())) {
        image->SetSprite(holder->RarityIconSprites[std::size_t(index)]);
    } else {
        image->SetSprite(holder->BlankRarityIconSprite);
    }
}

std::string WrestlerTileScript::GetTierID(const CharacterItem* character) {
    return CharacterTierLabels::GetTierID(character);
}

int WrestlerTileScript::GetTierSpriteNumber(const std::string& tierID) {
    return CharacterTierLabels::GetTierSpriteNumber(tierID);
}

std::shared_ptr<Engine::Sprite> WrestlerTileScript::GetTierSprite(const std::string& tierID) {
    return CharacterTierLabels::GetTierSprite(tierID);
}

std::shared_ptr<Engine::Sprite> WrestlerTileScript::GetTierSprite(const CharacterItem* character) {
    return CharacterTierLabels::GetTierSprite(character);
}

int WrestlerTileScript::GetTierIndex(const std::string& tierID) {
    return CharacterTierLabels::GetTierIndex(tierID);
}

int WrestlerTileScript::GetTierIndex(const CharacterItem* character) {
    return CharacterTierLabels::GetTierIndex(character);
}

std::string WrestlerTileScript::GetLocalizedTierName(const std::string& tierID, bool isVerbose) {
    return CharacterTierLabels::GetLocalizedTierName(tierID, isVerbose);
}

std::string WrestlerTileScript::GetLocalizedTierName(const CharacterItem* character, bool isVerbose) {
    return CharacterTierLabels::GetLocalizedTierName(character, isVerbose);
}

std::string WrestlerTileScript::CountryKey(const std::string& logoPath, bool isAbbreviated) {
    return CharacterTierLabels::CountryKey(logoPath, isAbbreviated);
}

std::string WrestlerTileScript::GetLocalizedCountryName(const CharacterItem* character, bool isAbbreviated) {
    return CharacterTierLabels::GetLocalizedCountryName(character, isAbbreviated);
}

// Derives a brighter and a darker shade from one class colour, so the three image lists stay in
// step when the class changes. Unset images are skipped.
void WrestlerTileScript::ColorizeVariants(Engine::Color classColor,
                                          const std::vector<Engine::Ref<Engine::Image>>& colorize,
                                          const std::vector<Engine::Ref<Engine::Image>>& colorizeBright,
                                          const std::vector<Engine::Ref<Engine::Image>>& colorizeDark) {
    const auto tint = [](const std::vector<Engine::Ref<Engine::Image>>& images, Engine::Color colour) {
        for (const auto& image : images) {
            if (image) {
                image->SetColor(colour);
            }
        }
    };
    tint(colorize, classColor);
    tint(colorizeBright, HSVColorUtility::popLumHSV(classColor, 0.4f, true));
    tint(colorizeDark, HSVColorUtility::adjustValueHSV(classColor, 0.2f));
}

// If the character, its form, a country category, a logo path or the resource manager is lacking,
// the image keeps the picture it had. A caller that reuses images has to clear or hide them
// itself.
void WrestlerTileScript::PopulateCountryFlagODL(const CharacterItem* character, Engine::Image* image) {
    const CharacterCategoryData* country =
        character && character->Form ? character->Form->GetCategory(Link_Category::Country) : nullptr;
    if (!image || !country || country->LogoTexture().empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(country->LogoTexture(), image);
}

// A null character and a character without a rating both give 0.
int WrestlerTileScript::TalentOf(const CharacterItem* character) {
    return character ? character->RacerOverallRating().value_or(0) : 0;
}

// --- populate -------------------------------------------------------------------------------------

void WrestlerTileScript::RemoveSkinListeners() {
    // Tokens are handed back along with the skin ID they were issued for. If the manager is
    // already gone there is nothing to cancel, and the list is still cleared so stale tokens
    // cannot be used later.
    if (NewSkinsStackManager::HasInstance()) {
        for (const auto& [skin, token] : skinListeners_) {
            NewSkinsStackManager::Instance()->UnsubscribeFromChanged(skin, token);
        }
    }
    skinListeners_.clear();
}

// Appends without looking for existing entries, so RemoveSkinListeners has to run first; Populate
// does this at the start of each fill. A second call without it would subscribe twice to the same
// skins.
void WrestlerTileScript::AddSkinListeners() {
    if (!Wrestler || !NewSkinsStackManager::HasInstance() || !SkinDataManager::HasInstance()) {
        return;
    }
    // The callback holds this handle instead of a bare pointer and tests it, because a skin change
    // may be announced after the tile is gone.
    Engine::Ref<WrestlerTileScript> self(this);
    for (const SkinData* skin : SkinDataManager::Instance().FindAll(Wrestler->SSGroupID)) {
        if (!skin) {
            continue;
        }
        const auto token = NewSkinsStackManager::Instance()->SubscribeToChanged(skin->ID(), [self](SkinStackType) {
            if (self) {
                self->UpdateStackCount();
            }
        });
        skinListeners_.emplace_back(skin->ID(), token);
    }
}

// The dark silhouette of a racer not yet shown: its picture is a near-black shape.
std::shared_ptr<Engine::Sprite> WrestlerTileScript::SilhouetteSprite() const {
    auto sprite = Engine::Sprite::Create(BlackWrestlerIcon, {256, 256});
    sprite->color = Engine::Color(0.08f, 0.08f, 0.1f);
    sprite->colorGiven = true;
    return sprite;
}

// Tries three sources in turn: the silhouette for hidden, empty or formless cards, then a ready
// sprite from the shared holder, then a texture loaded by name. The previous character is passed
// in so that a refill can tell whether the picture has to change.
void WrestlerTileScript::ShowPortrait(const std::shared_ptr<CharacterItem>& previous) {
    if (!WrestlerPortrait) {
        return;
    }
    std::shared_ptr<Engine::Sprite> sprite;
    std::string textureName;
    if (Wrestler && !NameOrSecret(TileMode) && Wrestler->Form) {
        textureName = Wrestler->PortraitTexture();
        if (SharedSpritesHolder::HasInstance()) {
            sprite = SharedSpritesHolder::Instance()->GetWrestlerPortrait(*Wrestler);
        }
    } else {
        sprite = SilhouetteSprite();
    }
    if (sprite) {
        WrestlerPortrait->SetSprite(sprite);
        WrestlerPortrait->SetEnabled(true);
    } else if (Wrestler != previous && !textureName.empty()) {
        // Reached when no ready sprite exists and the character object differs from the last one.
        // A refill with the same object keeps its picture and does not start the load again. The
        // counter goes up for either branch below.
        ++portraitLoads;
        if (OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                Wrestler->PortraitTextureBig(), WrestlerPortrait.Get());
            if (WrestlerPortraitSmall) {
                OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(textureName,
                                                                                       WrestlerPortraitSmall.Get());
            }
        } else {
            // Without a resource manager the sprite is made directly from the texture name, and
            // the image is enabled at once because nothing else will do it later.
            WrestlerPortrait->SetSprite(Engine::Sprite::Create(textureName, {256, 256}));
            WrestlerPortrait->SetEnabled(true);
        }
    }
    // A portrait still loading (or whose texture never comes) stays hidden rather than a blank card.
    WrestlerPortrait->SetColor(Engine::Color::white());
}

// Starts from Talent so that a sort without a badge of its own still shows the rating.
void WrestlerTileScript::SetSortDisplayType(SortTypeEnum sort) {
    mSortDisplayType = D::Talent;
    switch (sort) {
    case SortTypeEnum::Level: mSortDisplayType = D::Level; break;
    case SortTypeEnum::GemFocus: mSortDisplayType = D::Class; break;
    case SortTypeEnum::Era: mSortDisplayType = D::Eras; break;
    case SortTypeEnum::CollectionID: mSortDisplayType = D::CollectionID; break;
    case SortTypeEnum::Trainer: mSortDisplayType = D::Trainer; break;
    case SortTypeEnum::Skin: mSortDisplayType = D::Skin; break;
    default: break;
    }
}

// Holds the rules that differ by mode: which badge to show, whether the status is fixed here or
// worked out from the character, and whether shards are shown and refreshed. Populate calls it
// with a character set, before the display methods that read these results.
void WrestlerTileScript::ApplyModeTable() {
    // The roster's sort wins, the pre-match sort is the fallback, and Talent is the last resort.
    // If the roster hook gives nothing and the pre-match hook says Level, the card shows the level
    // badge.
    auto rosterSort = [] {
        std::optional<SortTypeEnum> sort = RosterPrimarySort ? RosterPrimarySort() : std::nullopt;
        if (!sort && PreMatchPrimarySort) {
            sort = PreMatchPrimarySort();
        }
        return sort.value_or(SortTypeEnum::Talent);
    };
    // Modes that fix the status themselves, or keep the one already set, switch this off;
    // otherwise UpdateWrestlerStatus at the end would overwrite it.
    bool recompute = true;
    showShardGroup_ = true;
    refreshShards_ = true;
    switch (TileMode) {
    case M::OffensiveSS: mSortDisplayType = D::Class; break;
    case M::RosterInventory:
    case M::RosterInventoryNewSS:
        SetSortDisplayType(rosterSort());
        AddSkinListeners();
        showShardGroup_ = false;
        break;
    case M::RosterInventoryWeapon:
        SetSortDisplayType(rosterSort());
        AddSkinListeners();
        ShowAssignedWeapon(true);
        showShardGroup_ = false;
        break;
    case M::RosterInventorySecret:
        // Status and badge are fixed so that the card gives away neither the health nor the rating
        // of a hidden character.
        mSortDisplayType = D::None;
        mWrestlerStatus = S::Empty;
        recompute = false;
        break;
    case M::RosterInventoryGreyedout:
    case M::GetInLoot:
        // Of all the sorts, only the collection number is still shown on a greyed-out card; any
        // other sort leaves the default item in place.
        mSortDisplayType = rosterSort() == SortTypeEnum::CollectionID ? D::CollectionID : D::None;
        mWrestlerStatus = S::Greyedout;
        AddSkinListeners();
        recompute = false;
        showShardGroup_ = false;
        break;
    case M::MapPortrait:
        mSortDisplayType = D::None;
        // Only the saturation changes: the portrait keeps the material its owner gave it.
        if (WrestlerPortrait && (!WrestlerPortrait->material.empty() || WrestlerPortrait->materialCopy())) {
            // Reached only if the portrait has a material name or a material copy; a portrait with
            // neither is left alone.
            WrestlerPortrait->GetMaterialCopy()->SetFloat("_Saturation", 1.0f);
            WrestlerPortrait->SetMaterialDirty();
        }
        break;
    case M::MoveMain:
    case M::TrainerSelect:
    case M::TrainerPreview: mSortDisplayType = D::Talent; break;
    // Keeps the badge type already on the tile. The status is still worked out, and an injured
    // character gets the special FeudOppInjured state in this mode.
    case M::FeudOppSelect: break;
    case M::PreMatchSelect:
    case M::PreMatchSelectOpponent:
    case M::PVPBattleLog:
        // Badge type and status both stay as they were before the fill, so values set by the
        // card's owner survive.
        recompute = false;
        showShardGroup_ = false;
        break;
    case M::WeaponAssign:
        recompute = false;
        showShardGroup_ = false;
        // Makes Populate skip UpdateShardUI altogether, on top of hiding the shard group.
        refreshShards_ = false;
        break;
    default: {
        // Modes without a rule of their own follow the first entry of the player's saved character
        // sorts, or Talent if there are no resources or no sorts.
        const QFResourceData* resources = Economy::Resources();
        SetSortDisplayType(resources && !resources->CharacterSorts.empty() ? resources->CharacterSorts.front().SortType
                                                                           : SortTypeEnum::Talent);
        break;
    }
    }
    if (recompute) {
        UpdateWrestlerStatus();
    }
}

void WrestlerTileScript::Populate(std::shared_ptr<CharacterItem> dataObj, bool showCheckMark) {
    // 1. Reset what the last character left.
    SetActive(LockedGroup, false);
    SetActive(StatsGroup, true);
    isShowingVFX = false;
    SetActive(SelectVFX, false);
    // Has to come before ApplyModeTable, which may subscribe for the new character. Otherwise each
    // refill would leave the old callbacks in place and add more.
    RemoveSkinListeners();
    // Kept alive until the end of the fill so ShowPortrait can compare old and new by pointer.
    const std::shared_ptr<CharacterItem> previous = Wrestler;
    Wrestler = std::move(dataObj);
    // The exemption granted by SetLockStatus belongs to one character, so the next fill starts
    // without it.
    mIgnoreFightCardOrFactionFeudStatus = false;
    SetActive(mHighlight, false);
    mPromote = false;
    // A missing form is logged and the fill goes on: the card shows the silhouette and its ID as
    // the name. The steps below must therefore keep testing Form before using it.
    if (Wrestler && !Wrestler->Form) {
        Engine::Debug::LogError("DATA ERROR: db_Character has no row " + Wrestler->ID + " for a roster card");
    }

    // 2. Portrait.
    ShowPortrait(previous);

    const bool named = !NameOrSecret(TileMode);
    if (Wrestler) {
        // 3. Class, tier, rarity, name, then the mode's own rules.
        Engine::Color classColor = kGrey;
        if (named && SharedSpritesHolder::HasInstance()) {
            classColor = SharedSpritesHolder::Instance()->GetGemColor(Wrestler->GetMainGemType());
        }
        for (auto& image : ClassColorize) {
            if (image) {
                image->SetColor(classColor);
            }
        }
        // Without the class data manager a null icon is passed on, so the last character's class
        // icon is not simply left unhandled.
        UIUtils::ShowIcon(classIcon, RPSDataManager::HasInstance()
                                         ? RPSDataManager::Instance().GetIconForClass(Wrestler.get())
                                         : nullptr);
        if (named) {
            if (img_TierIcon) {
                img_TierIcon->gameObject()->SetActive(true);
                UIUtils::ShowIcon(img_TierIcon, GetTierSprite(Wrestler.get()));
            }
            if (val_Level) {
                // The parent is switched along with the label because the branch for hidden
                // identities turns the parent off. A tile reused from such a card would otherwise
                // keep its number hidden.
                if (Engine::Transform* parent = val_Level->transform()->parent()) {
                    parent->gameObject()->SetActive(true);
                }
                val_Level->gameObject()->SetActive(true);
                // Despite its name this label shows the star count; the character's level goes to
                // mTextLevel in UpdateSortDisplay.
                val_Level->SetText(std::to_string(StarCount(Wrestler.get())));
            }
            // The full name is the group's title; a group without one shows its name.
            std::string title = Wrestler->Form ? Wrestler->Form->Title() : std::string();
            if (title.empty() && Wrestler->Form) {
                title = Wrestler->Form->Name();
            }
            SetText(val_Name, OrvCore::OrvLocalization::Get(title.empty() ? Wrestler->ID : title));
            SetText(GearLevelText, std::to_string(Wrestler->GearLevel));
        } else {
            if (img_TierIcon) {
                img_TierIcon->gameObject()->SetActive(false);
            }
            if (val_Level) {
                if (Engine::Transform* parent = val_Level->transform()->parent()) {
                    parent->gameObject()->SetActive(false);
                }
            }
            SetText(val_Name, "");
        }
        // Must precede step 5, since the sort, status and shard displays read what it decides.
        ApplyModeTable();
    } else {
        // 4. An empty card.
        for (auto& image : ClassColorize) {
            if (image) {
                image->SetColor(kGrey);
            }
        }
        mSortDisplayType = D::None;
        // In these two modes an empty slot counts as Normal, which keeps UpdateStatusDisplay from
        // treating it as an Empty card.
        mWrestlerStatus = (TileMode == M::PreMatchSelectOpponent || TileMode == M::PVPBattleLog) ? S::Normal : S::Empty;
        ClearBubble(true);
        SetActive(newStack, false);
        // ApplyModeTable does not run for an empty card, so the flag is set here or it would carry
        // over from the last character.
        showShardGroup_ = true;
    }

    // 5. What every card shows.
    if (Wrestler) {
        // Guarded because UpdateSortDisplay uses Wrestler without testing it.
        UpdateSortDisplay();
    }
    // Called even if the status was just worked out: UpdateWrestlerStatus repaints only on a
    // change, and some modes assign the status directly without painting it.
    UpdateStatusDisplay();
    ShowLTBoostIcon(Wrestler && Wrestler->IsLTBoosted(RosterInventoryController::GetPreMatchMode()));
    SetActive(RarityRoot, true);
    ShowShardGroup(showShardGroup_);
    SetActive(RoleRoot, TileMode == M::PreMatchSelect || TileMode == M::PreMatchSelectOpponent);
    if (RoleRoot && RoleRoot->activeSelf() && Wrestler && Wrestler->Form) {
        std::string role;
        // Takes the first role with a short name. If none has one, the empty text wipes the role
        // of the previous character.
        for (const CharacterCategoryData* category : Wrestler->Form->GetCategories(Link_Category::Role)) {
            if (category && !category->ShortName().empty()) {
                role = category->ShortName();
                break;
            }
        }
        SetText(val_PreferredRole, role);
    }
    UpdateBuffDebuff();

    // 6. Rarity, stars and talent, the button.
    if (!Wrestler || mWrestlerStatus == S::Empty || mWrestlerStatus == S::Greyedout) {
        SetActive(RarityGroup, false);
    }
    if (Wrestler && TileMode != M::RosterInventorySecret && TileMode != M::TrainerBuild) {
        SetRarityStars(Wrestler.get(), RarityStars);
        SetText(mTextTalent, std::to_string(TalentOf(Wrestler.get())));
    }
    // Cards in these two modes are for display and do not take taps.
    SetButtonInteractability(TileMode != M::MoveMain && TileMode != M::MatchMakingDisplayOnly);
    if (GameplayStatsItem && Wrestler && mWrestlerStatus != S::Empty && mWrestlerStatus != S::Greyedout &&
        TileMode != M::RosterInventorySecret) {
        GameplayStatsItem->PopulateStats(Wrestler.get(), false);
    }

    // 7. Check marks.
    SetActive(mCheckedGroup, showCheckMark);
    SetActive(mCheckedGroup2, showCheckMark);

    // 8. Shards, name and badges.
    if (Wrestler) {
        // Skipped for WeaponAssign, the one mode that clears this flag.
        if (refreshShards_) {
            UpdateShardUI();
        }
        if (Wrestler->Form) {
            gameObject()->name = Wrestler->Form->GroupID();
        }
        UpdateStackCount();
    }
}

// Needs a non-null Wrestler. Shows either one sort badge or the default item, never both.
void WrestlerTileScript::UpdateSortDisplay() {
    for (auto& element : mSortDisplayGroup) {
        SetActive(element, false);
    }
    SetActive(defaultSortDisplayItem, true);
    const auto index = std::size_t(mSortDisplayType);
    // The default item stays when the type is None, when it lies beyond the list, or when that
    // slot is unset in the layout.
    if (mSortDisplayType != D::None && index < mSortDisplayGroup.size() && mSortDisplayGroup[index]) {
        mSortDisplayGroup[index]->SetActive(true);
        SetActive(defaultSortDisplayItem, false);
    }
    SetText(mTextLevel, std::to_string(Wrestler->Level));
    SetActive(LevelGroup, true);
    switch (mSortDisplayType) {
    case D::Level:
    case D::None: break;
    case D::CollectionID: {
        const SSGroupData* group = Wrestler->Form ? Wrestler->Form->SSGroup() : nullptr;
        // A character without a group gets an empty text, so no number from an earlier card
        // remains.
        SetText(mTextCollectionID, group ? std::to_string(group->CollectionID()) : std::string());
        break;
    }
    case D::Skin: UpdateSkinBadge(); break;
    // Badges without a case of their own still refresh the rating text.
    default: SetText(mTextTalent, std::to_string(TalentOf(Wrestler.get()))); break;
    }
    // Runs for every type, so changing from the skin sort to another one hides the count again.
    SetActive(mSkinCount, mSortDisplayType == D::Skin);
}

void WrestlerTileScript::UpdateSkinBadge() {
    if (!Wrestler) {
        return;
    }
    SetActive(mSkinCount, mSortDisplayType == D::Skin);
    // The label shows one more than the number of acquired skins: none acquired prints 1, three
    // acquired print 4.
    SetText(mSkinCountLabel, std::to_string(int(Wrestler->acquiredSkinIDs.size()) + 1));
}

// --- status ---------------------------------------------------------------------------------------

void WrestlerTileScript::UpdateWrestlerStatus() {
    const S before = mWrestlerStatus;
    mWrestlerStatus = S::Normal;
    if (RosterInDefenceSelect && RosterInDefenceSelect()) {
        // The defence pick shows every racer as available.
    } else if (TileMode == M::MapPortrait || TileMode == M::TrainerBuild || TileMode == M::TrainerSelect) {
    } else if (Wrestler) {
        if (!mIgnoreFightCardOrFactionFeudStatus && (Wrestler->InFightCard || Wrestler->InFactionFeud)) {
            mWrestlerStatus = S::InFightCardOrFactionFeud;
        } else if (Wrestler->CalculateIsInjured()) {
            mWrestlerStatus = TileMode == M::FeudOppSelect ? S::FeudOppInjured : S::Injured;
        } else if (Wrestler->CalculateCurrentHP() < Wrestler->GetStat(0)) {
            // Stat 0 serves as the maximum health, so 80 of 100 counts as healing and 100 of 100
            // stays Normal.
            mWrestlerStatus = S::Healing;
        }
    }
    // Update reaches this every frame while a character heals or is injured, so the display is
    // repainted only when the status really changes.
    if (mWrestlerStatus != before) {
        UpdateStatusDisplay();
    }
}

void WrestlerTileScript::UpdateStatusDisplay() {
    // The status value is the position in the list, so the group's order must match
    // WrestlerDisplayStatus. Entries past the ninth are left untouched.
    for (std::size_t i = 0; i < mWrestlerStatusGroup.size() && i < 9; ++i) {
        SetActive(mWrestlerStatusGroup[i], int(i) == int(mWrestlerStatus));
    }
    switch (mWrestlerStatus) {
    case S::Injured:
        if (Wrestler && Wrestler->InFactionFeud) {
            SetActive(healthBarRoot, false);
        }
        break;
    case S::Empty:
    case S::AddInventory:
        if (WrestlerPortrait) {
            // Replaces whatever picture ShowPortrait chose, which works because Populate calls
            // this method after it.
            WrestlerPortrait->SetSprite(SilhouetteSprite());
        }
        break;
    case S::InFightCardOrFactionFeud:
    case S::InDefence:
        if (WhyLockedIcon) {
            WhyLockedIcon->SetEnabled(true);
            // The sprite list holds the fight card or feud icon first and the defence icon second.
            // If the entry is missing, the icon keeps its former picture.
            const std::size_t index = mWrestlerStatus == S::InDefence ? 1 : 0;
            if (index < WhyLockedSprites.size()) {
                WhyLockedIcon->SetSprite(Engine::Sprite::Create(WhyLockedSprites[index], {64, 64}));
            }
        }
        break;
    case S::FeudOppInjured:
        if (WrestlerPortrait) {
            // The red tint lasts until ShowPortrait sets the colour back to white on the next
            // fill; the status display comes after that and tints again if still needed.
            WrestlerPortrait->SetColor(Engine::Color(0.9f, 0, 0, 1));
        }
        SetActive(injuredNoticeObject, true);
        break;
    case S::Count:
        if (WhyLockedIcon) {
            WhyLockedIcon->SetEnabled(false);
        }
        break;
    default: break;
    }
}

// The bar is created on first need and kept for later calls. Without a root to hang it on the
// result is null, so callers must test it.
HealthBarScript* WrestlerTileScript::EnsureHealthBar() {
    if (!healthBar && healthBarRoot) {
        healthBar.Reset(HealthBarScript::CreateHealthBar(healthBarRoot->transform()));
    }
    return healthBar.Get();
}

void WrestlerTileScript::UpdateHealingStatus() {
    if (!Wrestler) {
        return;
    }
    int hp = Wrestler->CalculateCurrentHP();
    int hpMax = Wrestler->GetStat(0);
    // Has to stay between reading the two numbers and drawing the bar, because it is handed both
    // of them to apply trainer boosts.
    BoostController::Instance().GetWrestlerHealthWithTrainerBuffR15(*Wrestler, hp, hpMax);
    SetActive(healthBarRoot, true);
    if (HealthBarScript* bar = EnsureHealthBar()) {
        bar->SetHealth(float(hp), float(hpMax), std::nullopt, true);
    }
    // Lets the card leave the healing state by itself: once health reaches the maximum the status
    // becomes Normal, and the next Update hides the bar. The check reads the character's own
    // health, not the two local numbers above.
    UpdateWrestlerStatus();
}

void WrestlerTileScript::UpdateInjuredStatus() {
    if (!Wrestler) {
        return;
    }
    // A racer away in the faction feud keeps the bar hidden, as the status display left it.
    SetActive(healthBarRoot, !Wrestler->InFactionFeud);
    if (HealthBarScript* bar = EnsureHealthBar()) {
        const int seconds = Wrestler->GetTimeUntilRecoveryFromInjury();
        // Zero out of one draws an empty bar, with the localized label in capitals and the
        // remaining recovery time as its text.
        bar->SetHealth(0, 1,
                       Upper(OrvCore::OrvLocalization::Get("!!INJURED_LABEL")) + " <i>" +
                           PlayerInfoScript::BuildSeasonDaysString(seconds));
    }
    // Ends the injured state when recovery is complete; the character may then go on to healing or
    // straight to Normal.
    UpdateWrestlerStatus();
}

// Runs every frame. The two timed states refresh their bar and may change the status as they do
// so, in which case the new state is drawn from the next frame on.
void WrestlerTileScript::Update() {
    if (mWrestlerStatus == S::Healing) {
        UpdateHealingStatus();
    } else if (mWrestlerStatus == S::Injured) {
        UpdateInjuredStatus();
    } else {
        SetActive(healthBarRoot, false);
    }
    if (testVFX) {
        // Cleared before playing, so setting the flag once triggers one attempt at the effect.
        testVFX = false;
        PlaySelectVFX();
    }
}

// Unlocking a card whose character is away also looks past that state, to show the injury or
// healing underneath.
void WrestlerTileScript::SetLockStatus(bool lock) {
    SetActive(LockedGroup, lock);
    SetActive(StatsGroup, !lock);
    mLocked = lock;
    if (!lock && mWrestlerStatus == S::InFightCardOrFactionFeud && Wrestler) {
        // Without this flag the next UpdateWrestlerStatus would put the away status straight back.
        // It holds until the next Populate.
        mIgnoreFightCardOrFactionFeudStatus = true;
        const S before = mWrestlerStatus;
        if (Wrestler->CalculateIsInjured()) {
            mWrestlerStatus = S::Injured;
        } else if (Wrestler->CalculateCurrentHP() < Wrestler->GetStat(0)) {
            mWrestlerStatus = S::Healing;
        }
        if (before != mWrestlerStatus) {
            UpdateStatusDisplay();
        }
    }
}

// --- shards and badges ------------------------------------------------------------------------------

void WrestlerTileScript::UpdateShardUI() {
    if (!Wrestler || !Wrestler->Form) {
        return;
    }
    const CharacterData* form = Wrestler->Form;
    if (ShardImage && form->ShardType && !form->ShardType->IconTexture().empty() &&
        OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            form->ShardType->IconTexture(), ShardImage.Get());
    }
    const QFResourceData* resources = Economy::Resources();
    const std::string shard = form->ShardType ? form->ShardType->ID() : std::string();
    // Counts as 0 when there are no resources or the form has no shard type.
    const int owned = resources && !shard.empty() ? resources->GetCurrencyAmount(shard) : 0;
    const bool isOwned = resources && resources->GetCharacter(Wrestler->ID) != nullptr;
    // A character the player already has is priced for promotion, any other for unlocking.
    const int needed = isOwned ? form->PromotionShardCost : form->UnlockShardCost;
    const bool canPromote = Wrestler->CanPromote();
    // With 12 shards towards a cost of 50 this prints "12 / 50". A character that cannot be
    // promoted shows the localized maximum label instead of numbers.
    SetText(ShardText, canPromote ? std::to_string(owned) + " / " + std::to_string(needed)
                                  : OrvCore::OrvLocalization::Get("!!MAX"));
    // With 12 of 50 shards the fill is 0.24; with 70 of 50 it is capped at 1.
    if (img_ShardBarFill) {
        // Nothing needed reads as a full bar, matching the ready marks below (owned >= 0).
        img_ShardBarFill->SetFillAmount(needed > 0 ? std::clamp(float(owned) / float(needed), 0.0f, 1.0f)
                                                   : 1.0f);
    }
    if (isOwned) {
        bool extraMet = true;
        // The further currencies are examined only if the form lists at least two of them. One
        // shortfall is enough to block promotion, while an entry whose currency data is unknown is
        // passed over.
        if (form->PromoteCurrency.size() >= 2 && resources) {
            for (const auto& cost : form->PromoteCurrency) {
                const bool known = cost.GetCurrencyData() != nullptr;
                if (known && resources->GetCurrencyAmount(cost.CurrencyID()) < cost.CurrencyAmount()) {
                    extraMet = false;
                }
            }
        }
        // Enough shards alone do not light the mark: the character must also be promotable and the
        // extra costs covered.
        mPromote = canPromote && extraMet && owned >= needed;
        SetActive(PromoteReadyGroup, mPromote);
        SetActive(UnlockReadyGroup, false);
    } else if (TileMode == M::RosterInventoryNewSS) {
        // For a character not yet owned the same flag means ready to unlock, and it lights the
        // other mark. In other modes an unowned character keeps the false value set by Populate.
        mPromote = owned >= needed;
        SetActive(PromoteReadyGroup, false);
        SetActive(UnlockReadyGroup, mPromote);
    }
}

// Runs at the end of a fill and again whenever a subscribed skin changes, so it must cope with a
// card that has been emptied since.
void WrestlerTileScript::UpdateStackCount() {
    if (!Wrestler) {
        return;
    }
    if (Wrestler->IsComingSoon) {
        ClearBubble(true);
        return;
    }
    switch (TileMode) {
    case M::RosterInventoryGreyedout: ClearBubble(true); break;
    case M::RosterInventoryNewSS:
        if (Wrestler->Form && Wrestler->Form->isActivatable()) {
            // A value of -1 signals that something can be done, without giving a count.
            if (stackCount) {
                stackCount->SetCount(-1, true);
            }
        } else {
            ClearBubble(false);
        }
        break;
    case M::RosterInventory:
        // The bubble appears if any gear can be crafted, upgraded or equipped, or if better parts
        // are available.
        if (Wrestler->CanCraftUpgradeOrEquipAnyGear() || Wrestler->CanEquipAnyBetterParts()) {
            if (stackCount) {
                stackCount->SetCount(-1, false);
            }
        } else {
            ClearBubble(false);
        }
        break;
    default: ClearBubble(false); break;
    }
    const QFPlayerData* player = Profile();
    // Without a player profile nothing counts as new. The mark for a new character takes the place
    // of the bubble, so the two are not shown together.
    const bool isNew = player && player->IsCharacterNew(Wrestler->SSGroupID);
    if (stackCount) {
        stackCount->gameObject()->SetActive(!isNew);
    }
    SetActive(newStack, isNew);
}

// --- taps and effects -------------------------------------------------------------------------------

void WrestlerTileScript::PlayClickSound() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

// Settles first whether the tap counts, then informs the roster hub, then acts by mode, and plays
// the effect last.
void WrestlerTileScript::OnClickPortrait() {
    const bool preMatch = TileMode == M::PreMatchSelect || TileMode == M::PreMatchSelectOpponent;
    // The pre-match modes accept taps on empty cards, so their callbacks must expect a tile
    // without a character. Elsewhere a tap needs a character and a mode other than None or
    // Default.
    if (!preMatch && (!Wrestler || TileMode == M::None || TileMode == M::Default)) {
        return;
    }
    if (RosterHubOnTop && RosterHubOnTop()) {
        // With the hub on top, a loot card is handled completely here and returns, so the hub is
        // not told that it loses focus.
        if (TileMode == M::GetInLoot) {
            if (OnClickCallback) {
                OnClickCallback(this);
            }
            PlayClickSound();
            PlaySelectVFX();
            return;
        }
        if (RosterHubLosingFocus) {
            // Told before the callback runs, because the callback may already open something else.
            RosterHubLosingFocus();
        }
    }
    switch (TileMode) {
    case M::RosterMain:
    case M::CustomMoveButton:
    case M::RosterFullView:
        if (QFResourceData* resources = Economy::Resources()) {
            resources->SetCurrentCharacter(Wrestler, 0);
        }
        break;
    case M::RosterInventory:
    case M::RosterInventoryNewSS:
    case M::RosterInventoryGreyedout:
    case M::RosterInventoryWeapon:
    case M::FeudOppSelect:
    case M::GetInLoot:
    case M::PreMatchSelect:
    case M::PreMatchSelectOpponent: {
        // The callback may refill or destroy this card: hold it by handle.
        Engine::Ref<WrestlerTileScript> self(this);
        if (OnClickCallback) {
            // Called through a local copy, since the callback may destroy this tile or replace
            // OnClickCallback while it is still running.
            auto callback = OnClickCallback;
            callback(this);
        }
        if (!self) {
            // The tile is gone, so neither the sound nor the effect below may touch its members.
            return;
        }
        PlayClickSound();
        break;
    }
    case M::RosterInventorySecret:
        if (OnClickCallback) {
            // Same precautions as above, but a secret card makes no click sound here.
            auto callback = OnClickCallback;
            Engine::Ref<WrestlerTileScript> self(this);
            callback(this);
            if (!self) {
                return;
            }
        }
        break;
    default: break;
    }
    PlaySelectVFX();
}

// Lets one effect run at a time. The flag is raised before the routine starts, so quick repeated
// taps do not start a second one.
void WrestlerTileScript::PlaySelectVFX() {
    if (isShowingVFX) {
        return;
    }
    isShowingVFX = true;
    StartRoutine(SelectVFXRoutine(), "SelectVFXRoutine");
}

Engine::Routine WrestlerTileScript::SelectVFXRoutine() {
    if (SelectVFX) {
        SelectVFX->SetActive(true);
        co_await Engine::WaitForSeconds(vfxDuration);
        // Tested again because the effect object may have been destroyed during the wait.
        if (SelectVFX) {
            SelectVFX->SetActive(false);
        }
    }
    // Also reached when there is no effect object; otherwise the flag would stay raised and block
    // later calls.
    isShowingVFX = false;
}

void WrestlerTileScript::OnEnable() {
    // Hides an effect left visible when OnDisable stopped the routine in the middle of its wait.
    SetActive(SelectVFX, false);
}

void WrestlerTileScript::OnDisable() {
    StopRoutine("SelectVFXRoutine");
    // The stopped routine no longer reaches its own reset, so the flag is lowered here; without
    // this the effect could not play after the tile is enabled again.
    isShowingVFX = false;
}

void WrestlerTileScript::OnDestroy() {
    // Cancels the subscriptions so the stack manager does not keep callbacks for a tile that no
    // longer exists.
    RemoveSkinListeners();
}

// Returns the event of the first loot entry for the group, so list order decides if a group
// appears in several events. An empty result means that no available loot offers it.
std::string WrestlerTileScript::GetGachaForCharacterShards(const std::string& groupID) {
    const auto loot = CharacterSelectUtils::GetAvailableWrestlerListInLoot();
    for (const auto& [group, eventId] : loot) {
        if (group == groupID) {
            return eventId;
        }
    }
    return {};
}
