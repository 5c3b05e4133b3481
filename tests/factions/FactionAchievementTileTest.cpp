// The faction chat's announcement tile: milestones, feud notices and shared trainer builds, their
// texts and which of the portrait and the milestone icon they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/RJUtilsClock.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "factions/FactionChatTiles.h"
#include "social/ChatEntryInfo.h"
#include "support/TableRows.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using EType = ChatEntryInfo::EType;

// The tile is put together by hand from four loose widgets instead of its template, so the tests
// reach just its texts and its two pictures. GoogleTest builds a new fixture for each test, so a
// test starts with a tile that has shown nothing.
class AchievementTile : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "Ada", "d4": "1"},
            {"ID": "SSGroup_2", "a0": "Bo", "d4": "1"}])");
        // The printed names come by way of two tables: a character row points with e8 at a group
        // row, whose a0 is the name, so Character_1 reads as Ada and Character_2 as Bo.
        // Character_9 is in neither table and stands for a racer that cannot be looked up.
        TableRows::Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_1", "a0": "1", "b1": "400", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "2", "b1": "500", "e8": "SSGroup_2"}])");
        auto* sprites = Engine::GameObject::Create("sprites")->AddComponent<SharedSpritesHolder>();
        // One milestone sprite is held, named Roster10. An entry whose TextureName matches it gets
        // the icon; Roster50 finds nothing here and gets none.
        sprites->FactionMileStones.push_back(Engine::Sprite::Create("Roster10", {4, 4}));
        Engine::GameObject* go = Engine::GameObject::Create("tile");
        tile = go->AddComponent<FactionAchievementTileController>();
        tile->userName.Reset(Engine::GameObject::Create("name")->AddComponent<Engine::Text>());
        tile->message.Reset(Engine::GameObject::Create("message")->AddComponent<Engine::Text>());
        tile->portrait.Reset(Engine::GameObject::Create("portrait")->AddComponent<Engine::Image>());
        tile->milestoneIcon.Reset(Engine::GameObject::Create("icon")->AddComponent<Engine::Image>());
    }
    void TearDown() override {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
    }
    void Show(std::shared_ptr<ChatEntryInfo> entry) {
        entry->UDID = "u2";
        entry->UserName = "Vel";
        // A minute is well past the three seconds during which a chat line counts as new, so the
        // tile is filled as for an older line.
        entry->TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(-60);
        tile->Populate(std::make_shared<FactionMessageTileData>(std::move(entry)));
    }
    // Folds the two active flags into one string, portrait first, so a single comparison checks
    // both: "portrait -" means the portrait is on and the icon off.
    std::string Pictures() const {
        return std::string(tile->portrait->gameObject()->activeSelf() ? "portrait" : "-") + " " +
               (tile->milestoneIcon->gameObject()->activeSelf() ? "icon" : "-");
    }
    Engine::Testing::World world;
    FactionAchievementTileController* tile = nullptr;
};

std::shared_ptr<MileStoneChatEntry> Milestone(EType type, const std::string& message) {
    auto entry = std::make_shared<MileStoneChatEntry>();
    entry->Type = type;
    entry->Message = message;
    return entry;
}

TEST_F(AchievementTile, MilestonesFillTheirTextsAndShowThePortraitOfAKnownRacerOrTheIconOfAKnownSprite) {
    auto pve = Milestone(EType::MileStone_PVE, "<player_name> beat <boss_ss_name> in <book_name> with <player_ss_name>");
    pve->SSID = "Character_1";
    // The unknown Character_9 sits between two known ones to show that it drops out without
    // leaving a gap: the three ids become "Ada and Bo", then the level follows in brackets as
    // "(Hard)".
    pve->SSIDs = {"Character_1", "Character_9", "Character_2"};
    pve->SSIDs_Player = {"Character_2"};
    pve->LevelName = "Hard";
    pve->EventName = "Book One";
    auto fc = Milestone(EType::MileStone_FC, "<player_name> scored <fc_score> in <fc_name>");
    fc->SSID = "Character_9";
    fc->Score = 1200;
    fc->EventName = "Cup";
    auto roster = Milestone(EType::MileStone_RosterSize, "<player_name> has <size> racers");
    roster->RosterSize = 10;
    roster->TextureName = "Roster10";
    auto rosterWithoutArt = Milestone(EType::MileStone_RosterSize, "<player_name> has <size> racers");
    rosterWithoutArt->RosterSize = 50;
    rosterWithoutArt->TextureName = "Roster50";
    auto noPlayers = Milestone(EType::MileStone_PVE, "<boss_ss_name>/<player_ss_name>");
    // With no boss found the name list is empty, but the level is still added with its leading
    // space, and an empty player list prints nothing after the slash: " (Easy)/".
    noPlayers->SSIDs = {"Character_9"};
    noPlayers->LevelName = "Easy";
    const struct {
        const char* name;
        std::shared_ptr<MileStoneChatEntry> entry;
        const char* text;
        const char* pictures;
    } cases[] = {
        {"campaign", pve, "Vel beat Ada and Bo (Hard) in Book One with Bo", "portrait -"},
        {"fight card, racer without a row", fc, "Vel scored 1200 in Cup", "- -"},
        {"roster size", roster, "Vel has 10 racers", "- icon"},
        {"roster size without its sprite", rosterWithoutArt, "Vel has 50 racers", "- -"},
        {"no known bosses, no own racers", noPlayers, " (Easy)/", "- -"},
    };
    // One tile takes the cases in order, so a case also checks that the one before it is undone:
    // the second has to hide the portrait of the first, and the fourth the icon of the third.
    for (const auto& c : cases) {
        Show(c.entry);
        EXPECT_EQ(tile->userName->text(), "Vel") << c.name;
        EXPECT_EQ(tile->message->text(), c.text) << c.name;
        EXPECT_EQ(Pictures(), c.pictures) << c.name;
    }
}

TEST_F(AchievementTile, FeudNoticesShowTheirTextAloneAndTrainerBuildsTheRacerTheyName) {
    auto notice = std::make_shared<ChatEntryInfo>();
    notice->Type = EType::FactionFeud_Started;
    notice->Message = "The feud is on";
    Show(notice);
    EXPECT_EQ(tile->message->text(), "The feud is on");
    EXPECT_EQ(Pictures(), "- -");
    EXPECT_EQ(tile->milestoneIcon->sprite(), nullptr);

    // Character_9 comes second on the same tile, so the portrait shown for Character_2 has to go
    // out again.
    for (const auto& [ssid, pictures] : {std::pair<const char*, const char*>{"Character_2", "portrait -"},
                                         std::pair<const char*, const char*>{"Character_9", "- -"}}) {
        auto build = std::make_shared<TrainerBuildsChatEntry>();
        build->Type = EType::TrainerBuilds_v2;
        build->Message = "My build";
        build->SSID = ssid;
        Show(build);
        EXPECT_EQ(tile->message->text(), "My build") << ssid;
        EXPECT_EQ(Pictures(), pictures) << ssid;
    }
}

} // namespace
