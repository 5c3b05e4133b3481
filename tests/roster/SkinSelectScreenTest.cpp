// The skin select screen on a racer: each look's tile shows the one action its state allows (with
// the lock and new badges and the locked scale), the boost list counts the default look among the
// owned skins and hides itself after its time, a choice previews the look and asks the server to
// wear it, a preview the server did not confirm is undone when the screen goes without a request,
// and an unlock sends the table's price and changes nothing until the server has answered.
#include <gtest/gtest.h>

#include "loot/gacha/GachaEventDataManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "gear/boosts/BoostDataManager.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "loot/gacha/GachaManager.h"
#include "roster/CharacterSelectController.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "session/economy/QFResourceData.h"
#include "support/TableRows.h"
#include "ui/popups/UIToolTipController.h"

namespace RosterTest {
namespace {

using Screen = RosterSkinSelectController;
using Tile = RosterSkinSelectTileScript;
using ButtonState = SkinSelect::ButtonState;

// Fixture for the cases below: one racer with five skin rows plus a default look, Gold owned and
// worn. Skin choices and purchases are caught by replacement hooks that record each call, so a
// case reads sets, purchases and journey to see what the screen tried to do. The hooks capture
// this fixture, and TearDown has to put the saved ones back.
class SkinSelectScreen : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        // The key is dropped before marks->Load() below, so new-skin marks stored by an earlier
        // case cannot turn up here as badges or owed presentations.
        Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "SkinShardToken", "CurrencyCategory": "SkinShardToken"}])");
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a8": "!!SKIN_DEFAULT_1"},
            {"a0": "Look_1_Gold", "a8": "!!SKIN_GOLD_1"}, {"a0": "Look_1_Neon", "a8": "!!SKIN_NEON_1"},
            {"a0": "Look_1_Cash"}, {"a0": "Look_1_Loot"}, {"a0": "Look_1_Gone"}])");
        Reload(BoostDataManager::Instance(), R"([
            {"ID": "Boost_Two", "Name": "!!B2", "Type": "ConditionLimited", "BuffType": "Drift_Perc", "BoostResultValue1": "0.05"},
            {"ID": "Boost_Three", "Name": "!!B3", "Type": "ConditionLimited", "BuffType": "Jump_Perc", "BoostResultValue1": "0.05"}])");
        // The two rows ask for 2 and 3 skins. Gold and the default look make 2, so in the starting
        // state the first row is met and the second is not.
        Reload(SkinBoostsDataManager::Instance(), R"([
            {"id": "R1", "SkinBoostGroupID": "SBG_1", "SkinCount": 2, "BoostID": "Boost_Two"},
            {"id": "R2", "SkinBoostGroupID": "SBG_1", "SkinCount": 3, "BoostID": "Boost_Three"}])");
        // Display orders put the looks out of file order; the default always comes first.
        Reload(SkinDataManager::Instance(), R"([
            {"SkinID": "Neon", "SSGroupID": "SSGroup_1", "DisplayOrder": 2, "Cost": "SkinShardToken:25", "SkinVisualsID": "Look_1_Neon"},
            {"SkinID": "Gold", "SSGroupID": "SSGroup_1", "DisplayOrder": 1, "Cost": "SkinShardToken:25", "SkinVisualsID": "Look_1_Gold"},
            {"SkinID": "Cash", "SSGroupID": "SSGroup_1", "DisplayOrder": 3, "Cost": "HardCurrency:250", "SkinVisualsID": "Look_1_Cash"},
            {"SkinID": "Loot", "SSGroupID": "SSGroup_1", "DisplayOrder": 4, "SkinVisualsID": "Look_1_Loot"},
            {"SkinID": "Gone", "SSGroupID": "SSGroup_1", "DisplayOrder": 5, "SkinVisualsID": "Look_1_Gone"}])");
        // The default look comes from d1 of the group and has no row in the skin table, which is
        // why five skin rows give six tiles. d2 ties the group to the boost rows above.
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "!!SS_NAME_1", "d1": "Look_1", "d2": "SBG_1"},
            {"ID": "SSGroup_2", "a0": "!!SS_NAME_2"}, {"ID": "SSGroup_3", "a0": "!!SS_NAME_3"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_1", "a0": "1", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "1", "e8": "SSGroup_2"}, {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
        player->SaveData.ResourceData.Characters.clear();
        one = Own("Character_1");
        // Ownership is kept in two places that must agree: the racer's acquiredSkinIDs and the
        // player's Skins list filled below. Gold goes into both, and the worn look is set to
        // match.
        one->acquiredSkinIDs = {"Gold"};
        one->SkinID = "Gold";
        one->EquipSkin("Look_1_Gold");
        player->SaveData.ResourceData.Skins.push_back(SkinDataManager::Instance().GetData("Gold", true));
        marks = Engine::GameObject::Create("Marks", root->transform())->AddComponent<NewSkinsStackManager>();
        marks->Load();
        savedLoot = CharacterSelectUtils::AvailableLootEvents;
        // Loot and Gone both lack a Cost; the difference is that this list names Loot under an
        // event. That makes the first tile GetInLoot and leaves the second Unavailable.
        CharacterSelectUtils::AvailableLootEvents = [] {
            return std::vector<std::pair<std::string, std::vector<std::string>>>{{"Loot_Event", {"Loot"}}};
        };
        savedSetSkin = Screen::SendSetSkin();
        // Answers inside the call itself, with serverAgrees read at that moment, so a case can
        // change the reply between choices. A missing skin ID stands for the default look and is
        // logged as <default>, for example "Character_1 <default>".
        Screen::SendSetSkin() = [this](const CharacterItem& w, const std::optional<std::string>& id,
                                       std::function<void(bool)> done) {
            sets.push_back(w.ID + " " + id.value_or("<default>"));
            if (done) {
                done(serverAgrees);
            }
            return true;
        };
        savedPurchase = Tile::Purchase();
        // Unlike the skin choice hook, this one keeps the completion and does not run it, so a
        // case can look at the state between request and answer. A second purchase overwrites the
        // completion of the first.
        Tile::Purchase() = [this](const std::string& currency, int cost, const std::string& skin,
                                  std::function<void(bool)> done) {
            purchases.push_back(currency + ":" + std::to_string(cost) + " " + skin);
            pendingPurchase = std::move(done);
            return true;
        };
        // Keeps just the lines starting with "skin ", so journey.back() is not disturbed by other
        // logging.
        journeyToken = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("skin ")) {
                journey.push_back(line);
            }
        });
    }
    // The subscription and the hooks hold this fixture's address, so they are undone first. A hook
    // left in place would be called after the fixture is gone.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        Screen::SendSetSkin() = savedSetSkin;
        Tile::Purchase() = savedPurchase;
        CharacterSelectUtils::AvailableLootEvents = savedLoot;
        Engine::SettingsStore::DeleteKey(NewSkinsStackManager::NEW_SKINS_KEY);
        // The list holds records obtained from SkinDataManager, so it is emptied before that table
        // is unloaded.
        player->SaveData.ResourceData.Skins.clear();
        SkinDataManager::Instance().Unload();
        SkinBoostsDataManager::Instance().Unload();
        BoostDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }

    // Returns null when the screen on top is of another type, so callers check the result before
    // use. A case that expects a presentation to cover the screen uses Screen::Current() instead.
    Screen* Open() {
        Screen::Show(one);
        Settle();
        return dynamic_cast<Screen*>(manager->TopScreen());
    }
    // Looks up by visual ID and not by skin ID, because the default look has no skin row. Tiles
    // without a visual are passed over, and no match gives null.
    static Tile* TileOf(Screen& screen, const std::string& lookID) {
        for (auto& tile : screen.skinSelectTiles) {
            if (tile && tile->skinVisual && tile->skinVisual->ID() == lookID) {
                return tile.Get();
            }
        }
        return nullptr;
    }
    // Reads the part's own switch and ignores its parents: a part switched on inside a hidden
    // parent still counts as shown. A null part counts as not shown.
    static bool Shown(const Engine::Ref<Engine::GameObject>& part) { return part && part->activeSelf(); }
    // The action button a tile shows: "unlock", "loot", "unavailable", "" for none; more than one
    // reads as all of them.
    static std::string ActionShown(const Tile& tile) {
        // Joins the names with a plus sign, so a tile wrongly showing two buttons gives
        // "unlock+loot" and fails the comparison with either single name.
        std::string shown;
        for (const auto& [name, part] : {std::pair{"unlock", tile.unlockButton}, std::pair{"loot", tile.lootButton},
                                         std::pair{"unavailable", tile.unavailableButton}}) {
            if (Shown(part)) {
                shown += shown.empty() ? name : std::string("+") + name;
            }
        }
        return shown;
    }
    static float Scale(const Tile& tile) { return tile.skinItemScaleRoot->transform()->localScale().x; }
    std::string Worn() const { return one->EquipedSkinVisual ? one->EquipedSkinVisual->ID() : std::string(); }

    NewSkinsStackManager* marks = nullptr;
    decltype(CharacterSelectUtils::AvailableLootEvents) savedLoot;
    Screen::SetSkinHook savedSetSkin;
    Tile::PurchaseHook savedPurchase;
    std::vector<std::string> sets, purchases, journey;
    // Stays empty until a purchase is requested and is not cleared when run, so a case must check
    // that it is set before calling it.
    std::function<void(bool)> pendingPurchase;
    bool serverAgrees = true;
    Engine::SubscriptionToken journeyToken = 0;
};

TEST_F(SkinSelectScreen, EachTileShowsTheActionItsStateAllowsInDisplayOrder) {
    marks->Add("Neon");                      // new, but not in the racer's list: still to buy
    marks->SetUnlockPresentationPlayed("Neon"); // so that opening plays no presentation
    // 10 of the 25 shards needed: the Neon tile stays purchasable, but its cost label shows the
    // balance in red.
    SetBalance("SkinShardToken", 10);
    Screen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->skinSelectTiles.size(), 6u);
    std::vector<std::string> order;
    for (auto& tile : screen->skinSelectTiles) {
        order.push_back(tile->skinVisual->ID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Look_1", "Look_1_Gold", "Look_1_Neon", "Look_1_Cash", "Look_1_Loot",
                                               "Look_1_Gone"}));

    struct Case {
        const char* look;
        ButtonState state;
        const char* action;
        bool lockIcon, newBadge;
        float scale;
        const char* cost;
    };
    // The scale tells three situations apart: 1.0 for the selected tile, 0.95 for an owned one
    // that is not selected, 0.75 for one not owned. Neon shows that the new badge takes the place
    // of the lock icon even while the look is still to be bought. The shard price reads as
    // balance/price, the gem price as the bare 250.
    const Case cases[] = {
        {"Look_1", ButtonState::Acquired, "", false, false, 0.95f, nullptr},
        {"Look_1_Gold", ButtonState::Acquired, "", false, false, 1.0f, nullptr}, // worn, selected
        {"Look_1_Neon", ButtonState::Purchasable, "unlock", false, true, 0.75f, "<color=#FF0000>10</color>/25"},
        {"Look_1_Cash", ButtonState::Purchasable, "unlock", true, false, 0.75f, "250"},
        {"Look_1_Loot", ButtonState::GetInLoot, "loot", true, false, 0.75f, nullptr},
        {"Look_1_Gone", ButtonState::Unavailable, "unavailable", true, false, 0.75f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        Tile* tile = TileOf(*screen, c.look);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->buttonState, c.state);
        EXPECT_EQ(ActionShown(*tile), c.action);
        EXPECT_EQ(Shown(tile->lockIcon), c.lockIcon);
        EXPECT_EQ(Shown(tile->stackIcon), c.newBadge);
        EXPECT_FLOAT_EQ(Scale(*tile), c.scale);
        // A null cost means the tile offers no purchase, so its cost label is not checked.
        if (c.cost) {
            EXPECT_EQ(tile->unlockCost->text(), c.cost);
        }
    }
    EXPECT_EQ(screen->lastClickedSkinSelectTile.Get(), TileOf(*screen, "Look_1_Gold"));
    // Gold and the default look, out of six tiles. The new mark on Neon does not count as owning
    // it.
    EXPECT_EQ(screen->skinsOwned->text(), "2/6");

    // The shard cost follows the balance while the screen is open.
    SetBalance("SkinShardToken", 25);
    // The label is brought up to date by a frame and not inside SetBalance. A balance equal to the
    // price is enough: 25/25 turns green.
    Frames(1);
    EXPECT_EQ(TileOf(*screen, "Look_1_Neon")->unlockCost->text(), "<color=#00FF00>25</color>/25");
}

// The default look counts as an owned skin: with n acquired skins a row is active from n + 1.
TEST_F(SkinSelectScreen, TheBoostListCountsTheDefaultLookAmongTheOwnedSkins) {
    struct Case {
        std::vector<std::string> acquired;
        std::vector<bool> active;
    };
    const Case cases[] = {
        {{}, {false, false}},
        {{"Gold"}, {true, false}},
        {{"Gold", "Neon"}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.acquired.size()) + " acquired");
        // Set before opening, since the rows are checked as the screen builds them. With Gold
        // alone the count is 1 + 1 = 2, which reaches the first row's 2 but not the second row's
        // 3.
        one->acquiredSkinIDs = c.acquired;
        Screen* screen = Open();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->skinBoostTiles.size(), 2u);
        int active = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& row = *screen->skinBoostTiles[i];
            EXPECT_EQ(row.isActive, c.active[i]) << "row " << i;
            EXPECT_EQ(row.boostStatus->text(),
                      OrvCore::OrvLocalization::Get(c.active[i] ? "!!SKINS_ACTIVE" : "!!SKINS_REQUIRES"));
            // Rows 0 and 1 show the required counts 2 and 3, hence i + 2. The number shown is the
            // requirement, not how many skins the racer has.
            EXPECT_EQ(row.boostStatusCount->text(), std::to_string(i + 2));
            EXPECT_EQ(row.boostDescription->color(), c.active[i] ? row.activeColor : row.inactiveDescColor);
            EXPECT_EQ(Shown(row.divLine), i == 0) << "the last row has no separator";
            active += c.active[i] ? 1 : 0;
        }
        EXPECT_EQ(screen->GetActiveSkinBoostInDisplay(), active);
        // The screen is popped and settled before the next round changes the owned skins, so each
        // round opens it anew.
        manager->QueuePop();
        Settle();
    }
}

TEST_F(SkinSelectScreen, TheBoostListOpensOnArrivalAndHidesItselfAfterItsTime) {
    Screen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->BoostListShown());
    EXPECT_EQ(screen->skinBoostButtonLabel->text(), OrvCore::OrvLocalization::Get("!!SKINS_HIDE_BOOSTS"));
    // Shown again automatically while open: the pending hide stops and the list stays.
    screen->ShowSkinBoosts(true, false);
    world.StepSeconds(screen->showBoostDuration + 0.5f);
    EXPECT_TRUE(screen->BoostListShown());

    screen->OnClickBoosts();
    EXPECT_FALSE(screen->BoostListShown());
    // The two steps straddle the limit: at the duration minus 0.5 s the list is still up, and 1 s
    // more brings it to the duration plus 0.5 s, when it must be gone.
    screen->ShowSkinBoosts(true, true);
    world.StepSeconds(screen->showBoostDuration - 0.5f);
    EXPECT_TRUE(screen->BoostListShown());
    world.StepSeconds(1.0f);
    EXPECT_FALSE(screen->BoostListShown());
    EXPECT_EQ(screen->skinBoostButtonLabel->text(), OrvCore::OrvLocalization::Get("!!SKINS_VIEW_BOOSTS"));
}

// Showing and hiding go by the rows' container: rows hidden inside a shown view are shown again,
// and a hide with the rows already hidden leaves the view as it is.
TEST_F(SkinSelectScreen, TheBoostListShowsAndHidesByItsRows) {
    Screen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->BoostListShown());
    // Switches the rows off behind the screen's back, so the container and the view around it
    // disagree. The hide request then has to do nothing, and BoostListShown() stays true because
    // it does not follow the container.
    screen->skinBoostContainer->SetActive(false);
    screen->ShowSkinBoosts(false, false);
    EXPECT_TRUE(screen->BoostListShown()) << "nothing to hide";
    screen->ShowSkinBoosts(true, false);
    // Checked through the whole hierarchy, because rows switched on inside a hidden parent would
    // still be invisible.
    EXPECT_TRUE(screen->skinBoostContainer->activeInHierarchy());
    EXPECT_EQ(screen->skinBoostButtonLabel->text(), OrvCore::OrvLocalization::Get("!!SKINS_HIDE_BOOSTS"));
    screen->OnClickBoosts();
    EXPECT_FALSE(screen->BoostListShown());
    EXPECT_EQ(screen->skinBoostButtonLabel->text(), OrvCore::OrvLocalization::Get("!!SKINS_VIEW_BOOSTS"));
}

// The info tip opens under the info button at the screen's top, as the screen's settings say.
TEST_F(SkinSelectScreen, TheTipsUseTheScreensOwnSettings) {
    Screen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The tip controller is created here because the case needs one to receive the tip and to read
    // its text and settings from.
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    screen->OnClickInfo();
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!SKINS_INFO"));
    ASSERT_NE(tips->currentConfig, nullptr);
    EXPECT_EQ(tips->currentConfig->tailDirection, UIToolTipController::TailDirection::Up);
    EXPECT_EQ(screen->skinInfoConfig.tailDirection, UIToolTipController::TailDirection::Up)
        << "the screen's settings are not changed by a shown tip";
}

TEST_F(SkinSelectScreen, AChoiceIsWornOnlyOnceTheServerConfirmsItAndAPreviewIsUndoneOnPopWithoutARequest) {
    struct Case {
        const char* name;
        bool serverAgrees;
        const char* look;
        const char* sent;
        const char* wornAfterPop;
    };
    const Case cases[] = {
        {"the default, confirmed", true, "Look_1", "Character_1 <default>", "Look_1"},
        {"an owned skin, confirmed", true, "Look_1_Neon", "Character_1 Neon", "Look_1_Neon"},
        {"refused: the confirmed look comes back", false, "Look_1_Neon", "Character_1 Neon", "Look_1_Gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neon is owned but carries no new mark, so opening the screen plays no presentation over
        // it.
        one->acquiredSkinIDs = {"Gold", "Neon"};
        // Each round starts again from Gold, because the round before may have left another look
        // on. Gold is also what the refused choice must fall back to.
        one->EquipSkin("Look_1_Gold");
        sets.clear();
        serverAgrees = c.serverAgrees;
        Screen* screen = Open();
        ASSERT_NE(screen, nullptr);
        Tile* tile = TileOf(*screen, c.look);
        ASSERT_NE(tile, nullptr);
        tile->OnClick();
        EXPECT_EQ(Worn(), c.look) << "previewed at once";
        EXPECT_EQ(screen->lastClickedSkinSelectTile.Get(), tile);
        EXPECT_TRUE(tile->isSelected());
        EXPECT_FALSE(TileOf(*screen, "Look_1_Gold")->isSelected());
        EXPECT_EQ(sets, std::vector<std::string>{c.sent});
        // This holds in the refused round too: the refusal has already come in, but the preview is
        // still worn, so the same look counts as chosen and no second request goes out.
        tile->OnClick();
        EXPECT_EQ(sets.size(), 1u) << "the worn look chosen again sends nothing";

        manager->QueuePop();
        Settle();
        // A confirmed look survives the pop, while the refused Neon gives way to Gold. The
        // restoring happens locally, as the request count below shows.
        EXPECT_EQ(Worn(), c.wornAfterPop);
        EXPECT_EQ(sets.size(), 1u) << "the pop sends nothing";
    }
}

TEST_F(SkinSelectScreen, AnUnlockSendsTheTablePriceAndChangesNothingUntilTheServerAnswers) {
    SetBalance("SkinShardToken", 25);
    Screen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tile* neon = TileOf(*screen, "Look_1_Neon");
    ASSERT_NE(neon, nullptr);
    // Enters after the confirmation step, so the request goes out directly. The price sent, 25
    // shards, is the Cost of Neon's table row.
    neon->OnClickUnlockConfirmed();
    EXPECT_EQ(purchases, std::vector<std::string>{"SkinShardToken:25 Neon"});
    EXPECT_EQ(neon->buttonState, ButtonState::Purchasable) << "nothing changes before the answer";
    EXPECT_EQ(player->SaveData.ResourceData.GetCurrencyAmount("SkinShardToken"), 25);

    // Refused: nothing changes and no presentation is queued.
    ASSERT_TRUE(pendingPurchase);
    pendingPurchase(false);
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen);
    EXPECT_EQ(neon->buttonState, ButtonState::Purchasable);
    // rfind with position 0 is a prefix test. Only the last line is looked at, and an empty
    // journey passes as well.
    EXPECT_TRUE(journey.empty() || journey.back().rfind("skin unlock", 0) != 0);

    // Granted: the server's update owns and marks the skin before the completion runs; the tile
    // follows the mark and the presentation of the new skin is queued.
    neon->OnClickUnlockConfirmed();
    // The order matters: the mark is what makes the tile look at its state again, and a marked
    // skin missing from the racer's list still reads as Purchasable. So ownership is recorded
    // first.
    one->acquiredSkinIDs.push_back("Neon");
    marks->Add("Neon");
    EXPECT_EQ(neon->buttonState, ButtonState::Acquired);
    pendingPurchase(true);
    EXPECT_EQ(journey.back(), "skin unlock Neon SkinShardToken:25");
    EXPECT_EQ(screen->unlockSkinIDs, std::vector<std::string>{"Neon"});
    // True after a purchase made on this screen, so the new look is selected once its presentation
    // ends. A skin presented on arrival leaves this false.
    EXPECT_TRUE(screen->selectAfterUnlock);
    EXPECT_FALSE(screen->BoostListShown());
}

TEST_F(SkinSelectScreen, AnUnplayedNewSkinPlaysItsPresentationFirstAndTheBoostListWaits) {
    marks->Add("Neon");
    Screen::Show(one);
    // A few frames are enough for the screen to queue the presentation. The screen is then fetched
    // through Current() because it need not be the one on top.
    Frames(3);
    Screen* screen = Screen::Current();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->unlockSkinIDs, std::vector<std::string>{"Neon"});
    EXPECT_FALSE(screen->selectAfterUnlock);
    EXPECT_FALSE(screen->BoostListShown()) << "no automatic boost list under the presentation";
}

// The server's records are the truth of what is owned: a racer's skins are the player's even when
// the saved state lists none, and a skin an update brings is marked new, its presentation owed,
// each time it is granted.
TEST_F(SkinSelectScreen, SkinsTheServerHoldsAreOwnedAndAGrantedOneIsMarkedNew) {
    QFResourceData& resources = player->SaveData.ResourceData;
    resources.Skins.clear();
    // An empty saved list still yields Gold, taken from the racer's acquired skins. Restoring
    // ownership this way must not mark the skin as new.
    resources.DeserializeSkins(Engine::Json::Array{});
    ASSERT_EQ(resources.Skins.size(), 1u);
    EXPECT_EQ(resources.Skins[0]->ID(), "Gold");
    EXPECT_EQ(marks->GetStackType("Gold"), SkinStackType::None) << "owned, not new";

    SkinData* neon = SkinDataManager::Instance().GetData("Neon", true);
    resources.AddSkinsLocal({neon}, nullptr);
    EXPECT_EQ(marks->GetStackType("Neon"), SkinStackType::New);
    EXPECT_EQ(marks->GetSkinIDsForUnlockPresentation("SSGroup_1"), std::vector<std::string>{"Neon"});
    EXPECT_TRUE(one->IsAcquiredSkin("Neon"));
    // Clears the mark but not the ownership, so the second grant meets a skin already owned. It
    // must mark it again without adding a second entry: Gold and Neon stay at 2.
    marks->Remove("Neon");
    resources.AddSkinsLocal({neon}, nullptr);
    EXPECT_EQ(marks->GetStackType("Neon"), SkinStackType::New)
        << "a skin granted again is shown as new again";
    EXPECT_EQ(resources.Skins.size(), 2u) << "and is owned once";
}

// A skin the inventory takes away drops its new mark with it: the badge and the roster count go,
// and its listeners hear it.
TEST_F(SkinSelectScreen, ASkinTakenFromTheInventoryLosesItsNewMark) {
    QFResourceData& resources = player->SaveData.ResourceData;
    SkinData* neon = SkinDataManager::Instance().GetData("Neon", true);
    resources.AddSkinsLocal({neon}, nullptr);
    ASSERT_EQ(marks->GetStackType("Neon"), SkinStackType::New);
    const int before = marks->GetNewSkinCount();
    std::vector<SkinStackType> heard;
    // Subscribed after the grant, so the list holds just what the removal causes.
    const auto token = marks->SubscribeToChanged("Neon", [&](SkinStackType state) { heard.push_back(state); });

    resources.RemoveSkinsLocal({"Neon"}, nullptr);
    EXPECT_EQ(marks->GetNewSkinCount(), before - 1);
    EXPECT_EQ(marks->GetStackType("Neon"), SkinStackType::Locked) << "neither marked nor owned";
    EXPECT_TRUE(marks->GetSkinIDsForUnlockPresentation("").empty());
    // The listener is told about the mark, which is now None, while GetStackType also weighs
    // ownership and therefore answers Locked for the same skin.
    EXPECT_EQ(heard, std::vector<SkinStackType>{SkinStackType::None});
    // The callback refers to the local list, so it has to be removed before the case returns.
    marks->UnsubscribeFromChanged("Neon", token);
}

// A skin found in loot leads, once the loot's details are known, to its loot event through the
// link walk; an event the server holds no details of leads nowhere.
TEST_F(SkinSelectScreen, ASkinsLootButtonWalksToItsLootEvent) {
    auto* links = Engine::GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    GachaDetailInfo held;
    held.ID = "E1";
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{held};
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<RosterSkinSelectTileScript>();
    // The unknown event goes first on purpose of the checks: the loop clears jumpLog but not
    // mGachaParam, so a value set by E1 could still be there if E9 came second.
    for (const char* event : {"E9", "E1"}) {
        SCOPED_TRACE(event);
        links->jumpLog.clear();
        tile->getInLootEvent = event;
        tile->OnGetGachaDetails(true);
        const bool known = std::string(event) == "E1";
        EXPECT_EQ(links->jumpLog.empty(), !known);
        EXPECT_EQ(links->mGachaParam, known ? "E1" : "");
    }
    // GachaInfo is static, so the held event is dropped to keep it out of later cases.
    GachaManager::Reset();
}

// The loot redirect names the event the look drops from by the event's own name, never its id.
TEST_F(SkinSelectScreen, TheLootRedirectNamesTheLootEventByItsName) {
    // Declared before the reload, so the table is unloaded on every way out of the case.
    TableRows::UnloadOnExit unload(GachaEventDataManager::Instance());
    TableRows::Reload(GachaEventDataManager::Instance(),
                      R"([{"ID": "GachaEvents_1", "Name": "!!GACHA_STARTER_BOX"}])");
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<RosterSkinSelectTileScript>();
    tile->getInLootEvent = "GachaEvents_1";
    const std::string text = tile->LootRedirectText();
    EXPECT_NE(text.find(OrvCore::OrvLocalization::Get("!!GACHA_STARTER_BOX")), std::string::npos) << text;
    EXPECT_EQ(text.find("GachaEvents_1"), std::string::npos) << text;
    // With no row there is no name to show, and the raw ID must not be used in its place.
    tile->getInLootEvent = "NoSuchEvent";
    EXPECT_EQ(tile->LootRedirectText().find("NoSuchEvent"), std::string::npos);
}

// A look priced in gems the player lacks offers the packs that cover the shortfall, and nothing
// is bought until they are.
TEST_F(SkinSelectScreen, AGemLookShortOfGemsOffersThePacksForTheShortfall) {
    // One gem short of the 250 asked, so the shortfall offered is exactly 1. The tile still counts
    // as Purchasable: the state depends on the look having a price, not on the balance.
    SetBalance("HardCurrency", 249);
    Screen* screen = Open();
    Tile* cash = screen ? TileOf(*screen, "Look_1_Cash") : nullptr;
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->buttonState, ButtonState::Purchasable);
    std::vector<std::string> offers;
    // The fixture's own journey list drops these lines because they do not start with "skin ", so
    // the case listens for itself. It unsubscribes before the checks, as the callback refers to a
    // local list.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.starts_with("store upsell ")) {
            offers.push_back(line);
        }
    });
    cash->OnClickUnlock();
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(offers, std::vector<std::string>{"store upsell 1"});
    EXPECT_TRUE(purchases.empty());
}

} // namespace
} // namespace RosterTest
