// The results screen of a pull on the code-built front end: the rewards in tiles (other rewards
// five to a tile), the count and the title, a superstar tile's bar and offer with its shards grid
// filled a moment later, and the buttons that leave for the roster or the loot screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "home/MenusFixture.h"
#include "loot/gacha/GachaSequenceController.h"
#include "loot/reveal/GachaResultController.h"
#include "loot/reveal/GachaRevealLayout.h"
#include "support/FightCardPresent.h"

namespace {

using MenusTest::MenusFixture;

// Currency rows the tests draw their rewards from. No row names the superstar group of Shard_G;
// SetUp gives it afterwards, so a test that reloads this table has to set the group again.
const char* kCurrencies = R"([
  {"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "EnergyCurrency_PVE", "Max": 50},
  {"CurrencyID": "Token_A"}, {"CurrencyID": "Token_B"},
  {"CurrencyID": "Shard_G", "CurrencyCategory": "CharacterShard"}
])";

class GachaResultScreen : public MenusFixture {
protected:
    // The order counts: the base fixture comes first, then the currency table, then the group on
    // the Shard_G row, which can be looked up only once the table is loaded. The result of GetData
    // is used without a check, so the row has to stay in kCurrencies.
    void SetUp() override {
        MenusFixture::SetUp();
        Reload(CurrencyDataManager::Instance(), kCurrencies);
        CurrencyDataManager::Instance().GetData("Shard_G", true)->SetCharacterShardGroupId("G");
        reveal = GachaRevealLayout::BuildRevealScene();
        Frames(1);
    }

    // Pushes the results screen through the manager's queue with its parameters under the keys
    // "rewards" and "gachaName", then lets the push finish. The cast gives nullptr when nothing is
    // on top or the top screen is of another type, which is why callers assert the result before
    // using it.
    GachaResultController* Open(const GachaResultController::RewardList& rewards, const std::string& name) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("rewards", rewards);
        info->Add("gachaName", name);
        manager->QueuePush(GachaResultController::PREFAB_NAME, info);
        Settle();
        return dynamic_cast<GachaResultController*>(manager->TopScreen());
    }
    static std::shared_ptr<RewardEntry> Reward(const std::string& id, int amount) {
        return std::make_shared<RewardEntry>(id, amount, 0);
    }

    // Not owned here. The loot button test reads its GachaMode; the other tests need just the
    // scene to be there.
    GachaSequenceController* reveal = nullptr;
};

// Twelve rewards cycle through four ids, so each id comes three times with amounts 1 to 12 running
// across them. Twelve at five to a tile gives tiles of 5, 5 and 2.
TEST_F(GachaResultScreen, OtherRewardsComeFiveToATileSortedWithTheCountAndTheTitle) {
    // The ids start in an order that is not alphabetical, so the sorted result below cannot come
    // from the push order.
    const char* ids[] = {"Token_B", "SoftCurrency", "Token_A", "HardCurrency"};
    GachaResultController::RewardList rewards;
    for (int i = 0; i < 12; ++i) {
        rewards.push_back(Reward(ids[i % 4], i + 1));
    }
    GachaResultController* screen = Open(rewards, " ");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->tileScripts.size(), 3u);
    const std::size_t sizes[] = {5, 5, 2};
    for (std::size_t t = 0; t < 3; ++t) {
        EXPECT_EQ(screen->tileScripts[t]->data.RewardEntries.size(), sizes[t]);
        // Tiles of other rewards keep the shard and poster part hidden; that part belongs to
        // superstar tiles.
        EXPECT_FALSE(screen->tileScripts[t]->ShardAndPosterDisplayGroup->activeSelf());
    }
    std::vector<std::string> order;
    for (const std::string& line : JourneyWith("gacha result ")) {
        // "gacha result " is 13 characters long, so the id starts at 13 and runs to the next
        // space: "gacha result HardCurrency 4" has that space at 25 and gives the 12 characters of
        // "HardCurrency".
        order.push_back(line.substr(13, line.find(' ', 13) - 13));
    }
    // Checks the order of the ids alone; the amounts were cut off above.
    EXPECT_EQ(order, (std::vector<std::string>{"HardCurrency", "HardCurrency", "HardCurrency", "SoftCurrency",
                                               "SoftCurrency", "SoftCurrency", "Token_A", "Token_A", "Token_A",
                                               "Token_B", "Token_B", "Token_B"}));
    // The count is of rewards pulled, 12, not of the three tiles they fill.
    EXPECT_EQ(screen->GachaCount->text(), "Results of 12 pulls");

    struct Title {
        const char* name;
        const char* shown;
    };
    // The first two names both end in the plain "Loot" title, while the third is a text key and
    // shows its translated text. No screen is closed between rounds, so each Open queues another
    // push.
    for (const Title& t : {Title{"", "Loot"}, Title{" ", "Loot"}, Title{"!!GACHA_STARTER_BOX", "Starter Box"}}) {
        SCOPED_TRACE(t.name);
        GachaResultController* again = Open(rewards, t.name);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->titleString, t.shown);
    }
}

TEST_F(GachaResultScreen, ASuperstarTileShowsItsBarAndOfferAndFillsItsShardsGridAMomentLater) {
    // The reward on the screen is a plain currency; the superstar tile is made by hand below, so
    // its numbers come from the test's data and not from the player's inventory.
    GachaResultController* screen = Open({Reward("SoftCurrency", 5)}, "");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->GachaResultTilePrefab);
    // A tile of a superstar marked new, reached by its shards: 130 of 100, offering activation.
    Engine::GameObject* go = Engine::Instantiate(screen->GachaResultTilePrefab.Get(), screen->Container->transform());
    go->SetActive(true);
    auto* tile = go->GetComponent<GachaResultTileScript>();
    GachaReveal::GachaResultTileData data;
    // Positions in the list of entries handed to Populate, so they have to stay inside the six
    // entries made below.
    data.RewardEntries = {0, 1, 2, 3, 4, 5};
    data.WrestlerId = "Character_G";
    data.GroupId = "G";
    // The three amounts have to agree: 100 before the pull plus 30 gained makes 130 now.
    data.InventoryShardAmount = 130;
    data.GachaShardAmount = 30;
    data.PreGachaInventoryShardAmount = 100;
    data.ShardCost = 100;
    data.Mode = GachaReveal::TileMode::Activate;
    auto entries = std::make_shared<GachaResultController::RewardList>();
    for (int i = 0; i < 6; ++i) {
        entries->push_back(Reward("Shard_G", 5));
    }
    tile->Populate(data, entries);
    // The text is not capped at the cost: it reads 130 of 100 although the bar cannot go past
    // full.
    EXPECT_EQ(tile->ProgbarVal->text(), "130 / 100");
    EXPECT_EQ(tile->ShardChangeVal->text(), "+30");
    // Counts the rewards behind the tile, six, not their shards, which are 6 times 5, or 30.
    EXPECT_EQ(tile->PullVal->text(), "x6");
    EXPECT_TRUE(tile->completeGlow->activeSelf());
    EXPECT_TRUE(tile->newStack->activeSelf()) << "activation is offered";
    // With an activation offered, View stays next to it and Promote is hidden.
    EXPECT_TRUE(tile->ButtonView->activeSelf());
    EXPECT_FALSE(tile->ButtonPromote->activeSelf());
    EXPECT_FLOAT_EQ(tile->progBarFillOldRect->rect().width, 0.0f) << "an offer draws the bar full";
    // The new part takes the whole track and the old part nothing, so the split between earlier
    // and gained shards is not drawn while an offer stands.
    EXPECT_FLOAT_EQ(tile->progBarFillNewRect->rect().width, tile->progBarTrackRect->rect().width);

    // The fill waits on a delay: still empty after 0.3 seconds, done by 0.6. A change to the delay
    // has to stay between the two or move these steps.
    EXPECT_FALSE(tile->shardsGridFilled());
    world.StepSeconds(0.3f);
    EXPECT_FALSE(tile->shardsGridFilled());
    world.StepSeconds(0.3f);
    EXPECT_TRUE(tile->shardsGridFilled());
    // Five tiles, the last standing for itself and the one left over.
    ASSERT_EQ(tile->ShardsGrid->transform()->childCount(), 5);
    // The grid keeps its own place in the tile, and its row is laid out in the same frame.
    auto* element = tile->ShardsGrid->GetComponent<Engine::LayoutElement>();
    ASSERT_NE(element, nullptr);
    // Without this flag a layout group on the parent would place the grid itself and override its
    // position in the tile.
    EXPECT_TRUE(element->ignoreLayout());
    Engine::Transform* grid = tile->ShardsGrid->transform();
    // The loop ends when childCount reaches 0, so each pass has to remove its child at once; a
    // removal put off to the end of the frame would keep it running for ever.
    while (grid->childCount() > 0) {
        Engine::Object::DestroyImmediate(grid->GetChild(0)->gameObject());
    }
    // Called directly, with no frame stepped before the positions are read, so the row has to be
    // laid out inside the call.
    tile->PopulateShardsGrid();
    ASSERT_EQ(grid->childCount(), 5);
    auto x = [&](int i) { return dynamic_cast<Engine::RectTransform*>(grid->GetChild(i))->anchoredPosition().x; };
    EXPECT_LT(x(0), x(1)) << "laid out without waiting for a frame";
    EXPECT_LT(x(3), x(4));
}

// Back on top after an activation was set aside for later, the screen reads every tile afresh: the
// gain has been taken in, so the bar no longer shows it, and the reservation is spent.
TEST_F(GachaResultScreen, FocusAfterAReservedActivationRefreshesTheTiles) {
    GachaResultController* screen = Open({Reward("Shard_G", 30)}, "");
    ASSERT_NE(screen, nullptr);
    Engine::GameObject* go = Engine::Instantiate(screen->GachaResultTilePrefab.Get(), screen->Container->transform());
    go->SetActive(true);
    auto* tile = go->GetComponent<GachaResultTileScript>();
    GachaReveal::GachaResultTileData data;
    data.RewardEntries = {0};
    data.WrestlerId = "Character_G";
    data.GroupId = "G";
    // 60 shards now, 30 of them from this pull, against a cost of 100: no offer, so the bar shows
    // an old part and a longer new part.
    data.InventoryShardAmount = 60;
    data.GachaShardAmount = 30;
    data.PreGachaInventoryShardAmount = 30;
    data.ShardCost = 100;
    data.Mode = GachaReveal::TileMode::View;
    auto entries =
        std::make_shared<GachaResultController::RewardList>(GachaResultController::RewardList{Reward("Shard_G", 30)});
    tile->Populate(data, entries);
    // The tile was made by hand, so it has to join the screen's list for the refresh on focus to
    // reach it.
    screen->tileScripts.emplace_back(tile);
    ASSERT_EQ(tile->ShardChangeVal->text(), "+30");
    ASSERT_LT(tile->progBarFillOldRect->rect().width, tile->progBarFillNewRect->rect().width);

    // A focus with no reservation has to leave the tile alone; without this step the test could
    // not tell a refresh on every focus from one caused by the reservation.
    screen->OnFocus();
    EXPECT_EQ(tile->ShardChangeVal->text(), "+30") << "nothing reserved, nothing refreshed";
    // Any character will do: it is a fresh one with no tie to Character_G, and the tile is
    // refreshed all the same.
    screen->ReserveCharacterActivation(CharacterItem::Create());
    screen->OnFocus();
    EXPECT_EQ(tile->ShardChangeVal->text(), "+0");
    EXPECT_FLOAT_EQ(tile->progBarFillOldRect->rect().width, tile->progBarFillNewRect->rect().width);
    // Cleared by the focus that used it, so the next focus is an ordinary one again.
    EXPECT_EQ(screen->presentationReservedCharacter, nullptr);
}

// View on a superstar tile plays the screen out and opens the player's racer of that tile.
TEST_F(GachaResultScreen, TheViewButtonClosesTheScreenAndOpensTheRacer) {
    auto racer = CharacterItem::Create();
    racer->ID = "Racer_G";
    // View looks the racer up among the player's own characters by id, so it has to be there
    // before the click.
    player->SaveData.ResourceData.Characters.push_back(racer);
    GachaResultController* screen = Open({Reward("SoftCurrency", 5)}, "");
    ASSERT_NE(screen, nullptr);
    Engine::GameObject* go = Engine::Instantiate(screen->GachaResultTilePrefab.Get(), screen->Container->transform());
    go->SetActive(true);
    auto* tile = go->GetComponent<GachaResultTileScript>();
    // Populate is skipped on this tile; the click is driven by the id written straight into its
    // data.
    tile->data.WrestlerId = "Nobody";
    tile->OnClickView();
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen) << "no racer of that id, nothing to view";
    // Drops the lines written so far, so the single roster push counted below can come only from
    // the second click.
    journey.clear();
    tile->data.WrestlerId = "Racer_G";
    tile->OnClickView();
    Settle();
    EXPECT_NE(manager->TopScreen(), screen);
    EXPECT_EQ(JourneyWith("screen push frontEnd_roster_ss").size(), 1u);
}

// Promote on a racer the race card holds shows the warning and keeps the screen; a free racer's
// promote leaves the screen for the promote flow.
TEST_F(GachaResultScreen, PromoteOnARacerLockedByTheRaceCardWarnsAndKeepsTheScreen) {
    // Declared first, so it stays alive until every step of the test has run.
    Testing::FightCardPresent fightCardPresent;
    auto racer = CharacterItem::Create();
    racer->ID = "Racer_G";
    racer->InFightCard = true;
    player->SaveData.ResourceData.Characters.push_back(racer);
    GachaResultController* screen = Open({Reward("SoftCurrency", 5)}, "");
    ASSERT_NE(screen, nullptr);
    Engine::GameObject* go = Engine::Instantiate(screen->GachaResultTilePrefab.Get(), screen->Container->transform());
    go->SetActive(true);
    auto* tile = go->GetComponent<GachaResultTileScript>();
    tile->data.WrestlerId = "Racer_G";
    // The tile is a real promote tile, so the race card is the one thing that stops this click.
    tile->data.Mode = GachaReveal::TileMode::Promote;
    tile->OnClickPromote();
    Settle();
    EXPECT_EQ(popups->Body->text(), "This racer is on your race card and cannot be promoted now.");
    EXPECT_EQ(manager->TopScreen(), screen) << "the screen stays";

    // Only a promote tile promotes.
    racer->InFightCard = false;
    // With the racer free again the mode alone has to stop the click, which tests this condition
    // apart from the race card.
    tile->data.Mode = GachaReveal::TileMode::View;
    tile->OnClickPromote();
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen);
    tile->data.Mode = GachaReveal::TileMode::Promote;
    tile->OnClickPromote();
    Settle();
    EXPECT_NE(manager->TopScreen(), screen) << "the screen closes for the promote flow";
}

TEST_F(GachaResultScreen, TheLootButtonClosesTheScreenAndEndsTheGachaMode) {
    // Set by hand so that finding None after the click shows the button reset it.
    reveal->GachaMode = GachaSequenceController::GachaModeEnum::Gacha;
    GachaResultController* screen = Open({Reward("SoftCurrency", 5)}, "");
    ASSERT_NE(screen, nullptr);
    screen->OnClickLootButton();
    Settle();
    EXPECT_EQ(reveal->GachaMode, GachaSequenceController::GachaModeEnum::None);
    // Either outcome is fine, an empty stack or some other screen below; what matters is that the
    // results screen is gone.
    EXPECT_TRUE(manager->TopScreen() == nullptr ||
                manager->TopScreen()->m_PrefabShortName != GachaResultController::PREFAB_NAME);

    // The buttons wait while the data is being refreshed.
    reveal->GachaMode = GachaSequenceController::GachaModeEnum::Gacha;
    // The first screen was closed by its button, so the second half needs a fresh one.
    screen = Open({Reward("SoftCurrency", 5)}, "");
    ASSERT_NE(screen, nullptr);
    screen->DataRefreshDone = false;
    screen->OnClickLootButton();
    Settle();
    // A click during the refresh changes nothing: neither the mode nor the top screen.
    EXPECT_EQ(reveal->GachaMode, GachaSequenceController::GachaModeEnum::Gacha);
    EXPECT_EQ(manager->TopScreen(), screen);
}

} // namespace
