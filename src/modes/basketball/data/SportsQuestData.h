// A quest row in its sports form: the shared quest row with the opponent team, game type,
// formation and costume ids and the overall-rating overrides, and the operation that fills a
// race's opponent racers from the quest. The sports quest view makes every quest table build these
// rows and finds the player's current quest of a quest line.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/tables/QuestDataManager.h"
#include "core/data/DataManagerWrapper.h"
#include "core/data/QuestLineEnum.h"

class CharacterCategoryData;
class CharacterItem;
class CostumeData;
class FormationData;
namespace Engine {
class RandomStream;
}

class SportsQuestData : public QuestData {
public:
    std::string j0;
    std::string j1;
    std::string j2;
    std::string j3;
    std::optional<std::vector<float>> ovr;

    const std::optional<std::vector<float>>& OverallRatingOverrides() const { return ovr; }
    // The parameter set named by "j1" (a set's name or number), parsed once; none without "j1"
    // or for a text that names no set.
    std::optional<int> GameType() const;
    // Whether the quest is a basketball match: its "j1" names a game type, defined or not (an
    // undefined one plays by Collapse).
    bool NamesGameType() const { return !j1.empty(); }
    // The localised name of the quest ("a1") with every "<val>" replaced by its level number
    // ("c8").
    std::string LevelName() const override;
    // Every basketball team has five players; a quest that names no game type (a race's) keeps
    // the quest row's own size.
    int PlayerTeamSize() const override { return NamesGameType() ? 5 : QuestData::PlayerTeamSize(); }

    // The opponent's team record ("j0"), formation ("j2") and costume ("j3"), looked up once: an
    // id that names no row gives a data error and none from then on.
    const CharacterCategoryData* TeamData() const;
    const FormationData* Formation() const;
    const CostumeData* Costume() const;
    // The i-th character takes the i-th rating of "ovr" while both have an entry; an empty slot
    // uses up its entry.
    void ApplyOverallRatingOverrides(const std::vector<std::shared_ptr<CharacterItem>>& characters) const;

    // Fills the opponent slots 1.. of a race's racers (slot 0, the player's racer, is never
    // touched): the first wave's loadouts in order, then loadouts of the random loadout group
    // without the superstar groups already racing, shuffled and used in turn. The shuffle draws
    // from the given rules stream, so a race's opponents follow from its seed. Errors leave
    // slots empty.
    void PopulateOpponents(std::vector<std::shared_ptr<CharacterItem>>& racers,
                           Engine::RandomStream& rules) const;
    // The quest row's checks, then a data error for a league that does not resolve; a season
    // game's set loadouts must also make a valid team of its formation and costume (ownership
    // aside). Without the formations feature, or before its tables are in, there is no team to
    // judge, so that test is skipped.
    void Validate() override;
    // The runtime test quest: the quest row's, then a Collapse game against the first team record
    // on the first initially owned normal formation.
    void PopulateTestData(const XvYMatchType& matchType) override;

private:
    mutable std::optional<const CharacterCategoryData*> teamData_;
    mutable std::optional<const FormationData*> formation_;
    mutable std::optional<const CostumeData*> costume_;
    mutable std::optional<std::optional<int>> gameType_;
};

void FromJson(const Engine::Json::Object& in, SportsQuestData& row);
void ToJson(Engine::Json::Object& out, const SportsQuestData& row);

// The quest table seen with sports rows.
class SportsQuestDataManager : public OrvCore::DataManagerWrapper<SportsQuestDataManager, SportsQuestData,
                                                                  QuestDataManager, QuestData> {
public:
    // Makes the quest tables build sports rows from now on, and makes the tables a season row's
    // loadout test reads (formations, costumes, evergreen loadout parameters, basketball
    // characters) load before them.
    SportsQuestDataManager();
    // The tables the view makes every quest table load after.
    static std::vector<OrvCore::IDataManager*> TablesLoadedFirst();

    // The player's current quest of the first league (in file order) of that quest line, as a
    // sports row; null when there is none or it is not one.
    SportsQuestData* GetCurrentPVEData(QuestLineEnum questType);
    // The same for the season schedule's line, PVESimple.
    SportsQuestData* GetCurrentPVESimpleData() { return GetCurrentPVEData(QuestLineEnum::PVESimple); }
    // The basketball season's current game: the player's current quest of the first PVESimple
    // league whose quests name a game type; without such a league, GetCurrentPVESimpleData's.
    // The basketball screens ask this rather than GetCurrentPVESimpleData: the league table
    // holds two PVESimple leagues, the kart race's ("PVE_Simple") first and the basketball season
    // ("BB_Season") after it, so the first league of the line is the race's.
    SportsQuestData* GetCurrentSeasonData();
    // The id of a new runtime test quest of that match type in the quest table.
    std::string CreateTestData(const XvYMatchType& matchType);
};
