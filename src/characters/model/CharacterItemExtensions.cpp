/*
 * Offers filters over a list of characters, plus two checks on a single one. Most filters hand a
 * condition to Where, which yields the matching characters one by one and skips null entries. The
 * weapon filter first collects the colours of the held parts and then matches them against each
 * character's main colour. The skin check goes through CharacterModelHooks to get from a look to
 * the id the character stores.
 */
#include "characters/model/CharacterItemExtensions.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/CharacterModelHooks.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "gear/GearPlayerHooks.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"

namespace CharacterItemExtensions {

namespace {
// The list is held by reference, so it must outlive the returned sequence and stay unchanged while
// it is walked. The test is taken by value and lives in the coroutine.
Filtered Where(const Characters& characters, std::function<bool(const CharacterItem&)> test) {
    for (const auto& character : characters) {
        if (character && test(*character)) {
            co_yield character;
        }
    }
}
} // namespace

Filtered GetLevelUpgradable(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return !c.IsAtLevelCap(); });
}

Filtered GetLevelUpgradableNow(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.CanLevelupNow(); });
}

Filtered GetGearEquippable(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.GetEquippableGearCount() > 0; });
}

Filtered GetGearUpgradable(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.CanUpgradeGear(); });
}

namespace {
// The colours come by value because the caller's set is gone by the time the sequence is walked; a
// reference would dangle.
Filtered Unequipped(const Characters& characters, std::set<GemType> colours) {
    for (const auto& character : characters) {
        // A set of empty slots is no equipped part: only a filled slot counts.
        if (character && !character->HasAnyWeaponsEquipped() &&
            colours.contains(character->GetMainGemType())) {
            co_yield character;
        }
    }
}
} // namespace

Filtered GetWeaponEquippable(const Characters& characters) {
    std::set<GemType> colours;
    // Without held weapons the set stays empty and the result has no characters. The colours are
    // gathered at the call, so parts gained later do not affect a sequence already made.
    if (const GearPlayerHooks::OwnedWeapons* held = GearPlayerHooks::Weapons()) {
        for (const auto& [uid, part] : *held) {
            if (part && part->Weapon) {
                colours.insert(part->Weapon->Color);
            }
        }
    }
    return Unequipped(characters, std::move(colours));
}

Filtered GetWeaponEquipped(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.HasAnyWeaponsEquipped(); });
}

Filtered GetActiveAbilityUpgradable(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.IsMoveUpgradeAvailable(true, false); });
}

Filtered GetPassiveAbilityUpgradable(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.IsMoveUpgradeAvailable(false, true); });
}

Filtered GetAllAbilityUpgradable(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.IsMoveUpgradeAvailable(true, true); });
}

Filtered GetCanPromoteNow(const Characters& characters) {
    return Where(characters, [](const CharacterItem& c) { return c.CanPromoteNow(); });
}

// A look counts as acquired if it is the default of the character's group, or if the skin it
// belongs to leads to an id the character has acquired. The default passes without any acquired
// entry.
bool IsAcquiredSkin(const CharacterItem& character, const SkinVisualData* skinVisual) {
    if (!skinVisual) {
        return false;
    }
    const SSGroupData* group = character.Form ? character.Form->SSGroup() : nullptr;
    if (group && skinVisual->ID() == group->DefaultSkinVisualID) {
        return true;
    }
    // Must come before the hooks are read. Either may still be empty afterwards, so both are
    // tested before being called, and an empty one makes the answer false.
    CharacterModelHooks::EnsureInstalled();
    const SkinData* skin =
        CharacterModelHooks::SkinOfLook ? CharacterModelHooks::SkinOfLook(*skinVisual) : nullptr;
    return skin && CharacterModelHooks::LookOf &&
           character.IsAcquiredSkin(CharacterModelHooks::LookOf(*skin).id);
}

bool HasEquippedWeapon(const CharacterItem& character, const WeaponItem* weapon) {
    // Compares by unique id, so another copy of the same weapon does not count as equipped.
    return weapon && character.HasEquippedWeapon(weapon->UniqueID);
}

} // namespace CharacterItemExtensions
