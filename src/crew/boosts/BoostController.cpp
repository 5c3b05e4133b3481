/*
 * Collects the boosts that apply to each character and turns them into numbers. Table rows and
 * held boosts are first sorted into legal_boosts and conditional_boosts; per-character gatherers
 * then add calendar, trophy, skin and line-up boosts, and BuildBuffMap merges these with gear,
 * weapon and trainer buffs. UpdatePreviewBoosts stores the maps for match set-up in preview_buffs,
 * UpdateFightBoosts those of a match in buffs, both with the player's side at index 0. The damage
 * and health calculations choose between the two stores by InBattleScene, so the matching update
 * has to run before they can find a buff.
 */
#include "crew/boosts/BoostController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "battle/BattlePlayerHooks.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/GameStateData.h"
#include "battle/model/PlayerType.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "crew/CrewPlayerHooks.h"
#include "crew/boosts/TrophyBoosts.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "gear/parts/BuffEffects.h"
#include "gear/parts/WeaponItem.h"

namespace {
using Effect = BuffData::BuffEffectType;

// A value counts as non-zero when its magnitude exceeds the smallest positive float.
constexpr float kZero = FLT_MIN;

bool DefaultInBattleScene() {
    return OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InBattleScene();
}

// Without a match state the mode counts as PVE, so callers need no null check.
MatchMode DefaultMatchMode() {
    const GameStateData* context = BattlePlayerHooks::MatchState();
    return context ? context->matchMode : MatchMode::PVE;
}

const EventCalendar* DefaultCalendar() {
    return PlayerEventCalendar();
}

// Null until the boost table exists; callers then go on without table boosts instead of creating
// the table here.
BoostDataManager* Boosts() {
    return BoostDataManager::HasInstance() ? &BoostDataManager::Instance() : nullptr;
}

// Zero means no advantage either way, and a missing row or table gives the same answer, so callers
// need only test the magnitude.
float RPSModifier(const CharacterData* own, const CharacterData* other) {
    return own && other && RPSDataManager::HasInstance()
               ? RPSDataManager::Instance().GetRPSModifier(own, other)
               : 0.0f;
}

BuffDataPtr RPSBuff(float modifier, const std::string& icon) {
    auto buff = std::make_shared<BuffData>();
    buff->SetRPSBuffData(modifier, icon);
    return buff;
}

// Returns copies, so a caller may change the list without touching the stored maps. Entries
// without an effect stay in the map but are left out here.
std::vector<BuffData> ListWithEffect(const BuffMap& map) {
    std::vector<BuffData> out;
    for (const auto& [key, buff] : map) {
        if (buff->Effect != Effect::None) {
            out.push_back(*buff);
        }
    }
    return out;
}
} // namespace

BoostController& BoostController::Instance() {
    static BoostController controller;
    return controller;
}

BoostController::BoostController() {
    Reset();
}

// Puts every replaceable hook back to its default and forgets all computed state; the constructor
// uses it for the first set-up. preview_buffs becomes absent rather than empty, which the preview
// queries report as nullopt.
void BoostController::Reset() {
    ServerClock = [] { return OrvCore::RJUtils::ServerTimeUtc(); };
    InBattleScene = DefaultInBattleScene;
    CurrentMatchMode = DefaultMatchMode;
    PreMatchGameMode = [] { return CrewPlayerHooks::PreMatchGameMode(); };
    Calendar = DefaultCalendar;
    BattleGame = nullptr;
    legal_boosts.clear();
    conditional_boosts.clear();
    buffs.clear();
    preview_buffs.reset();
}

// Replacing one game with another only warns, and the new one is still taken. Passing null
// detaches the game without a warning.
void BoostController::SetBattleGame(IBattleGame* game) {
    if (game && BattleGame) {
        Engine::Debug::LogWarning("game already exists!");
    }
    BattleGame = game;
}

// The key under which a character's buffs are stored. Rows that share a group share one entry; a
// row without a group stands for itself, so ID "a1" with an empty group gives "a1".
std::string BoostController::GroupKey(const CharacterData& row) {
    return row.GroupID().empty() ? row.ID() : row.GroupID();
}

// Uses the row's key whenever there is a row, so that lookups by CharacterItem and by
// CharacterData reach the same entry; SSGroupID only serves a character without a row.
std::string BoostController::GroupKey(const CharacterItem& character) {
    return character.Form ? GroupKey(*character.Form) : character.SSGroupID;
}

// ---- legal boosts -------------------------------------------------------------------------------

void BoostController::InitLegalBoosts() {
    static const std::vector<BoostItem> none;
    const std::vector<BoostItem>* held = CrewPlayerHooks::ActiveBoosts();
    InitLegalBoosts(held ? *held : none);
}

// Rebuilds both lists from nothing: one-time boosts come from the given held boosts, everything
// else from the table. The held ones are taken before the table check, so they remain even when
// there is no table. The argument must not be legal_boosts itself, which is cleared first.
void BoostController::InitLegalBoosts(const std::vector<BoostItem>& activeBoosts) {
    legal_boosts.clear();
    conditional_boosts.clear();
    InitOneTimeBoosts(activeBoosts);
    BoostDataManager* table = Boosts();
    if (!table) {
        return;
    }
    // Read once, so that all rows are judged against the same moment.
    const Engine::DateTime now = ServerClock();
    for (const BoostData* row : table->GetDatabase()) {
        switch (row->SourceType) {
        case Boost_Source_Type::ConditionLimited:
            // Kept apart from the legal boosts: these apply only when a slot or a token names
            // their ID, through PopulateConditionalBoosts.
            conditional_boosts.emplace_back(*row);
            break;
        case Boost_Source_Type::Item:
            legal_boosts.emplace_back(*row);
            break;
        case Boost_Source_Type::Automatic:
            if (row->IsScheduleActive(now)) {
                legal_boosts.emplace_back(*row);
            }
            break;
        // A one-time row only defines the boost. It becomes legal when the player holds it, which
        // InitOneTimeBoosts has already handled.
        case Boost_Source_Type::OneTime:
            break;
        }
    }
}

void BoostController::InitOneTimeBoosts(const std::vector<BoostItem>& boosts) {
    for (const BoostItem& boost : boosts) {
        if (boost.SourceType() == Boost_Source_Type::OneTime) {
            legal_boosts.push_back(boost);
        }
    }
}

// Drops one-time and automatic boosts whose end has passed. The comparison is strict, so a boost
// ending exactly now is still kept; perpetual boosts and those from items never expire here.
void BoostController::UpdateLegalBoosts() {
    const Engine::DateTime now = ServerClock();
    std::erase_if(legal_boosts, [&](const BoostItem& boost) {
        const Boost_Source_Type source = boost.SourceType();
        return (source == Boost_Source_Type::OneTime || source == Boost_Source_Type::Automatic) &&
               !boost.IsPerpetual() && boost.End < now;
    });
}

// Replaces the list with the one-time boosts that have not expired. Since the list is rebuilt from
// legal_boosts alone, that must have been filled from the held boosts first, or they would be lost
// from the saved list.
void BoostController::SaveOneTimeBoosts(std::vector<BoostItem>& list) {
    list.clear();
    UpdateLegalBoosts();
    for (const BoostItem& boost : legal_boosts) {
        if (boost.SourceType() == Boost_Source_Type::OneTime) {
            list.push_back(boost);
        }
    }
}

void BoostController::AddOneTimeBoost(const BoostData& row) {
    if (row.SourceType != Boost_Source_Type::OneTime) {
        return;
    }
    BoostItem boost(row);
    boost.Start = ServerClock();
    // Duration is in hours: a row with 24 granted at 10:00 ends at 10:00 the next day.
    boost.End = boost.Start + Engine::TimeSpan::FromHours(row.Duration);
    legal_boosts.push_back(boost);
    // The legal list is rebuilt from the held boosts before every preview: hold the grant there
    // too, or a rebuild before the next save would lose it.
    if (std::vector<BoostItem>* held = CrewPlayerHooks::ActiveBoosts()) {
        held->push_back(std::move(boost));
    }
}

// Rules out only the opposite type, so an event type that is neither PVE nor PVP passes
// everywhere. The two branches differ for the other modes: in an FF match PVP boosts are refused,
// while an FF set-up outside a match accepts all types.
bool BoostController::IsEventTypeLegal(const BoostItem& boost) const {
    const Boost_Event_Type type = boost.EventType();
    if (InBattleScene()) {
        // A PVP match takes PVP boosts; every other match fights the campaign's way.
        return CurrentMatchMode() == MatchMode::PVP ? type != Boost_Event_Type::PVE
                                                    : type != Boost_Event_Type::PVP;
    }
    // Outside a match the set-up decides, not the last match's state: only PVP and PVE set-ups
    // rule boosts out.
    switch (PreMatchGameMode()) {
    case MatchMode::PVP:
        return type != Boost_Event_Type::PVE;
    case MatchMode::PVE:
        return type != Boost_Event_Type::PVP;
    default:
        return true;
    }
}

// ---- sources ------------------------------------------------------------------------------------

std::vector<const BoostData*> BoostController::GetEventCalendarBoosts() const {
    std::vector<const BoostData*> rows;
    // No calendar simply means no event boosts.
    if (const EventCalendar* calendar = Calendar()) {
        for (const BoostData* row : BoostEventCalendar::GetActiveBoosts(*calendar, ServerClock())) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<const BoostData*> BoostController::GetTrophyBoosts() const {
    std::vector<const BoostData*> rows;
    // Has to come before the hook is tested below: a hook not yet filled would look like a player
    // without trophies.
    CrewPlayerHooks::EnsureBoostSources();
    BoostDataManager* table = Boosts();
    if (!table || !TrophyBoosts::playerTrophyBoostIds) {
        return rows;
    }
    for (const std::string& id : TrophyBoosts::playerTrophyBoostIds()) {
        if (const BoostData* row = id.empty() ? nullptr : table->GetData(id, true)) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Finds the skin group by the character's group key and returns the boost of every threshold
// reached, not just the highest. With thresholds 2, 4 and 6 and an owned count of 5, the rows for
// 2 and 4 are returned. Threshold entries whose boost is not in the table are skipped.
std::vector<const BoostData*> BoostController::GetSkinBoosts(const CharacterItem& character) const {
    std::vector<const BoostData*> rows;
    if (!SkinDataManager::HasInstance() || !SkinBoostsDataManager::HasInstance()) {
        return rows;
    }
    const std::string group = SkinDataManager::Instance().GetSkinBoostGroupID(GroupKey(character));
    if (group.empty()) {
        return rows;
    }
    const int owned = SkinDataManager::OwnedSkinCount(static_cast<int>(character.acquiredSkinIDs.size()));
    for (const SkinBoostsData* skinBoost :
         SkinBoostsDataManager::Instance().GetBoostsOfGivenBoostGroupID(group)) {
        if (owned >= skinBoost->SkinCount) {
            if (const BoostData* row = Boosts() ? Boosts()->GetData(skinBoost->BoostID, true) : nullptr) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

namespace {

constexpr const char* kSlotLengthMessage =
    "-=BOOST CONTROLLER=- Fight Card wrestlers list length does not match slot requirements index";

// The token ids of a matchup's active boosts, each repeated by its count, in map order.
std::vector<std::string> TokenIds(const std::optional<std::map<std::string, int>>& tokens) {
    std::vector<std::string> ids;
    if (tokens) {
        for (const auto& [id, count] : *tokens) {
            ids.insert(ids.end(), static_cast<std::size_t>(std::max(count, 0)), id);
        }
    }
    return ids;
}

// Equal IDs are enough, because the line-up may hold another object for the same character. The
// held pointer is dereferenced, so callers test it for null first.
bool SameCharacter(const std::shared_ptr<CharacterItem>& held, const CharacterItem& character) {
    return held.get() == &character || held->ID == character.ID;
}

} // namespace

// The card keeps the characters of all slots in one flat list, so a slot's place follows from the
// sizes before it. With sizes 3, 2 and 1, index 1 gives first = 3 and end = 5, and positions 3 and
// 4 are searched. Negative sizes count as zero.
bool BoostController::CheckSlotIsFilled(const LineupBoosts::FightCardLineup& card,
                                        const CharacterItem& character, int index) {
    if (index < 0 || index >= static_cast<int>(card.slots.size())) {
        return false;
    }
    std::size_t first = 0;
    for (int i = 0; i < index; ++i) {
        first += static_cast<std::size_t>(std::max(card.slots[i].size, 0));
    }
    // Logged only when the list ends before the slot begins. A list ending exactly there passes
    // this test, but the loop finds no position to look at and the result is false all the same.
    if (card.characters.size() < first) {
        Engine::Debug::Log(kSlotLengthMessage);
        return false;
    }
    const std::size_t end = first + static_cast<std::size_t>(std::max(card.slots[index].size, 0));
    for (std::size_t p = first; p < end && p < card.characters.size(); ++p) {
        // An empty place ends the search: a character standing behind a gap in the slot does not
        // count as filling it. Places after the character are not looked at.
        if (!card.characters[p]) {
            return false;
        }
        if (SameCharacter(card.characters[p], character)) {
            return true;
        }
    }
    return false;
}

// The roster has a separate list for each slot, so no offset is needed. As with the card, an empty
// place before the character makes the answer false; unlike there, an index out of range is
// logged.
bool BoostController::CheckSlotIsFilled(const LineupBoosts::FeudRoster& roster,
                                        const CharacterItem& character, int index) {
    if (index < 0 || index >= static_cast<int>(roster.lineups.size())) {
        Engine::Debug::Log(kSlotLengthMessage);
        return false;
    }
    for (const auto& held : roster.lineups[static_cast<std::size_t>(index)]) {
        if (!held) {
            return false;
        }
        if (SameCharacter(held, character)) {
            return true;
        }
    }
    return false;
}

// The bonus ids of the lineup's slots the superstar fills, slot by slot.
template <class Lineup>
std::vector<std::string> FilledSlotBonusIds(const std::optional<Lineup>& lineup, const CharacterItem& character) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; lineup && i < lineup->slots.size(); ++i) {
        if (BoostController::CheckSlotIsFilled(*lineup, character, static_cast<int>(i))) {
            // Repeated ids are kept: a superstar who fills two slots with the same bonus gets it
            // twice, and the two are merged later under one key.
            ids.insert(ids.end(), lineup->slots[i].bonusIds.begin(), lineup->slots[i].bonusIds.end());
        }
    }
    return ids;
}

// Only the player's side has a fight card here, so an opponent gets an empty list. Matching goes
// through conditional_boosts, which InitLegalBoosts must have filled.
std::vector<BoostItem> BoostController::GetFightCardSlotBonusBoosts(const CharacterItem& character,
                                                                    bool isOpponent) const {
    std::vector<BoostItem> boosts;
    CrewPlayerHooks::EnsureBoostSources();
    if (!isOpponent && LineupBoosts::currentFightCard) {
        PopulateConditionalBoosts(FilledSlotBonusIds(LineupBoosts::currentFightCard(), character), &boosts);
    }
    return boosts;
}

std::vector<BoostItem> BoostController::GetFactionFeudSlotBonusBoosts(const CharacterItem& character,
                                                                      bool isOpponent) const {
    std::vector<BoostItem> boosts;
    CrewPlayerHooks::EnsureBoostSources();
    if (!isOpponent && LineupBoosts::currentFeudRoster) {
        PopulateConditionalBoosts(FilledSlotBonusIds(LineupBoosts::currentFeudRoster(), character), &boosts);
    }
    return boosts;
}

// Tokens belong to a side, not to a character, so the character is ignored and each member of the
// side gets the same boosts. A count of 2 for one id yields that boost twice. Unlike slot bonuses,
// the opponent has them too.
std::vector<BoostItem> BoostController::GetFactionFeudTokenBoosts(const CharacterItem&,
                                                                  bool isOpponent) const {
    std::vector<BoostItem> boosts;
    CrewPlayerHooks::EnsureBoostSources();
    if (LineupBoosts::feudTokens) {
        PopulateConditionalBoosts(TokenIds(LineupBoosts::feudTokens(isOpponent)), &boosts);
    }
    return boosts;
}

// Gives the bare ids, without looking them up in conditional_boosts, and only while the current
// match mode is FF; in other modes the result is empty.
std::vector<std::string> BoostController::GetPVPOpponentFightCardBoosts() const {
    CrewPlayerHooks::EnsureBoostSources();
    if (!CurrentMatchMode || CurrentMatchMode() != MatchMode::FF || !LineupBoosts::feudTokens) {
        return {};
    }
    return TokenIds(LineupBoosts::feudTokens(true));
}

// Only FF and FC add anything: FF brings slot bonuses followed by tokens, FC the card's slot
// bonuses. The rest of the modes leave the list as it was.
void BoostController::AppendModeBoosts(std::vector<BoostItem>& boosts, const CharacterItem& character,
                                       MatchMode mode, bool isOpponent) const {
    std::vector<BoostItem> more;
    if (mode == MatchMode::FF) {
        more = GetFactionFeudSlotBonusBoosts(character, isOpponent);
        std::vector<BoostItem> tokens = GetFactionFeudTokenBoosts(character, isOpponent);
        more.insert(more.end(), tokens.begin(), tokens.end());
    } else if (mode == MatchMode::FC) {
        more = GetFightCardSlotBonusBoosts(character, isOpponent);
    }
    boosts.insert(boosts.end(), more.begin(), more.end());
}

// Appends the first conditional boost with each id, in the order of the ids. Unknown ids are
// skipped silently, and an id given twice appends its boost twice, which is how token counts add
// up.
void BoostController::PopulateConditionalBoosts(const std::vector<std::string>& ids,
                                                std::vector<BoostItem>* list) const {
    if (!list) {
        return;
    }
    for (const std::string& id : ids) {
        for (const BoostItem& boost : conditional_boosts) {
            if (boost.ID == id) {
                list->push_back(boost);
                break;
            }
        }
    }
}

void BoostController::AddBoostsToBoostItemList(std::vector<BoostItem>* list,
                                               const std::vector<const BoostData*>& rows) {
    if (!list) {
        return;
    }
    for (const BoostData* row : rows) {
        if (row) {
            list->emplace_back(*row);
        }
    }
}

void BoostController::AddGearBoosts(std::vector<BoostItem>* list, const CharacterItem* character) {
    if (list && character) {
        list->insert(list->end(), character->PersistentBuffs.begin(), character->PersistentBuffs.end());
    }
}

std::string BoostController::GetBoostNameByID(const std::string& id) {
    if (const BoostData* row = Boosts() ? Boosts()->GetData(id, true) : nullptr) {
        return row->Name;
    }
    Engine::Debug::Log("BOOST CONTROLLER - Cannot find ID " + id);
    return {};
}

// Gathers the boosts of one character for the preview. Calendar and trophy boosts come from the
// player's own account and are therefore left out for an opponent, while skin, mode and active
// table boosts are gathered for both sides. Duplicates are allowed in the list; UpdateBuffs merges
// them by ID.
std::vector<BoostItem> BoostController::GetWrestlerBoosts(const CharacterItem& character, MatchMode mode,
                                                          bool isOpponent) const {
    std::vector<BoostItem> boosts;
    if (!isOpponent) {
        AddBoostsToBoostItemList(&boosts, GetEventCalendarBoosts());
        AddBoostsToBoostItemList(&boosts, GetTrophyBoosts());
    }
    AddBoostsToBoostItemList(&boosts, GetSkinBoosts(character));
    AppendModeBoosts(boosts, character, mode, isOpponent);
    if (BoostDataManager* table = Boosts()) {
        const OrvCore::PlayerType& side =
            isOpponent ? OrvCore::PlayerType::Opponent() : OrvCore::PlayerType::User();
        for (const BoostData* row : table->GetActiveBoosts(character.Form, side, mode)) {
            boosts.emplace_back(*row);
        }
    }
    return boosts;
}

// ---- buff maps ----------------------------------------------------------------------------------

void BoostController::UpdateBuff(BuffMap& map, BuffDataPtr buff, std::string_view key) {
    if (!buff) {
        return;
    }
    // The key decides what is merged: a second buff under the same name adds its effect to the one
    // held instead of taking a second entry. A new buff is stored as the pointer given, not as a
    // copy, so a caller whose buff must stay unchanged has to pass a fresh object.
    const std::string name = key.empty() ? buff->BuffID : std::string(key);
    if (BuffDataPtr* held = map.Find(name)) {
        (*held)->MergeBuffEffect(*buff);
        return;
    }
    map.Set(name, std::move(buff));
}

void BoostController::UpdateBuffs(BuffMap& map, const std::vector<BoostItem>& boosts) {
    for (const BoostItem& boost : boosts) {
        UpdateBuff(map, std::make_shared<BuffData>(boost), boost.ID);
    }
}

// Set under the link's ID without merging, so one character has a single entry for the link.
void BoostController::UpdateBuffs(BuffMap& map, const LinkBonus& link) {
    map.Set(link.link_ID, std::make_shared<BuffData>(link.buff));
}

void BoostController::UpdateGearBuffs(BuffMap& map, const CharacterItem& character) {
    // The source name in front of the ID keeps a gear boost apart from an ordinary boost with the
    // same ID, so each keeps its own source. GetBoostCountOfWreslter relies on this source to
    // leave gear out.
    const std::string gear = BuffData::SourceName(BuffData::BuffSource::Gear);
    for (const BoostItem& boost : character.PersistentBuffs) {
        auto buff = std::make_shared<BuffData>(boost);
        buff->Source = BuffData::BuffSource::Gear;
        UpdateBuff(map, std::move(buff), gear + boost.ID);
    }
}

void BoostController::UpdateWeaponBuffs(BuffMap& map, const CharacterItem& character) {
    for (const auto& part : character.WeaponSet) {
        if (!part) {
            continue;
        }
        for (const WeaponEffectItem& effect : part->EffectItems) {
            if (!effect.buffEffect) {
                continue;
            }
            // A copy: merging another part's buff of the same ID must not raise the part's own.
            auto buff = std::make_shared<BuffData>(BuffData::CopyOf(*effect.buffEffect));
            // Keyed by source and ID, so equal buffs on two parts are merged with each other but
            // not with a boost stored under the bare ID.
            const std::string key = BuffData::SourceName(buff->Source) + buff->BuffID;
            UpdateBuff(map, std::move(buff), key);
        }
    }
}

// The player's own side always uses User trainers. An opponent does so only in PVP and FF, and is
// given AI trainers in the other modes, PVE and FC among them.
TrainerData::TrainerType BoostController::GetTrainerFilterTypeByGameMode(bool isOpponent) const {
    if (!isOpponent) {
        return TrainerData::TrainerType::User;
    }
    const MatchMode mode = CurrentMatchMode();
    return mode == MatchMode::PVP || mode == MatchMode::FF ? TrainerData::TrainerType::User
                                                           : TrainerData::TrainerType::AI;
}

// Combines all sources for one character: boosts first, then gear, weapons and trainers. Link
// bonuses, class advantage and buffs from team-mates are not included; the callers add those,
// since they depend on the team or on the rival.
BuffMap BoostController::BuildBuffMap(const CharacterItem& character, const std::vector<BoostItem>& boosts,
                                      bool isOpponent) const {
    BuffMap map;
    UpdateBuffs(map, boosts);
    UpdateGearBuffs(map, character);
    UpdateWeaponBuffs(map, character);
    if (TrainerDataManager::HasInstance()) {
        const auto trainerBuffs = TrainerDataManager::Instance().GetActiveBuff(&character, true);
        // The filter is given null when there are no trainer buffs, and its own missing result is
        // read as an empty list below.
        const auto filtered = TrainerDataManager::GetFilteredBuff(trainerBuffs ? &*trainerBuffs : nullptr,
                                                                  GetTrainerFilterTypeByGameMode(isOpponent));
        for (const BuffData& buff : filtered.value_or(std::vector<BuffData>{})) {
            map.Set(buff.BuffID, std::make_shared<BuffData>(buff));
        }
    }
    return map;
}

// Builds the map of every character on one side. Besides the character's own buffs it stores the
// link bonus and the class advantage against the other team, as no single target is known before a
// match.
CharactersBuffsDict BoostController::BuildPreviewBoosts(const Team& team, const Team* other,
                                                        const std::optional<LinkBonus>& link, MatchMode mode,
                                                        bool isOpponent) const {
    CharactersBuffsDict side;
    for (const CharacterItem* character : team) {
        // An empty place ends the team: members after it get no entry. Empty places among the
        // rivals further down are merely skipped.
        if (!character) {
            break;
        }
        const std::string group = GroupKey(*character);
        // One entry per group: a second character of the same group is ignored, so the first one's
        // buffs stand.
        if (side.Contains(group)) {
            continue;
        }
        BuffMap map;
        // Stored before the character's own buffs, so that one under the same key is merged into
        // the link bonus.
        if (link) {
            UpdateBuffs(map, *link);
        }
        for (auto& [key, buff] :
             BuildBuffMap(*character, GetWrestlerBoosts(*character, mode, isOpponent), isOpponent)) {
            UpdateBuff(map, buff, key);
        }
        if (other && character->Form) {
            for (const CharacterItem* rival : *other) {
                if (!rival) {
                    continue;
                }
                // The first rival in team order with any advantage, good or bad, decides the
                // preview. With modifiers 0, 0.2 and -0.3 the entry shows 0.2 and the third rival
                // is not considered.
                const float modifier = RPSModifier(character->Form, rival->Form);
                if (std::fabs(modifier) > kZero) {
                    map.Set("RPS", RPSBuff(modifier, character->Form->GetClassGemSpriteName()));
                    break;
                }
            }
        }
        side.Set(group, std::move(map));
    }
    // Must wait until all maps of the side exist, since a team buff of the last character also
    // goes to the first.
    DuplicateBuffsForTeam(side);
    return side;
}

// Recomputes both sides from the current state. The legal boosts are rebuilt first because the
// slot and token bonuses are looked up among the conditional ones. The result is put in place only
// when both sides are ready.
void BoostController::UpdatePreviewBoosts(const Team& player, const Team* opponent, MatchMode mode,
                                          const std::optional<LinkBonus>& playerLink,
                                          const std::optional<LinkBonus>& opponentLink) {
    InitLegalBoosts();
    std::vector<CharactersBuffsDict> sides;
    sides.push_back(BuildPreviewBoosts(player, opponent, playerLink, mode, false));
    // Without an opponent the second side is built from an empty team, so preview_buffs has two
    // entries in either case and index 1 remains valid.
    static const Team nobody;
    sides.push_back(BuildPreviewBoosts(opponent ? *opponent : nobody, &player, opponentLink, mode, true));
    preview_buffs = std::move(sides);
}

// Fills the match's store, one entry per team in the order given. It does not rebuild the
// conditional boosts but uses those of the last InitLegalBoosts. Class advantage is not stored
// either, because the target changes during a match; it is worked out when a value or list is
// asked for.
void BoostController::UpdateFightBoosts(MatchMode mode, const std::vector<Team>& teams,
                                        const std::optional<LinkBonus>& playerLink,
                                        const std::optional<LinkBonus>& opponentLink) {
    // The sides are appended below, so leftovers of an earlier match would shift the indexes.
    ClearAllBuffs();
    for (std::size_t t = 0; t < teams.size(); ++t) {
        const bool isOpponent = t != 0;
        const OrvCore::PlayerType& sideType =
            isOpponent ? OrvCore::PlayerType::Opponent() : OrvCore::PlayerType::User();
        // Team 0 gets the player's link, team 1 the opponent's, and further teams have none.
        const std::optional<LinkBonus>* link = t == 0 ? &playerLink : t == 1 ? &opponentLink : nullptr;
        CharactersBuffsDict side;
        for (const CharacterItem* character : teams[t]) {
            if (!character) {
                // As in the preview, an empty place ends the team.
                break;
            }
            const std::string group = GroupKey(*character);
            if (side.Contains(group)) {
                continue;
            }
            std::vector<BoostItem> boosts;
            if (!isOpponent) {
                AddBoostsToBoostItemList(&boosts, GetEventCalendarBoosts());
                AddBoostsToBoostItemList(&boosts, GetTrophyBoosts());
            }
            AddBoostsToBoostItemList(&boosts, GetSkinBoosts(*character));
            // The opponent's side carries no slot or token boosts into the match.
            if (!isOpponent) {
                AppendModeBoosts(boosts, *character, mode, false);
            }
            if (BoostDataManager* table = Boosts()) {
                for (const BoostData* row : table->GetActiveBoosts(character->Form, sideType, mode)) {
                    boosts.emplace_back(*row);
                }
            }
            BuffMap map = BuildBuffMap(*character, boosts, isOpponent);
            if (link && *link) {
                UpdateBuffs(map, **link);
            }
            side.Set(group, std::move(map));
        }
        DuplicateBuffsForTeam(side);
        buffs.push_back(std::move(side));
    }
}

// Hands every team buff to the other characters of the side. The givers are collected in a first
// pass, before anything is changed, so that a received buff is not passed on: with A giving to B
// and C, a single pass could send the buff from B back to A and count it twice there.
void BoostController::DuplicateBuffsForTeam(CharactersBuffsDict& side) {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, BuffDataPtr>>>> givers;
    for (const auto& [group, map] : side) {
        std::vector<std::pair<std::string, BuffDataPtr>> teamBuffs;
        for (const auto& [key, buff] : map) {
            if (buff->IsTeamBuff) {
                teamBuffs.emplace_back(key, buff);
            }
        }
        if (!teamBuffs.empty()) {
            givers.emplace_back(group, std::move(teamBuffs));
        }
    }
    for (const auto& [giver, teamBuffs] : givers) {
        for (auto& [group, map] : side) {
            // The giver already has its own buff and would otherwise merge it with itself.
            if (group == giver) {
                continue;
            }
            for (const auto& [key, buff] : teamBuffs) {
                UpdateBuff(map, buff, key);
            }
        }
    }
}

// Adds buffs computed elsewhere to the match or to the preview, matching sides by index. Without a
// preview nothing happens, and surplus sides are ignored. It must run after the update that builds
// the store, since that update starts from nothing and would discard the additions.
void BoostController::AddExternalBoosts(const std::vector<CharactersBuffListDict>& external, bool inMatch) {
    std::vector<CharactersBuffsDict>* target = inMatch ? &buffs : preview_buffs ? &*preview_buffs : nullptr;
    if (!target) {
        return;
    }
    for (std::size_t i = 0; i < external.size() && i < target->size(); ++i) {
        for (const auto& [group, list] : external[i]) {
            // Skipped before GetOrAdd, so that an empty list does not create an entry for an
            // unknown group.
            if (list.empty()) {
                continue;
            }
            BuffMap& map = (*target)[i].GetOrAdd(group);
            for (const BuffData& buff : list) {
                // Works on a copy, so later merging leaves the caller's list alone. The key
                // carries the source name and so meets gear and weapon entries, not those stored
                // under a bare ID.
                UpdateBuff(map, std::make_shared<BuffData>(buff),
                           BuffData::SourceName(buff.Source) + buff.BuffID);
            }
        }
    }
}

// Distinguishes two cases: nullopt when there is no preview, side or entry for the group, and an
// empty list when the character is known but has no effective buff.
std::optional<std::vector<BuffData>> BoostController::GetPreviewBuffs(int side,
                                                                      std::string_view groupID) const {
    if (!preview_buffs || side < 0 || side >= int(preview_buffs->size())) {
        return std::nullopt;
    }
    const BuffMap* map = (*preview_buffs)[std::size_t(side)].Find(groupID);
    return map ? std::optional(ListWithEffect(*map)) : std::nullopt;
}

std::optional<std::vector<BuffData>>
BoostController::GetCurrentBuffsInBattle(int side, const CharacterItem* character,
                                         const CharacterItem* currentTarget) const {
    if (!character || side < 0 || side >= int(buffs.size())) {
        return std::nullopt;
    }
    const BuffMap* map = buffs[std::size_t(side)].Find(GroupKey(*character));
    if (!map) {
        return std::nullopt;
    }
    std::vector<BuffData> list = ListWithEffect(*map);
    // The advantage over the current target is added to the returned copy only. Storing it would
    // leave a stale entry when the target changes.
    if (currentTarget && character->Form) {
        const float modifier = RPSModifier(character->Form, currentTarget->Form);
        if (std::fabs(modifier) > kZero) {
            list.push_back(*RPSBuff(modifier, character->Form->GetClassGemSpriteName()));
        }
    }
    return list;
}

// Merges the boosts by ID, so two with the same ID yield one buff. Unlike the other lists, this
// one keeps buffs without an effect.
std::vector<BuffData> BoostController::GetBuffList(const std::vector<BoostItem>& boosts) {
    BuffMap map;
    UpdateBuffs(map, boosts);
    std::vector<BuffData> out;
    for (const auto& [key, buff] : map) {
        out.push_back(*buff);
    }
    return out;
}

// Counts merged entries of the preview, not single boosts: two tokens with the same id count once.
// Gear is left out, and a character without an entry counts zero.
int BoostController::GetBoostCountOfWreslter(const CharacterItem& character, bool isOpponent) const {
    const auto list = GetPreviewBuffs(isOpponent ? 1 : 0, GroupKey(character));
    if (!list) {
        return 0;
    }
    int count = 0;
    for (const BuffData& buff : *list) {
        count += buff.Source != BuffData::BuffSource::Gear ? 1 : 0;
    }
    return count;
}

// ---- effects ------------------------------------------------------------------------------------

bool BoostController::IsBuffActive(const BuffData& buff, Effect asked) {
    return BuffEffects::IsBuffActive(buff, asked);
}

namespace {
using BuffEffects::AddDown;
using BuffEffects::AddUp;
using BuffEffects::Applies;
using BuffEffects::Sums;
} // namespace

float BoostController::GetBoostEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value,
                                         bool secondly, GemType gem, GemModifier gemMod, GemType moveColor,
                                         int moveType) {
    return BuffEffects::GetBoostEffectR15(asked, buffs, value, secondly, gem, gemMod, moveColor, moveType);
}

float BoostController::GetBoostPreviewEffectR15(Effect asked, const std::vector<BuffData>* buffs, float value,
                                                bool secondly, float* defence, GemType gem,
                                                GemModifier gemMod, GemType moveColor, int moveType) {
    return BuffEffects::GetBoostPreviewEffectR15(asked, buffs, value, secondly, defence, gem, gemMod, moveColor,
                                                 moveType);
}

bool BoostController::IsBoostPreviewActiveLose(const std::vector<BuffData>* buffs, bool secondly, GemType gem,
                                               GemModifier gemMod, GemType moveColor, int moveType) {
    return BuffEffects::IsBoostPreviewActiveLose(buffs, secondly, gem, gemMod, moveColor, moveType);
}

float BoostController::GetWrestlerDamageBoostFloat(int side, Effect asked, const CharacterData* own,
                                                   const CharacterData* opponent, float value, bool secondly,
                                                   GemType gem, GemModifier gemMod, GemType moveColor,
                                                   int moveType, const AbilityItem* ability,
                                                   std::string_view triggerScript, float basePercent,
                                                   float baseAbsolute, CalculatedNumberComposite* calculated) const {
    // With a breakdown the caller reads the value from it: the lowest float says so.
    const float fallback = calculated ? std::numeric_limits<float>::lowest() : std::ceil(value);
    // Both stay null when a character is not given or has no entry; that source then adds nothing
    // and the calculation goes on.
    const BuffMap* ownBuffs = nullptr;
    const BuffMap* opponentBuffs = nullptr;
    const bool inBattle = InBattleScene();
    if (inBattle) {
        // Two sides face each other: side 0 looks at 1 and side 1 at 0. Any higher side makes this
        // negative, and the check below returns the fallback.
        const int other = 1 - side;
        if (side < 0 || other < 0 || side >= int(buffs.size()) || other >= int(buffs.size())) {
            return fallback;
        }
        ownBuffs = own ? buffs[std::size_t(side)].Find(GroupKey(*own)) : nullptr;
        opponentBuffs = opponent ? buffs[std::size_t(other)].Find(GroupKey(*opponent)) : nullptr;
    } else {
        if (!preview_buffs || side < 0 || side >= int(preview_buffs->size())) {
            return fallback;
        }
        // Only the own map is read in the preview. The opponent's map stays null, so its debuffs
        // do not lower a previewed value.
        ownBuffs = own ? (*preview_buffs)[std::size_t(side)].Find(GroupKey(*own)) : nullptr;
    }

    std::shared_ptr<CalculatedNumberComposite> additions, percentages;
    if (calculated) {
        const std::string askedName = Engine::EnumToString(asked);
        additions = std::make_shared<CalculatedNumberComposite>(
            Engine::EnumToString(CalculatedNumberType::BoostAdditions) + "_" + askedName, true);
        additions->Add("base", baseAbsolute);
        percentages = std::make_shared<CalculatedNumberComposite>(
            Engine::EnumToString(CalculatedNumberType::BoostPercentages) + "_" + askedName, false);
        // The 1 stands for the unboosted value, so a base percentage of 0.1 starts the factor at
        // 1.1.
        percentages->Add("base", basePercent + 1.0f);
    }
    // A buff's share goes to the breakdown when there is one, else to the sums.
    auto record = [&](const BuffData& buff, float signedValue) {
        (buff.ParamType == BuffData::BuffParamType::Percent ? percentages : additions)->Add(buff.BuffID, signedValue);
    };
    Sums s;
    // The signed base amounts are split into rises and falls, all held as positive numbers: a
    // basePercent of -0.2 gives percentUp 0 and percentDown 0.2.
    s.percentUp = std::max(basePercent, 0.0f);
    s.absoluteUp = std::max(baseAbsolute, 0.0f);
    s.percentDown = std::max(-basePercent, 0.0f);
    s.absoluteDown = std::max(-baseAbsolute, 0.0f);
    const Applies applies{asked, secondly, gem, gemMod, moveColor, moveType, ability, triggerScript};
    if (ownBuffs) {
        for (const auto& [key, buff] : *ownBuffs) {
            // The preview map holds the class advantage against the first rival that has one; with
            // an opponent named, the advantage against that opponent below replaces it, so it is
            // never counted twice.
            if (opponent && key == "RPS") {
                continue;
            }
            // Debuffs in the own map are passed over here: they are meant for the opponent and
            // count when that side's value is calculated.
            if (buff->Type == BuffData::BuffType::Buff && applies(*buff)) {
                if (calculated) {
                    record(*buff, buff->Value);
                } else {
                    AddUp(s, *buff);
                }
            }
        }
    }
    if (opponentBuffs) {
        for (const auto& [key, buff] : *opponentBuffs) {
            // The reverse of the loop above: from the opponent only debuffs matter, and they are
            // recorded with a negative sign or added to the falls.
            if (buff->Type == BuffData::BuffType::Debuff && applies(*buff)) {
                if (calculated) {
                    record(*buff, -buff->Value);
                } else {
                    AddDown(s, *buff, false);
                }
            }
        }
    }
    if (opponent) {
        const float modifier = RPSModifier(own, opponent);
        if (calculated || std::fabs(modifier) > kZero) {
            const BuffDataPtr rps = RPSBuff(modifier, {});
            if (applies(*rps)) {
                // A disadvantage comes out as a debuff and lowers the value; its share joins the
                // percentages, never the flat amounts.
                const bool up = rps->Type == BuffData::BuffType::Buff;
                if (calculated) {
                    // A zero advantage leaves no entry: the breakdown drops it.
                    if (std::fabs(rps->Value) > kZero) {
                        percentages->Add("RPS", up ? rps->Value : -rps->Value);
                    }
                } else {
                    (up ? s.percentUp : s.percentDown) += rps->Value;
                }
            }
        }
    }
    if (calculated) {
        // Percentages go before additions, in line with the plain formula below, where flat
        // amounts are not multiplied.
        calculated->Apply(percentages);
        calculated->Apply(additions);
        return fallback;
    }
    const float absolute = s.absoluteUp - s.absoluteDown;
    // Percentages are summed, not compounded. For a value of 100 with 0.3 up, 0.1 down and 5
    // absolute, the factor is 1.2 and the result 5 + 120 = 125.
    const float factor = (s.percentUp + 1.0f) - s.percentDown;
    return absolute + factor * value;
}

// The whole-number form, with no base amounts. It rounds up, so 110.2 becomes 111. With a
// breakdown the rounding is done there, and the returned constant only tells the caller to read
// the result from it.
int BoostController::GetWrestlerDamageBoostR15(int side, Effect asked, const CharacterData* own,
                                               const CharacterData* opponent, float value, bool secondly,
                                               GemType gem, GemModifier gemMod, GemType moveColor,
                                               int moveType, const AbilityItem* ability,
                                               std::string_view triggerScript,
                                               CalculatedNumberComposite* calculated) const {
    const float boosted = GetWrestlerDamageBoostFloat(side, asked, own, opponent, value, secondly, gem, gemMod,
                                                      moveColor, moveType, ability, triggerScript, 0, 0, calculated);
    if (calculated) {
        calculated->RoundUp();
        return kCalculatedInt;
    }
    return static_cast<int>(std::ceil(boosted));
}

// Keeps the fraction and accepts base amounts, so a caller can calculate further before rounding.
// With a breakdown it returns a marker and leaves that unrounded.
float BoostController::GetWrestlerDamageBoostR15Float(int side, Effect asked, const CharacterData* own,
                                                      const CharacterData* opponent, float value, bool secondly,
                                                      GemType gem, GemModifier gemMod, GemType moveColor,
                                                      int moveType, const AbilityItem* ability,
                                                      std::string_view triggerScript, float basePercent,
                                                      float baseAbsolute, CalculatedNumberComposite* calculated) const {
    const float boosted = GetWrestlerDamageBoostFloat(side, asked, own, opponent, value, secondly, gem, gemMod,
                                                      moveColor, moveType, ability, triggerScript, basePercent,
                                                      baseAbsolute, calculated);
    return calculated ? kCalculatedFloat : boosted;
}

int BoostController::ApplyHealth(int side, int health, const CharacterItem& character) const {
    // No opponent is named, so neither enemy debuffs nor an advantage computed against a rival
    // enter the health.
    return GetWrestlerDamageBoostR15(side, Effect::Health, character.Form, nullptr, float(health));
}

// Applies trainer buffs alone, without the stored maps, so it works before any update has run.
// Without trainers the plain values are returned. Current and full health go through the same
// effect, and the casts cut off any fraction instead of rounding up.
void BoostController::GetWrestlerHealthWithTrainerBuffR15(CharacterItem& character, int& hp,
                                                          int& hpMax) const {
    hp = character.CalculateCurrentHP();
    hpMax = character.GetStat(0);
    if (!TrainerDataManager::HasInstance()) {
        return;
    }
    const auto trainerBuffs = TrainerDataManager::Instance().GetActiveBuff(&character, true);
    if (!trainerBuffs || trainerBuffs->empty()) {
        return;
    }
    hp = static_cast<int>(GetBoostEffectR15(Effect::Health, &*trainerBuffs, float(hp)));
    hpMax = static_cast<int>(GetBoostEffectR15(Effect::Health, &*trainerBuffs, float(hpMax)));
}

int BoostController::GetWrestlerHealthBoost(CharacterItem& character, bool max, bool isOpponent) const {
    const int full = character.GetStat(0);
    const int value = max ? full : character.CalculateCurrentHP();
    if (!isOpponent) {
        return ApplyHealth(0, value, character);
    }
    // A wounded opponent in a faction feud keeps its health as it is: 600 of 1000 returns 600
    // unboosted. At full health, or when the maximum is asked for, the boost on side 1 applies as
    // usual.
    if (character.InFactionFeud && !max && value < full) {
        return value;
    }
    return ApplyHealth(1, value, character);
}
