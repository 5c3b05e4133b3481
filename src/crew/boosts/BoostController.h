// The one service that decides which boosts a superstar carries into a match and what they do:
// the legal boosts with the player's one-time boosts, the sources a superstar's boosts come from,
// the buff maps of the pre-match preview and of the running match (see BuffMaps.h for how to use
// them), and the formulas that raise a value by buffs.
//
// The generic formula works on any list of buffs (racer stats use it):
//   float v = BoostController::GetBoostEffectR15(BuffData::BuffEffectType::Power, &buffs, base);
// The per-side formula reads the controller's maps and adds the opponent's debuffs and the class
// advantage:
//   BoostController::Instance().GetWrestlerDamageBoostFloat(0, Effect::GemDamage, ownRow, theirRow,
//                                                          damage, false, GemType::Red);
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "gear/boosts/BoostItem.h"
#include "crew/boosts/BuffMaps.h"
#include "crew/boosts/LineupBoosts.h"
#include "gear/parts/TrainerData.h"
#include "engine/util/DateTime.h"
#include "gear/parts/BuffData.h"

class AbilityItem;
class BoostData;
class CalculatedNumberComposite;
class CharacterData;
class CharacterItem;
class EventCalendar;
class IBattleGame;
class PlayerState;

class BoostController {
public:
    using Effect = BuffData::BuffEffectType;

    // A side's active link bonus as a buff, stored under the link's ID.
    struct LinkBonus {
        std::string link_ID;
        BuffData buff;
    };
    // A team in slot order; the first null ends it.
    using Team = std::vector<const CharacterItem*>;

    // The controller of the run.
    static BoostController& Instance();
    // Empties every list and map and puts the context hooks back to the game's own.
    void Reset();

    // ---- context ---------------------------------------------------------------------------
    // The server clock; tests set their own.
    std::function<Engine::DateTime()> ServerClock;
    // Whether the battle scene is the current scene.
    std::function<bool()> InBattleScene;
    // The mode of the match being played (the game state's).
    std::function<MatchMode()> CurrentMatchMode;
    // Outside the battle scene: the mode of the match the pre-match screens are setting up.
    std::function<MatchMode()> PreMatchGameMode;
    // The player's event calendar; null when there is none.
    std::function<const EventCalendar*()> Calendar;

    // The match game running now, or null; the battle registry sets it and clears it.
    IBattleGame* BattleGame = nullptr;
    // Logs "game already exists!" when a game replaces one still set.
    void SetBattleGame(IBattleGame* game);

    // ---- legal boosts ----------------------------------------------------------------------
    // The held one-time boosts and the table's boosts of source Item and active Automatic.
    std::vector<BoostItem> legal_boosts;
    // Every table boost of source ConditionLimited: the pool match conditions pick from by ID.
    std::vector<BoostItem> conditional_boosts;

    // Rebuilds both lists from the player's held boosts (the saved player's, when none given)
    // and the boost table at one reading of the server clock.
    void InitLegalBoosts();
    void InitLegalBoosts(const std::vector<BoostItem>& activeBoosts);
    // Appends the list's one-time items to the legal boosts.
    void InitOneTimeBoosts(const std::vector<BoostItem>& boosts);
    // Drops one-time and automatic boosts that are not perpetual and ended before now.
    void UpdateLegalBoosts();
    // Refills the list with the legal one-time boosts still in force.
    void SaveOneTimeBoosts(std::vector<BoostItem>& list);
    // Grants a one-time boost from now for the row's duration, held by the player too; other
    // sources do nothing.
    void AddOneTimeBoost(const BoostData& row);
    // Whether the boost's event type fits the match (in battle) or the pre-match mode.
    bool IsEventTypeLegal(const BoostItem& boost) const;

    // ---- sources ---------------------------------------------------------------------------
    // Every boost of the superstar for the preview: calendar and trophy boosts (player's side
    // only), skin boosts, the mode's slot and token boosts, then the table's boosts in force.
    std::vector<BoostItem> GetWrestlerBoosts(const CharacterItem& character, MatchMode mode,
                                             bool isOpponent) const;
    std::vector<const BoostData*> GetEventCalendarBoosts() const;
    // The player's faction trophy boosts; none while the player has no faction.
    std::vector<const BoostData*> GetTrophyBoosts() const;
    // The skin boosts whose skin count the superstar's owned looks reach.
    std::vector<const BoostData*> GetSkinBoosts(const CharacterItem& character) const;
    // The boosts of the fight-card slots the superstar fills; none for the opponent's side.
    std::vector<BoostItem> GetFightCardSlotBonusBoosts(const CharacterItem& character, bool isOpponent) const;
    // The boosts of the feud slots the superstar fills; none for the opponent's side.
    std::vector<BoostItem> GetFactionFeudSlotBonusBoosts(const CharacterItem& character,
                                                         bool isOpponent) const;
    // The boosts of the side's active feud tokens, each as many times as its count.
    std::vector<BoostItem> GetFactionFeudTokenBoosts(const CharacterItem& character, bool isOpponent) const;
    // The opponent's feud token ids, repeated by count; empty outside a feud match.
    std::vector<std::string> GetPVPOpponentFightCardBoosts() const;
    // Whether the superstar holds one of the places of the card's slot at index.
    static bool CheckSlotIsFilled(const LineupBoosts::FightCardLineup& card, const CharacterItem& character,
                                  int index);
    // Whether the superstar is in the roster's lineup at index (up to its first empty place).
    static bool CheckSlotIsFilled(const LineupBoosts::FeudRoster& roster, const CharacterItem& character,
                                  int index);
    // The conditional boosts named, in order (an ID named twice comes twice).
    void PopulateConditionalBoosts(const std::vector<std::string>& ids, std::vector<BoostItem>* list) const;
    static void AddBoostsToBoostItemList(std::vector<BoostItem>* list,
                                         const std::vector<const BoostData*>& rows);
    // The superstar's persistent gear boosts.
    static void AddGearBoosts(std::vector<BoostItem>* list, const CharacterItem* character);
    // The row's name; empty (with a log) for an ID the table lacks.
    static std::string GetBoostNameByID(const std::string& id);

    // ---- buff maps -------------------------------------------------------------------------
    // Per side (0 the player's, 1 the opponent's): the maps of the running match, and of the
    // pre-match preview (absent until the first preview).
    std::vector<CharactersBuffsDict> buffs;
    std::optional<std::vector<CharactersBuffsDict>> preview_buffs;

    // Rebuilds the preview maps of both sides.
    void UpdatePreviewBoosts(const Team& player, const Team* opponent, MatchMode mode,
                             const std::optional<LinkBonus>& playerLink = std::nullopt,
                             const std::optional<LinkBonus>& opponentLink = std::nullopt);
    // One side's preview map.
    CharactersBuffsDict BuildPreviewBoosts(const Team& team, const Team* other,
                                           const std::optional<LinkBonus>& link, MatchMode mode,
                                           bool isOpponent) const;
    // Rebuilds the match maps of every team (index 0 the player's); links for teams 0 and 1.
    void UpdateFightBoosts(MatchMode mode, const std::vector<Team>& teams,
                           const std::optional<LinkBonus>& playerLink = std::nullopt,
                           const std::optional<LinkBonus>& opponentLink = std::nullopt);
    // Shares each superstar's team buffs with its teammates (the records themselves).
    static void DuplicateBuffsForTeam(CharactersBuffsDict& side);
    // Merges buffs from outside (formation boosts) into the match or the preview maps.
    void AddExternalBoosts(const std::vector<CharactersBuffListDict>& external, bool inMatch);
    // Stores the buff under the key (its ID when empty), or adds its values to the one there.
    static void UpdateBuff(BuffMap& map, BuffDataPtr buff, std::string_view key = {});
    static void UpdateBuffs(BuffMap& map, const std::vector<BoostItem>& boosts);
    static void UpdateBuffs(BuffMap& map, const LinkBonus& link);
    static void UpdateGearBuffs(BuffMap& map, const CharacterItem& character);
    // Merges a copy of the buff of every effect item of every equipped part under its source's
    // name + its ID ("Weapon" + the effect ID), parts in slot order.
    static void UpdateWeaponBuffs(BuffMap& map, const CharacterItem& character);
    // The trainer sides whose buffs apply: the player's, and the opponent's in PVP and feud
    // matches; the computer's otherwise.
    TrainerData::TrainerType GetTrainerFilterTypeByGameMode(bool isOpponent) const;
    void ClearAllBuffs() { buffs.clear(); }
    // The group's preview buffs that have a kind; none when there is no such map.
    std::optional<std::vector<BuffData>> GetPreviewBuffs(int side, std::string_view groupID) const;
    // The group's match buffs that have a kind, then the class advantage against the current
    // target when it has one.
    std::optional<std::vector<BuffData>>
    GetCurrentBuffsInBattle(int side, const CharacterItem* character,
                            const CharacterItem* currentTarget = nullptr) const;
    // A fighter's match buffs: its side's map of its group, then the class advantage against the
    // target the match game names for it. None for no fighter.
    std::optional<std::vector<BuffData>> GetCurrentBuffsInBattle(const PlayerState* player) const;
    // A fighter's status effects as display entries, one per effect in order: named by the effect,
    // described as "<name> - <turns left> - <description>" (no turns text for a permanent effect),
    // a debuff when negative, with the effect's icon and no effect kind.
    static std::vector<BuffData> GetSpecialBattleStateBuffs(const PlayerState& player);
    // The buffs of held boosts, merged by boost ID.
    static std::vector<BuffData> GetBuffList(const std::vector<BoostItem>& boosts);
    // The superstar's preview buffs that are not gear buffs.
    int GetBoostCountOfWreslter(const CharacterItem& character, bool isOpponent) const;

    // ---- effects ---------------------------------------------------------------------------
    // Whether a buff of that kind counts for the asked kind.
    static bool IsBuffActive(const BuffData& buff, Effect asked);
    // ((P+ + 1) - P-) x value + (A+ - A-), in single precision and in that order, over the
    // applying buffs; debuffs count only for gem damage (their amounts truncated). No buffs leave
    // the value as it is.
    static float GetBoostEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value,
                                   bool secondly = false, GemType gem = GemType::None,
                                   GemModifier gemMod = GemModifier::None, GemType moveColor = GemType::None,
                                   int moveType = 0);
    // The preview: ceil(A+ + (P+ + 1) x value); the gem-damage percent debuffs go to *defence.
    static float GetBoostPreviewEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value,
                                          bool secondly = false, float* defence = nullptr,
                                          GemType gem = GemType::None, GemModifier gemMod = GemModifier::None,
                                          GemType moveColor = GemType::None, int moveType = 0);
    // Whether a gem-damage buff or debuff applies.
    static bool IsBoostPreviewActiveLose(const std::vector<BuffData>* buffs, bool secondly, GemType gem,
                                         GemModifier gemMod, GemType moveColor, int moveType);
    // What a form answers when the caller passed a breakdown: read the value from the breakdown.
    static constexpr int kCalculatedInt = std::numeric_limits<int>::min();
    static constexpr float kCalculatedFloat = -2147483648.0f;

    // A value raised by the side's own buffs, lowered by the opponent's debuffs (in the match)
    // and moved by the class advantage against the opponent row, plus the base percent and
    // absolute; not rounded. Without maps for the sides: the ceiling of the value. With a
    // breakdown the steps go into it (a percentages and an additions part) and the answer is the
    // lowest float.
    float GetWrestlerDamageBoostFloat(int side, Effect asked, const CharacterData* own,
                                      const CharacterData* opponent, float value, bool secondly = false,
                                      GemType gem = GemType::None, GemModifier gemMod = GemModifier::None,
                                      GemType moveColor = GemType::None, int moveType = 0,
                                      const AbilityItem* ability = nullptr,
                                      std::string_view triggerScript = {}, float basePercent = 0,
                                      float baseAbsolute = 0, CalculatedNumberComposite* calculated = nullptr) const;
    // The same rounded up, bases 0; with a breakdown a ceiling step ends it and the answer is
    // kCalculatedInt.
    int GetWrestlerDamageBoostR15(int side, Effect asked, const CharacterData* own,
                                  const CharacterData* opponent, float value, bool secondly = false,
                                  GemType gem = GemType::None, GemModifier gemMod = GemModifier::None,
                                  GemType moveColor = GemType::None, int moveType = 0,
                                  const AbilityItem* ability = nullptr,
                                  std::string_view triggerScript = {},
                                  CalculatedNumberComposite* calculated = nullptr) const;
    // The unrounded value; kCalculatedFloat with a breakdown.
    float GetWrestlerDamageBoostR15Float(int side, Effect asked, const CharacterData* own,
                                         const CharacterData* opponent, float value, bool secondly = false,
                                         GemType gem = GemType::None, GemModifier gemMod = GemModifier::None,
                                         GemType moveColor = GemType::None, int moveType = 0,
                                         const AbilityItem* ability = nullptr,
                                         std::string_view triggerScript = {}, float basePercent = 0,
                                         float baseAbsolute = 0,
                                         CalculatedNumberComposite* calculated = nullptr) const;

    // ---- a fighter's forms -------------------------------------------------------------------
    // The side is the fighter's, the opponent the row of the match game's current target for it
    // (none without a game or a target). No fighter: the value rounded up (kCalculatedInt or
    // kCalculatedFloat with a breakdown).
    int GetWrestlerDamageBoostR15(const PlayerState* player, Effect asked, float value, bool secondly = false,
                                  GemType gem = GemType::None, GemModifier gemMod = GemModifier::None,
                                  GemType moveColor = GemType::None, int moveType = 0,
                                  const AbilityItem* ability = nullptr, std::string_view triggerScript = {},
                                  CalculatedNumberComposite* calculated = nullptr) const;
    float GetWrestlerDamageBoostR15Float(const PlayerState* player, Effect asked, float value, bool secondly = false,
                                         GemType gem = GemType::None, GemModifier gemMod = GemModifier::None,
                                         GemType moveColor = GemType::None, int moveType = 0,
                                         const AbilityItem* ability = nullptr, std::string_view triggerScript = {},
                                         CalculatedNumberComposite* calculated = nullptr, float basePercent = 0,
                                         float baseAbsolute = 0) const;
    // The match game the fighter forms ask for targets: the one set here, else the battle
    // scene's.
    IBattleGame* MatchGame() const;

    // The fixed forms: one asked effect each, through the fighter's form, rounded up.
    int ApplyStealHealth(const PlayerState* player, float amount, bool secondly = false) const;
    int ApplyStealGem(const PlayerState* player, float amount, GemModifier gemMod, bool secondly = false) const;
    int ApplyHeal(const PlayerState* player, float amount, bool secondly = false) const;
    int ApplyBleed(const PlayerState* player, float amount, bool secondly = false) const;
    int ApplyTauntTurns(const PlayerState* player, float turns, bool secondly = false) const;
    int ApplyAbilityBlockTurns(const PlayerState* player, float turns, bool secondly = false) const;
    int ApplyCounterDmg(const PlayerState* player, float damage, bool secondly = false) const;
    int ApplyTauntChance(const PlayerState* player, float chance, bool secondly = false) const;
    int ApplyStunTurns(const PlayerState* player, float turns, bool secondly = false) const;
    int ApplyExposeTurns(const PlayerState* player, float turns, bool secondly = false) const;
    int ApplyBleedTurns(const PlayerState* player, float turns, bool secondly = false) const;
    int ApplyBurningDmg(const PlayerState* player, float damage, bool secondly = false) const;
    int ApplyDestroyGemCount(const PlayerState* player, float count, bool secondly, GemType gem,
                             GemModifier gemMod) const;
    int ApplyDestroyRandomGemCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                   GemModifier gemMod) const;
    int ApplyDestroyGemAreaCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                 GemModifier gemMod) const;
    int ApplyDestroyGemLineCount(const PlayerState* player, float count, bool secondly, GemType gem,
                                 GemModifier gemMod) const;
    int ApplyModGemCount(const PlayerState* player, float count, bool secondly, GemType gem, GemModifier gemMod) const;
    int ApplyModGemAreaCount(const PlayerState* player, float count, bool secondly, GemType gem,
                             GemModifier gemMod) const;
    int ApplyModGemLineCount(const PlayerState* player, float count, bool secondly, GemType gem,
                             GemModifier gemMod) const;
    int ApplyMoveChargeCount(const PlayerState* player, float count, GemType gem) const;
    int ApplyDropRate(const PlayerState* player, float baseRate, GemType gem) const;
    int ApplyInitialDropRate(const PlayerState* player, float baseRate, GemType gem) const;
    // Offence when offense is true, defence when false.
    int ApplyPhaseBonus(const PlayerState* player, float phaseStat, bool offense) const;
    // Against the given opponent fighter's row, not the current target; no fighter: the count.
    int ApplyGemModifierEffectBoost(const PlayerState* player, const PlayerState* opponent, float count,
                                    bool secondly, GemModifier gemMod) const;
    // No opponent; no fighter: the cost.
    int ApplyAbilityCostReduce(const PlayerState* player, int cost) const;
    // The ceiling of the absolute start-charge buffs for the colour; no fighter: 0.
    int GetExtraMP(const PlayerState* player, GemType gemColor) const;
    // The health a fighter regains: its boosted current HP minus its current HP; 0 when injured
    // or without a fighter.
    int GetHealthRegen(const PlayerState* player) const;
    // A superstar's health raised on a side by its health buffs.
    int ApplyHealth(int side, int health, const CharacterItem& character) const;
    // Current and maximum HP with the superstar's trainers' health buffs.
    void GetWrestlerHealthWithTrainerBuffR15(CharacterItem& character, int& hp, int& hpMax) const;
    // The superstar's HP (max) or current HP, boosted on its side; a feud superstar's wounded
    // current HP is shown as it is.
    int GetWrestlerHealthBoost(CharacterItem& character, bool max, bool isOpponent) const;

    // The key a superstar's maps are stored under.
    static std::string GroupKey(const CharacterItem& character);
    static std::string GroupKey(const CharacterData& row);

private:
    BoostController();
    // The mode's slot and token boosts: feud slots then feud tokens in FF, card slots in FC.
    void AppendModeBoosts(std::vector<BoostItem>& boosts, const CharacterItem& character, MatchMode mode,
                          bool isOpponent) const;
    BuffMap BuildBuffMap(const CharacterItem& character, const std::vector<BoostItem>& boosts,
                         bool isOpponent) const;
};
