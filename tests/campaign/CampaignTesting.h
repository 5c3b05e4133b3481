// The campaign's tables loaded from small texts in their load order, with a server clock the test
// sets; everything is unloaded again when the fixture goes.
#pragma once
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueRewardDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestDataManager_1.h"
#include "campaign/tables/QuestDataManager_2.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager_1.h"
#include "campaign/tables/QuestLoadoutDataManager_2.h"
#include "campaign/tables/QuestLoadoutGroupDataManager.h"
#include "campaign/tables/QuestStatDifficultyDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/DateTime.h"
#include "gear/economy/CurrencyDataManager.h"

namespace CampaignTesting {

// Sets up the campaign's tables for a test from JSON texts held in memory. A test changes the
// texts it cares about in a TableTexts, whose defaults give small base tables and empty campaign
// tables, and hands it to a Tables, which empties the managers, loads them in a fixed order and
// sorts the leagues' quests at the end. The managers and the clock source are shared by the whole
// process, so two Tables must not be alive at once: the first to go would empty the tables under
// the other.
struct TableTexts {
    std::string misc =
        R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.5}, {"Parameter": "BattlePrepTalentWarning", "Value": 0.8},
                 {"Parameter": "ChildDirectedAdsAge", "Value": 13}, {"Parameter": "DifficultyTypeMax", "Value": 3},
                          {"Parameter": "QuestStarCountMax", "Value": 3},
                          {"Parameter": "Difficulty_1_PVE_Regular", "Value": true},
                          {"Parameter": "FirstPostFTUEQuest", "Value": "Q1"},
                          {"Parameter": "FirstFTUEQuest", "Value": "Q1"}])";
    std::string currencies = R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
                                {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"}])";
    std::string abilities = R"([{"ID": "Move_A"}])";
    std::string passives = R"([{"ID": "Passive_A"}])";
    std::string backgrounds =
        R"([{"id": "BG_Default", "nm": "!!TRACK_DEFAULT", "prfbs": ["Track_A", "Props_A"]},
                                 {"id": "BG_Hills", "nm": "!!TRACK_HILLS", "img": "Hills", "diff": 3}])";
    // One text for each of the three loadout managers: index 0 goes to the plain one, 1 to _1 and
    // 2 to _2. The quests below are split the same way.
    std::string loadouts[3] = {"[]", "[]", "[]"};
    std::string groups = "[]";
    std::string templates = "[]";
    std::string leagues = "[]";
    std::string rewards = "[]";
    std::string statDifficulty = "[]";
    std::string quests[3] = {"[]", "[]", "[]"};
};

// Runs in the reverse of the load order, so that the quests go before the leagues, templates and
// loadouts loaded ahead of them. MiscParams is not in this list; the constructor unloads it by
// itself right before loading it.
inline void UnloadAll() {
    QuestDataManager_2::Instance().Unload();
    QuestDataManager_1::Instance().Unload();
    QuestDataManager::Instance().Unload();
    QuestStatDifficultyDataManager::Instance().Unload();
    LeagueRewardDataManager::Instance().Unload();
    LeagueDataManager::Instance().Unload();
    MapNodeTemplateDataManager::Instance().Unload();
    QuestLoadoutGroupDataManager::Instance().Unload();
    QuestLoadoutDataManager_2::Instance().Unload();
    QuestLoadoutDataManager_1::Instance().Unload();
    QuestLoadoutDataManager::Instance().Unload();
    BattleBackgroundDataManager::Instance().Unload();
    PassiveAbilityDataManager::Instance().Unload();
    AbilityDataManager::Instance().Unload();
    CurrencyDataManager::Instance().Unload();
}

// Loads the texts; a test sets the server clock with SetNow.
class Tables {
public:
    // The clock is set before the first load, so that whatever reads the time while loading
    // already sees the test's time. Without now the clock source stays as it was until SetNow is
    // called.
    explicit Tables(const TableTexts& texts, std::optional<Engine::DateTime> now = std::nullopt) {
        if (now) {
            SetNow(*now);
        }
        // Clears what an earlier test may have left in the shared managers, such as one that loads
        // a table directly.
        UnloadAll();
        MiscParams::Instance().Unload();
        MiscParams::Instance().Load(texts.misc);
        CurrencyDataManager::Instance().Load(texts.currencies);
        AbilityDataManager::Instance().Load(texts.abilities);
        PassiveAbilityDataManager::Instance().Load(texts.passives);
        BattleBackgroundDataManager::Instance().Load(texts.backgrounds);
        QuestLoadoutDataManager::Instance().Load(texts.loadouts[0]);
        QuestLoadoutDataManager_1::Instance().Load(texts.loadouts[1]);
        QuestLoadoutDataManager_2::Instance().Load(texts.loadouts[2]);
        QuestLoadoutGroupDataManager::Instance().Load(texts.groups);
        MapNodeTemplateDataManager::Instance().Load(texts.templates);
        LeagueDataManager::Instance().Load(texts.leagues);
        LeagueRewardDataManager::Instance().Load(texts.rewards);
        QuestStatDifficultyDataManager::Instance().Load(texts.statDifficulty);
        QuestDataManager::Instance().Load(texts.quests[0]);
        QuestDataManager_1::Instance().Load(texts.quests[1]);
        QuestDataManager_2::Instance().Load(texts.quests[2]);
        // Comes last because the quests that it sorts arrive with the three quest tables above.
        LeagueDataManager::Instance().SortQuests();
    }
    ~Tables() {
        UnloadAll();
        // The source installed by SetNow captures this object, so it must be removed before the
        // object is gone.
        Engine::DateTime::SetUtcNowSource(nullptr);
    }
    // A copy would unload the shared tables a second time, and the clock source would still point
    // at the first object.
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // The device clock, and so the server clock (no server offset in tests).
    void SetNow(Engine::DateTime now) {
        // SpecifyKind relabels the time as UTC without shifting it, so a test may pass a DateTime
        // of no stated kind.
        now_ = Engine::DateTime::SpecifyKind(now, Engine::DateTimeKind::Utc);
        // The source reads the member on each call, so the time stands still until the next
        // SetNow.
        Engine::DateTime::SetUtcNowSource([this] { return now_; });
    }
    Engine::DateTime Now() const { return now_; }

    static QuestData* Quest(const std::string& id, int difficulty = 0) {
        return QuestDataManager::GetDataWithDifficulty(id, difficulty);
    }
    static LeagueData* League(const std::string& id) {
        return LeagueDataManager::Instance().GetData(id, true);
    }

private:
    Engine::DateTime now_;
};

} // namespace CampaignTesting
