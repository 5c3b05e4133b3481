// The module conditions over the running match, the roster, the parts, the loot, the economy and
// the city. Each only reads the game's state; what it looks at not existing answers false.
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/effects/StatusEffectDataManager.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/CityFeature.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponType.h"
#include "roster/promote/ActivatePromoteController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArtSpawner.h"

using Module = TutorialModuleData;
using CharacterPtr = std::shared_ptr<CharacterItem>;

namespace {

// Stands in for a threshold the text leaves out. An "at least n" test then asks for the largest
// int, so a condition written without its number practically never holds.
constexpr int kNoLimit = std::numeric_limits<int>::max();

// The member of that exact name.
template <class E> std::optional<E> MemberNamed(std::string_view name) {
    // The match is exact, case and spaces included, so callers trim the text first. The empty
    // optional keeps a name that isn't known apart from a member that is itself called None or
    // Unknown.
    for (const auto& m : Engine::EnumTraits<E>::members) {
        if (m.name == name) {
            return m.value;
        }
    }
    return std::nullopt;
}

// Strict reading of an int with spaces allowed around it: " 7 " gives 7, while "7a" stops before
// the end of the text and gives nothing. An empty text or a number past the int range gives
// nothing too. No default is put in, so the caller can tell a bad number from a real 0.
std::optional<int> WholeNumber(std::string_view text) {
    text = Engine::Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? std::optional<int>(value)
                                                                                   : std::nullopt;
}

// Null while no instance exists, so asking for the player doesn't rely on a session being there.
// Callers test the pointer before they use it.
PlayerInfoScript* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

bool InBattle() {
    return OrvCore::SceneFlowManager::Instance()->InBattleScene();
}

// The running match, in the battle scene only.
IBattleGame* Game() {
    // The scene is asked first, so a game the registry still holds outside the battle scene
    // doesn't count. BattleGame's own result is passed on as it is, and callers test it for null.
    if (!InBattle() || !BattleSceneRegistry::HasInstance()) {
        return nullptr;
    }
    return BattleSceneRegistry::Instance()->BattleGame();
}

// A list, because a side can have more than one player. The conditions that walk it hold as soon
// as one player passes.
std::vector<PlayerState*> SidePlayers(const IBattleGame& game, const OrvCore::PlayerType& side) {
    return game.GetTeamPlayers(side.Index());
}

// Points into the save data instead of copying it, so it must not be kept past a change of the
// roster. Null means there is no player, which is not the same as an owned list that is empty.
const std::vector<CharacterPtr>* Owned() {
    PlayerInfoScript* player = Player();
    return player ? &player->SaveData.ResourceData.Characters : nullptr;
}

// Looks up by superstar group id, not by form. Conditions that name a character answer false when
// this gives null.
CharacterPtr Named(const std::string& groupId) {
    PlayerInfoScript* player = Player();
    return player ? player->SaveData.ResourceData.GetCharacterBySSGroupID(groupId) : nullptr;
}

CharacterPtr Current() {
    PlayerInfoScript* player = Player();
    return player ? player->SaveData.ResourceData.GetCurrentCharacter() : nullptr;
}

// Empty lineup slots are dropped here, which is what lets InLineup dereference each entry without
// a test. The shared pointers are copied, so the characters stay alive for as long as the caller
// holds the list.
std::vector<CharacterPtr> Lineup() {
    std::vector<CharacterPtr> out;
    if (PlayerInfoScript* player = Player()) {
        for (const CharacterPtr& c : player->StateData.PlayerCharacters) {
            if (c) {
                out.push_back(c);
            }
        }
    }
    return out;
}

std::string RowId(const CharacterItem& c) {
    return c.Form ? c.Form->ID() : std::string();
}

// The form's group wins; the id stored on the character is only the fallback for one without a
// form. Group comparisons go through here so that both kinds of character are treated alike.
std::string GroupOf(const CharacterItem& c) {
    return c.Form ? c.Form->GroupID() : c.SSGroupID;
}

// Compares form ids and not pointers, so another object with the same form also counts as being in
// the lineup.
bool InLineup(const CharacterItem& named) {
    for (const CharacterPtr& c : Lineup()) {
        if (RowId(*c) == RowId(named)) {
            return true;
        }
    }
    return false;
}

// Ownership is decided by address: the ability must be the very object held in a player's active
// or passive set. Comparing by kind would let the other side's copy of the same ability match.
bool AbilityOwnedBySide(const AbilityState& ability, const IBattleGame& game, const OrvCore::PlayerType& side) {
    for (PlayerState* player : SidePlayers(game, side)) {
        for (const auto& a : player->AbilitySet) {
            if (a.get() == &ability) {
                return true;
            }
        }
        for (const auto& a : player->PassiveAbilitySet) {
            if (a.get() == &ability) {
                return true;
            }
        }
    }
    return false;
}

bool Activated(const std::string& params, bool passive) {
    IBattleGame* game = Game();
    AbilityState* using_ = game ? game->usingAbilityState() : nullptr;
    // using_ can only be set when there is a game, so game needs no test of its own before it is
    // dereferenced here. The flag is compared for equality: an active ability in use fails the
    // passive condition, and the other way round.
    return using_ && using_->Item && using_->Item->isPassive == passive &&
           AbilityOwnedBySide(*using_, *game, Module::GetPlayerTypeParameter(1, params));
}

// The readiness test of the roster conditions: over the owned characters, the lineup or the current
// character (see the state type), with an optional superstar group.
bool Readiness(const std::string& params, int groupIndex, bool filterLevelUp, bool currentNeedsReady,
               const std::function<bool(const CharacterItem&)>& ready) {
    // Piece 1 picks the pool, Owned when it is absent. The place of the group varies, because some
    // conditions put another argument before it, so it comes in as groupIndex.
    const auto state = Module::GetEnumParameter(1, params, Module::CharacterStateType::Owned);
    const std::string group = Module::GetStringParameter(groupIndex, params, "");
    // A group that is named but can't be found for this player ends the test before a list is
    // walked.
    if (!group.empty() && !Named(group)) {
        return false;
    }
    auto anyReady = [&](const std::vector<CharacterPtr>& list) {
        std::vector<CharacterPtr> candidates;
        // The filter's result is copied entry by entry, so the loop below works on one vector type
        // in both cases. What the filter leaves still has to pass ready.
        if (filterLevelUp) {
            for (const CharacterPtr& c : CharacterItemExtensions::GetLevelUpgradableNow(list)) {
                candidates.push_back(c);
            }
        } else {
            candidates = list;
        }
        for (const CharacterPtr& c : candidates) {
            // The null test comes first because the owned list, unlike Lineup, hasn't been cleared
            // of empty entries.
            if (c && ready(*c) && (group.empty() || GroupOf(*c) == group)) {
                return true;
            }
        }
        return false;
    };
    switch (state) {
    case Module::CharacterStateType::Owned: {
        const std::vector<CharacterPtr>* owned = Owned();
        return owned && anyReady(*owned);
    }
    case Module::CharacterStateType::Team:
        return anyReady(Lineup());
    case Module::CharacterStateType::Current: {
        const CharacterPtr current = Current();
        if (!current) {
            return false;
        }
        // Without a group the current character is judged by ready alone. filterLevelUp plays no
        // part for this pool, since there is no list to narrow.
        if (group.empty()) {
            return ready(*current);
        }
        if (currentNeedsReady && !ready(*current)) {
            return false;
        }
        return GroupOf(*current) != group;
    }
    }
    return false;
}

} // namespace

// Piece 0 is the condition's own name, so arguments count from 1. Only a piece equal to "Opponent"
// selects the other side. A missing piece, an index out of range or any other text gives the
// user's side, and the piece isn't trimmed here.
OrvCore::PlayerType const& TutorialModuleData::GetPlayerTypeParameter(int index, std::string_view text) {
    const std::vector<std::string> pieces = Pieces(text);
    if (index >= 0 && index < static_cast<int>(pieces.size()) && pieces[static_cast<std::size_t>(index)] == "Opponent") {
        return OrvCore::PlayerType::Opponent();
    }
    return OrvCore::PlayerType::User();
}

// ---- the match ----

bool TutorialModuleController::Check_AbilityReady(const std::string& params) {
    IBattleGame* game = Game();
    if (!game) {
        return false;
    }
    // One usable ability of one player on the side is enough.
    for (PlayerState* player : SidePlayers(*game, Module::GetPlayerTypeParameter(1, params))) {
        for (const auto& ability : player->AbilitySet) {
            if (ability && ability->CanBeUsed()) {
                return true;
            }
        }
    }
    return false;
}

bool TutorialModuleController::Check_AbilityActivated(const std::string& params) {
    return Activated(params, false);
}

bool TutorialModuleController::Check_PassiveAbilityActivated(const std::string& params) {
    return Activated(params, true);
}

bool TutorialModuleController::Check_PassiveAbilityReady(const std::string& params) {
    IBattleGame* game = Game();
    if (!game) {
        return false;
    }
    const OrvCore::PlayerType& side = Module::GetPlayerTypeParameter(1, params);
    // Left out, n is 0, which asks for a passive whose rounded cooldown has run down.
    const int n = Module::GetIntParameter(2, params, 0);
    for (PlayerState* player : SidePlayers(*game, side)) {
        for (const auto& ability : player->PassiveAbilitySet) {
            // Halves to even, as the cooldown is shown.
            if (ability && static_cast<int>(std::nearbyint(ability->CurrentCooldown)) <= n) {
                return true;
            }
        }
    }
    return false;
}

bool TutorialModuleController::Check_StatusEffect(const std::string& params) {
    IBattleGame* game = Game();
    if (!game) {
        return false;
    }
    using Type = StatusEffectData::EffectType;
    // Trimmed, so a space after the comma doesn't spoil the name. A missing piece reads as
    // "Unknown".
    const std::string name(Engine::Trim(Module::GetStringParameter(2, params, "Unknown")));
    const std::optional<Type> wanted = MemberNamed<Type>(name);
    // A name that fits no member is reported but doesn't end the test, which goes on with Unknown.
    if (!wanted) {
        Engine::Debug::LogWarning("### DATA ERROR ### Parameter is not correct. [" + name + "]   _params [" + params +
                                  "]");
    }
    const Type type = wanted.value_or(Type::Unknown);
    for (PlayerState* player : SidePlayers(*game, Module::GetPlayerTypeParameter(1, params))) {
        for (const auto& effect : player->statusEffectList()) {
            // Unknown accepts whatever effect is there, without looking at its Data. For a named
            // type, an effect without Data can't match.
            if (effect && (type == Type::Unknown || (effect->Data && effect->Data->Type() == type))) {
                return true;
            }
        }
    }
    return false;
}

bool TutorialModuleController::Check_PlayerType(const std::string& params) {
    IBattleGame* game = Game();
    // Outside a running match the answer is false for both sides, so a condition for the user's
    // side doesn't hold by default.
    return game && game->CurrentTeam() == Module::GetPlayerTypeParameter(1, params);
}

bool TutorialModuleController::Check_CharacterRarityInBattle(const std::string& params) {
    IBattleGame* game = Game();
    if (!game) {
        return false;
    }
    const int rarity = Module::GetIntParameter(2, params, kNoLimit);
    for (PlayerState* player : SidePlayers(*game, Module::GetPlayerTypeParameter(1, params))) {
        const CharacterPtr& c = player->Character();
        // A minimum and not an exact match: with 4 asked for, a character of rarity 5 passes as
        // well. One without a form is passed over.
        if (c && c->Form && c->Form->Rarity() >= rarity) {
            return true;
        }
    }
    return false;
}

bool TutorialModuleController::Check_AbilityTurnCount(const std::string& params) {
    IBattleGame* game = Game();
    if (!game) {
        return false;
    }
    // The number comes first and the side second, the reverse of Check_PassiveAbilityReady, so the
    // order in the text matters.
    const int n = Module::GetIntParameter(1, params, 5);
    for (PlayerState* player : SidePlayers(*game, Module::GetPlayerTypeParameter(2, params))) {
        for (const auto& ability : player->AbilitySet) {
            if (ability && ability->GetTurnCountAfterAbilityFilled() >= n) {
                return true;
            }
        }
    }
    return false;
}

bool TutorialModuleController::Check_PassiveAbilityTurnCount(const std::string& params) {
    IBattleGame* game = Game();
    if (!game) {
        return false;
    }
    const int n = Module::GetIntParameter(1, params, 5);
    for (PlayerState* player : SidePlayers(*game, Module::GetPlayerTypeParameter(2, params))) {
        for (const auto& ability : player->PassiveAbilitySet) {
            // Compares the raw cooldown without rounding. With n at 2, a cooldown of 2.4 fails
            // here, while Check_PassiveAbilityReady rounds it to 2 and lets it pass.
            if (ability && ability->CurrentCooldown <= static_cast<float>(n)) {
                return true;
            }
        }
    }
    return false;
}

bool TutorialModuleController::Check_HumanOpponentTurnCount(const std::string& params) {
    (void)Module::GetIntParameter(1, params, 0);
    Engine::Debug::LogError("Need replacement for QFGame.humanOpponentTurnCount");
    return false;
}

bool TutorialModuleController::Check_SurvivorStoryUnlocked(const std::string& params) {
    // The group ids are the rest of the text, cut again at ','.
    std::vector<std::string> groups;
    const std::vector<std::string> pieces = Module::Pieces(params);
    // The first piece is the condition's name, so fewer than two pieces means no group was given.
    // Leaving here keeps the stories from being asked with an empty group list.
    if (pieces.size() < 2) {
        (void)Module::GetStringParameter(1, params, "");
        return false;
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        groups.push_back(pieces[i]);
    }
    for (const auto& cell : LeagueDataManager::GetSurvivorStoriesProgression()) {
        const LeagueData* league = cell ? cell->League : nullptr;
        // A story counts only while it has never been played, so the condition stops holding for
        // it once that flag clears, even if its groups still allow a start.
        if (league && cell->Progress.NeverPlayed && league->IsNewSurvivorStory() && league->CanStartSurvivorStory(groups)) {
            return true;
        }
    }
    return false;
}

// ---- parts ----

bool TutorialModuleController::Check_WeaponEquip(const std::string& params) {
    PlayerInfoScript* player = Player();
    const CharacterPtr named = Named(Module::GetStringParameter(1, params, ""));
    if (!player || !named || !InLineup(*named) || !named->HasAnyWeaponsEquipped() || !named->Form) {
        return false;
    }
    const GemType colour = named->Form->GetCharacterClass();
    for (const auto& [uid, part] : player->SaveData.ResourceData.Weapons) {
        if (!part || !part->Weapon || part->Weapon->Color != colour) {
            continue;
        }
        // Checked against all owned characters and not just the named one: a part worn by somebody
        // outside the lineup isn't free either.
        bool equipped = false;
        for (const CharacterPtr& c : player->SaveData.ResourceData.Characters) {
            equipped = equipped || (c && c->HasEquippedWeapon(part->UniqueID));
        }
        if (!equipped) {
            return true;
        }
    }
    return false;
}

bool TutorialModuleController::Check_WeaponImprove(const std::string&) {
    PlayerInfoScript* player = Player();
    // One worn part and one loose part make two, so with fewer the answer is known without a scan.
    if (!player || player->SaveData.ResourceData.Weapons.size() < 2) {
        return false;
    }
    bool someEquipped = false, someFree = false;
    for (const auto& [uid, part] : player->SaveData.ResourceData.Weapons) {
        bool equipped = false;
        for (const CharacterPtr& c : player->SaveData.ResourceData.Characters) {
            equipped = equipped || (c && part && c->HasEquippedWeapon(part->UniqueID));
        }
        (equipped ? someEquipped : someFree) = true;
    }
    // Both kinds must have turned up. Which character wears the one part, and whether the other
    // would suit the same slot, isn't looked at.
    return someEquipped && someFree;
}

bool TutorialModuleController::Check_HasEquippableWeapon(const std::string& params) {
    PlayerInfoScript* player = Player();
    const std::string typeName(Engine::Trim(Module::GetStringParameter(1, params, "")));
    const CharacterPtr named = Named(Module::GetStringParameter(2, params, ""));
    if (!player || !named) {
        return false;
    }
    // An unknown type name leaves this empty. The slot test is then skipped and the loop below
    // matches nothing, so the answer is false.
    const std::optional<WeaponType> type = MemberNamed<WeaponType>(typeName);
    // The slot of this type must still hold its stock weapon; a slot with another part, or with
    // nothing, ends the test. The enum value doubles as the slot index, so renumbering WeaponType
    // would change which slot is read.
    if (type && *type != WeaponType::None) {
        const auto equipped = named->GetEquippedWeapon(static_cast<int>(*type), true);
        if (!equipped || !equipped->IsStockWeapon) {
            return false;
        }
    }
    for (const auto& [uid, part] : player->SaveData.ResourceData.Weapons) {
        if (part && part->Weapon && type && part->Weapon->Family == *type) {
            return true;
        }
    }
    return false;
}

bool TutorialModuleController::Check_WeaponTotalPower(const std::string& params) {
    PlayerInfoScript* player = Player();
    const int power = Module::GetIntParameter(1, params, kNoLimit);
    if (!player) {
        return false;
    }
    // Summed in a wider type, because the total of many int values could pass the int range before
    // it is compared.
    long long total = 0;
    for (const auto& [uid, part] : player->SaveData.ResourceData.Weapons) {
        total += part ? part->Talent() : 0;
    }
    return total >= power;
}

bool TutorialModuleController::Check_WeaponCount(const std::string& params) {
    PlayerInfoScript* player = Player();
    const int count = Module::GetIntParameter(1, params, kNoLimit);
    // The size is made signed before the comparison. Compared as unsigned, a threshold of -1 would
    // turn into a huge number instead of being met by any count.
    return player && static_cast<long long>(player->SaveData.ResourceData.Weapons.size()) >= count;
}

// ---- economy and loot ----

bool TutorialModuleController::Check_SimAvailable(const std::string&) {
    PlayerInfoScript* player = Player();
    // Null covers three cases at once: no player, a battle in progress and no active quest.
    const QuestData* quest = player && !InBattle() ? player->StateData.CurrentActiveQuest() : nullptr;
    if (!quest) {
        return false;
    }
    // If the call writes no count, -1 stays and lies below any requirement of 0 or more. Its
    // return value isn't needed for that reason.
    int stars = -1;
    player->SaveData.PVEProgressionData.GetQuestStarCount(quest->Difficulty(), quest, stars);
    return stars >= MiscParams::QuestResultStarCount();
}

bool TutorialModuleController::Check_GachaAvailable(const std::string& params) {
    PlayerInfoScript* player = Player();
    const int n = Module::GetIntParameter(1, params, 0);
    const std::string eventId = Module::GetStringParameter(2, params, "");
    // Strictly more than n, so with the default of 0 a single token is enough.
    return player && !InBattle() && player->SaveData.ResourceData.GetActiveGachaTokenCount(eventId) > n;
}

bool TutorialModuleController::Check_ConsumableEquipped(const std::string& params) {
    PlayerInfoScript* player = Player();
    const bool moreThan = Module::GetBoolParameter(1, params, false);
    const int n = Module::GetIntParameter(2, params, kNoLimit);
    if (!player || !player->SaveData.PlayerData) {
        return false;
    }
    int count = 0;
    for (const auto& id : player->SaveData.PlayerData->SelectedConsumableIDs) {
        // An id the consumable table doesn't know isn't counted, so a selection left over from a
        // removed row doesn't fill a place.
        if (id && !id->empty() && ConsumableDataManager::Instance().GetData(*id, true)) {
            ++count;
        }
    }
    // Both directions are strict: with two equipped and n at 2, neither holds. With the number
    // left out, "fewer than" is measured against the largest int and holds, while "more than"
    // fails.
    return moreThan ? count > n : count < n;
}

bool TutorialModuleController::Check_MissionUnlocked(const std::string& params) {
    PlayerInfoScript* player = Player();
    return player && player->SaveData.PlayerData &&
           player->SaveData.PlayerData->IsNewFtueMission(Module::GetStringParameter(1, params, ""));
}

bool TutorialModuleController::Check_ItemInfoDisplay(const std::string& params) {
    const std::string id = Module::GetStringParameter(1, params, "");
    // The cast gives null both when no screen is on top and when another kind of screen is, so the
    // condition holds only while this popup itself is uppermost.
    const auto* popup = UIManager::HasInstance()
                            ? dynamic_cast<const ActivatePromoteController*>(UIManager::Instance()->TopScreen())
                            : nullptr;
    if (!popup || !popup->MultiCurrButtonObj) {
        return false;
    }
    for (const CurrencyData* currency : popup->MultiCurrButtonObj->TryGetCurrencyData()) {
        if (currency && currency->ID() == id) {
            return true;
        }
    }
    return false;
}

bool TutorialModuleController::Check_JobHouse(const std::string& params) {
    const std::string id = Module::GetStringParameter(1, params, "");
    const int level = Module::GetIntParameter(2, params, 0);
    using Orv::GameFeatures::CityFeature;
    // The best house of that id decides, so one that has reached the level is enough. Without a
    // city the level isn't asked at all.
    return CityFeature::HasInstance() && CityFeature::Instance()->city.jobHouses.GetHighestLevel(id) >= level;
}

// ---- the roster ----

bool TutorialModuleController::Check_LevelUpReady(const std::string& params) {
    // For the owned characters and the lineup the list is first narrowed by the level filter, then
    // tested with CanLevelupNow. The current character gets only the second test.
    return Readiness(params, 2, true, false, [](const CharacterItem& c) { return c.CanLevelupNow(); });
}

bool TutorialModuleController::Check_AbilityUpgradeReady(const std::string& params) {
    const std::string kind = Module::GetStringParameter(2, params, "");
    // "active" switches the passive test off and "passive" switches the active one off. Any other
    // text, or none, leaves both on.
    const bool active = kind != "passive";
    const bool passive = kind != "active";
    // The group moves to piece 3 because piece 2 holds the kind. Capturing by reference works
    // because Readiness calls the predicate before it returns and doesn't keep it.
    return Readiness(params, 3, false, false,
                     [&](const CharacterItem& c) { return c.IsMoveUpgradeAvailable(active, passive); });
}

bool TutorialModuleController::GetGearUpgradeState(const CharacterItem& character, bool levelUpgrade, bool equip) {
    // A flag that is false drops its test, so two false flags answer true. With both set the
    // character has to pass both.
    return (!levelUpgrade || character.CanUpgradeGear()) && (!equip || character.GetEquippableGearCount() > 0);
}

bool TutorialModuleController::CheckGearUpgradeState(const std::string& params, bool levelUpgrade, bool equip) {
    return Readiness(params, 2, false, true, [&](const CharacterItem& c) {
        return GetGearUpgradeState(c, levelUpgrade, equip);
    });
}

bool TutorialModuleController::Check_GearUpgradeReady(const std::string& params) {
    return CheckGearUpgradeState(params, true, false);
}

bool TutorialModuleController::Check_CharacterEnhanceReady(const std::string& params) {
    const int rarity = Module::GetIntParameter(2, params, kNoLimit);
    return Readiness(params, 3, false, false, [&](const CharacterItem& c) {
        // The number names the rarity reached by the promotion, not the present one: a character
        // of rarity 3 answers to 4, and not to 3 or 5.
        return c.CanPromoteNow() && c.Form && c.Form->Rarity() + 1 == rarity;
    });
}

bool TutorialModuleController::Check_GearEquipReady(const std::string& params) {
    const std::string indexText = Module::GetStringParameter(1, params, "");
    const CharacterPtr named = Named(Module::GetStringParameter(2, params, ""));
    // Meant for the lowest gear level only; anything above 1 is turned away before the gear table
    // is read.
    if (!named || named->GearLevel > 1) {
        return false;
    }
    // Read strictly instead of through GetIntParameter, so an index that isn't a number fails the
    // condition and doesn't turn into a default slot.
    const std::optional<int> index = WholeNumber(indexText);
    CharacterGearData* row = CharacterGearDataManager::Instance().GetData(GroupOf(*named), named->GearLevel);
    const GearSlot* slot = row && index ? row->GetSlot(*index) : nullptr;
    // slot can only be set when index held a number, which is why *index can be read here.
    return slot && CharacterGearDataManager::GetGearSlotState(named.get(), *index, slot) == GearSlotState::GEAR_EQUIP;
}

bool TutorialModuleController::Check_PreMatchCharacterAvailable(const std::string& params) {
    using W = Module::WrestlerGetCondition;
    const W filter = Module::GetEnumParameter(1, params, W::None);
    if (UIManager::HasInstance() && UIManager::Instance()->TopScreen()) {
        Engine::Debug::LogError("VRN : MapCylinderStackController is removed. Need to refactor");
    }
    const std::vector<CharacterPtr>* owned = Owned();
    if (!owned) {
        return false;
    }
    using Filter = CharacterItemExtensions::Filtered (*)(const CharacterItemExtensions::Characters&);
    Filter pick = nullptr;
    // Only picks the filter; it runs once, further down. There is no default case, so a compiler
    // can warn when an enumerator is added, and the null test afterwards catches a value outside
    // the enum.
    switch (filter) {
    case W::LevelUpgradable: pick = &CharacterItemExtensions::GetLevelUpgradable; break;
    case W::GearEquippable: pick = &CharacterItemExtensions::GetGearEquippable; break;
    case W::GearUpgradable: pick = &CharacterItemExtensions::GetGearUpgradable; break;
    case W::WeaponEquippable: pick = &CharacterItemExtensions::GetWeaponEquippable; break;
    case W::WeaponEquipped: pick = &CharacterItemExtensions::GetWeaponEquipped; break;
    case W::ActiveAbilityUpgradable: pick = &CharacterItemExtensions::GetActiveAbilityUpgradable; break;
    case W::PassiveAbilityUpgradable: pick = &CharacterItemExtensions::GetPassiveAbilityUpgradable; break;
    case W::AllAbilityUpgradable: pick = &CharacterItemExtensions::GetAllAbilityUpgradable; break;
    case W::None: return false;
    }
    if (!pick) {
        return false;
    }
    for (const CharacterPtr& c : pick(*owned)) {
        // A character in a faction feud or locked by a fight card doesn't count, even when the
        // filter lists it.
        if (c && !c->InFactionFeud && !c->IsLockedByFightCard()) {
            return true;
        }
    }
    return false;
}

bool TutorialModuleController::Check_CharacterOwn(const std::string& params) {
    // The argument is taken as cut: "[CharacterOwn, ab]" asks for the group " ab".
    const std::string group = Module::GetStringParameter(1, params, "");
    const std::vector<CharacterPtr>* owned = Owned();
    if (!owned) {
        return false;
    }
    for (const CharacterPtr& c : *owned) {
        if (c && GroupOf(*c) == group) {
            return true;
        }
    }
    return false;
}

bool TutorialModuleController::Check_CharacterInTeam(const std::string& params) {
    const CharacterPtr named = Named(Module::GetStringParameter(1, params, ""));
    // Membership goes by form id, so the character found by group must be in the lineup in that
    // same form.
    return named && InLineup(*named);
}

bool TutorialModuleController::Check_CharacterCurrent(const std::string& params) {
    const CharacterPtr named = Named(Module::GetStringParameter(1, params, ""));
    const CharacterPtr current = Current();
    return named && current && RowId(*named) == RowId(*current);
}
