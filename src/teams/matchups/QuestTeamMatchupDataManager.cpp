/*
 * Reads the two tables, resolves their ids to rows of other tables, and works out schedules and
 * standings from them. PostLoad sorts the matchups by league and sort order, and later steps
 * depend on that order: it fixes which game of a team is number one, which winner bit a game reads
 * and where the standings stop counting. A quest finds its game through its number in the league,
 * and the row's team entries then lead to a team loadout, its quest loadouts and finally
 * characters. Failed lookups are logged as data errors and give null or an empty optional, so
 * callers must check the result.
 */
#include "teams/matchups/QuestTeamMatchupDataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/util/Enum.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "session/PlayerInfoScript.h"
#include "fightcard/formations/FormationDataManager.h"

// The one place where these templates are instantiated. The header declares the same four as
// extern, so other sources that include it emit no copy of their own and link against these.
template class OrvCore::DataManagerCore<QuestTeamLoadoutDataManager, QuestTeamLoadoutData>;
template class OrvCore::DataManagerV2<QuestTeamLoadoutDataManager, QuestTeamLoadoutData>;
template class OrvCore::DataManagerCore<QuestTeamMatchupDataManager, QuestTeamMatchupData>;
template class OrvCore::DataManagerV2<QuestTeamMatchupDataManager, QuestTeamMatchupData>;

// ---- reading -------------------------------------------------------------------------------------

void FromJson(const Engine::Json::Object& in, QuestTeamLoadoutData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "tid", row.tid);
    OrvCore::JsonFields::Read(in, "loi", row.loi);
    OrvCore::JsonFields::Read(in, "cid", row.cid);
    OrvCore::JsonFields::Read(in, "fid", row.fid);
    OrvCore::JsonFields::Read(in, "lo", row.lo);
}

void ToJson(Engine::Json::Object& out, const QuestTeamLoadoutData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "tid", row.tid);
    OrvCore::JsonFields::Write(out, "loi", row.loi);
    OrvCore::JsonFields::Write(out, "cid", row.cid);
    OrvCore::JsonFields::Write(out, "fid", row.fid);
    OrvCore::JsonFields::Write(out, "lo", row.lo);
}

void FromJson(const Engine::Json::Object& in, QuestTeamMatchupData::TeamInfo& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "loi", row.loi);
}

void ToJson(Engine::Json::Object& out, const QuestTeamMatchupData::TeamInfo& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "loi", row.loi);
}

void FromJson(const Engine::Json::Object& in, QuestTeamMatchupData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "t", row.t);
    // The winner is read as a full int and clamped before it is narrowed to 8 bits, so an
    // oversized number cannot wrap into a valid index: 256 becomes 127, where a plain cast would
    // give 0, the first team.
    int winner = 0;
    OrvCore::JsonFields::Read(in, "w", winner);
    row.w = std::int8_t(std::clamp(winner, -128, 127));
    OrvCore::JsonFields::Read(in, "lid", row.lid);
    OrvCore::JsonFields::Read(in, "o", row.o);
    OrvCore::JsonFields::Read(in, "f", row.f);
}

void ToJson(Engine::Json::Object& out, const QuestTeamMatchupData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "t", row.t);
    // std::int8_t is a character type, so the value is widened to int to be written as a number.
    OrvCore::JsonFields::Write(out, "w", int(row.w));
    OrvCore::JsonFields::Write(out, "lid", row.lid);
    OrvCore::JsonFields::Write(out, "o", row.o);
    OrvCore::JsonFields::Write(out, "f", row.f);
}

// ---- team loadouts -------------------------------------------------------------------------------

const CharacterCategoryData* QuestTeamLoadoutData::Team() const {
    const CharacterCategoryData* team = CharacterCategoryDataManager::Instance().GetData(tid, true);
    if (!team) {
        Engine::Debug::LogError("DATA ERROR: quest team loadout " + id + "'s team does not exist for ID: " + tid);
    }
    return team;
}

const CostumeData* QuestTeamLoadoutData::Costume() const {
    if (cid.empty()) {
        return nullptr;
    }
    const CostumeData* costume = CostumeDataManager::Instance().GetData(cid, true);
    if (!costume) {
        Engine::Debug::LogError("DATA ERROR: quest team loadout " + id + "'s costume does not exist for ID: " + cid);
    }
    return costume;
}

const FormationData* QuestTeamLoadoutData::Formation() const {
    const FormationData* formation = FormationDataManager::Instance().GetData(fid, true);
    if (!formation) {
        Engine::Debug::LogError("DATA ERROR: quest team loadout " + id + "'s formation does not exist for ID: " + fid);
    }
    return formation;
}

std::vector<const QuestLoadoutData*> QuestTeamLoadoutData::GetQuestLoadouts() const {
    std::vector<const QuestLoadoutData*> loadouts;
    // A row without the list gives an empty result and no error, unlike an id in the list that has
    // no row.
    if (!lo) {
        return loadouts;
    }
    for (const std::string& loadoutId : *lo) {
        const QuestLoadoutData* loadout = QuestLoadoutDataManager::Instance().GetData(loadoutId, true);
        if (!loadout) {
            Engine::Debug::LogError("DATA ERROR: quest loadout does not exist: " + loadoutId);
        }
        // Pushed even when null, so that positions match "lo": three ids with the second one
        // missing give a loadout, a null and a loadout.
        loadouts.push_back(loadout);
    }
    return loadouts;
}

// Creates new characters at every call and keeps none of them here; a caller that needs the same
// objects again must hold on to the result.
std::vector<std::shared_ptr<CharacterItem>> QuestTeamLoadoutData::GetCharacterItems() const {
    std::vector<std::shared_ptr<CharacterItem>> characters;
    for (const QuestLoadoutData* loadout : GetQuestLoadouts()) {
        if (!loadout) {
            characters.push_back(nullptr);
            continue;
        }
        auto character = CharacterItem::Create();
        character->Populate(*loadout, false);
        characters.push_back(character);
    }
    return characters;
}

void QuestTeamLoadoutData::Validate() {
    LoadableDataV2::Validate();
    // The lookups are called for the errors they log; their results are dropped.
    Formation();
    Costume();
}

// Goes through the rows once and returns at the first exact index, so of duplicate rows the
// earlier one wins. Until then it keeps the best substitute seen so far.
const QuestTeamLoadoutData* QuestTeamLoadoutDataManager::GetTeamLoadout(const std::string& teamID,
                                                                       int teamLoadoutIndex) {
    const QuestTeamLoadoutData* fallback = nullptr;
    for (const QuestTeamLoadoutData* row : GetDatabase()) {
        if (!row || row->tid != teamID) {
            continue;
        }
        if (row->loi == teamLoadoutIndex) {
            return row;
        }
        // The first row of the team is taken whatever its index, so a team with at least one row
        // gets some loadout. A later row replaces it only from below the wanted index, when the
        // substitute lies above that index or is smaller than the row. With rows 5, 1, 3 and index
        // 4 the substitute goes 5, 1, 3 and ends at 3; with index 0 it stays 5.
        if (!fallback) {
            fallback = row;
        } else if (row->loi < teamLoadoutIndex && (fallback->loi > teamLoadoutIndex || row->loi > fallback->loi)) {
            fallback = row;
        }
    }
    if (fallback) {
        Engine::Debug::LogError(Engine::Format(
            "DATA ERROR: could not find quest team loadout index {0} for team '{1}', using fallback: {2}",
            teamLoadoutIndex, teamID, fallback->loi));
        return fallback;
    }
    Engine::Debug::LogError("DATA ERROR: could not find any quest team loadout for team '" + teamID +
                            "' at any loadout index.");
    return nullptr;
}

// ---- matchups ------------------------------------------------------------------------------------

const CharacterCategoryData* QuestTeamMatchupData::TeamInfo::GetTeam() const {
    // The id of a TeamInfo is that of the team's character category, not of a matchup row.
    const CharacterCategoryData* team = CharacterCategoryDataManager::Instance().GetData(id, true);
    if (!team) {
        Engine::Debug::LogError("DATA ERROR: calendar missing team (character category): " + id);
    }
    return team;
}

const QuestTeamLoadoutData* QuestTeamMatchupData::TeamInfo::GetLoadout() const {
    const QuestTeamLoadoutData* loadout = QuestTeamLoadoutDataManager::Instance().GetTeamLoadout(id, loi);
    // GetTeamLoadout already falls back to another index, so null here means that the team has no
    // loadout row at all. Both methods then log an error.
    if (!loadout) {
        Engine::Debug::LogError("DATA ERROR: calendar missing loadout: " + std::to_string(loi));
    }
    return loadout;
}

std::vector<const QuestTeamMatchupData::TeamInfo*> QuestTeamMatchupData::Teams() const {
    std::vector<const TeamInfo*> teams;
    if (t) {
        for (const auto& team : *t) {
            // The pointers lead into this row and are valid only while its "t" is unchanged. A
            // null entry keeps its place, because a team's position tells home from away.
            teams.push_back(team ? &*team : nullptr);
        }
    }
    return teams;
}

const LeagueData* QuestTeamMatchupData::GetLeague() const {
    const LeagueData* league = LeagueDataManager::Instance().GetData(lid, true);
    if (!league) {
        Engine::Debug::LogError("DATA ERROR: calendar missing league: " + lid);
    }
    return league;
}

int QuestTeamMatchupData::GetIndexForTeam(const std::string& teamID) const {
    if (!t) {
        return -1;
    }
    // Only the first two entries count as the game's teams, and a shorter list is searched as far
    // as it goes.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, t->size()); ++i) {
        if ((*t)[i] && (*t)[i]->id == teamID) {
            return int(i);
        }
    }
    return -1;
}

int QuestTeamMatchupData::CompareTo(const QuestTeamMatchupData& other) const {
    std::string a = lid, b = other.lid;
    for (auto* s : {&a, &b}) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values, which bytes outside ASCII can be.
        std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return char(std::tolower(c)); });
    }
    if (a != b) {
        return a < b ? -1 : 1;
    }
    return o < other.o ? -1 : (o > other.o ? 1 : 0);
}

void QuestTeamMatchupData::Validate() {
    LoadableDataV2::Validate();
    GetLeague();
    // Logged and left here because the loop below indexes entries 0 and 1 directly.
    if (!t || t->size() != 2) {
        Engine::Debug::LogError("DATA ERROR: calendar does not have 2 teams: " + id);
        return;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (!(*t)[i]) {
            Engine::Debug::LogError("DATA ERROR: calendar team is null: " + std::to_string(i));
            continue;
        }
        (*t)[i]->GetTeam();
        (*t)[i]->GetLoadout();
    }
}

const QuestTeamMatchupData::TeamInfo* QuestTeamMatchupDataManager::PlayerMatchup::opponent() const {
    const auto teams = matchupData ? matchupData->Teams() : std::vector<const QuestTeamMatchupData::TeamInfo*>{};
    // Maps 0 to 1 and 1 to 0. The range check turns a row with too few teams, or a matchup without
    // data, into null. The returned pointer outlives the local vector because it points into the
    // matchup row.
    const int index = 1 - playerTeamIndex;
    return index >= 0 && index < int(teams.size()) ? teams[std::size_t(index)] : nullptr;
}

const CharacterCategoryData* QuestTeamMatchupDataManager::PlayerMatchup::homeTeam() const {
    const auto teams = matchupData ? matchupData->Teams() : std::vector<const QuestTeamMatchupData::TeamInfo*>{};
    return !teams.empty() && teams[0] ? teams[0]->GetTeam() : nullptr;
}

// Negative means that this record ranks higher, so an ascending sort puts the best team first.
int QuestTeamMatchupDataManager::TeamWinLossRecord::CompareTo(const TeamWinLossRecord& other) const {
    const float a = winPercent(), b = other.winPercent();
    // Shares closer than a millionth count as equal, so float rounding does not decide the order.
    // 2-2 and 1-1 both have 0.5, and 2-2 ranks first for its wins; 0-0 and 0-3 both have 0, and
    // 0-0 ranks first for its fewer losses.
    if (std::fabs(a - b) > 0.000001f) {
        return a > b ? -1 : 1;
    }
    if (wins != other.wins) {
        return wins > other.wins ? -1 : 1;
    }
    if (losses != other.losses) {
        return losses < other.losses ? -1 : 1;
    }
    return 0;
}

const CharacterCategoryData*
QuestTeamMatchupDataManager::TeamWinLossRecord::GetTeamCategory(Link_Category teamCategoryType) const {
    if (!team) {
        return nullptr;
    }
    for (CharacterCategoryData* parent : team->GetParentCategories(false)) {
        if (parent && parent->Category() == teamCategoryType) {
            return parent;
        }
    }
    return nullptr;
}

const CharacterCategoryData*
QuestTeamMatchupDataManager::TeamWinLossRecord::GetTeamCategory(const std::string& teamCategoryType) const {
    const std::optional<Link_Category> kind = Engine::ParseEnum<Link_Category>(teamCategoryType);
    return kind ? GetTeamCategory(*kind) : nullptr;
}

QuestTeamMatchupDataManager::QuestTeamMatchupDataManager() {
    // The tables whose rows the matchups refer to, directly or through their TeamInfo entries.
    AddDependency(QuestTeamLoadoutDataManager::Instance());
    AddDependency(CharacterCategoryDataManager::Instance());
    AddDependency(LeagueDataManager::Instance());
}

void QuestTeamMatchupDataManager::PostLoad() {
    // The sort is stable, so games with the same league and sort order stay in the order they were
    // loaded in.
    std::stable_sort(DatabaseArray.begin(), DatabaseArray.end(),
                     [](const QuestTeamMatchupData* a, const QuestTeamMatchupData* b) {
                         return a && b && a->CompareTo(*b) < 0;
                     });
    OrvCore::DataManagerV2<QuestTeamMatchupDataManager, QuestTeamMatchupData>::PostLoad();
}

std::vector<QuestTeamMatchupDataManager::PlayerMatchup>
QuestTeamMatchupDataManager::GetAllPlayerMatchups(const std::string& leagueID, const std::string& myTeamID) const {
    std::vector<PlayerMatchup> games;
    for (const QuestTeamMatchupData* row : GetDatabase()) {
        // Rows with fewer than two teams are left out and take up no game number.
        // GetTeamWinLossRecords skips them too, so both number the player's games alike.
        if (!row || row->lid != leagueID || !row->t || row->t->size() < 2) {
            continue;
        }
        const int index = row->GetIndexForTeam(myTeamID);
        if (index >= 0) {
            games.push_back({row, index});
        }
    }
    return games;
}

std::optional<QuestTeamMatchupDataManager::PlayerMatchup>
QuestTeamMatchupDataManager::GetPlayerMatchup(const std::string& leagueID, const std::string& myTeamID,
                                              int gameNumber) const {
    const auto games = GetAllPlayerMatchups(leagueID, myTeamID);
    // Game 1 is element 0; a number below 1 or past the last game gives none, without logging.
    if (gameNumber < 1 || gameNumber > int(games.size())) {
        return std::nullopt;
    }
    return games[std::size_t(gameNumber - 1)];
}

std::optional<QuestTeamMatchupDataManager::PlayerMatchup>
QuestTeamMatchupDataManager::GetPlayerMatchup(const QuestData& quest, std::string myTeamID) const {
    const LeagueData* league = quest.League();
    // Leaves before the lookup, so a quest without a league or in a fight card logs no error here.
    if (!league || league->IsFightCard) {
        return std::nullopt;
    }
    // The favourite team stands in only when the caller named no team and player data exists.
    if (myTeamID.empty() && PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        myTeamID = PlayerInfoScript::Instance()->SaveData.PlayerData->FavoriteCharacterCategoryId.value_or("");
    }
    const int gameNumber = quest.GetNodeNumberInLeague();
    auto matchup = GetPlayerMatchup(league->ID(), myTeamID, gameNumber);
    if (!matchup) {
        Engine::Debug::LogError(Engine::Format(
            "DATA ERROR: quest team matchup not found for league '{0}' and game number {1}", league->ID(), gameNumber));
    }
    return matchup;
}

int QuestTeamMatchupDataManager::GenerateWinnerBits(Engine::RandomStream& random) {
    // A draw over the whole int range but its top two values, shifted past 0.
    const int r = int(std::int64_t(random.NextUInt()) % (std::int64_t(2147483646) + 2147483648LL) - 2147483648LL);
    // Moving 0 and above up by one leaves a gap at 0: a draw of 0 becomes 1, the top draw
    // 2147483645 becomes 2147483646, and negative draws stay as they are.
    return r >= 0 ? r + 1 : r;
}

int QuestTeamMatchupDataManager::GetWinnerFromBits(int winnerBits, int matchIndex) {
    // Brings any index into 0 to 31, negative ones included: 33 gives bit 1 and -1 gives bit 31.
    // Games 32 apart therefore share a winner bit.
    const int bit = ((matchIndex % 32) + 32) % 32;
    // Shifted as unsigned so that the sign bit is read like the others. Bits of 5, binary 101,
    // make team 1 win games 0 and 2 and team 0 win game 1.
    return (std::uint32_t(winnerBits) >> bit) & 1u ? 1 : 0;
}

// Walks the league's games in table order, decides a winner for each, and adds it to both teams'
// records while counting is on. The same arguments give the same standings, so the winner bits
// have to be kept between calls for the other teams' results to stay put.
std::vector<QuestTeamMatchupDataManager::TeamWinLossRecord>
QuestTeamMatchupDataManager::GetTeamWinLossRecords(const std::string& leagueID, const std::string& myTeamID,
                                                   int completedGameCount, const std::vector<bool>* playerWins,
                                                   int winnerBits) const {
    std::vector<TeamWinLossRecord> records;
    bool counting = true;
    int playerGame = 0;
    int leagueIndex = 0;
    for (const QuestTeamMatchupData* row : GetDatabase()) {
        if (!row || row->lid != leagueID) {
            continue;
        }
        // Counted before the check for missing teams, so an incomplete row still uses up its index
        // and the games after it keep their winner bits.
        const int i = leagueIndex++;
        if (!row->t || row->t->size() < 2) {
            continue;
        }
        const int myIdx = row->GetIndexForTeam(myTeamID);
        int winner;
        if (myIdx < 0) {
            // The bits decide only games whose winner is not final; a final game, or a call with
            // winnerBits 0, takes the winner stored in the row.
            winner = winnerBits != 0 && !row->f ? GetWinnerFromBits(winnerBits, i) : row->w;
        } else {
            // Switches off at the player's first game past the completed ones and stays off. With
            // 3 completed games, the fourth finds playerGame at 3 and ends the counting, while
            // other teams' games listed before it are already counted. A count beyond the schedule
            // leaves counting on to the end.
            counting = counting && playerGame != completedGameCount;
            // Early in a season the walk goes on without counting, up to the player's third game,
            // so that teams met on the way are listed with the record they have, such as 0-0. With
            // 0 completed games, two player games are passed this way; with 2 or more, the walk
            // ends at the first unplayed one.
            if (!counting && playerGame >= 2) {
                break;
            }
            ++playerGame;
            winner = myIdx;
            // Without a list the player wins every counted game. With one, a game past its end is
            // a loss just like a false entry: for game 3, a list of two entries gives the win to
            // the opponent.
            if (playerWins && (int(playerWins->size()) < playerGame || !(*playerWins)[std::size_t(playerGame - 1)])) {
                winner = 1 - myIdx;
            }
        }
        for (int k = 0; k < 2; ++k) {
            const auto& info = (*row->t)[std::size_t(k)];
            const CharacterCategoryData* team = info ? info->GetTeam() : nullptr;
            if (!team) {
                continue;
            }
            auto it = std::find_if(records.begin(), records.end(),
                                   [team](const TeamWinLossRecord& r) { return r.team == team; });
            // A team gets its record when first met, counted or not. The iterator is taken anew
            // because push_back may move the records.
            if (it == records.end()) {
                records.push_back({team, 0, 0});
                it = records.end() - 1;
            }
            if (counting) {
                (winner == k ? it->wins : it->losses) += 1;
            }
        }
    }
    // Stable, so teams with equal records stay in the order in which the schedule first names
    // them.
    std::stable_sort(records.begin(), records.end(),
                     [](const TeamWinLossRecord& a, const TeamWinLossRecord& b) { return a.CompareTo(b) < 0; });
    return records;
}

QuestTeamMatchupDataManager::RecordsByCategory
QuestTeamMatchupDataManager::GetTeamWinLossRecordsByCategory(const std::string& teamCategoryType,
                                                             const std::string& seasonID, const std::string& teamID,
                                                             int levelProgress, const std::vector<bool>* playerWins,
                                                             int winnerBits) const {
    RecordsByCategory grouped;
    // Goes through the finished standings from the top, so each group is sorted without a sort of
    // its own. Standings A, B, C with A and C in one category and B in another give the groups A,
    // C and then B.
    for (const TeamWinLossRecord& record :
         GetTeamWinLossRecords(seasonID, teamID, levelProgress, playerWins, winnerBits)) {
        const CharacterCategoryData* category = record.GetTeamCategory(teamCategoryType);
        // Teams without a matching parent share the empty key. A category name that does not parse
        // matches no parent, so it puts all teams into that single group.
        const std::string key = category ? category->ID() : std::string();
        auto group = std::find_if(grouped.begin(), grouped.end(), [&](const auto& g) { return g.first == key; });
        if (group == grouped.end()) {
            // Takes the iterator returned by insert, since the old one is no longer valid once the
            // vector has grown.
            group = grouped.insert(grouped.end(), {key, {}});
        }
        group->second.push_back(record);
    }
    return grouped;
}
