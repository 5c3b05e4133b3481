// The hub's parts panel: its three slot tiles and the superstar's promotion section.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "city/CityUpsellPopup.h"
#include "core/data/OrvLocalization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "roster/SuperstarHubFixture.h"
#include "roster/parts/CharacterPartsFlyout.h"
#include "roster/parts/PartsPopupController.h"
#include "roster/parts/PartsTileScript.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/promote/PromotePopup.h"
#include "gear/economy/RewardEntry.h"
#include "store/FindItemController.h"
#include "support/TableRows.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace RosterTest {
namespace {

// The fixture gives each test one owned racer, "one", and replaces the promote request with a
// recorder, so a test decides when a request is answered and how. Screens that a tap would open
// are replaced by probes registered under their names, which lets a test read the parameters
// passed to them.
class PartsFlyout : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}, {"CurrencyID": "Tokens"},
            {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"}])");
        // The panel tests read these rows as promotion costs. f4 is the shard price (10, 20 and
        // 30), and f7 adds 5 Tokens for Character_1 alone, so Character_1b can be promoted on
        // shards only. The three rows share SSGroup_1 and Shard_1, and Character_1c is the one the
        // panel treats as the top rarity.
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_1", "a0": "1", "e5": "3", "f1": "Shard_1", "f4": "10", "f7": "Tokens:5", "e8": "SSGroup_1"},
            {"ID": "Character_1b", "a0": "2", "e5": "3", "f1": "Shard_1", "f4": "20", "e8": "SSGroup_1"},
            {"ID": "Character_1c", "a0": "3", "e5": "3", "f1": "Shard_1", "f4": "30", "e8": "SSGroup_1"},
            {"ID": "Character_3", "a0": "2", "e8": "SSGroup_3"}])");
        TableRows::Reload(WeaponDataManager::Instance(), R"([
            {"ID": "X1", "a5": "Red", "fam1": "Exhaust", "a7": "10"}])");
        // The hub hands its panels the racing form of its racer.
        CharacterItem::SetTypeToInstantiate<RacingCharacterItem>();
        player->SaveData.ResourceData.Characters.clear();
        // This comes after the table reload and the choice of item type, because the racer is made
        // from a row and should be the racing form.
        one = Own("Character_1");
        RegisterScreen<Probe<7>>(CityUpsellPopup::kScreenName);
        // Each request adds its id to sent and its callback to replies at the same index. Nothing
        // is answered until a test calls replies[i] with true or false.
        PromotePopup::SendPromoteRequest() = [this](const std::string& id, std::function<void(bool)> done) {
            sent.push_back(id);
            replies.push_back(std::move(done));
        };
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is removed before the fixture goes away. The
        // item type and the weapons also sit in state that outlives a single test.
        PromotePopup::SendPromoteRequest() = nullptr;
        CharacterItem::ResetTypeToInstantiate();
        player->SaveData.ResourceData.Weapons.clear();
        SuperstarHubFixture::TearDown();
    }
    // Goes through the hub's own click handler, as a player would. A test calls it again after
    // changing a balance to have the panel judged against the new amount.
    CharacterPartsFlyout* Open(Hub* hub) {
        hub->OnClickPartsFlyout();
        Frames(1);
        return hub->characterPartsFlyout.Get();
    }
    std::vector<std::string> sent;
    std::vector<std::function<void(bool)>> replies;
};

TEST_F(PartsFlyout, TheSlotTilesShowTheRacersPartsInHubLayout) {
    auto pipe = std::make_shared<WeaponItem>("X1", 2, 0, false);
    // The inventory key and the item's UniqueID are kept equal.
    pipe->UniqueID = "pipe";
    player->SaveData.ResourceData.Weapons.emplace_back("pipe", pipe);
    // The part is equipped before the hub is pushed, so the first fill of the panel already has it
    // to show.
    one->UpdateEquippedWeapon(pipe, int(WeaponType::Exhaust));
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterPartsFlyout* flyout = Open(hub);
    ASSERT_NE(flyout, nullptr);
    ASSERT_TRUE(flyout->engineTile && flyout->exhaustTile && flyout->wheelsTile);
    EXPECT_EQ(flyout->engineTile->gameObject()->name, "Engine");
    EXPECT_EQ(flyout->exhaustTile->gameObject()->name, "Exhaust");
    EXPECT_EQ(flyout->wheelsTile->gameObject()->name, "Wheels");
    // Compares shared pointers: the tile must hold the very item that was equipped, not an equal
    // copy.
    EXPECT_EQ(flyout->exhaustTile->weaponItem, pipe);
    EXPECT_EQ(flyout->exhaustTile->TileLayout(), PartsTileScript::PartsTileLayout::RosterHub);
    EXPECT_EQ(flyout->exhaustTile->Weapon_Type(), WeaponType::Exhaust);
    EXPECT_TRUE(flyout->exhaustTile->IsEquipped());

    // A slot tile opens the parts popup on its part.
    RegisterScreen<Probe<8>>(PartsPopupController::kShortName);
    // The probe is now registered under the popup's name, so the tap opens it and its InfoParam
    // shows what the tile handed over: the tapped part and the racer who wears it.
    flyout->exhaustTile->OnTapTile();
    Settle();
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, PartsPopupController::kShortName);
    EXPECT_EQ(manager->TopScreen()->InfoParam->Get<std::shared_ptr<WeaponItem>>("weaponItem"), pipe);
    EXPECT_EQ(manager->TopScreen()->InfoParam->Get<std::shared_ptr<CharacterItem>>("racingCharacter"), one);
    manager->TopScreen()->CloseScreen();
    Settle();

    // The popup hands back the racer after a change: the same tiles, filled again.
    PartsTileScript* before = flyout->exhaustTile.Get();
    // Emptying the slot changes only the racer. The tile is expected to follow once Populate runs.
    one->UpdateEquippedWeapon(nullptr, int(WeaponType::Exhaust));
    flyout->Populate(one);
    // The same pointer as before shows that a second Populate reuses the tile instead of building
    // another one over it.
    EXPECT_EQ(flyout->exhaustTile.Get(), before);
    EXPECT_NE(flyout->exhaustTile->weaponItem, pipe);
}

TEST_F(PartsFlyout, ThePromotionSectionFollowsShardsCostsAndTheTopRarity) {
    // The bar stops at full while the text keeps the real count: 4 of 10 fills 0.4, but 12 of 10
    // fills 1.0 and still reads 12. The find button depends on shards alone, so being short of
    // only the tokens hides it although promotion is still blocked.
    const struct {
        const char* what;
        const char* character;
        int shards, tokens;
        const char* count;
        float fill;
        bool canPromote, findShown;
    } cases[] = {
        {"short of shards", "Character_1", 4, 5, "<size=120%>4<size=100%> / 10", 0.4f, false, true},
        {"shards but not the tokens", "Character_1", 10, 0, "<size=120%>10<size=100%> / 10", 1.0f, false, false},
        {"everything", "Character_1", 12, 5, "<size=120%>12<size=100%> / 10", 1.0f, true, false},
        {"a single cost entry: only the shards decide", "Character_1b", 20, 0, "<size=120%>20<size=100%> / 20", 1.0f,
         true, false},
    };
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    for (const auto& c : cases) {
        // Leaves the case's racer as the only one owned, so racers from earlier cases cannot
        // affect the result.
        player->SaveData.ResourceData.Characters.clear();
        auto shown = Own(c.character);
        SetBalance("Shard_1", c.shards);
        SetBalance("Tokens", c.tokens);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Hub::kTabCharacterKey, shown);
        CharacterPartsFlyout* flyout = hub->characterPartsFlyout.Get();
        // The same panel is filled again for each case, so every expectation also checks that
        // nothing is left over from the case before.
        flyout->Populate(info);
        EXPECT_EQ(flyout->valShards->text(), c.count) << c.what;
        EXPECT_FLOAT_EQ(flyout->shardBar->fillPercent, c.fill) << c.what;
        EXPECT_EQ(flyout->canCurrentlyPromote, c.canPromote) << c.what;
        EXPECT_EQ(flyout->promoteVFX->activeSelf(), c.canPromote) << c.what;
        EXPECT_EQ(flyout->promoteButtonArt->isInteractive, c.canPromote) << c.what;
        EXPECT_EQ(flyout->shardFindButtonObj->activeSelf(), c.findShown) << c.what;
        EXPECT_TRUE(flyout->reqsGridRoot->activeSelf()) << c.what;
        EXPECT_FALSE(flyout->maxTierRoot->activeSelf()) << c.what;
    }

    player->SaveData.ResourceData.Characters.clear();
    auto top = Own("Character_1c");
    // 99 shards exceed the 30 in this racer's row, so the refusal below comes from the rarity and
    // not from a shortage. The last case also left the panel ready to promote, so this fill has to
    // turn that off.
    SetBalance("Shard_1", 99);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Hub::kTabCharacterKey, top);
    CharacterPartsFlyout* flyout = hub->characterPartsFlyout.Get();
    flyout->Populate(info);
    EXPECT_EQ(flyout->valShards->text(), OrvCore::OrvLocalization::Get("!!MAX"));
    EXPECT_TRUE(flyout->maxTierRoot->activeSelf());
    EXPECT_FALSE(flyout->reqsGridRoot->activeSelf());
    EXPECT_TRUE(flyout->shardFindButtonObj->activeSelf()) << "not ready at the top rarity";
    EXPECT_FALSE(flyout->canCurrentlyPromote);
}

TEST_F(PartsFlyout, PromotingSendsTheRequestOnlyWhenEverythingIsMet) {
    // Exactly the shard price, which counts as enough. Only the tokens are missing.
    SetBalance("Shard_1", 10);
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterPartsFlyout* flyout = Open(hub);
    ASSERT_NE(flyout, nullptr);
    flyout->OnClickPromote();
    Settle();
    EXPECT_TRUE(sent.empty()) << "short of the tokens the button does nothing";

    SetBalance("Tokens", 5);
    flyout = Open(hub);
    ASSERT_TRUE(flyout->canCurrentlyPromote);
    flyout->OnClickPromote();
    ASSERT_EQ(sent, (std::vector<std::string>{"Character_1"}));
    // A refusal. The frames that follow give a wrongly started effect time to appear before the
    // check.
    replies[0](false);
    Frames(2);
    EXPECT_FALSE(hub->PromoteVFX->activeSelf()) << "a refusal plays nothing";
    // The refusal must leave the button usable: a second click has to send a second request, hence
    // two stored replies.
    flyout->OnClickPromote();
    ASSERT_EQ(replies.size(), 2u);
    replies[1](true);
    // Checked with no frame in between, so the reply itself must start the effect.
    EXPECT_TRUE(hub->PromoteVFX->activeSelf()) << "a grant plays the hub's promotion";
}

TEST_F(PartsFlyout, TheShardControlAsksWhereTheRacersShardsAreFound) {
    std::vector<std::pair<std::string, std::string>> asked;
    FindItemController::OnFind = [&](const std::string& key, const std::shared_ptr<RewardEntry>& item) {
        // A missing item is recorded as "none", so it shows up as a failed comparison below and
        // not as a crash.
        asked.emplace_back(key, item ? item->GetItemID() + " x" + std::to_string(item->Amount) : "none");
    };
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterPartsFlyout* flyout = Open(hub);
    ASSERT_NE(flyout, nullptr);
    flyout->OnClickFindShard();
    FindItemController::OnFind = nullptr;
    // The request names the shard currency with an amount of 1, not the 10 that the promotion
    // costs.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{
                         {FindItemController::targetCurrency, "Shard_1 x1"}}));
}

// What the panel shows keeps clear of the caption and the close button, and a shard with no icon
// shows no blank square.
TEST_F(PartsFlyout, TheTilesCaptionCloseButtonAndShardCountKeepClearOfEachOther) {
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    CharacterPartsFlyout* flyout = Open(hub);
    ASSERT_NE(flyout, nullptr);
    using Engine::RectTransformUtility::WorldRect;
    const auto rectOf = [](Engine::Transform* t) {
        return WorldRect(dynamic_cast<Engine::RectTransform*>(t));
    };
    Engine::Transform* panel = flyout->transform();
    Engine::Transform* caption = panel->Find("Caption");
    Engine::Transform* close = panel->Find("Close");
    ASSERT_TRUE(caption && close && flyout->valShards);
    // Measures the attach points, which fix where the tiles go, so the check does not depend on
    // what the tiles contain.
    for (Engine::Transform* slot : {flyout->attachPointEngine.Get(), flyout->attachPointExhaust.Get(),
                                    flyout->attachPointWheel.Get()}) {
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(rectOf(slot).Overlaps(rectOf(caption))) << slot->gameObject()->name;
    }
    EXPECT_FALSE(rectOf(flyout->valShards->transform()).Overlaps(rectOf(close)));
    ASSERT_TRUE(flyout->shardArt);
    EXPECT_FALSE(flyout->shardArt->enabled()) << "the shard has no icon to show";
}

// A level-up short of coins sends nothing and offers the coins (the price, not the difference);
// once they are bought the offer's completion confirms again, and the merge goes out.
TEST_F(PartsFlyout, ALevelUpShortOfCoinsOffersThemAndConfirmsAgainOnceBought) {
    auto& owned = player->SaveData.ResourceData.Weapons;
    // Two copies of the same part, told apart only by their ids: one is levelled up and the other
    // is used up.
    for (const char* uid : {"target", "food"}) {
        auto part = std::make_shared<WeaponItem>("X1", 1, 0, false);
        part->UniqueID = uid;
        owned.emplace_back(uid, part);
    }
    // The sender is shared by the whole process. The destructor puts the saved one back even when
    // a failed ASSERT leaves the test early.
    struct RestoreSender {
        PartsPopupController::Requests saved = PartsPopupController::Sender();
        ~RestoreSender() { PartsPopupController::Sender() = saved; }
    } restore;
    std::vector<std::string> merges;
    // Records the levelled part and the first part used. It reports the request as sent but never
    // calls the reply, so the test ends at the sending.
    PartsPopupController::Sender().upgrade = [&merges](const std::string& uid, const std::vector<std::string>& used,
                                                       PartsPopupController::Requests::Replied) {
        merges.push_back(uid + " " + (used.empty() ? std::string() : used.front()));
        return true;
    };
    // The popup is built bare and its fields are set by hand, so the price is exactly the 500
    // given here and no table decides it.
    auto* popup = Engine::GameObject::Create("PartsPopup", root->transform())->AddComponent<PartsPopupController>();
    popup->racingCharacterItem = one;
    popup->weaponItem = player->SaveData.ResourceData.GetWeapon("target");
    popup->weaponsToConsume = {{"food", player->SaveData.ResourceData.GetWeapon("food")}};
    popup->partLevelUpCostSC = 500;
    SetBalance("SoftCurrency", 120);

    popup->OnTapLevelUpConfirm();
    Settle();
    EXPECT_TRUE(merges.empty()) << "nothing is sent short of coins";
    UIScreen* offer = manager->TopScreen();
    ASSERT_TRUE(offer && offer->InfoParam);
    ASSERT_EQ(offer->m_PrefabShortName, CityUpsellPopup::kScreenName);
    EXPECT_EQ(offer->InfoParam->Get<std::string>(CityUpsellPopup::infoLowCurrency), "SoftCurrency");
    // With 120 coins held the gap is 380, yet the offer must carry the full 500.
    EXPECT_EQ(offer->InfoParam->Get<int>(CityUpsellPopup::infoLowAmount), 500);

    // The balance has to rise before the callback runs, because the callback confirms again and a
    // balance still short would not let the merge out.
    SetBalance("SoftCurrency", 500);
    offer->InfoParam->Get<CityUpsellPopup::Callback>(CityUpsellPopup::infoCallback)();
    EXPECT_EQ(merges, (std::vector<std::string>{"target food"}));
}

} // namespace
} // namespace RosterTest
