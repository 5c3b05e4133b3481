// The fixtures of the played-turn tests: a match with a set of its own and a stand-in shot, the
// same on a court with its director, the English texts of the shot's banners and one player a
// side.
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "teams/BattlePauseController.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "collapse/BoardKit.h"
#include "collapse/ObstacleKit.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/tables/GemType.h"
#include "content/OrvRuntimeLODManager.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "collapse/powers/GXPowerScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "teams/court/SportsCharacterItem.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/CrowdController.h"
#include "teams/court/SportsAbilityData.h"
#include "teams/court/SportsCharacterData.h"
#include "modes/basketball/gems/VRNCharacterGems.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/RandomizedAbilityState.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace PlayedTurnFixtures {

using Set = PrototypeParamsDataManager::ParamSet;
using OrvCore::PlayerType;
using State = BattleGameVRN::GameState;

// A match under test whose rules, shot and log all belong to the fixture. SetUp hands the match
// plain pointers to set and shot, so a test that writes to either member changes what the running
// match reads, with no second call. Log lines arrive through a subscription and pile up in lines,
// where the tests look for prefixes. TearDown has to undo the static hand-overs before the members
// they point to go.
class PlayedTurn : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // Both types are chosen before the rows are loaded and before a CharacterItem is created,
        // so that "Baller" and its items come out as the sports kinds that the basketball match
        // works with.
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        LoadCharacters(R"([{"ID": "Baller", "e8": "G", "ovr_mn": 60, "ovr_mx": 80}])");
        set.UseTurnCount = true;
        set.TurnCount = 3;
        set.DefensiveTurnCount = 3;
        set.OffensiveGemMatchMoveLimitCost = 1;
        // The match keeps using this address, which is why tests may flip a rule in the middle of
        // a loop. It points into the fixture and must be taken back before the fixture ends.
        BattleGameVRN::UseParamSet(&set);
        // The callback captures this and writes into lines. Its token is kept so that TearDown can
        // unsubscribe; a line logged later would otherwise be pushed into a vector that is gone.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
        game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
        shot.Item = std::make_shared<AbilityItem>();
        shot.Item->AbilityID = "Shot";
        // Full is 40 here, so the fractions in the tests are fills over 40: a fill of 3 gives a
        // chance of 0.075.
        shot.MaxFillAmount = 40;
        game->OffensiveAbility = &shot;
        game->GamePeriod = 4;
    }
    void TearDown() override {
        // The static hooks are undone first and the base tables last. The param set is cleared
        // while set still exists, and the data type goes back to CharacterData so that other
        // fixtures do not load sports rows.
        Engine::Journey::lineLogged().Unsubscribe(token);
        BattleGameVRN::UseParamSet(nullptr);
        CharacterItem::ResetTypeToInstantiate();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        CharacterTables::TearDown();
    }
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& line : lines) {
            // rfind with position 0 can match only at the start of the line, so this is a
            // starts-with test and text further along does not count. An empty prefix would match
            // each line.
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    Set set;
    BattleGameVRN* game = nullptr;
    RandomizedAbilityState shot;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token;
};

// Joins the captured messages one to a line, for use as the message of a failing assertion.
inline std::string Dump(const Engine::LogCapture& log) {
    std::string out;
    for (const auto& line : log.lines) {
        out += line.message + "\n";
    }
    return out;
}

// Adds what a played shot needs: court templates, a director with loaded plays, a crowd and a
// points row. SetUp leaves the match in PlayerTurn with a full bar and meter, so TryAutoUseAbility
// can fire straight away and PlayToTurnEnd can then run the world until the turn is counted.
class PlayedOnCourt : public PlayedTurn {
protected:
    void SetUp() override {
        PlayedTurn::SetUp();
        BasketballCourtContent::RegisterTemplates();
        auto* court = Engine::GameObject::Create("BattleCourt");
        director = court->AddComponent<CinemaTLController>();
        crowd = court->AddComponent<CrowdController>();
        // Clutch2 and Shot2 are the only plays loaded. A trigger with another name therefore takes
        // the missing-package path, which one test uses on purpose. The resolution scenes are
        // keyed by result, 0 for the make and 1 for the miss.
        director->LoadResultPackages({"Clutch2", "Shot2"}, {}, {{0, "ShotRes_Make"}, {1, "ShotRes_Miss"}});
        row.PointsValue = 2;
        shot.Item->SetForm(&row);
        shot.Item->AbilityID = "Shot";
        // A meter of 40 out of 40 is a chance of 1, so the shot goes in whatever is rolled. Tests
        // that want a miss set it to 0.
        shot.CostFilled = 40;
        game->HomeTeam = &PlayerType::User();
        game->GameSecondsRemaining = 30;
        game->ObjectiveBarFill = 40;
        game->SetGameState(State::PlayerTurn);
    }
    // Frames until the turn is over; the frame count it took.
    int PlayToTurnEnd() {
        int frames = 0;
        // Stops when turnCount leaves 0 or after 600 frames, so a stuck turn ends the loop instead
        // of hanging the run. Callers check turnCount afterwards to tell the two apart. A count
        // that is already above 0 returns 0 frames at once, hence the reset to 0 in tests that
        // play several turns.
        while (game->turnCount == 0 && frames < 600) {
            world.Step();
            ++frames;
        }
        return frames;
    }
    void PlaysOutWithout(const char* trigger, const char* error);
    std::size_t ResolutionsAfterTheShot(bool withHud);
    std::vector<std::string> Plays() const {
        std::vector<std::string> plays;
        for (const auto& line : lines) {
            // Stop lines share the prefix of start lines and have to be left out by name. The cut
            // at " success=" keeps only trigger and clip; a line without that text is kept whole,
            // since substr takes npos as "to the end".
            if (line.starts_with("basketball play ") && !line.starts_with("basketball play stop")) {
                plays.push_back(line.substr(0, line.find(" success=")));
            }
        }
        return plays;
    }

    // shot.Item refers to this row rather than to a copy, so a trigger set on it after SetUp still
    // reaches the play.
    SportsAbilityData row;
    CinemaTLController* director = nullptr;
    CrowdController* crowd = nullptr;
};

// The English texts of the shot's banners.
class BannerTexts {
public:
    BannerTexts() {
        // The angle brackets of the value mark are escaped for the XML sheet. Once parsed, the
        // text holds "<val>", which the HUD replaces, so two points read "+2 POINTS!".
        Use("<entry name=\"!!BATTLE_ABILITY_MISS\">MISSED!</entry>"
            "<entry name=\"!!BATTLE_POINTS_VALUE_SUCCESS\">+&lt;val&gt; POINTS!</entry>"
            "<entry name=\"!!MATCH_MOMENT_ITS_GOOD\">IT'S GOOD!</entry>");
    }
    ~BannerTexts() { Reset(); }
    // The English sheet holds these entries alone.
    static void Use(const std::string& entries) {
        // Clearing first means a second call replaces the sheet instead of adding to it. The
        // settings name one sheet, "General", and the code "EN", which together lead to the asset
        // "Languages/EN_General" registered below.
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        Engine::TextAssets::Register("Languages/EN_General",
                                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>" + entries + "</sheet>\n");
    }
    static void Reset() {
        Language::Reset();
        // Drops all registered text assets, not just the two from Use, so a test with texts of its
        // own has to register them after this.
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
};

// One player a side, so that scores have teams to go to.
inline void GiveTeams(BattleGameVRN& game) {
    // Index 0 is the user's side and 1 the opponent's, matching PlayerType. Populate looks up
    // "Baller", so the character table has to be loaded before this is called.
    for (int side = 0; side < 2; ++side) {
        auto character = CharacterItem::Create();
        character->Populate(std::string("Baller"), 1);
        game.Teams[std::size_t(side)] = std::make_unique<BattleGameVRN::TeamInfo>(
            side == 0 ? "Me" : "Them", nullptr, PlayerType::FromIndex(side),
            std::vector<std::shared_ptr<CharacterItem>>{character}, nullptr, nullptr);
    }
}

// A court, the HUD and one player a side, for the shot's banners.
class ShotBannerOnCourt : public PlayedOnCourt {
protected:
    // Teams are in place before the HUD is built, and the row gets a trigger whose package is
    // loaded, so a test can start the shot at once.
    void SetUp() override {
        PlayedOnCourt::SetUp();
        GiveTeams(*game);
        hud = BattleHudControllerVRN::Build();
        row.SetDebugAnimTrigger("Shot2");
    }
    // Steps until the line is logged; its frame, or -1.
    int FrameOf(const std::string& prefix, int& frame) {
        // frame is both input and output: several searches in one test go on counting from the
        // same start and share the limit of 600. A line that is already logged returns the current
        // frame without a step.
        while (Count(prefix) == 0 && frame < 600) {
            world.Step();
            ++frame;
        }
        return Count(prefix) ? frame : -1;
    }
    std::size_t IndexOf(const std::string& prefix) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].starts_with(prefix)) {
                return i;
            }
        }
        // A missing line gives the size of the log, which is larger than any real index. In an "a
        // before b" check a missing a therefore fails, but a missing b would pass, so tests wait
        // for b with FrameOf first.
        return lines.size();
    }

    // Built with the fixture, before SetUp runs, so the English sheet is registered by the time
    // the HUD is made.
    BannerTexts texts;
    BattleHudControllerVRN* hud = nullptr;
};

// n players of the loaded "Baller" on that side, with no formation.
inline std::unique_ptr<BattleGameVRN::TeamInfo> TeamOf(const PlayerType& side, int n) {
    // Each place gets an item of its own, so the players of a side do not share one. With n at 0
    // the team is made with an empty list.
    std::vector<std::shared_ptr<CharacterItem>> list;
    for (int i = 0; i < n; ++i) {
        auto character = CharacterItem::Create();
        character->Populate(std::string("Baller"), 1);
        list.push_back(character);
    }
    return std::make_unique<BattleGameVRN::TeamInfo>(side.Index() == 0 ? "Me" : "Them", nullptr, side, list, nullptr,
                                                     nullptr);
}

} // namespace PlayedTurnFixtures
