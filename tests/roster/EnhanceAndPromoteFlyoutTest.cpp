// What a next rarity brings (the enhance list, the popup's grids and tiles), and the hub's promote
// panel: its states by shards and rarity, its purchase step for every promote cost, and a granted
// promotion that closes the panel and refreshes the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Resources.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "navigation/BottomMenuController.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/moves/MoveTooltip.h"
#include "roster/promote/CharacterPromoteFlyout.h"
#include "roster/promote/PromotePopup.h"
#include "roster/promote/RosterSuperstarEnhancePopupController.h"
#include "store/StoreDataManager.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace RosterTest {
namespace {

using Enhance = RosterSuperstarEnhancePopupController;
using Type = EnhanceInfo::InfoType;

// Holds the shared data behind both fixtures of these tests: one superstar in three rarities
// (Character_1, Character_1b and Character_1c, all in SSGroup_1), plus Character_3, alone in
// SSGroup_3. The costs, moves and star counts asserted below come from these rows unless a test
// reloads a table, so a changed number here shifts expectations in several tests at once.
class NextRarity : public SuperstarHubFixture {
protected:
    // The base set-up runs first because the player, the screen manager and the default tables
    // come from it. The tables are then replaced, and last of all the owned racer is made again,
    // so that `one` is built from the rows loaded here and not from the earlier ones.
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        // Tokens has no category while Shard_1 is marked as a character shard. The flyout tests
        // lean on that split: shards are expected on their own bar and tokens as a price on the
        // button.
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Tokens"},
            {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"}])");
        // Kick carries 5 and the other two carry 10 on purpose. With equal figures the move-level
        // test could not tell the cap across all moves from the first move's own value.
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "5"}, {"ID": "Slam", "b0": "10"},
            {"ID": "Spin", "b0": "10"}])");
        // Rarity 2 adds two moves; rarity 3 adds none.
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_1", "a0": "1", "e5": "3", "f1": "Shard_1", "f4": "10", "f7": "Tokens:5", "c0": "Kick", "e8": "SSGroup_1"},
            {"ID": "Character_1b", "a0": "2", "e5": "3", "f1": "Shard_1", "f4": "20", "c0": "Kick", "c1": "Slam", "c2": "Spin", "e8": "SSGroup_1"},
            {"ID": "Character_1c", "a0": "3", "e5": "3", "f1": "Shard_1", "f4": "30", "c0": "Kick", "c1": "Slam", "c2": "Spin", "e8": "SSGroup_1"},
            {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
        player->SaveData.ResourceData.Characters.clear();
        one = Own("Character_1");
        Enhance::RegisterTemplate();
        // A Probe is registered under the purchase popup's screen name, so when the promote press
        // opens that screen a test can read the costs and the callback it was handed from the top
        // screen's InfoParam.
        RegisterScreen<Probe<7>>(CityUpsellPopup::kScreenName);
    }
    // The promote request is a static hook, and PromoteFlyout fills it with a lambda that holds
    // the fixture's `this`. It has to be emptied before the fixture goes, or a later send would
    // call into a dead object. MiscParams and the store table are loaded by a single test but
    // unloaded here, so they go even when that test stops early at an ASSERT.
    void TearDown() override {
        PromotePopup::SendPromoteRequest() = nullptr;
        MiscParams::Instance().Unload();
        StoreDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }
    // Reduces a list to its kinds, keeping order and duplicates, so one comparison checks which
    // entries there are, how many and in what sequence.
    static std::vector<Type> Types(const Enhance::EnhanceList& list) {
        std::vector<Type> out;
        for (const EnhanceInfo& entry : list) {
            out.push_back(entry.Type);
        }
        return out;
    }
};

TEST_F(NextRarity, TheListHoldsTheRarityEntryThenTheNewMovesOrTheMoveLevel) {
    // Rarity 1 lists Kick and rarity 2 lists Kick, Slam and Spin, so two moves are new and each
    // gets its own entry after the level cap. Between rarities 2 and 3 the moves are the same, so
    // a single move-level entry takes their place.
    EXPECT_EQ(Types(Enhance::GetSSEnhanceInfoAtNextRarity(Item("Character_1").get())),
              (std::vector<Type>{Type::MaxLevel, Type::NewMove, Type::NewMove}));
    EXPECT_EQ(Types(Enhance::GetSSEnhanceInfoAtNextRarity(Item("Character_1b").get())),
              (std::vector<Type>{Type::MaxLevel, Type::NewMoveLevel}));
    EXPECT_TRUE(Enhance::GetSSEnhanceInfoAtNextRarity(Item("Character_1c").get()).empty()) << "the top rarity";
    // The move-level entry names the cap every move can reach (10), not the first move's own row
    // value (5 here).
    const Enhance::EnhanceList levels = Enhance::GetSSEnhanceInfoAtNextRarity(Item("Character_1b").get());
    // The size is asserted, not just expected, because the next line indexes the second entry.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].Body, "Moves can be raised up to level 10.");
    EXPECT_TRUE(Enhance::GetSSEnhanceInfoAtNextRarity(nullptr).empty());
}

TEST_F(NextRarity, ThePopupPutsFiveEntriesOrMoreInTheScrollingGridAndHidesAMissingIcon) {
    // The switch lies between four and five entries, so both sides of it are listed. Zero is
    // included to show that an empty list still opens the popup, on the plain grid and without
    // tiles.
    const struct {
        std::size_t entries;
        bool scrolling;
    } cases[] = {{0, false}, {3, false}, {4, false}, {5, true}, {7, true}};
    for (const auto& c : cases) {
        Enhance::EnhanceList list(c.entries, EnhanceInfo(Type::NewMove, "title", "body"));
        Enhance::OpenEnhancePopup(one, list);
        Settle();
        // The cast gives null when some other screen is on top, so the ASSERT below ends the test
        // before anything is read through the pointer.
        auto* popup = dynamic_cast<Enhance*>(manager->TopScreen());
        ASSERT_NE(popup, nullptr) << c.entries;
        ASSERT_EQ(popup->tiles.size(), c.entries);
        // The two roots are checked as opposites: leaving both active, or neither, fails one of
        // these lines for every entry count.
        EXPECT_EQ(popup->ScrollableTileGrid_Root->activeSelf(), c.scrolling) << c.entries;
        EXPECT_EQ(popup->TileGrid_Root->activeSelf(), !c.scrolling) << c.entries;
        // Mirrors the expected choice of grid, so that each tile's parent can be compared with it.
        // A tile made in the hidden grid would fail both the parent check and the
        // active-in-hierarchy check.
        Engine::GameObject* grid =
            c.scrolling ? popup->ScrollableTileGrid_Root.Get() : popup->TileGrid_Root.Get();
        for (const auto& tile : popup->tiles) {
            EXPECT_EQ(tile->Title->text(), "title");
            EXPECT_FALSE(tile->Icon->gameObject()->activeSelf()) << "no sprite for the kind, no icon";
            EXPECT_EQ(tile->transform()->parent(), grid->transform()) << "made in the chosen grid";
            EXPECT_TRUE(tile->gameObject()->activeInHierarchy());
        }
        // The description's text has an <enhance> placeholder, and none of it may be left once the
        // popup is filled.
        EXPECT_EQ(popup->Description->text().find("<enhance>"), std::string::npos);
        // This popup keeps the frame's closed thin outline.
        ASSERT_TRUE(popup->popupFrame && popup->popupFrame->thinFrame &&
                    popup->popupFrame->thinFrame_OpenTop);
        EXPECT_TRUE(popup->popupFrame->thinFrame->activeSelf());
        EXPECT_FALSE(popup->popupFrame->thinFrame_OpenTop->activeSelf());
        // The frame's X closes it.
        ASSERT_TRUE(popup->popupFrame->buttonClose);
        ASSERT_TRUE(popup->popupFrame->buttonClose->gameObject()->activeInHierarchy());
        // The popup is closed at the end of each pass, so the next pass finds the popup it opened
        // itself. After Settle the old pointer is only compared, never read through, since the
        // closed screen may be gone.
        ASSERT_TRUE(Engine::Testing::Tap(popup->popupFrame->buttonClose->gameObject()));
        Settle();
        EXPECT_NE(manager->TopScreen(), popup);
    }
}

// The description names the superstar by its name and its title (not its alternative name), and
// adds the promotion hint only below the top rarity.
TEST_F(NextRarity, TheDescriptionNamesTheTitleAndHintsThePromotionOnlyWhenReady) {
    // Name, title and alternative name get three different keys, so finding the title and not
    // finding the alternative name are separate facts about the text.
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "!!SS_NAME_1", "a1": "!!SS_TITLE_1",
        "nm2": "!!SS_NAME_ALT_1"}])");
    // The rows link their group when they load.
    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "e5": "3", "c0": "Kick", "e8": "SSGroup_1"},
        {"ID": "Character_1c", "a0": "3", "e5": "3", "c0": "Kick", "e8": "SSGroup_1"}])");
    using OrvCore::OrvLocalization;
    // The expected pieces come from the same localization lookup that the game uses, so rewording
    // a text does not break the test.
    const std::string title = OrvLocalization::Get("!!SS_TITLE_1");
    const std::string alt = OrvLocalization::Get("!!SS_NAME_ALT_1");
    const std::string hint = OrvLocalization::Get("!!ROSTER_ENHANCE_INFO_EVO");
    const struct {
        const char* character;
        bool hinted;
    } cases[] = {{"Character_1", true}, {"Character_1c", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        // The player is left with one racer per pass; otherwise the second pass would hold two
        // rarities of the same superstar.
        player->SaveData.ResourceData.Characters.clear();
        auto character = Own(c.character);
        // Checks the precondition apart from the text. With rarities 1 and 3 in the table,
        // Character_1 still has a higher one to go to and Character_1c has none. If this line
        // fails, the tables are at fault and not the description.
        ASSERT_EQ(character->CanPromote(), c.hinted);
        const std::string text = Enhance::EnhanceDescription(*character);
        EXPECT_NE(text.find(title), std::string::npos) << text;
        EXPECT_EQ(text.find(alt), std::string::npos) << text;
        // Comparing the search result with the flag covers both directions: a hint that is lacking
        // below the top rarity and one that is shown at it.
        EXPECT_EQ(text.find(hint) != std::string::npos, c.hinted) << text;
    }
}

// The tile template gets the load fix-ups when the popup is set up: on a low-end device the parts
// tagged for removal are gone from every tile made of it.
TEST_F(NextRarity, SetupFixesTheTileTemplateUpBeforeAnyTileIsMade) {
    // The loaded tile is the shared template itself, not a copy, so the tag set on it below
    // reaches every tile made afterwards, in this test and in later ones.
    Engine::GameObject* tile = Engine::Resources::Load(Enhance::kTilePath);
    ASSERT_TRUE(tile);
    Engine::GameObject* desc = tile->GetComponent<EnhanceInfoTileController>()->Desc->gameObject();
    // Puts the template and the device flag back in its destructor, which also runs when an ASSERT
    // returns early. The flag's old value is taken when the guard is created, so the guard has to
    // stand before the line that forces low-end mode.
    struct Restore {
        Engine::GameObject* desc;
        bool low = OrvCore::OrvLODManager::forceLowEndDevice;
        ~Restore() {
            OrvCore::OrvLODManager::forceLowEndDevice = low;
            desc->tag = "Untagged";
            // Clearing the tag is not enough: the fix-up leaves the tagged part switched off on
            // the template, so it is also switched on again.
            desc->SetActive(true);
        }
    } restore{desc};
    // Tag and flag are both set before the popup opens, because its set-up is the moment when the
    // template is fixed up. Set later, they would leave the tiles unchanged.
    desc->tag = "DestroyInLow";
    OrvCore::OrvLODManager::forceLowEndDevice = true;
    Enhance::OpenEnhancePopup(one, Enhance::GetSSEnhanceInfoAtNextRarity(one.get()));
    Settle();
    auto* popup = dynamic_cast<Enhance*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    // Three tiles: the level cap and the two moves that rarity 2 adds. The untagged title serves
    // as the control, showing that just the tagged part was taken out and not the whole tile.
    ASSERT_EQ(popup->tiles.size(), 3u);
    for (const auto& made : popup->tiles) {
        EXPECT_FALSE(made->Desc->gameObject()->activeSelf());
        EXPECT_TRUE(made->Title->gameObject()->activeSelf());
    }
    // Closed while the template is still marked; the guard restores it afterwards, when the test's
    // scope ends.
    popup->OnClickClose();
    Settle();
}

// Adds the hub's promote panel to the rarity tables and catches its requests instead of sending
// them. A test presses the button, looks at `sent`, and then answers through `replies` whenever it
// likes, which lets it check the state before the answer, after a refusal and after a grant.
class PromoteFlyout : public NextRarity {
protected:
    void SetUp() override {
        NextRarity::SetUp();
        // Each request adds one entry to both vectors, so the same index gives the ID and the
        // callback that answers it. A test that clears one has to clear the other to keep them in
        // step.
        PromotePopup::SendPromoteRequest() = [this](const std::string& id, std::function<void(bool)> done) {
            sent.push_back(id);
            replies.push_back(std::move(done));
        };
    }
    // Presses the hub's own button and steps one frame before handing back the panel, which
    // belongs to the hub. Tests call it again after changing a balance, because the press makes
    // the panel read the balances anew.
    CharacterPromoteFlyout* Open(Hub* hub) {
        hub->OnClickPromoteFlyout();
        Frames(1);
        return hub->characterPromoteFlyout.Get();
    }
    std::vector<std::string> sent;
    std::vector<std::function<void(bool)>> replies;
};

// The panel's store button takes the player to the store, where the shard boxes are.
TEST_F(PromoteFlyout, TheStoreButtonOpensTheStoreFromTheBottomMenu) {
    BuildFrontEnd();
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterPromoteFlyout* flyout = Open(hub);
    ASSERT_NE(flyout, nullptr);
    Frames(30); // the parts panel the hub opened on has slid away
    // Found by object name, so renaming the button in the panel's template breaks this test.
    Engine::Transform* store = flyout->gameObject()->transform()->Find("StoreButton");
    ASSERT_NE(store, nullptr);
    // Asks the manager anew on each call, since the answer changes while the screens move, and
    // tolerates a moment with no top screen.
    const auto storeOnTop = [&] {
        return manager->TopScreen() && manager->TopScreen()->m_PrefabShortName == "frontEnd_store";
    };
    // Shows that the store is not on top yet; without this the wait below could succeed without
    // the tap having done anything.
    ASSERT_FALSE(storeOnTop());
    ASSERT_TRUE(Engine::Testing::Tap(store->gameObject()));
    EXPECT_TRUE(world.StepUntil(storeOnTop, 300));
}

TEST_F(PromoteFlyout, ThePanelShowsTheShardShortfallTheReadyButtonOrTheTopRarity) {
    // Character_1 costs 10 shards, so a balance of 4 fills 4 / 10 = 0.4 of the bar. The two stars
    // are those of the rarity the promotion leads to, not of the racer's present rarity 1.
    SetBalance("Shard_1", 4);
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterPromoteFlyout* flyout = Open(hub);
    ASSERT_NE(flyout, nullptr);
    EXPECT_EQ(flyout->val_Shards->text(), "<size=120%><color=#eb2700>4<size=100%><color=#ffffff> / 10");
    EXPECT_TRUE(flyout->CannotPromoteRoot->activeSelf());
    EXPECT_FALSE(flyout->PromoteButton->activeSelf());
    EXPECT_FLOAT_EQ(flyout->shardFill, 0.4f);
    EXPECT_EQ(flyout->starsShown, 2);

    // Enough shards but not the tokens: the button shows in its disabled look and still reacts.
    SetBalance("Shard_1", 10);
    flyout = Open(hub);
    EXPECT_TRUE(flyout->PromoteButton->activeSelf());
    // With 10 of 10 shards the count gives way to the button, so its text has to be emptied and
    // not just left at the last shortfall.
    EXPECT_TRUE(flyout->val_Shards->text().empty());
    EXPECT_FALSE(flyout->buttonEnabledLook) << "short of the tokens: the disabled look";
    EXPECT_FALSE(flyout->PromoteVFX->activeSelf());
    SetBalance("Tokens", 5);
    flyout = Open(hub);
    EXPECT_TRUE(flyout->buttonEnabledLook);
    EXPECT_TRUE(flyout->PromoteVFX->activeSelf());
    // The row asks for 10 Shard_1 and 5 Tokens, and one of the two remains after the shards are
    // left out.
    EXPECT_EQ(flyout->shownCosts.size(), 1u) << "the shards have their own bar";

    // The top rarity: the max title and root, no button.
    player->SaveData.ResourceData.Characters.clear();
    // Populate is called directly with another racer, so the panel is tested apart from the hub,
    // which still shows Character_1. At the top there is no next rarity, and the three stars are
    // the racer's own.
    auto top = Own("Character_1c");
    flyout->Populate(top);
    EXPECT_TRUE(flyout->MaxTierRoot->activeSelf());
    EXPECT_FALSE(flyout->PromoteButton->activeSelf());
    EXPECT_EQ(flyout->starsShown, 3);
    EXPECT_FALSE(flyout->reqsGridObj->activeSelf());
}

// The second move shown is the first alternate ability when the kart mode has opponents use
// theirs, else the first class gem; a superstar with neither shows only its active move.
TEST_F(PromoteFlyout, TheSecondMoveIsTheAlternateAbilityInTheKartModeElseTheClassGem) {
    Reload(CharacterGemDataManager::Instance(),
           R"([{"ObstacleID": "Gem_1", "ObstacleType": "CharacterGem_Basic"}])");
    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "e5": "3", "f1": "Shard_1", "f4": "10", "c0": "Kick", "cc0": "Spin",
         "cg1": "Gem_1", "e8": "SSGroup_1"},
        {"ID": "Character_3", "a0": "2", "c0": "Slam", "c2": "Kick", "e8": "SSGroup_3"}])");
    // Runs before the guard below copies the hook, so what is put back at the end is the hook as
    // it stands after installation.
    RosterFeatureHooks::EnsureInstalled();
    struct HookGuard {
        decltype(RosterFeatureHooks::useOpponentActiveAbilities) kept =
            RosterFeatureHooks::useOpponentActiveAbilities;
        ~HookGuard() { RosterFeatureHooks::useOpponentActiveAbilities = kept; }
    } guard;
    // The hook captures this flag by reference, so changing it between passes changes the next
    // Populate without installing the hook again. The guard puts the old hook back at the end, so
    // the reference is not used after the test.
    bool alternates = false;
    RosterFeatureHooks::useOpponentActiveAbilities = [&alternates] { return alternates; };
    const struct {
        const char* character;
        bool alternates;
        std::vector<std::string> tips;
    } cases[] = {
        {"Character_1", false, {"Kick", "Gem_1"}},
        {"Character_1", true, {"Kick", "Spin"}},
        {"Character_3", false, {"Slam"}},
        {"Character_3", true, {"Slam"}},
    };
    CharacterPromoteFlyout* flyout = Open(Push(one, nullptr));
    ASSERT_NE(flyout, nullptr);
    // Character_1 has both an alternate ability and a gem, so its second tip follows the flag:
    // Gem_1 without it, Spin with it. Character_3 has neither and keeps its single tip, Slam, both
    // times, although its row lists Kick as well.
    for (const auto& c : cases) {
        alternates = c.alternates;
        player->SaveData.ResourceData.Characters.clear();
        flyout->Populate(Own(c.character));
        EXPECT_EQ(flyout->moveTips, c.tips) << c.character << " alternates=" << c.alternates;
    }

    // The first move is the first one equipped, not the first the row lists.
    player->SaveData.ResourceData.Characters.clear();
    auto equipped = Own("Character_3");
    std::shared_ptr<AbilityItem> kick;
    for (const auto& card : equipped->InnateCards) {
        if (card && card->AbilityID == "Kick") {
            kick = card;
        }
    }
    ASSERT_NE(kick, nullptr);
    // The first slot is left empty, so the panel has to skip it to reach Kick. Going by the row
    // would give Slam, and reading just the first slot would give nothing.
    equipped->AbilitySet = {nullptr, kick, nullptr};
    flyout->Populate(equipped);
    EXPECT_EQ(flyout->moveTips, (std::vector<std::string>{"Kick"}));
    // NextRarity's TearDown does not name the gem table, so the test unloads it itself.
    CharacterGemDataManager::Instance().Unload();
}

TEST_F(PromoteFlyout, ThePressHandsEveryCostToThePurchaseStepAndAGrantRefreshesTheHub) {
    // The one conversion turns 1 HardCurrency into 5 Tokens. That makes a token shortfall
    // something that can be bought, while a shard shortfall has no such row; the presses below
    // depend on this difference.
    Reload(StoreDataManager::Instance(), R"([{"PackageID": "Conversion_HC_to_Tokens", "Conversion": true,
        "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 1, "Convert_Currency_To": "Tokens",
        "CurrencyCountTo": 5}])");
    Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13}])");
    SetBalance("Shard_1", 10);
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterPromoteFlyout* flyout = Open(hub);
    ASSERT_NE(flyout, nullptr);

    // The tokens short: the purchase step offers the costs, and buying them sends.
    flyout->OnClickPromote();
    Settle();
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, CityUpsellPopup::kScreenName);
    const auto offered =
        manager->TopScreen()->InfoParam->Get<CityUpsellPopup::CostMap>(CityUpsellPopup::infoShortCostsList);
    EXPECT_EQ(offered, (CityUpsellPopup::CostMap{{"Shard_1", 10}, {"Tokens", 5}})) << "the shards go with them";
    EXPECT_TRUE(sent.empty());
    // The callback is copied out before the screen closes, because it is held in that screen's
    // parameters.
    const auto bought = manager->TopScreen()->InfoParam->Get<CityUpsellPopup::Callback>(CityUpsellPopup::infoCallback);
    manager->TopScreen()->CloseScreen();
    Settle();
    ASSERT_TRUE(bought);
    // Runs the callback as a finished purchase would, but without adding any tokens. The request
    // still goes out, so the send follows from the callback and not from a second look at the
    // balance.
    bought();
    ASSERT_EQ(sent, (std::vector<std::string>{"Character_1"})) << "the bought shortfall sends the promotion";
    // Both records are emptied together, so that replies[0] below belongs to the next request that
    // is sent.
    sent.clear();
    replies.clear();

    // Short of shards, which the store cannot convert into: nothing is offered or sent.
    SetBalance("Shard_1", 0);
    SetBalance("Tokens", 5);
    flyout->OnClickPromote();
    Settle();
    EXPECT_TRUE(sent.empty()) << "no shards and no way to buy them";
    EXPECT_NE(manager->TopScreen()->m_PrefabShortName, CityUpsellPopup::kScreenName);

    // With 10 shards and 5 tokens both costs are covered, so the press sends at once and the
    // purchase step is skipped.
    SetBalance("Shard_1", 10);
    SetBalance("Tokens", 5);
    flyout->OnClickPromote();
    ASSERT_EQ(sent, (std::vector<std::string>{"Character_1"}));
    replies[0](false);
    Frames(2);
    EXPECT_TRUE(hub->isPromoteFlyoutShown) << "a refusal changes nothing";

    // The promoted racer is put in the player's data before the grant is answered, since the hub's
    // refresh reads it from there. The panel still stands for Character_1, which is why the
    // journey line reads Character_1->Character_1b.
    player->SaveData.ResourceData.Characters.clear();
    Own("Character_1b");
    flyout->OnClickPromote();
    // A second reply shows that the refusal left the button usable and did not leave the panel
    // waiting.
    ASSERT_EQ(replies.size(), 2u);
    // The count is taken just before the grant, so the check below measures the one effect this
    // reply adds, whatever the hub played earlier.
    const int powerEffects = hub->IncreaseOVREffectsPlayed();
    // No frame is stepped between this reply and the checks after it: the journey line, the
    // animation flag and both effects have to be in place as soon as the callback returns.
    replies[1](true);
    EXPECT_EQ(JourneyWith("character promote"),
              (std::vector<std::string>{"character promote Character_1->Character_1b rarity 1->2"}));
    EXPECT_TRUE(hub->isLevelUpAnimationPlaying);
    EXPECT_TRUE(hub->PromoteVFX->activeSelf()) << "the hub's promotion effect plays";
    EXPECT_EQ(hub->IncreaseOVREffectsPlayed(), powerEffects + 1)
        << "with the power rise, as from the parts panel";
    // The course is checked at two times. One second after the grant the panel is closed and the
    // refresh is done; two seconds later the effect is off and the parts panel is the single open
    // flyout.
    world.StepSeconds(1.0f);
    EXPECT_FALSE(hub->isPromoteFlyoutShown);
    EXPECT_FALSE(hub->isLevelUpAnimationPlaying);
    EXPECT_EQ(hub->currentCharacter->ID, "Character_1b") << "the refresh reads the promoted racer";
    world.StepSeconds(2.0f);
    EXPECT_FALSE(hub->PromoteVFX->activeSelf()) << "and goes with the animation";
    EXPECT_TRUE(hub->isPartsFlyoutShown) << "which ends on the parts panel";
    EXPECT_EQ(OpenFlyouts(*hub), 1);
}

// What the panel computes is drawn: the shard icon, the bar, the button's look and prices, the
// stars (rebuilt, not piled up on a reopen) and one tooltip per move shown.
TEST_F(PromoteFlyout, ThePanelDrawsTheShardArtBarButtonLookPricesStarsAndMoveTooltips) {
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Tokens"},
            {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard", "IconTexture": "UI/Icons/Shard_1"}])");
    Engine::GameObject::Create("Resources", root->transform())->AddComponent<OrvCore::OrvResourceManager>();
    SetBalance("Shard_1", 10);
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    // Taken from the hub without opening it, so the sprites below are in place before the panel is
    // first filled.
    CharacterPromoteFlyout* flyout = hub->characterPromoteFlyout.Get();
    ASSERT_NE(flyout, nullptr);
    ASSERT_TRUE(flyout->PromoteButtonArt);
    const auto enabled = Engine::Sprite::Create("Enabled", {4, 4});
    const auto disabled = Engine::Sprite::Create("Disabled", {4, 4});
    flyout->PromoteButtonArt->ProgressSprite = enabled;
    flyout->PromoteButtonArt->DisabledSprite = disabled;
    // Gives the image a sprite of a different name, so the first opening has something that does
    // not match the shard's icon.
    flyout->shardArt->SetSprite(Engine::Sprite::Create("Other", {4, 4}));
    Open(hub);
    EXPECT_FALSE(flyout->shardArt->enabled()) << "another file: hidden until the shard's icon comes";
    // The panel recognises an icon it already shows by the sprite's name, here the prefix followed
    // by the currency's IconTexture path. A change to either part makes the image look like
    // another file, and the loop's checks would find it hidden.
    const auto shardIcon = Engine::Sprite::Create(
        std::string(OrvCore::OrvResourceManager::kODLSpritePrefix) + "UI/Icons/Shard_1", {4, 4});
    flyout->shardArt->SetSprite(shardIcon);
    // The test itself sets the icon and switches the image on, taking the place of the load that
    // would finish later.
    flyout->shardArt->SetEnabled(true);

    // The balance goes short, covered, short again, so a button that changes its look once and
    // then keeps it fails in the third pass.
    const struct {
        int tokens;
        bool enabledLook;
    } cases[] = {{0, false}, {5, true}, {2, false}};
    // Zero means that no pass has counted yet; from the second pass on, the count has to equal the
    // one before.
    std::size_t stars = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        SetBalance("Tokens", c.tokens);
        flyout = Open(hub);
        EXPECT_EQ(flyout->PromoteButtonArt->img_Background->sprite(), c.enabledLook ? enabled : disabled);
        // The tokens are the one price (the shards have their bar), red while short.
        const std::string price = flyout->PromoteButtonArt->val_PurchaseCost->text();
        // The amount is looked for right behind a closing tag bracket, because the price is rich
        // text with markup in front of the number.
        EXPECT_NE(price.find(">5"), std::string::npos) << price;
        EXPECT_EQ(price.find("fc5659") != std::string::npos, c.tokens < 5) << price;
        EXPECT_FLOAT_EQ(flyout->fillBar_Shards->fillPercent, 1.0f);
        // Already showing the shard's icon, the image keeps it (another file would hide it).
        EXPECT_TRUE(flyout->shardArt->enabled());
        EXPECT_EQ(flyout->shardArt->sprite(), shardIcon);
        const std::size_t now = flyout->RarityStarsGrid->transform()->childCount();
        EXPECT_GT(now, 1u);
        if (stars) {
            EXPECT_EQ(now, stars) << "a reopen rebuilds the stars";
        }
        stars = now;
        // One tooltip is expected in every pass. If the old ones were kept on a reopen, the second
        // pass would already find two children against one entry in moveTips.
        ASSERT_EQ(flyout->MovesGrid->childCount(), static_cast<int>(flyout->moveTips.size()));
        ASSERT_EQ(flyout->moveTips.size(), 1u);
        auto* tip = flyout->MovesGrid->GetChild(0)->gameObject()->GetComponent<MoveTooltip>();
        ASSERT_NE(tip, nullptr);
        EXPECT_FALSE(tip->val_Name->text().empty()) << "the tooltip is filled for the move";
    }
    SetBalance("Shard_1", 4);
    flyout = Open(hub);
    EXPECT_FLOAT_EQ(flyout->fillBar_Shards->fillPercent, 0.4f);
}

// The flyout's request, like the popup's, goes after the stats snapshot and the first cost.
TEST_F(PromoteFlyout, ThePromotionIsSentAfterTheStatsSnapshotAndTheFirstCost) {
    auto* analytics =
        Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    // Both start at values that a correct send cannot leave behind, so a hook that is never called
    // fails the checks instead of passing by default.
    bool snapshotAtSend = false;
    int costAtSend = -1;
    // Replaces the fixture's hook and reads the analytics inside it. Reading them after the press
    // would show that the snapshot and the cost were recorded, but not that this happened before
    // the send. The reply callback is dropped, so the request stays unanswered.
    PromotePopup::SendPromoteRequest() = [&](const std::string& id, std::function<void(bool)>) {
        sent.push_back(id);
        snapshotAtSend = analytics->StatsSnapshot().has_value();
        costAtSend = analytics->mCharacterUpgradeCost;
    };
    // Both costs are covered, so the press leads straight to the request without the purchase step
    // in between.
    SetBalance("Shard_1", 10);
    SetBalance("Tokens", 5);
    CharacterPromoteFlyout* flyout = Open(Push(one, nullptr));
    ASSERT_NE(flyout, nullptr);
    flyout->OnClickPromote();
    ASSERT_EQ(sent, (std::vector<std::string>{"Character_1"}));
    EXPECT_TRUE(snapshotAtSend);
    // The first cost is the shards, 10, not the 5 tokens. The line after it fixes the number as
    // well, so a reordered cost list cannot slip through by matching itself.
    EXPECT_EQ(costAtSend, flyout->Costs.front().CurrencyAmount());
    EXPECT_EQ(costAtSend, 10);
}

// Where more shards are: the event that drops them, by its name, a generic line when its row is
// missing, and the racer's own name when no event drops them.
TEST_F(PromoteFlyout, TheShardSourceNamesTheLootEventThatDropsTheShards) {
    Reload(GachaEventDataManager::Instance(),
           R"([{"ID": "Ev1", "Name": "Lucky Box", "Currency": "Tokens", "Cost": 1,
        "GachaPullOption_1": 1, "WeightsTable": "T1", "Priority": 1}])");
    // The loot event source is a replaceable function shared by the whole program, so the old one
    // is saved here and put back by the guard, together with the unloading of the event table.
    const auto saved = CharacterSelectUtils::AvailableLootEvents;
    struct Restore {
        decltype(CharacterSelectUtils::AvailableLootEvents) kept;
        ~Restore() {
            CharacterSelectUtils::AvailableLootEvents = kept;
            GachaEventDataManager::Instance().Unload();
        }
    } restore{saved};
    std::string event;
    // Returns each event's ID with the currencies it drops. It reads `event` on every call: an ID
    // gives one event that drops Shard_1, and an empty string gives no event at all.
    CharacterSelectUtils::AvailableLootEvents = [&event] {
        std::vector<std::pair<std::string, std::vector<std::string>>> events;
        if (!event.empty()) {
            events.push_back({event, {"Shard_1"}});
        }
        return events;
    };
    // Builds the expected line by putting the name in place of the six characters of <val1>. A
    // text without that marker comes back unchanged.
    auto named = [](const char* key, const std::string& name) {
        std::string text = OrvCore::OrvLocalization::Get(key);
        const std::size_t at = text.find("<val1>");
        return at == std::string::npos ? text : text.replace(at, 6, name);
    };
    CharacterPromoteFlyout* flyout = Open(Push(one, nullptr));
    ASSERT_NE(flyout, nullptr);

    event = "Ev1";
    flyout->Populate(one);
    ASSERT_NE(flyout->loot_jump_event, nullptr);
    EXPECT_EQ(flyout->val_GoToGacha->text(), named("!!GACHA_SHARDS_FOUND_IN_SPECIFIC", "Lucky Box"));
    // Needed beside the comparison above: if the text had no marker, both sides would be equal
    // without ever naming the event.
    EXPECT_NE(flyout->val_GoToGacha->text().find("Lucky Box"), std::string::npos);

    // The source still reports an event that drops the shards, but the table has no row for this
    // ID. There is then no name to show and nothing to jump to, so the event pointer has to go
    // back to null from the previous step.
    event = "Gone";
    flyout->Populate(one);
    EXPECT_EQ(flyout->loot_jump_event, nullptr);
    EXPECT_EQ(flyout->val_GoToGacha->text(),
              OrvCore::OrvLocalization::Get("!!GACHA_SHARDS_FOUND_IN_GENERIC"));

    // With no event at all the message moves to a different label, val_NoGacha, and names the
    // racer instead of an event.
    event.clear();
    flyout->Populate(one);
    EXPECT_EQ(flyout->loot_jump_event, nullptr);
    EXPECT_EQ(flyout->val_NoGacha->text(), named("!!GACHA_SHARDS_NOT_FOUND", one->Name()));
}

} // namespace
} // namespace RosterTest
