// The reward kinds of the tables above gear (posters, skins, boosts), and the session's hooks
// that register the features' kinds; part of the composition root because it names them.
#include "gear/economy/RewardSessionLinks.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "session/SessionHooks.h"

namespace {

// Describes posters, skins and boosts as reward kinds, each through the same small set of
// functions: find a row by id, then read its id, name, description and icon. The finders share one
// lookup that gives null when the table does not exist or does not know the id. The readers take a
// row by reference, so a caller must find the row and check it for null first.
template <class Manager> auto* Lookup(std::string_view id) {
    return Manager::HasInstance() ? Manager::Instance().GetData(id, true) : nullptr;
}

} // namespace

void RewardSessionLinks::Install() {
    Slots& slots = Get();
    // Designated initialisers must follow the order in which the members are declared, so a new
    // entry cannot be put just anywhere in these lists.
    slots.posters = {
        .find = [](std::string_view id) -> PosterData* { return Lookup<PosterDataManager>(id); },
        .id = [](const PosterData& row) { return row.ID(); },
        .name = [](const PosterData& row) { return row.Name; },
        .description =
            [](const PosterData& row) {
                // A poster that recruits no character has no title to show, so the plain word is
                // used.
                return row.CharacterToRecruit ? row.CharacterToRecruit->Title() : std::string("Poster");
            },
        .icon = [](const PosterData& row) { return row.PosterTexture; },
    };
    slots.posterRarity = [](const PosterData& row) { return row.Rarity(); };
    // Skins leave the description empty, so a caller must test that function before calling it.
    slots.skins = {
        .find = [](std::string_view id) -> SkinData* { return Lookup<SkinDataManager>(id); },
        .id = [](const SkinData& row) { return row.ID(); },
        .name =
            [](const SkinData& row) {
                // A skin's name comes from its visual, not from the skin's own row; without a
                // visual the name is empty.
                const SkinVisualData* look = row.FindSkinVisual();
                return look ? look->SkinName() : std::string();
            },
        .description = {},
        .icon =
            [](const SkinData& row) {
                const SkinVisualData* look = row.FindSkinVisual();
                // Both a missing visual and a visual without an icon end as an empty string.
                return look ? look->SkinIcon().value_or(std::string()) : std::string();
            },
    };
    // Unlike skins, boosts hold their texts and logo in the row itself, so no second lookup can
    // fail.
    slots.boosts = {
        .find = [](std::string_view id) -> BoostData* { return Lookup<BoostDataManager>(id); },
        .id = [](const BoostData& row) { return row.ID(); },
        .name = [](const BoostData& row) { return row.Name; },
        .description = [](const BoostData& row) { return row.Description; },
        .icon = [](const BoostData& row) { return row.LogoTexture; },
    };
    // The gacha pools and the formations register themselves with the session's hooks.
    slots.installFeatureKinds = [] { SessionHooks::EnsureInstalled(); };
}
