/*
 * Reads and writes the sports columns of a quest row, resolves the ids in them to table rows,
 * fills opponent slots and checks the quest's team. Resolved rows and the parsed game type are
 * cached on the row, so code that changes one of those ids later must set its cache as well, as
 * PopulateTestData does. The manager's constructor makes the three quest tables build sports rows
 * and load after the tables their check reads. Its lookups cast the player's furthest quest back
 * to the sports type and give null when that fails.
 */
#include "modes/basketball/data/SportsQuestData.h"

#include "engine/util/Enum.h"
#include "engine/util/Text.h"
#include "core/data/OrvLocalization.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "campaign/tables/LeagueDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "teams/court/SportsCharacterData.h"
#include "teams/court/SportsCharacterItem.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"
#include "campaign/tables/QuestDataManager_1.h"
#include "campaign/tables/QuestDataManager_2.h"
#include "characters/CharacterItem.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "roster/racers/RacingCharacterData.h"
#include "roster/racers/RacingCharacterItem.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"

void FromJson(const Engine::Json::Object& in, SportsQuestData& row) {
    // The cast picks the shared row's reader; without it the call would resolve to this same
    // function and recurse without end.
    FromJson(in, static_cast<QuestData&>(row));
    OrvCore::JsonFields::Read(in, "j0", row.j0);
    OrvCore::JsonFields::Read(in, "j1", row.j1);
    OrvCore::JsonFields::Read(in, "j2", row.j2);
    OrvCore::JsonFields::Read(in, "j3", row.j3);
    OrvCore::JsonFields::Read(in, "ovr", row.ovr);
}

void ToJson(Engine::Json::Object& out, const SportsQuestData& row) {
    // The cast avoids the same recursion here, and the keys must stay those of the reader for a
    // written row to be read back.
    ToJson(out, static_cast<const QuestData&>(row));
    OrvCore::JsonFields::Write(out, "j0", row.j0);
    OrvCore::JsonFields::Write(out, "j1", row.j1);
    OrvCore::JsonFields::Write(out, "j2", row.j2);
    OrvCore::JsonFields::Write(out, "j3", row.j3);
    OrvCore::JsonFields::Write(out, "ovr", row.ovr);
}

namespace {

// The loadout's character as a racer; null when it is not a racing character.
std::shared_ptr<CharacterItem> RacerFrom(const QuestLoadoutData& loadout) {
    std::shared_ptr<CharacterItem> character = QuestData::CharacterFromLoadout(loadout);
    // The cast is just a type test: the pointer handed back is still the general one, and a null
    // character fails the test too.
    return std::dynamic_pointer_cast<RacingCharacterItem>(character) ? character : nullptr;
}

// Fisher-Yates from the end; every order equally likely.
void Shuffle(std::vector<QuestLoadoutData*>& list, Engine::RandomStream& rules) {
    // With 4 entries n runs 4, 3, 2 and settles places 3, 2, 1. k may equal n - 1, which leaves
    // that entry where it is. A list of one or none draws nothing from the stream.
    for (std::size_t n = list.size(); n > 1; --n) {
        const auto k = std::size_t(rules.Next(0, int(n)));
        std::swap(list[k], list[n - 1]);
    }
}

// The row of `id` from the table, looked up once, so a missing row is reported a single time.
template <class Manager, class Row>
const Row* LookUpOnce(const std::string& id, std::optional<const Row*>& cache, const std::string& error) {
    // The cache has three states: unset, set to null for a row that was not found, and set to a
    // row. Testing the optional and not the pointer inside it keeps a missing row from being
    // looked up and logged again.
    if (cache) {
        return *cache;
    }
    // An empty id is no error and is not cached, so an id filled in later is still looked up.
    if (id.empty()) {
        return nullptr;
    }
    // The first call with an id settles the answer, null included, so the manager must exist by
    // then.
    const Row* row = Manager::HasInstance() ? Manager::Instance().GetData(id, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError(error + id);
    }
    cache = row;
    return row;
}

// The rows are sports rows, and the tables a season row's loadout test reads load first, so the
// test runs when the table's rows are checked after its load. The basketball character view is
// named by the table it views: the view loads nothing of its own, and as an entry of the load
// list it would only stand twice for one table.
template <class Table> void SetUpQuestTable(Table& table) {
    table.template SetTypeToInstantiate<SportsQuestData>();
    for (OrvCore::IDataManager* first : SportsQuestDataManager::TablesLoadedFirst()) {
        table.AddDependency(*first);
    }
}

// The season loadout test reads these tables; a row checked outside a full load (its tables not
// read yet) skips it rather than report every formation as missing.
bool TeamTablesLoaded() {
    return FormationDataManager::HasInstance() && FormationDataManager::Instance().IsLoaded() &&
           CostumeDataManager::HasInstance() && CostumeDataManager::Instance().IsLoaded() &&
           EvergreenLoadoutParamDataManager::HasInstance() && EvergreenLoadoutParamDataManager::Instance().IsLoaded();
}

} // namespace

const CharacterCategoryData* SportsQuestData::TeamData() const {
    return LookUpOnce<CharacterCategoryDataManager>(j0, teamData_,
                                                    "DATA ERROR: team does not exist for ID: ");
}

const FormationData* SportsQuestData::Formation() const {
    return LookUpOnce<FormationDataManager>(j2, formation_,
                                            "DATA ERROR: quest " + QuestID + "'s formation does not exist for ID: ");
}

const CostumeData* SportsQuestData::Costume() const {
    return LookUpOnce<CostumeDataManager>(j3, costume_,
                                          "DATA ERROR: quest " + QuestID + "'s costume does not exist for ID: ");
}

void SportsQuestData::ApplyOverallRatingOverrides(const std::vector<std::shared_ptr<CharacterItem>>& characters) const {
    if (!ovr) {
        return;
    }
    // Ratings pair with characters by position and the shorter list ends the loop: five characters
    // with three ratings leave the last two as they were. An entry that is null or not a sports
    // character is passed over but still uses up its rating.
    for (std::size_t i = 0; i < characters.size() && i < ovr->size(); ++i) {
        if (auto* player = dynamic_cast<SportsCharacterItem*>(characters[i].get())) {
            player->SetOverallRatingOverride((*ovr)[i]);
        }
    }
}

// Works in two passes: the first wave's loadouts go in order from slot 1, replacing what is there,
// then random picks from the loadout group go into slots still empty. Slot 0 is neither written
// nor compared, and racers the caller placed beyond the wave's reach are kept.
void SportsQuestData::PopulateOpponents(std::vector<std::shared_ptr<CharacterItem>>& racers,
                                        Engine::RandomStream& rules) const {
    const std::size_t count = racers.size();
    if (count < 2) {
        return;
    }
    std::size_t filled = 0;
    const std::vector<WaveData>* waves = Waves();
    if (waves && !waves->empty() && !waves->front().Loadouts.empty()) {
        for (const QuestLoadoutData* loadout : waves->front().Loadouts) {
            // A null loadout uses up no slot: a wave of A, null, B fills slots 1 and 2.
            if (!loadout) {
                continue;
            }
            // filled + 1 is the slot to write next, so with 4 racers the loop stops after slot 3
            // and further loadouts are ignored.
            if (filled + 1 >= count) {
                break;
            }
            racers[filled + 1] = RacerFrom(*loadout);
            ++filled;
        }
    }
    // When the wave has covered the opponent slots, the group is not consulted and the random
    // stream does not advance.
    if (filled >= count - 1) {
        return;
    }
    // A missing group is an error only while an opponent slot is empty, since the caller may have
    // filled the others beforehand.
    const bool anyEmpty = std::any_of(racers.begin() + 1, racers.end(), [](const auto& r) { return !r; });
    const QuestLoadoutGroupData* group = RandomLoadoutGroup();
    if (!group) {
        if (anyEmpty) {
            Engine::Debug::LogError(
                "Quest " + QuestID +
                " needs either a loadout group, or for all of its opponents to be manually specified");
        }
        return;
    }
    // This is a copy, so the erasing and shuffling below leave the group's own list alone.
    std::vector<QuestLoadoutData*> list = group->GetLoadoutList();
    if (list.empty()) {
        Engine::Debug::LogError("QuestLoadoutGroup " + group->ID() + " contains no valid loadouts!");
        return;
    }
    for (std::size_t slot = 1; slot < count; ++slot) {
        if (!racers[slot]) {
            continue;
        }
        const std::string& groupId = racers[slot]->SSGroupID;
        // Drops the loadouts whose character shares a group with a racer already placed, so that
        // the picks do not repeat one. A loadout that is null or has no racing row cannot be
        // compared and stays in.
        std::erase_if(list, [&](const QuestLoadoutData* loadout) {
            const RacingCharacterData* row =
                loadout ? RacingCharacterDataManager::Instance().GetData(loadout->CharacterID(), true)
                        : nullptr;
            return row && row->GroupID() == groupId;
        });
    }
    // Repeated characters are preferred to empty slots: if the filter removed everything, the full
    // list is used again.
    if (list.empty()) {
        Engine::Debug::LogWarning("QuestLoadoutGroup " + group->ID() +
                                  " contains entirely duplicate characters for quest " + QuestID);
        list = group->GetLoadoutList();
    }
    Shuffle(list, rules);
    std::size_t n = 0;
    for (std::size_t slot = 1; slot < count; ++slot) {
        if (racers[slot]) {
            continue;
        }
        // The index wraps when empty slots outnumber loadouts: two loadouts for three slots give
        // entries 0, 1, 0.
        const QuestLoadoutData* loadout = list[n % list.size()];
        racers[slot] = loadout ? RacerFrom(*loadout) : nullptr;
        ++n;
    }
}

void SportsQuestData::Validate() {
    QuestData::Validate();
    const LeagueData* league = League();
    if (!league) {
        Engine::Debug::LogError("DATA ERROR: quest league does not exist: " + a0);
        return;
    }
    // The team check below applies to leagues of the simple quest line; quests of other lines are
    // done at this point.
    if (league->QuestLine != QuestLineEnum::PVESimple) {
        return;
    }
    auto* formations = Orv::GameFeatures::FormationsFeature::Instance();
    const FormationLoadoutItemSet* loadouts = formations ? formations->FormationLoadouts() : nullptr;
    if (!loadouts || !TeamTablesLoaded()) {
        return;
    }
    const EvergreenLoadoutParamDataManager& params = EvergreenLoadoutParamDataManager::Instance();
    FormationLoadoutItem loadout = loadouts->GenerateEmptyLoadout(params.LoadoutSlotMax(), true);
    const FormationData* formation = Formation();
    const CostumeData* costume = Costume();
    // A missing formation or costume becomes an empty id and the check goes on; the lookups above
    // have already logged an id that was not found.
    loadout.FormationID = formation ? formation->ID() : std::string();
    loadout.CostumeID = costume ? costume->ID() : std::string();
    std::vector<std::string> groups;
    for (const std::shared_ptr<CharacterItem>& character : CreateCharactersFromSetLoadouts()) {
        // A missing character still adds an empty group id. Without it, later characters would
        // move down a place and the slot index in the error would name the wrong one.
        groups.push_back(character ? character->SSGroupID : std::string());
    }
    loadout.SetCharacterGroupIDs(groups);
    using Status = LoadoutValidationResult::Status;
    const LoadoutValidationResult result = loadout.IsValid(
        params, {Status::ItemNotOwnedByPlayer, Status::CostumeNotOwnedByPlayer, Status::FormationNotOwnedByPlayer});
    if (result.IsOK()) {
        return;
    }
    std::string error = "DATA ERROR: quest " + QuestID + " failed validation because of " +
                        LoadoutStatusName(result.status);
    // Index 0 is a real slot; a negative index means there is no slot to name.
    if (result.invalidItemIndex >= 0) {
        error += " at slot index " + std::to_string(result.invalidItemIndex);
    }
    Engine::Debug::LogError(error);
}

void SportsQuestData::PopulateTestData(const XvYMatchType& matchType) {
    QuestData::PopulateTestData(matchType);
    j1 = Engine::EnumToString(PrototypeParamsDataManager::ParamSetType::Collapse);
    // The text and its cache are set together, because GameType() does not parse j1 again once the
    // cache is set.
    gameType_ = std::optional<int>(int(PrototypeParamsDataManager::ParamSetType::Collapse));
    const CharacterCategoryData* team = nullptr;
    if (CharacterCategoryDataManager::HasInstance()) {
        team = CharacterCategoryDataManager::Instance().Find(
            [](const CharacterCategoryData& row) { return row.Category() == Link_Category::Team; });
    }
    // Stored even when null, which marks the team as looked up, so TeamData() then returns null
    // without logging. The formation below is handled the same way.
    teamData_ = team;
    j0 = team ? team->ID() : std::string();
    const FormationData* formation = nullptr;
    if (FormationDataManager::HasInstance()) {
        formation = FormationDataManager::Instance().Find([](const FormationData& row) {
            return row.GetFormationType() == FormationType::Normal && row.InitiallyOwned;
        });
    }
    formation_ = formation;
    j2 = formation ? formation->ID() : std::string();
}

std::vector<OrvCore::IDataManager*> SportsQuestDataManager::TablesLoadedFirst() {
    return {&FormationDataManager::Instance(), &CostumeDataManager::Instance(),
            &EvergreenLoadoutParamDataManager::Instance(), &SportsCharacterDataManager::BaseInstance()};
}

// This has to run before the quest tables load: rows already built as plain quests would fail the
// casts to SportsQuestData, and the lookups below would return null.
SportsQuestDataManager::SportsQuestDataManager() {
    // Every difficulty's quests are sports rows, so a race reads its quest the same way at each.
    SetUpQuestTable(QuestDataManager::Instance());
    SetUpQuestTable(QuestDataManager_1::Instance());
    SetUpQuestTable(QuestDataManager_2::Instance());
}

std::string SportsQuestDataManager::CreateTestData(const XvYMatchType& matchType) {
    return QuestDataManager::Instance().CreateTestData(matchType);
}

SportsQuestData* SportsQuestDataManager::GetCurrentPVEData(QuestLineEnum questType) {
    const LeagueData* league = nullptr;
    if (LeagueDataManager::HasInstance()) {
        // The first league with the quest line decides; later leagues of the same line are not
        // considered.
        league = LeagueDataManager::Instance().Find(
            [&](const LeagueData& row) { return row.QuestLine == questType; });
    }
    if (!PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    QuestData* quest = PlayerInfoScript::Instance()->SaveData.PVEProgressionData.FindFurthestQuest(league);
    // Gives null for a quest that is not a sports row as well as for no quest.
    return dynamic_cast<SportsQuestData*>(quest);
}

std::optional<int> SportsQuestData::GameType() const {
    if (!gameType_ && !j1.empty()) {
        const auto type = Engine::ParseEnum<PrototypeParamsDataManager::ParamSetType>(Engine::Trim(j1));
        // The cache is an optional inside an optional. An unknown name stores an empty inner
        // value, so it is not parsed again. "Collapse2" stores 2, and "None" stores 0, which is
        // still a value and differs from having no type.
        gameType_ = type ? std::optional<int>(int(*type)) : std::nullopt;
    }
    return gameType_ ? *gameType_ : std::nullopt;
}

SportsQuestData* SportsQuestDataManager::GetCurrentSeasonData() {
    const LeagueData* season = nullptr;
    if (LeagueDataManager::HasInstance()) {
        // The season is the first league of the simple line with at least one quest that names a
        // game type. The quests searched are those of QuestDataManager, not of the other two quest
        // tables.
        season = LeagueDataManager::Instance().Find([](const LeagueData& row) {
            if (row.QuestLine != QuestLineEnum::PVESimple) {
                return false;
            }
            for (QuestData* quest : QuestDataManager::Instance().GetDatabase()) {
                const auto* sports = dynamic_cast<const SportsQuestData*>(quest);
                if (sports && sports->a0 == row.ID() && sports->NamesGameType()) {
                    return true;
                }
            }
            return false;
        });
    }
    // Without such a league the answer is the current quest of the simple line, whether or not it
    // names a game type.
    if (!season) {
        return GetCurrentPVESimpleData();
    }
    if (!PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    return dynamic_cast<SportsQuestData*>(PlayerInfoScript::Instance()->SaveData.PVEProgressionData.FindFurthestQuest(season));
}

std::string SportsQuestData::LevelName() const {
    std::string name = OrvCore::OrvLocalization::Get(a1);
    // The replacement works on a local copy of the localised text: "Level <val>" with a c8 of "12"
    // becomes "Level 12". A text without the mark is returned unchanged.
    Engine::ReplaceAll(name, "<val>", c8);
    return name;
}
