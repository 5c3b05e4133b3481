// The level game's state machine and records: the Cooldown chain, TurnContinue, the input gate,
// the health-pack check (a refusal keeps the level from starting), stars, the play detail, item
// drops and reward filters, grab-bag reassembly and the popup's buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlayKit.h"
#include "battle/ui/BattleIconPreloader.h"
#include "collapse/CollapseGameFeature.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/SpawnItemsDataManager.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/GrabBagOpenData.h"
#include "collapse/levelgame/TempPopup.h"
#include "content/audio/OrvMusicController.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "support/TableRows.h"

namespace {

using GXProto::GXGame;
using GXProto::GXGameBoard;
using S = GXGame::GameState;

// A 3 × 3 level in play with its board, driver and game joined. The raw pointers own nothing: the
// objects live in the world. The world is declared first, so it exists before the recorder and the
// objects made in the constructor, and it goes last.
struct Level {
    Level() {
        // Cells are addressed by column, then row from the top. The two R cells at (0, 0) and (1,
        // 0) are the group the play-detail test taps.
        board = CollapseTest::BoardFromPicture<GXGameBoard>("RRG/GYP/BPY", ", \"maxMoves\": 3");
        driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        // Tells the driver which game to report to. It comes last because both have to exist; the
        // play-detail test relies on a tap at the driver reaching the game's counts.
        driver->SetHostHandler(game);
    }
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    GXGameBoard* board = nullptr;
    GXProto::PZGame* driver = nullptr;
    GXGame* game = nullptr;
};

TEST(LevelFlow, CooldownRunsOnToTheBannerAndTurnContinueKeepsTheTurn) {
    Level level;
    // No frame is stepped between this call and the checks, so the chain from Cooldown through
    // CountdownGems to TurnBanner has to run inside the one call.
    level.game->SetGameState(S::Cooldown);
    EXPECT_EQ(level.game->gameState, S::TurnBanner) << "no countdown gem: straight on to the banner";
    EXPECT_EQ(level.recorder.Count("level state Cooldown"), 1);
    EXPECT_EQ(level.recorder.Count("level state CountdownGems"), 1);
    EXPECT_EQ(level.recorder.Count("level state TurnBanner"), 1);

    level.game->SetGameState(S::Turn);
    // Added after the turn has opened, so a TurnContinue that wrongly opened a new turn would be
    // seen to lose it.
    level.game->matchList.push_back(std::make_shared<GXProto::GemMatch>(false));
    const double started = level.game->gameStateStartTime;
    // Moves the clock on; without these frames a start time taken afresh could equal the old one
    // and the last check would prove nothing.
    level.world.Step(3);
    level.game->SetGameState(S::TurnContinue);
    EXPECT_EQ(level.game->gameState, S::Turn);
    EXPECT_EQ(level.game->matchList.size(), 1u) << "no new turn: the move's matches stay";
    // TurnContinue is reported once as a state of its own, though the game is back in Turn by the
    // time the call returns.
    EXPECT_EQ(level.recorder.Count("level state TurnContinue"), 1);
    EXPECT_EQ(level.game->gameStateStartTime, started) << "the turn keeps its start time";
}

TEST(LevelFlow, InputIsTakenOnlyInTheTurnOrWhileChoosingCells) {
    Level level;
    struct Case {
        S state;
        bool ignoreAbility, accepts;
    };
    // AbilityUserInput stands here twice to show that the flag alone closes the gate in that
    // state.
    for (const Case& c : {Case{S::Turn, false, true}, Case{S::AbilityUserInput, false, true},
                          Case{S::AbilityUserInput, true, false}, Case{S::PlayingMove, false, false},
                          Case{S::Idle, false, false}, Case{S::Won, false, false}}) {
        // Writes the field directly, because SetGameState would run the state's own steps and
        // could move on to another state before the gate is asked.
        level.game->gameState = c.state;
        EXPECT_EQ(level.game->CanAcceptUserInput(c.ignoreAbility), c.accepts) << Engine::EnumToString(c.state);
    }
}

TEST(LevelFlow, TheHealthPackCheckLetsTheLevelStartOnlyWithAPack) {
    Engine::Testing::World world;
    Engine::GameObject::Create("Session")->AddComponent<SessionManager>();
    PlayerInfoScript* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    CollapseTest::Recorder journey;
    struct Case {
        bool success;
        int balance;
        GXGame::HealthPackCheck result;
        // The question mark stands for a balance that is not known: a failed reply leaves even
        // though the player's inventory holds 5 packs.
        const char* line;
    };
    for (const Case& c : {Case{true, 5, GXGame::HealthPackCheck::Start, "level healthpacks 5 start"},
                          Case{true, 0, GXGame::HealthPackCheck::Leave, "level healthpacks 0 leave"},
                          Case{false, 5, GXGame::HealthPackCheck::Leave, "level healthpacks ? leave"}}) {
        // This is a copy of the inventory, so the new balance counts only once the whole inventory
        // is set back.
        auto inventory = player->SaveData.ResourceData.CurrencyInventory();
        inventory["HealthPack"] = c.balance;
        player->SaveData.ResourceData.SetCurrencyInventory(inventory);
        GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        // The check is put into the waiting state by hand. A reply is taken only while the check
        // is pending, which is why the second reply below changes nothing.
        game->healthPackCheck = GXGame::HealthPackCheck::Pending;
        game->OnHealthPackReply(c.success, nullptr);
        EXPECT_EQ(game->healthPackCheck, c.result) << c.line;
        EXPECT_EQ(journey.Count(c.line), 1) << c.line;
        // A second reply (the one at the level's end) changes nothing.
        game->OnHealthPackReply(true, nullptr);
        EXPECT_EQ(game->healthPackCheck, c.result) << c.line;
        // Removed at once, since no frame is stepped here to carry out a delayed destruction and
        // the next case makes its own game.
        Engine::Object::DestroyImmediate(game->gameObject());
    }
}

TEST(LevelFlow, StarsCountLeadingThresholdsAndThePlayDetailIsRewritten) {
    Level level;
    level.board->useOverrideStarScores = false;
    // Without the override the level's own thresholds apply: the first lies above 9999 and not
    // above 25000, the third above 25000 and not above 30000.
    EXPECT_EQ(GXGame::GetStarsToReward(1, 25000), 2);
    EXPECT_EQ(GXGame::GetStarsToReward(1, 9999), 0);
    EXPECT_EQ(GXGame::GetStarsToReward(1, 30000), 3);
    level.board->useOverrideStarScores = true;
    // The thresholds are out of order on purpose. 200 passes 100 and 50 and stops at 300, giving
    // 2; 75 stops at 100 at once, giving 0 although it is above 50.
    level.board->overrideStarScores = {100, 50, 300};
    EXPECT_EQ(GXGame::GetStarsToReward(1, 200), 2);
    EXPECT_EQ(GXGame::GetStarsToReward(1, 75), 0) << "the count stops at the first threshold above";
    level.board->score = 200;
    // The member form takes the points from the board's score, so 200 gives the same 2 stars.
    EXPECT_EQ(level.game->GetStarsToReward(1), 2);

    level.game->gameState = S::Turn;
    // The tap clears the pair of red blocks in the top left corner, which gives the Red count of 2
    // and one match of size 2 below.
    level.driver->OnGridCellClick(level.board->GetGridCell(0, 0), 0);
    level.game->powerUseCount = 1;
    const std::string first = level.game->GetPlayDetailDictJson();
    // The game fills its dictionaries on the way to the text, so a second call would double the
    // values if it added to them.
    EXPECT_EQ(level.game->GetPlayDetailDictJson(), first) << "moves and powers are set again, not added";
    const Engine::Json::Value detail = Engine::Json::Parse(first);
    const auto& blocks = detail.as_object().at("blast_block_info").as_object();
    EXPECT_EQ(blocks.at("Red").as_int64(), 2);
    EXPECT_EQ(blocks.at("power_used").as_int64(), 1);
    EXPECT_EQ(blocks.at("moves_left").as_int64(), level.game->GetMovesLeft());
    // Matches are keyed by their size written as text: one match of two blocks.
    EXPECT_EQ(detail.as_object().at("blast_combo_info").as_object().at("2").as_int64(), 1);
}

TEST(LevelFlow, NothingDropsAndRewardsLoseOneHealthPack) {
    Level level;
    // Both pointers are passed by reference and written by the call, so they have to be variables
    // and not plain null arguments.
    GXProto::SpawnItemsData* items = nullptr;
    GXProto::PZGameBlock* block = nullptr;
    EXPECT_EQ(level.game->CheckForItemDrop(items, block, false, true, true, true), -1);
    EXPECT_EQ(level.game->GetRemainingItemDropCount(), 0);
    level.game->collectedSpawnItemIndices = {3};
    // Held by reference, not copied: index 4, added afterwards, shows up through it. A caller that
    // needs a fixed list has to copy it.
    const std::vector<int>& earned = level.game->GetCollectedSpawnsEarned(true);
    level.game->collectedSpawnItemIndices.push_back(4);
    EXPECT_EQ(earned.size(), 2u) << "the live list";
    EXPECT_TRUE(level.game->GetCollectedSpawnsEarned(false).empty());

    // The rows have to be there before the rewards are sorted: they give Shard_1 the
    // CharacterShard category that sets it apart from the other currencies.
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"},
        {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack"},
        {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"}])");
    const auto entry = [](const char* text) { return std::make_shared<RewardEntry>(text); };
    const std::vector<std::shared_ptr<RewardEntry>> rewards = {entry("HealthPack:1"), entry("HealthPack:3"),
                                                               entry("SoftCurrency:50"), entry("Shard_1:2")};
    // Both pack entries lose one. HealthPack:1 falls to nothing and drops out, HealthPack:3 comes
    // back as 2, so four entries become three. The reduced entry is a new one, since the input is
    // shared.
    const auto filtered = GXGame::FilterOutOneHealthPack(rewards);
    ASSERT_EQ(filtered.size(), 3u);
    EXPECT_EQ(filtered[0]->GetItemID(), "HealthPack");
    EXPECT_EQ(filtered[0]->Amount, 2);
    EXPECT_EQ(rewards[1]->Amount, 3) << "the input entry is left as it was";
    EXPECT_EQ(filtered[1]->Amount, 50);
    std::vector<std::shared_ptr<RewardEntry>> others, shards;
    // The split runs on the unfiltered rewards, so the others are both pack entries and the soft
    // currency.
    GXGame::SplitOutCharacterShards(rewards, others, shards);
    EXPECT_EQ(others.size(), 3u);
    ASSERT_EQ(shards.size(), 1u);
    EXPECT_EQ(shards[0]->GetItemID(), "Shard_1");
    // The table is shared by the whole process; unloading it keeps these rows out of later tests.
    CurrencyDataManager::Instance().Unload();
}

TEST(LevelFlow, TheDropTestTellsTheCountOnlyForAForcedItemOrChestAndNeverDrops) {
    Level level;
    // Three indices are what the logged count and the remaining drop count below both report.
    level.game->availableSpawnItemIndices = {0, 1, 2};
    struct Case {
        bool forceDrop, forceItem, forceChest, forceShard;
        bool logged;
    };
    // The line is written when a drop is forced together with an item or a chest. A forced shard
    // alone writes nothing, and without forceDrop the other three flags have no effect.
    for (const Case& c : {Case{true, true, true, true, true}, Case{true, true, false, false, true},
                          Case{true, false, true, false, true}, Case{true, false, false, true, false},
                          Case{false, true, true, true, false}}) {
        // Flags print as 1 or 0, so a failure in the second case is marked 1100.
        SCOPED_TRACE(std::to_string(c.forceDrop) + std::to_string(c.forceItem) +
                     std::to_string(c.forceChest) + std::to_string(c.forceShard));
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        Engine::LogCapture log;
        // Outputs left from an earlier call are cleared, not kept.
        GXProto::SpawnItemsData row;
        GXProto::SpawnItemsData* items = &row;
        // A real block of the board. The call clears this local pointer; the cell still has its
        // own.
        GXProto::PZGameBlock* block = level.board->GetGridCell(0, 0)->block.Get();
        EXPECT_EQ(
            level.game->CheckForItemDrop(items, block, c.forceDrop, c.forceItem, c.forceChest, c.forceShard),
            -1);
        EXPECT_EQ(items, nullptr);
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(log.Contains("availableSpawnIndices.Count=3"), c.logged);
        // Asked again without the number, so that a line with some other count is caught in the
        // cases that should log nothing.
        EXPECT_EQ(log.Contains("availableSpawnIndices.Count="), c.logged);
    }
    // Five drop tests later the three indices are all still there: testing for a drop uses none of
    // them up.
    EXPECT_EQ(level.game->GetRemainingItemDropCount(), 3);

    // A lost level keeps collected shards only under a shard-capture effect, and no collected
    // item is a shard; marking them leaves the collected items as they were.
    level.game->collectedSpawnItemIndices = {0, 2};
    level.game->AddBattleEffect(std::make_shared<GXProto::GXBattleEffectShardCapture>(), -1);
    EXPECT_TRUE(level.game->GetCollectedSpawnsEarned(false).empty());
    EXPECT_TRUE(level.game->GetUncollectedCharacterShards().empty());
    level.game->MarkCharacterShardsAsCollected();
    EXPECT_EQ(level.game->collectedSpawnItemIndices, (std::vector<int>{0, 2}));
    EXPECT_EQ(level.game->GetCollectedSpawnsEarned(true).size(), 2u);
}

// What the board reports as it plays: blocks counted by kind (an obstacle under its kind too),
// matches by the size they were made with, items collected, and the level's music at setup.
TEST(LevelFlow, BoardEventsCountBlocksByKindMatchesBySizeAndCollectItems) {
    Level level;
    // Returns the pointer in its own type, so the obstacle kind and the item index can still be
    // set on the result.
    const auto block = [](auto* made, GXProto::GemType type) {
        made->gemType = type;
        return made;
    };
    auto* red =
        block(Engine::GameObject::Create("Red")->AddComponent<GXProto::PZGameBlock>(), GXProto::GemType::Red);
    auto* crate = block(Engine::GameObject::Create("Crate")->AddComponent<GXProto::PZGameBlockObstacle>(),
                        GXProto::GemType::Obstacle);
    crate->obstacleType = GXProto::ObstacleType::CharacterGem_Basic;
    auto* item = block(Engine::GameObject::Create("Item")->AddComponent<GXProto::GXGameBlockItem>(),
                       GXProto::GemType::Item);
    // This index, not the block, is what ends up in the game's list of collected items.
    item->_spawnItemIndex = 4;
    // The blocks are handed over as plain PZGameBlock pointers, so the game has to find out for
    // itself which is an obstacle or an item. The same red block can be sent three times because
    // only its kind is counted.
    for (GXProto::PZGameBlock* destroyed :
         std::initializer_list<GXProto::PZGameBlock*>{red, red, red, crate, item}) {
        level.game->OnDestroyBlock(destroyed, nullptr, 0);
    }
    auto& blocks = level.game->blastedBlockDict;
    EXPECT_EQ(blocks["Red"], 3);
    EXPECT_EQ(blocks["Obstacle"], 1) << "an obstacle counts as Obstacle";
    EXPECT_EQ(blocks["CharacterGem_Basic"], 1) << "and under its own kind";
    EXPECT_EQ(blocks["Item"], 1);
    EXPECT_EQ(level.game->collectedSpawnItemIndices, std::vector<int>{4})
        << "only the item block is collected";

    GXProto::GemMatch three(false), four(false);
    // The size is taken from this field. Neither match holds a block, so counting live blocks
    // would give 0 for both.
    three.origMatchCount = 3;
    four.origMatchCount = 4;
    // True starts the list afresh and false adds to it, so the second match joins the first.
    level.game->OnCreateGemMatch(&four, true);
    level.game->OnCreateGemMatch(&three, false);
    EXPECT_EQ(level.game->matchList.size(), 2u) << "a match made without clearing keeps the earlier ones";
    // The same match is reported twice: the count for size 3 rises with every report, without
    // looking for repeats.
    level.game->OnDestroyMatch(&three);
    level.game->OnDestroyMatch(&three);
    level.game->OnDestroyMatch(&four);
    EXPECT_EQ(level.game->blastedComboDict["3"], 2);
    EXPECT_EQ(level.game->blastedComboDict["4"], 1);
    // Two matches were created and three reports of destroyed ones followed; a destroyed match is
    // added to the list too, which makes five.
    EXPECT_EQ(level.game->matchList.size(), 5u);

    auto* music = Engine::GameObject::Create("Music")->AddComponent<OrvCore::ZUMusicController>();
    music->PlayPlaceHolderMusic = false;
    // With the blueprint loads off, the two play lists set below stay in place. These fields have
    // to be set before the frame in which the controller starts.
    music->loadPlaylistFromBlueprint = music->loadStemsFromBlueprint = false;
    music->PlayLists = {{"Menu", false, true, false, true, {"Music_12"}, {}},
                        {"Level", false, true, false, false, {"Music_01"}, {}}};
    music->defaultMusicFadeTime = 2.5f;
    // Gives the music controller its first frame before the board's setup asks it to play.
    level.world.Step(1);
    level.game->OnSetupBoard();
    ASSERT_FALSE(music->played().empty());
    using Played = OrvCore::OrvMusicController::Played;
    EXPECT_EQ(music->played().back(), (Played{"playlist", "Level", OrvCore::FadeMode::None, 2.5f}))
        << "play list 1, no fade, the controller's own fade time";
    EXPECT_EQ(music->GetCurrentPlayListIndex(), 1);
    EXPECT_FALSE(music->RotatePlaylist);
}

TEST(LevelFlow, GrabBagItemsAreGatheredByBagIndexAndHowObtained) {
    using GXProto::GrabBagOpenData;
    using GXProto::ObtainMethodType;
    const auto reply = [](const char* text) { return GrabBagOpenData(Engine::Json::Parse(text).as_object()); };
    // The first three replies write the same method in three ways: by name, as the text "1" and as
    // the number 1. All have to read as LevelReward, or the first two would not share a bag.
    const GrabBagOpenData a = reply(R"({"bag_id": "Bag", "bag_index": 0, "item_id": "Gem", "amount": 2,
                                        "obtain_method": "LevelReward"})");
    const GrabBagOpenData b = reply(R"({"bag_id": "Bag", "bag_index": 0, "item_id": "Coin", "obtain_method": "1"})");
    const GrabBagOpenData c = reply(R"({"bag_id": "Bag", "bag_index": 1, "item_id": "Gem", "obtain_method": 1})");
    // The same bag id and index as the first two replies, but obtained another way, so it goes
    // into a bag of its own.
    const GrabBagOpenData d = reply(R"({"bag_id": "Bag", "bag_index": 0, "obtain_method": "SpawnedItem"})");
    EXPECT_EQ(a.amount, 2);
    EXPECT_EQ(b.obtainMethod, ObtainMethodType::LevelReward);
    // A missing method and an unknown name both read as Unknown; neither refuses the reply, unlike
    // the broken values at the end.
    EXPECT_EQ(reply(R"({"bag_id": "Bag"})").obtainMethod, ObtainMethodType::Unknown);
    EXPECT_EQ(reply(R"({"obtain_method": "Stolen"})").obtainMethod, ObtainMethodType::Unknown);
    EXPECT_EQ(reply(R"({"obtain_method": "2"})").obtainMethod, ObtainMethodType::SpawnedItem);
    // Bags come in the order they are first met: index 0 as LevelReward with Gem and Coin, index 1
    // as LevelReward, then index 0 as SpawnedItem.
    const auto bags = GXProto::GrabBagReassembled::ReassembleBags({a, b, c, d});
    ASSERT_EQ(bags.size(), 3u);
    EXPECT_EQ(bags[0].grabBagOpenDataList.size(), 2u);
    EXPECT_EQ(bags[0].grabBagOpenDataList[1].itemID, "Coin");
    EXPECT_EQ(bags[2].obtainMethod, ObtainMethodType::SpawnedItem);
    // The bag built here is empty and still hashes like the one with two items, so the hash rests
    // on id, index and method and not on the contents.
    EXPECT_EQ(bags[0].Hash(), GXProto::GrabBagReassembled("Bag", 0, ObtainMethodType::LevelReward).Hash());
    EXPECT_TRUE(GXProto::GrabBagReassembled::ReassembleBags({}).empty());
    // The token flag reads the forms a reply may send it in.
    const std::pair<const char*, bool> tokens[] = {{R"({})", false},
                                                   {R"({"is_token": true})", true},
                                                   {R"({"is_token": 0})", false},
                                                   {R"({"is_token": 3})", true},
                                                   {R"({"is_token": "TRUE"})", true},
                                                   {R"({"is_token": "false"})", false},
                                                   {R"({"is_token": "1"})", true}};
    for (const auto& [text, token] : tokens) {
        EXPECT_EQ(reply(text).isToken, token) << text;
    }
    // A value that cannot be read refuses the reply, whichever key holds it.
    for (const char* broken :
         {R"({"bag_id": "Bag", "amount": "lots"})", R"({"bag_id": "Bag", "is_token": "lots"})",
          R"({"is_token": [true]})", R"({"is_token": {"on": true}})"}) {
        // The constructor throws, so no half-read reply can get into a bag.
        EXPECT_ANY_THROW(reply(broken)) << broken;
    }
}

TEST(LevelFlow, ThePopupMapsItsButtonsAndReturnPressesTheDefault) {
    Engine::Testing::World world;
    using GXProto::TempPopup;
    struct Case {
        std::vector<std::string> labels;
        std::vector<int> pressedIndex; // the index each of left, middle, right reports (-2: hidden)
    };
    // One label uses the middle button, two use left and right, three use them all. The index
    // reported is the label's place and not the button's: "Yes" sits on the right button and
    // reports 1.
    const Case cases[] = {{{"OK"}, {-2, 0, -2}}, {{"No", "Yes"}, {0, -2, 1}}, {{"A", "B", "C"}, {0, 1, 2}}};
    for (const Case& c : cases) {
        // The popup is shown anew for each button, because one press uses it up.
        for (std::size_t button = 0; button < 3; ++button) {
            int got = -9;
            // Labels that the case does not have are passed as empty strings, which is how a
            // button is left out.
            const auto label = [&](std::size_t i) { return i < c.labels.size() ? c.labels[i] : std::string(); };
            TempPopup::ShowPopup("Pick", label(0), label(1), label(2), [&](int i) { got = i; });
            TempPopup* popup = TempPopup::Instance();
            world.Step();
            Engine::Button* b = popup->buttons[button];
            if (c.pressedIndex[button] == -2) {
                EXPECT_FALSE(b->gameObject()->activeSelf()) << c.labels.size() << " buttons, button " << button;
                // A hidden button is checked for being hidden and is not pressed.
                continue;
            }
            popup->OnButtonPressed(b);
            EXPECT_EQ(got, c.pressedIndex[button]) << c.labels.size() << " buttons, button " << button;
            // Back to a value no button reports, so a second call of the callback would be
            // noticed.
            got = -9;
            popup->OnButtonPressed(b);
            EXPECT_EQ(got, -9) << "a second press is ignored";
        }
    }

    // Without the input field a press counts in the very frame the popup is shown.
    for (const char* text : {"Error Saving\ncannot write x", "Out of moves!"}) {
        int first = -9;
        TempPopup::ShowPopup(text, "OK", {}, {}, [&](int i) { first = i; });
        // No frame is stepped between showing and pressing; that is the point of this case.
        TempPopup::Instance()->OnButtonPressed(TempPopup::Instance()->usedButtons[0]);
        EXPECT_EQ(first, 0) << text;
    }

    // With the input field: not ready in the frame it is shown; Return at the end of the edit
    // presses the default button (the first when none is given).
    int got = -9;
    TempPopup::ShowPopup("Name?", "Cancel", "Save", {}, [&](int i) { got = i; }, true, false, true, "Ann");
    TempPopup* popup = TempPopup::Instance();
    // usedButtons holds the shown buttons in label order, so index 1 is Save here, although Save
    // sits on the right button, the third of the three.
    popup->OnButtonPressed(popup->usedButtons[1]);
    EXPECT_EQ(got, -9) << "not ready in the first frame";
    // Takes the popup past the frame it was shown in, after which it is ready for input.
    world.Step(2);
    EXPECT_EQ(popup->GetInputString(), "Ann");
    // The edit ends with no key down, as when the field merely loses its focus.
    popup->inputField->onEndEdit.Invoke("Ann");
    EXPECT_EQ(got, -9) << "an edit ended without Return presses nothing";
    // The key has to be down across a frame for the popup to see it as pressed when the edit ends.
    Engine::Input::PressKey(Engine::KeyCode::Return);
    world.Step();
    popup->inputField->onEndEdit.Invoke("Ann");
    // Key state is shared by the whole process, so the key is let go before anything else can read
    // it.
    Engine::Input::ReleaseKey(Engine::KeyCode::Return);
    // No default was named, so Return presses the first label, Cancel, and not Save.
    EXPECT_EQ(got, 0);

    // Destroyed when done: the next use makes a new one.
    TempPopup::ShowPopup("Bye", "OK", {}, {}, {}, true, true);
    world.Step();
    TempPopup* first = TempPopup::Instance();
    first->OnButtonPressed(first->usedButtons[0]);
    world.Step();
    // Asks only for a live popup. The old pointer is not compared, since its object is gone and a
    // new one may lie at the same address.
    EXPECT_NE(TempPopup::Instance(), nullptr);
}

TEST(LevelFlow, TheCollapseFeatureIsFoundOnlyWhenTheManagerHoldsIt) {
    Engine::Testing::World world;
    // With no manager holding it the feature is reported missing and comes back as null; asking
    // does not create one.
    EXPECT_FALSE(Orv::GameFeatures::CollapseGameFeature::HasInstance());
    EXPECT_EQ(Orv::GameFeatures::CollapseGameFeature::Instance(), nullptr);
    Orv::GameFeatures::CollapseGameFeature feature;
    const auto first = feature.GetDataManagers();
    // Asking twice gives the same managers, so they are kept by the feature and not made for each
    // call.
    EXPECT_EQ(first, feature.GetDataManagers());
    EXPECT_EQ(first.size(), 3u);
}

} // namespace

#include "collapse/levelgame/LevelMode.h"
#include "engine/platform/TextAssets.h"

namespace {

// The sample level 11 through the level game's own loader, without a session: the blocks the
// level places are shown and come to rest (hidden, they never ended their fall and the board
// never took a tap), the turn opens and two taps win it.
TEST(LevelFlow, LevelElevenPlacesItsBlocksAndIsWonInTwoTaps) {
    Engine::Testing::World world;
    // Set up before the scene, so that the lines written during the load are heard.
    CollapseTest::Recorder journey;
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    // The scene comes first because the game component works on the board and driver it finds
    // there.
    GXGame::BuildBoardScene(11, false);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    // Set before the first frame: the game then loads this level by itself. Left unset, it stops
    // and waits for a call to LoadLevel.
    game->levelToLoad = 11;
    // The Turn state alone is not enough, because blocks may still be moving. CollapseBoardBusy
    // returns a text saying what is busy and an empty one at rest, so it also serves as the
    // failure message.
    const auto inTurn = [&] { return game->gameState == S::Turn && GXProto::CollapseBoardBusy().empty(); };
    ASSERT_TRUE(world.StepUntil(inTurn, 2000)) << GXProto::CollapseBoardBusy();
    Engine::TextAssets::SetFolder("");
    EXPECT_EQ(journey.Count("level start 11 moves=3 goals=1 stars=30,60,90"), 1);
    auto* board = GXProto::PZGameBoard::Instance();
    EXPECT_EQ(board->Picture(), "YGBYG/GBYGB/BYGBY/RRYRG/RRBRY");
    // Column 0, row 4 from the top: the lower left corner, where rows 3 and 4 both begin with RR.
    // That makes the group of four.
    GXProto::PZGame::Instance()->OnGridCellClick(board->GetGridCell(0, 4), 0);
    // The move's line is awaited as well, since the state may still be Turn straight after the
    // tap. The blank after the 1 keeps a move 10 from matching.
    ASSERT_TRUE(world.StepUntil([&] { return journey.Count("board level move 1 ") == 1 && inTurn(); }, 2000));
    // (No gem table here: the blocks score nothing; the journey checks the points.)
    EXPECT_EQ(journey.Count("board level move 1 cleared=4 "), 1);
    // The first tap took blocks from columns 0 and 1, so column 3 still has its two red blocks in
    // rows 3 and 4.
    GXProto::PZGame::Instance()->OnGridCellClick(board->GetGridCell(3, 4), 0);
    ASSERT_TRUE(world.StepUntil([&] { return game->gameState == S::Won; }, 2000));
    EXPECT_EQ(journey.Count("board level end win "), 1);
    EXPECT_EQ(journey.Count("level detail "), 1);
}

// Loading a level drops the icon loads a last level left in progress; icons already cached stay.
TEST(LevelFlow, LoadingALevelClearsTheBattleIconLoadsInProgress) {
    Engine::Testing::World world;
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    BattleIconPreloader* preloader = BattleIconPreloader::Instance();
    ASSERT_NE(preloader, nullptr);
    // The reference does not keep the image alive and turns false once the image is destroyed; a
    // plain pointer could not be checked afterwards.
    Engine::Ref<Engine::Image> busy(preloader->AllocateImage());
    // Shows that a load really is in progress; otherwise the check after the level's load would
    // pass without anything having been cleared.
    ASSERT_TRUE(preloader->IsLoading());
    GXGame::BuildBoardScene(11, false);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->levelToLoad = 11;
    // Waiting for Turn means the whole load has run, whichever of its steps does the clearing.
    ASSERT_TRUE(world.StepUntil([&] { return game->gameState == S::Turn; }, 2000));
    Engine::TextAssets::SetFolder("");
    EXPECT_FALSE(preloader->IsLoading());
    EXPECT_FALSE(busy) << "the hidden image goes with the load";
}

} // namespace

#include "battle/ui/BattleIconPreloader.h"
#include "engine/ui/Graphic.h"

namespace {

// A level's load clears the battle icon preloader: images still loading an earlier match's icons
// go before the level starts.
TEST(LevelFlow, ALevelsLoadClearsTheBattleIconPreloader) {
    Engine::Testing::World world;
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    // Fetched before the scene is built, so the image is taken before the level's load begins, as
    // one left from an earlier match would be.
    BattleIconPreloader* icons = BattleIconPreloader::Instance();
    ASSERT_NE(icons, nullptr);
    Engine::Ref<Engine::Image> busy(icons->AllocateImage());
    ASSERT_TRUE(icons->IsLoading());
    GXGame::BuildBoardScene(11, false);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->levelToLoad = 11;
    ASSERT_TRUE(world.StepUntil([&] { return game->gameState == S::Turn; }, 2000));
    Engine::TextAssets::SetFolder("");
    // Both sides are checked: the preloader no longer counts a load, and the image object itself
    // is gone.
    EXPECT_FALSE(icons->IsLoading());
    EXPECT_FALSE(busy);
}

} // namespace

#include "collapse/powers/TempAbilityHelp.h"
#include "engine/testing/UiTesting.h"

namespace {

// The level scene as the game builds it: the load pre-renders the board's background through the
// driver's canvas, and while a power picks cells a tap beside the board reaches the board's click
// catcher and cancels the picking; the catcher is hidden before and after.
TEST(LevelFlow, TheLevelScenePreRendersAndATapBesideTheBoardCancelsCellPicking) {
    Engine::Testing::World world;
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    GXGame::BuildBoardScene(11, false);
    // Creates the help before the level runs, so the catcher's state is checked with the help
    // already in the scene.
    GXProto::TempAbilityHelp::Get();
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->levelToLoad = 11;
    // The board is there as soon as the scene is built, before any frame has run, so the catcher
    // can be checked in its first state.
    auto* board = GXGameBoard::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->backgroundClickDetector);
    Engine::GameObject* catcher = board->backgroundClickDetector->gameObject();
    EXPECT_FALSE(catcher->activeSelf()) << "off once the board is made";
    bool preRendered = false;
    const auto inTurn = [&] {
        // The camera exists only for a while during the load, so having seen it once is
        // remembered. Looking for it after the wait would find nothing.
        preRendered = preRendered || Engine::GameObject::Find("PZGameGUIPrerenderCamera") != nullptr;
        return game->gameState == S::Turn && GXProto::CollapseBoardBusy().empty();
    };
    ASSERT_TRUE(world.StepUntil(inTurn, 2000)) << GXProto::CollapseBoardBusy();
    Engine::TextAssets::SetFolder("");
    EXPECT_TRUE(preRendered) << "the load drew the background through the driver's canvas";
    EXPECT_EQ(Engine::GameObject::Find("PZGameGUIPrerenderCamera"), nullptr);

    GXProto::PZGame* driver = GXProto::PZGame::Instance();
    int noCell = 0;
    // Puts the driver into cell picking. The callback counts calls with a null cell, which is how
    // a cancelled pick is reported.
    driver->SelectGridCell([&](GXProto::PZGameGridCell* cell) { noCell += cell ? 0 : 1; }, nullptr, nullptr);
    // Showing the help is what brings up the catcher; the driver's picking mode alone has not been
    // shown to do so here.
    GXProto::TempAbilityHelp::Get()->Show("", "", 1, nullptr, false, false, false);
    EXPECT_TRUE(catcher->activeSelf());
    EXPECT_FLOAT_EQ(board->backgroundClickDetector->color().a, 0.75f);
    // Just inside the screen's lower left corner, beside the board.
    // The app's event system takes the taps.
    Engine::Testing::EnsureEventSystem();
    const Engine::Vector2 beside{4, 4};
    // Settles first that the corner hits the catcher, so a failure below lies in the cancelling
    // and not in where the tap landed. The second point is the middle of a 1080 × 1920 screen.
    ASSERT_EQ(Engine::Testing::ObjectAt(beside), catcher);
    ASSERT_NE(Engine::Testing::ObjectAt({540, 960}), catcher) << "the board lies over it";
    Engine::Testing::TapAt(beside);
    // The tap is worked off in the next frame, after which the callback has run.
    world.Step(1);
    EXPECT_EQ(noCell, 1) << "the waiting power is told no cell was picked";
    // Cancelling also takes the driver out of picking; without that the next tap would still be
    // taken as a choice of cell.
    EXPECT_EQ(driver->inputMode, GXProto::PZGame::InputMode::SwapBlocks);
    GXProto::TempAbilityHelp::Get()->Hide();
    EXPECT_FALSE(catcher->activeSelf());
}

} // namespace

#include "collapse/board/driver/PZGameCamera.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/platform/Screen.h"

namespace {

// The level scene gives the driver its clips: the fill sounds the gems' drop, a tap its match and
// the drop after the group its fall, on the driver's own source.
TEST(LevelFlow, TheLevelSceneSoundsTheFillTheTapAndTheFall) {
    Engine::Testing::World world;
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    // Counts and heard clips are kept for the whole process, so what earlier tests played has to
    // go.
    OrvCore::OrvSoundPlayer::ResetCounts();
    // Made before the scene so that the clips of the first fill are heard too.
    Engine::GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
    GXGame::BuildBoardScene(11, false);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->levelToLoad = 11;
    const auto inTurn = [&] { return game->gameState == S::Turn && GXProto::CollapseBoardBusy().empty(); };
    ASSERT_TRUE(world.StepUntil(inTurn, 2000)) << GXProto::CollapseBoardBusy();
    Engine::TextAssets::SetFolder("");
    // A reference to the live list: the match clip sounded after the tap is found through it
    // without asking again.
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "SFX_Gems_Drop"), 1) << "the first fill";
    GXProto::PZGame* driver = GXProto::PZGame::Instance();
    auto* source = driver->gameObject()->GetComponent<Engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // The fill has already sounded on this source, so the tap is measured as a difference. The
    // number takes in all one-shots, not just falls.
    const int fallsBefore = source->oneShotCount();
    driver->OnGridCellClick(GXProto::PZGameBoard::Instance()->GetGridCell(0, 4), 0);
    // Waits for the driver itself to be ready, by which time the blocks above the cleared group
    // have fallen and sounded.
    ASSERT_TRUE(world.StepUntil(
        [&] { return driver->GetPuzzleState() == GXProto::PZGame::PuzzleState::Ready; }, 2000));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "SFX_Gem_Match"), 1) << "the tapped group";
    EXPECT_EQ(source->oneShotCount() - fallsBefore, 2) << "the match, then the fall";
    ASSERT_TRUE(source->lastOneShot());
    // The last clip being the fall fixes the order: match first, then fall.
    EXPECT_EQ(source->lastOneShot()->name, "SFX_Gem_Fall");
}

// On a screen thinner than 9:16 the board is pre-rendered at its own scale and shrunk again after.
TEST(LevelFlow, AThinScreenPreRendersTheBoardUnshrunkAndShrinksItAfter) {
    Engine::Testing::World world;
    // Has to come before the scene is built, because the board takes its scale as it wakes. At the
    // same width, 1920 / 2400 gives the 0.8 expected below.
    Engine::Screen::SetResolution(1080, 2400);
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    GXGame::BuildBoardScene(11, false);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->levelToLoad = 11;
    auto* board = GXGameBoard::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetComponent<ScaleGameBoardForThinScreens>(), nullptr);
    EXPECT_NEAR(board->transform()->localScale().x, 0.8f, 1e-5f) << "shrunk as it wakes";
    std::vector<float> scalesWhileDrawn;
    const auto inTurn = [&] {
        // Samples the scale only in frames where the pre-render camera exists, since the board is
        // back at 0.8 before and after.
        if (Engine::GameObject::Find("PZGameGUIPrerenderCamera")) {
            scalesWhileDrawn.push_back(board->transform()->localScale().x);
        }
        return game->gameState == S::Turn && GXProto::CollapseBoardBusy().empty();
    };
    // The result is kept and checked later, so that the folder and the resolution are put back
    // even when the level does not reach its turn.
    const bool reached = world.StepUntil(inTurn, 2000);
    Engine::TextAssets::SetFolder("");
    Engine::Screen::SetResolution(1080, 1920);
    ASSERT_TRUE(reached) << GXProto::CollapseBoardBusy();
    // Without a sample the loop below would have nothing to check and would pass.
    ASSERT_FALSE(scalesWhileDrawn.empty());
    for (float scale : scalesWhileDrawn) {
        EXPECT_FLOAT_EQ(scale, 1.0f) << "drawn at the board's own scale";
    }
    EXPECT_NEAR(board->transform()->localScale().x, 0.8f, 1e-5f) << "shrunk again after the pre-render";
}

} // namespace

#include "ObstacleKit.h"
#include "engine/objects/Scene.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Enum.h"
#include "session/Session.h"
#include "session/economy/CurrencyManager.h"

namespace {

// A block whose countdown is over the moment it is asked: the countdown ends within the call
// that starts it.
class InstantCountdown : public GXProto::PZGameBlock {
public:
    bool HasEndOfTurnEffect() const override { return true; }
    // Reports the end to the game before it returns, so the game hears that the countdown is done
    // while it is still inside the call that started it. The instance check lets the block work on
    // a board without a level game.
    bool ProcessEndOfTurnEffect() override {
        if (GXGame::HasInstance()) {
            GXGame::Instance()->CountdownGemDone();
        }
        return true;
    }
};

TEST(LevelFlow, ACountdownOverWithinItsCallLetsTheLevelGoOn) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    // Built by hand and not through Level, because the picture needs a free cell, the dot at
    // column 2, row 2, for the countdown block.
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RRG/GYP/BP.", ", \"maxMoves\": 3");
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    driver->SetHostHandler(game);
    ASSERT_NE(CollapseTest::PlaceObstacle<InstantCountdown>(board, 2, 2, 1), nullptr);
    // The whole exchange happens inside this call: the countdown starts, reports its end and the
    // game moves on to the banner.
    game->SetGameState(S::Cooldown);
    // Only the countdown that ended counts: the routine it started is not left to report again.
    board->StopAllRoutines();
    EXPECT_EQ(game->gameState, S::TurnBanner);
    // The end came before the game could settle down to wait, so the waiting state must not be
    // entered afterwards; nothing would come to end it.
    EXPECT_EQ(recorder.Count("level state CountdownGems_Wait"), 0);
    EXPECT_TRUE(world.StepUntil([&] { return game->gameState == S::Turn; }, 600))
        << Engine::EnumToString(game->gameState);
}

// A level the health-pack check refuses goes back to the front end even with no scene flow: the
// front end scene is loaded directly.
TEST(LevelFlow, ARefusedLevelLeavesForTheFrontEndWithoutASceneFlow) {
    Engine::Testing::World world;
    int loads = 0;
    // Stands in for the real front end: loading the scene by its name just adds to the counter.
    world.AddScene(GXGame::FRONTENDSCENE_NAME, [&](Engine::Scene&) { ++loads; });
    // Loading the scene destroys what is not marked to stay, and the session and the player are
    // needed by all three cases.
    Engine::DontDestroyOnLoad(
        Engine::GameObject::Create("Session")->AddComponent<SessionManager>()->gameObject());
    PlayerInfoScript* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    Engine::DontDestroyOnLoad(player->gameObject());
    struct Case {
        bool success;
        int balance, loads;
    };
    // The loads are a running total: 1 after the empty balance, 2 after the failed reply, and
    // still 2 after the player with three packs, who may stay.
    for (const Case& c : {Case{true, 0, 1}, Case{false, 5, 2}, Case{true, 3, 2}}) {
        auto inventory = player->SaveData.ResourceData.CurrencyInventory();
        inventory["HealthPack"] = c.balance;
        player->SaveData.ResourceData.SetCurrencyInventory(inventory);
        GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        // The game has to outlive the load it causes, since the case destroys it by hand at its
        // end.
        Engine::DontDestroyOnLoad(game->gameObject());
        game->healthPackCheck = GXGame::HealthPackCheck::Pending;
        game->OnHealthPackReply(c.success, nullptr);
        // The load is carried out in the frames that follow the reply, not inside it.
        world.Step(2);
        EXPECT_EQ(loads, c.loads) << c.success << " " << c.balance;
        Engine::Object::DestroyImmediate(game->gameObject());
    }
}

// The balance is asked on the session of the level's start; when that session goes before its
// reply comes, the reply never will, and the level leaves instead of waiting on its load.
TEST(LevelFlow, ALevelWhoseHealthPackReplyIsLostLeavesInsteadOfWaiting) {
    Engine::Testing::World world;
    int loads = 0;
    world.AddScene(GXGame::FRONTENDSCENE_NAME, [&](Engine::Scene&) { ++loads; });
    CollapseTest::Recorder journey;
    SessionManager* sessions = Engine::GameObject::Create("Session")->AddComponent<SessionManager>();
    Engine::DontDestroyOnLoad(sessions->gameObject());
    // Session, login and player are set up as finished by hand. Without a session, as in the level
    // 11 test above, the level starts with no balance to wait for.
    sessions->session = std::make_unique<Session>();
    sessions->loginFinished = true;
    sessions->state = SessionManager::States::READY;
    PlayerInfoScript* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    Engine::DontDestroyOnLoad(player->gameObject());
    player->IsInitialized = true;
    Engine::DontDestroyOnLoad(
        Engine::GameObject::Create("Currency")->AddComponent<CurrencyManager>()->gameObject());
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    GXGame::BuildBoardScene(11, false);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->levelToLoad = 11;
    ASSERT_TRUE(world.StepUntil([&] { return game->gameState == S::LoadingLevel; }, 600));
    ASSERT_EQ(game->healthPackCheck, GXGame::HealthPackCheck::Pending) << "asked, not yet answered";
    // Drops the session while its request is still open, so the reply has no one left to go to and
    // the check would stay pending for ever.
    sessions->session.reset();
    EXPECT_TRUE(world.StepUntil([&] { return loads == 1; }, 600)) << Engine::EnumToString(game->gameState);
    Engine::TextAssets::SetFolder("");
    // Asked on the class and not on the game object, so the refusal can be read after the level's
    // scene has been left.
    EXPECT_TRUE(GXGame::StartRefused());
    EXPECT_EQ(journey.Count("level healthpacks ? leave"), 1);
    EXPECT_EQ(journey.Count("level start "), 0) << "the level never started";
    // Lets the requests still under way finish, so that none of them runs on into the next test.
    ASSERT_TRUE(world.StepUntil([] { return Engine::Http::PendingCount() == 0; }, 600));
}

} // namespace

namespace {

// A level loaded by index or by resource path: the board is idle until the level is handed over,
// the callback comes as it is, and the board takes it up in the next frame.
TEST(LevelFlow, ALevelLoadedByIndexOrPathIsHandedToTheBoardThenCallsBack) {
    for (const bool byPath : {false, true}) {
        Engine::Testing::World world;
        CollapseTest::Recorder journey;
        Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
        GXGame::BuildBoardScene(11, false);
        GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        // No levelToLoad is set, so the game stops here until LoadLevel is called.
        ASSERT_TRUE(world.StepUntil([&] { return game->gameState == S::WaitForLevelLoad; }, 600)) << byPath;
        GXProto::PZGame* driver = GXProto::PZGame::Instance();
        ASSERT_EQ(game->PuzzleGame(), driver) << "the registry's puzzle game is the board's driver";
        int calls = 0;
        // This and the board state below start at values the checks do not expect, so a callback
        // that recorded nothing would be noticed.
        S stateAtCall = S::None;
        GXProto::PZGame::PuzzleState boardAtCall = GXProto::PZGame::PuzzleState::Play;
        const auto callback = [&] {
            ++calls;
            stateAtCall = game->gameState;
            boardAtCall = driver->GetPuzzleState();
        };
        if (byPath) {
            game->LoadLevel("Levels/Level11", true, callback);
        } else {
            game->LoadLevel(11, true, callback);
        }
        // Read straight after the call, with no frame in between: the board is made idle at once
        // and cannot go on with an older level.
        EXPECT_EQ(driver->GetPuzzleState(), GXProto::PZGame::PuzzleState::None) << byPath;
        // A path carries no level number, so the index becomes -1.
        EXPECT_EQ(game->levelIndex, byPath ? -1 : 11);
        // Stops in the very frame of the callback, so the next single step is exactly the frame in
        // which the board takes up the level.
        ASSERT_TRUE(world.StepUntil([&] { return calls > 0; }, 600)) << byPath;
        EXPECT_EQ(stateAtCall, S::StartGame);
        EXPECT_EQ(boardAtCall, GXProto::PZGame::PuzzleState::None) << "the board starts a frame later";
        EXPECT_TRUE(game->IsInBattle());
        world.Step(1);
        EXPECT_EQ(game->gameState, S::Waiting);
        EXPECT_FALSE(game->levelJson) << "handed over and forgotten";
        ASSERT_TRUE(world.StepUntil([&] { return game->gameState == S::Turn; }, 2000)) << byPath;
        Engine::TextAssets::SetFolder("");
        EXPECT_EQ(GXProto::PZGameBoard::Instance()->Picture(), "YGBYG/GBYGB/BYGBY/RRYRG/RRBRY") << byPath;
        EXPECT_EQ(calls, 1);
        // A second load on the same board is heard once, like the first.
        EXPECT_EQ(journey.Count("board level start "), 1) << byPath;
        Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
        // By index in both passes, so the second pass also goes from a level loaded by path to one
        // loaded by number.
        game->LoadLevel(11, true, callback);
        ASSERT_TRUE(world.StepUntil([&] { return calls == 2; }, 600)) << byPath;
        ASSERT_TRUE(world.StepUntil([&] { return game->gameState == S::Turn; }, 2000)) << byPath;
        Engine::TextAssets::SetFolder("");
        // The recorder has listened since the start of the pass: one line for the first load and
        // one more for the second.
        EXPECT_EQ(journey.Count("board level start "), 2) << byPath;
    }
}

} // namespace
