// The gear panel inside the superstar hub: its slot views come from their template with their taps
// bound to themselves, a tap opens the equip popup for that slot, and a risen tier plays the
// upgrade sequence over the hub, which closes itself and hands back; a granted tier raise closes the
// level-up popup and builds the new tier behind the sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Selectable.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/gearslots/RecipeDataManager.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/SuperstarHubFixture.h"
#include "roster/gear/GearEquipAllController.h"
#include "roster/gear/GearEquipController.h"
#include "roster/gear/GearTiles.h"
#include "gear/economy/RewardEntry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Layout.h"
#include "roster/gear/GearLevelUpController.h"
#include "roster/gear/GearRead.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "session/tiles/ItemTileScript.h"
#include "store/FindItemController.h"
#include "support/ItemTileTemplate.h"
#include "support/TableRows.h"
#include "ui/popups/BannerController.h"
#include "ui/input/InputLock.h"
#include "ui/tweens/UITweenController.h"

namespace RosterTest {
namespace {

class GearFlyout : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        saved = RosterSuperstarGearController::Sender();
        MiscParams::SetGantrekGearSlotCount(6);
        TableRows::Reload(CurrencyDataManager::Instance(),
                          R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
                              {"CurrencyID": "Gear_A_1", "CurrencyCategory": "Materials"},
                              {"CurrencyID": "Gear_B_1", "CurrencyCategory": "Materials"}])");
        TableRows::Reload(CharacterGearDataManager::Instance(), R"([
            {"id": "S1_1", "gid": "SSGroup_1", "t": 1, "c": "SoftCurrency:10", "pl": 5, "ps": 1,
             "s": [{"c": "Gear_A_1:1"}, {"c": "Gear_B_1:1"}, {"c": "Gear_A_1:1"}, {"c": "Gear_A_1:1"},
                   {"c": "Gear_A_1:1"}, {"c": "Gear_A_1:1"}]},
            {"id": "S1_2", "gid": "SSGroup_1", "t": 2}])");
        TableRows::Reload(RecipeDataManager::Instance(), "[]");
        player->SaveData.ResourceData.SetCurrencyToInventoryLocal("Gear_A_1", 1, nullptr);
        // The game's characters are racers; the hub hands its panels the racer.
        racer = std::make_shared<RacingCharacterItem>();
        racer->Populate("Character_1", 0);
        racer->isPlayerOwned = true;
        for (auto& owned : player->SaveData.ResourceData.Characters) {
            if (owned == one) {
                owned = racer;
            }
        }
    }
    void TearDown() override {
        RosterSuperstarGearController::Sender() = saved;
        RecipeDataManager::Instance().Unload();
        CharacterGearDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }
    template <class T> T* Top() const { return dynamic_cast<T*>(manager->TopScreen()); }
    static bool Shown(const Engine::Ref<Engine::Button>& button) {
        return button && button->gameObject()->activeInHierarchy();
    }
    std::shared_ptr<RacingCharacterItem> racer;
    RosterSuperstarGearController::Requests saved;
};

TEST_F(GearFlyout, ASlotTapOpensTheEquipPopupForThatSlot) {
    Hub* hub = Push(racer, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickGearFlyout();
    RosterSuperstarGearController* panel = hub->characterGearFlyout.Get();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->SlotController.size(), 6u);
    ASSERT_TRUE(panel->SlotController[0] && panel->SlotController[1]);
    EXPECT_EQ(GearRead::Value(panel->SlotController[0]->State), GearRead::kEquip);
    EXPECT_EQ(GearRead::Value(panel->SlotController[1]->State), GearRead::kFind);

    // The copy's button calls the copy, not the template.
    ASSERT_TRUE(panel->SlotController[1]->button);
    panel->SlotController[1]->button->onClick.Invoke();
    Settle();
    auto* popup = Top<GearEquipController>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Index, 1);
    EXPECT_EQ(popup->W, racer);
    EXPECT_EQ(popup->Mode, GearEquipController::PopupMode::MODE_CRAFT);
    EXPECT_EQ(popup->TargetGear, "Gear_B_1");
    EXPECT_EQ(popup->titleString, OrvCore::OrvLocalization::Get("!!GEAR_EQUIP_POPUP_HEADER"));
}

// A slot is tapped by the word it shows: its label belongs to its own button.
TEST_F(GearFlyout, ASlotsStateLabelNamesItsOwnButton) {
    Hub* hub = Push(racer, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickGearFlyout();
    // The panel slides in over the parts panel the hub opened with.
    world.StepSeconds(2);
    Settle();
    RosterSuperstarGearController* panel = hub->characterGearFlyout.Get();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->SlotController.size(), 6u);
    const struct {
        int slot;
        const char* key;
    } cases[] = {{0, "!!BTN_EQUIP"}, {1, "!!GEAR_SLOT_LABEL_FIND"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        RosterSuperstarGearSlotController* view = panel->SlotController[std::size_t(c.slot)].Get();
        ASSERT_TRUE(view && view->button);
        const auto found = Engine::Testing::FindTappablesByLabel(OrvCore::OrvLocalization::Get(c.key));
        EXPECT_NE(std::find(found.begin(), found.end(), view->button.Get()), found.end());
    }
    ASSERT_TRUE(Engine::Testing::TapButton(OrvCore::OrvLocalization::Get("!!GEAR_SLOT_LABEL_FIND")));
    Settle();
    auto* popup = Top<GearEquipController>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Index, 1);
}

// Equip all from what is in hand: whatever the server answers, input comes back, the stand's
// equip particles and the hub's power effect play, and the panel shows the slots' true state; a
// slot now equipped shows its item, and tapping the item opens the slot as tapping it would.
TEST_F(GearFlyout, EquipAllFromHandPlaysTheEffectsAndShowsTheEquippedItem) {
    Testing::ItemTileTemplate itemTiles;
    RosterFeatureHooks::EnsureInstalled();
    using Effect = RosterFeatureHooks::StandEffect;
    std::vector<Effect> effects;
    struct Restore {
        decltype(RosterFeatureHooks::playStandEffect) saved = RosterFeatureHooks::playStandEffect;
        ~Restore() { RosterFeatureHooks::playStandEffect = saved; }
    } restore;
    RosterFeatureHooks::playStandEffect = [&](Effect e) { effects.push_back(e); };
    std::vector<int> sentSlots;
    RosterSuperstarGearController::Requests::Done reply;
    RosterSuperstarGearController::Sender().multiEquip = [&](const std::string&,
                                                             const std::vector<int>& slots, auto done) {
        sentSlots = slots;
        reply = std::move(done);
        return true;
    };
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        racer->GearSlotState = std::vector<bool>(6, false);
        Hub* hub = Push(racer, nullptr);
        ASSERT_TRUE(hub);
        hub->OnClickGearFlyout();
        RosterSuperstarGearController* panel = hub->characterGearFlyout.Get();
        ASSERT_TRUE(panel && panel->SlotController[0]);
        effects.clear();
        const int powerEffects = hub->IncreaseOVREffectsPlayed();

        panel->OnTapUpgradeAll();
        // One helmet in hand for five slots that want it: only the first is sent.
        ASSERT_EQ(sentSlots, std::vector<int>{0});
        ASSERT_TRUE(InputLock::IsLocked());
        if (granted) {
            racer->GearSlotState[0] = true;
        }
        auto done = std::move(reply);
        done(granted, granted ? 0 : -7003);
        Settle();
        EXPECT_FALSE(InputLock::IsLocked());
        EXPECT_EQ(std::count(effects.begin(), effects.end(), Effect::EquipStuffParticles), 1);
        EXPECT_EQ(hub->IncreaseOVREffectsPlayed(), powerEffects + 1);
        RosterSuperstarGearSlotController* slot = panel->SlotController[0].Get();
        ASSERT_TRUE(slot && slot->itemArea);
        EXPECT_EQ(GearRead::Value(slot->State), granted ? GearRead::kEquipped : GearRead::kEquip);
        ItemTileScript* tile = slot->itemArea->GetComponentInChildren<ItemTileScript>(true);
        if (!granted) {
            EXPECT_FALSE(tile) << "nothing equipped, nothing shown";
            manager->QueuePop();
            Settle();
            continue;
        }
        ASSERT_TRUE(tile && tile->rewardEntry && tile->onClick);
        EXPECT_EQ(tile->rewardEntry->GetItemID(), "Gear_A_1");
        tile->onClick(tile->gameObject());
        Settle();
        auto* popup = Top<GearEquipController>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->Mode, GearEquipController::PopupMode::MODE_EQUIPPED);
        EXPECT_EQ(popup->Index, 0);
    }
}

TEST_F(GearFlyout, ARisenTierPlaysTheSequenceWithTheCompletedTiersItems) {
    // The stand's effects as the sequence asks for them.
    RosterFeatureHooks::EnsureInstalled();
    using Effect = RosterFeatureHooks::StandEffect;
    std::vector<Effect> effects;
    struct Restore {
        decltype(RosterFeatureHooks::playStandEffect) saved = RosterFeatureHooks::playStandEffect;
        ~Restore() { RosterFeatureHooks::playStandEffect = saved; }
    } restore;
    RosterFeatureHooks::playStandEffect = [&](Effect e) { effects.push_back(e); };
    Hub* hub = Push(racer, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickGearFlyout();
    RosterSuperstarGearController* panel = hub->characterGearFlyout.Get();
    ASSERT_TRUE(panel);
    // The tier rises while another screen is over the hub; the hub's focus notices it.
    manager->QueuePush("cover");
    Settle();
    racer->GearLevel = 2;
    manager->QueuePop();
    Settle();
    auto* sequence = Top<UpgradeSequenceController>();
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->currencyIDs, (std::vector<std::string>{"Gear_A_1", "Gear_B_1", "Gear_A_1", "Gear_A_1",
                                                                "Gear_A_1", "Gear_A_1"}));
    EXPECT_TRUE(panel->upgardeSequenceInProgress);
    ASSERT_TRUE(panel->introTween && panel->outroTween);
    EXPECT_EQ(panel->introTween->timesPlayed, 1) << "the panel makes way for the sequence";
    EXPECT_EQ(panel->outroTween->timesPlayed, 0);
    ASSERT_TRUE(hub->HideForUpgradeSeq && hub->ShowFromUpgradeSeq);
    EXPECT_EQ(hub->HideForUpgradeSeq->timesPlayed, 1) << "the hub fades out under the sequence";
    // One flying item per anchor, each showing its slot's item.
    ASSERT_EQ(sequence->gearTiles.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(sequence->gearTiles[i]);
        EXPECT_EQ(sequence->gearTiles[i]->shownItem, sequence->currencyIDs[i]) << i;
        EXPECT_EQ(sequence->gearTiles[i]->fadingGroup->alpha(), 1.0f) << i;
    }
    const int ovrEffects = hub->IncreaseOVREffectsPlayed();

    // After the arrows' second and six flights of 0.15 s, every item has flown; the banner and
    // the hub's effect wait for the second after that.
    world.StepSeconds(1.0f + 6 * 0.15f + 0.05f);
    for (const auto& tile : sequence->gearTiles) {
        EXPECT_EQ(tile->triggerTween->timesPlayed, 1);
    }
    EXPECT_EQ(hub->IncreaseOVREffectsPlayed(), ovrEffects);
    world.StepSeconds(1.0f);
    EXPECT_EQ(hub->IncreaseOVREffectsPlayed(), ovrEffects + 1);
    EXPECT_TRUE(sequence->bannerAnchor->GetComponentInChildren<BannerController>(true))
        << "the level-up banner";
    ASSERT_TRUE(hub->ShowFromUpgradeSeq);
    EXPECT_EQ(hub->ShowFromUpgradeSeq->timesPlayed, 0);

    // The sequence closes itself and the hub's focus ends it on the panel's side.
    world.StepSeconds(4);
    Settle();
    EXPECT_EQ(hub->ShowFromUpgradeSeq->timesPlayed, 1) << "the hub comes back as the sequence hands over";
    EXPECT_FALSE(Top<UpgradeSequenceController>());
    EXPECT_EQ(hub->ShowFromUpgradeSeq->timesPlayed, 1) << "and comes back as it leaves";
    EXPECT_EQ(panel->introTween->timesPlayed, 1);
    EXPECT_EQ(panel->outroTween->timesPlayed, 1) << "the panel comes back with the new tier";
    world.StepSeconds(0.3f);
    EXPECT_NEAR(panel->transform()->localScale().x, 0.65f, 1e-4f) << "at the size it was laid out at";
    EXPECT_EQ(std::count(effects.begin(), effects.end(), Effect::LevelUpStuffParticles), 1)
        << "the stand marks the gear's level-up";
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(GearFlyout, TheEquipAllPopupShowsTheCraftsMaterialsAndConsumesThemOnConfirm) {
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
                          {"CurrencyID": "SoftCurrency_Supply"},
                          {"CurrencyID": "Gear_A_1", "CurrencyCategory": "Materials"},
                          {"CurrencyID": "Gear_B_1", "CurrencyCategory": "Materials"},
                          {"CurrencyID": "Mat_Bolt", "CurrencyCategory": "Materials"}])");
    TableRows::Reload(RecipeDataManager::Instance(),
                      R"([{"ID": "Rec_B", "out": "Gear_B_1:1", "in": "Mat_Bolt:2,SoftCurrency_Supply:30"}])");
    player->SaveData.ResourceData.SetCurrencyToInventoryLocal("Mat_Bolt", 3, nullptr);
    player->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency_Supply", 30, nullptr);
    std::vector<std::string> sent;
    RosterSuperstarGearController::Requests::Unblock unblock;
    RosterSuperstarGearController::Requests::Done done;
    RosterSuperstarGearController::Sender().craft = [&](const std::string& recipe, auto test, auto) {
        sent.push_back("craft " + recipe);
        unblock = std::move(test);
        return true;
    };
    RosterSuperstarGearController::Sender().multiEquip = [&](const std::string&,
                                                             const std::vector<int>& slots, auto reply) {
        sent.push_back("multi " + std::to_string(slots.size()));
        done = std::move(reply);
        return true;
    };
    Hub* hub = Push(racer, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickGearFlyout();
    RosterSuperstarGearController* panel = hub->characterGearFlyout.Get();
    ASSERT_TRUE(panel);
    panel->OnTapUpgradeAll();
    Settle();
    auto* popup = Top<GearEquipAllController>();
    ASSERT_TRUE(popup);
    // Slot 0 takes the one A in hand, slot 1 is crafted; the other A slots find none left.
    EXPECT_EQ(popup->slotIndicesToEquip, (std::vector<int>{0, 1}));
    EXPECT_TRUE(popup->warningBlock->activeSelf());
    // Every reserved item that is no price is a material, in the order first reserved: the A
    // equipped from hand, then the craft's bolts.
    ASSERT_EQ(popup->materialTiles.size(), 2u);
    ItemTileScript* bolt = popup->materialTiles[1].Get();
    ASSERT_TRUE(popup->materialTiles[0] && popup->materialTiles[0]->rewardEntry && bolt && bolt->rewardEntry);
    EXPECT_EQ(popup->materialTiles[0]->rewardEntry->GetItemID(), "Gear_A_1");
    EXPECT_EQ(bolt->rewardEntry->GetItemID(), "Mat_Bolt");
    // The amount reads as held over needed, over the icon.
    std::string amount = bolt->numAmountText->text();
    for (auto open = amount.find('<'); open != std::string::npos; open = amount.find('<')) {
        amount.erase(open, amount.find('>', open) - open + 1);
    }
    EXPECT_EQ(amount, "3 / 2");
    EXPECT_EQ(bolt->itemNumberOrientation, ItemNumberOrientation::Overlapping);
    for (const char* currency : {"SoftCurrency_Supply", "Mat_Bolt"}) {
        EXPECT_TRUE(popup->HasResourceBar(currency)) << currency;
    }
    ASSERT_TRUE(popup->purchaseButton->gameObject()->activeSelf());
    EXPECT_EQ(popup->purchaseArt->currentPriceIconCurrencyData,
              CurrencyDataManager::Instance().GetData("SoftCurrency_Supply", true));
    // Two tiles of 200 with 10 between are taller than the window allows: it stops at 400 and scrolls.
    Frames(2);
    EXPECT_EQ(popup->gearListLayout->preferredHeight(), 400.0f);
    EXPECT_EQ(popup->gearListLayout->minHeight(), 400.0f);
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    popup->OnClickInfo();
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!GEAR_EQUIP_ALL_WARNING_TOOLTIP"));

    popup->OnClickCraft();
    Frames(1);
    ASSERT_EQ(sent, (std::vector<std::string>{"craft Rec_B"}));
    ASSERT_TRUE(unblock);
    unblock("9000");
    Frames(2);
    ASSERT_EQ(sent, (std::vector<std::string>{"craft Rec_B", "multi 2"}));
    const auto tiles = popup->gearTiles;
    done(true, 0);
    // The material fades out inside its effect, then each gear tile is collected.
    world.StepSeconds(0.15f);
    ASSERT_TRUE(bolt);
    Engine::Transform* holder = bolt->transform()->parent();
    ASSERT_TRUE(holder && holder->parent());
    EXPECT_TRUE(holder->parent()->GetComponent<GearMaterialEffect>())
        << "the tile sits in the effect's fading group";
    // Two flashes and the pause after them, then one collect each 0.2 s: the last one is out
    // before the popup closes.
    ASSERT_EQ(tiles.size(), 6u) << "a tile for every slot that equip-all weighed, hidden ones too";
    world.StepSeconds(0.3f + 0.2f * 5 + 0.05f - 0.15f);
    for (const auto& tile : tiles) {
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->collectTween->timesPlayed, 1);
    }
    EXPECT_TRUE(Top<GearEquipAllController>());
    world.StepSeconds(0.3f);
    Settle();
    EXPECT_FALSE(Top<GearEquipAllController>());
    EXPECT_FALSE(InputLock::IsLocked());
}

// A short ingredient of the recipe has its own find and craft buttons, each named by a caption of
// its own: find opens the find flow for the ingredient with what is held, craft has the open
// popup read what is held again.
TEST_F(GearFlyout, AnIngredientsFindAndCraftButtonsReachTheFindFlowAndThePopup) {
    Testing::ItemTileTemplate itemTiles;
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
                          {"CurrencyID": "SoftCurrency_Supply"},
                          {"CurrencyID": "Gear_A_1", "CurrencyCategory": "Materials"},
                          {"CurrencyID": "Gear_B_1", "CurrencyCategory": "Materials"},
                          {"CurrencyID": "Mat_Bolt", "CurrencyCategory": "Materials"}])");
    TableRows::Reload(RecipeDataManager::Instance(),
                      R"([{"ID": "Rec_B", "out": "Gear_B_1:1", "in": "Mat_Bolt:2,SoftCurrency_Supply:30"}])");
    player->SaveData.ResourceData.SetCurrencyToInventoryLocal("Mat_Bolt", 1, nullptr);
    struct Restore {
        decltype(FindItemController::OnFind) saved = FindItemController::OnFind;
        ~Restore() { FindItemController::OnFind = saved; }
    } restore;
    std::vector<std::pair<std::string, std::string>> finds;
    FindItemController::OnFind = [&finds](const std::string& key, const std::shared_ptr<RewardEntry>& item) {
        finds.emplace_back(key, item ? item->GetItemID() + " x" + std::to_string(item->Amount) : "");
    };
    Hub* hub = Push(racer, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickGearFlyout();
    RosterSuperstarGearController* panel = hub->characterGearFlyout.Get();
    ASSERT_TRUE(panel && panel->SlotController[1]);
    panel->SlotController[1]->OnTap();
    Settle();
    world.StepSeconds(0.5f);
    auto* popup = Top<GearEquipController>();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->gearCraftTileList.size(), 1u);
    RosterSuperstarGearCraftTileScript* bolt = popup->gearCraftTileList[0].Get();
    ASSERT_TRUE(bolt && bolt->findButton && bolt->craftButton);
    EXPECT_EQ(bolt->stock, 1);

    // Each caption names one button only: the popup's own craft button keeps "Craft".
    const struct {
        const char* key;
        Engine::Selectable* button;
    } captions[] = {{"!!GEAR_INGREDIENT_FIND", bolt->findButton.Get()},
                    {"!!GEAR_INGREDIENT_CRAFT", bolt->craftButton.Get()},
                    {"!!GEAR_SLOT_LABEL_CRAFT", popup->craftButton.Get()}};
    for (const auto& c : captions) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Engine::Testing::FindTappablesByLabel(OrvCore::OrvLocalization::Get(c.key)),
                  std::vector<Engine::Selectable*>{c.button});
    }

    ASSERT_TRUE(Engine::Testing::TapButton(OrvCore::OrvLocalization::Get("!!GEAR_INGREDIENT_FIND")));
    EXPECT_EQ(finds, (std::vector<std::pair<std::string, std::string>>{{"target_currency", "Mat_Bolt x1"}}));

    // A bolt came in meanwhile (the find flow is still over the popup, which has not refreshed):
    // the tile's craft has the popup fill its recipe again.
    player->SaveData.ResourceData.SetCurrencyToInventoryLocal("Mat_Bolt", 2, nullptr);
    ASSERT_EQ(popup->gearCraftTileList.size(), 1u);
    EXPECT_EQ(popup->gearCraftTileList[0]->stock, 1);
    ASSERT_TRUE(popup->gearCraftTileList[0]);
    popup->gearCraftTileList[0]->craftButton->onClick.Invoke();
    ASSERT_EQ(popup->gearCraftTileList.size(), 1u);
    ASSERT_TRUE(popup->gearCraftTileList[0]);
    EXPECT_EQ(popup->gearCraftTileList[0]->stock, 2);
    EXPECT_FALSE(popup->gearCraftTileList[0]->tappable) << "two held, two needed";
}

TEST_F(GearFlyout, AGrantedTierRaiseClosesThePopupAndBuildsTheNewTierBehindTheSequence) {
    RosterSuperstarGearController::Requests::Done reply;
    RosterSuperstarGearController::Sender().upgrade = [&](const std::string&, auto done) {
        reply = std::move(done);
        return true;
    };
    player->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency", 10, nullptr);
    racer->GearSlotState = std::vector<bool>(6, true);
    Hub* hub = Push(racer, nullptr);
    ASSERT_TRUE(hub);
    hub->OnClickGearFlyout();
    RosterSuperstarGearController* panel = hub->characterGearFlyout.Get();
    ASSERT_TRUE(panel && Shown(panel->upgradeButton));

    panel->OnTapUpgrade();
    Settle();
    auto* popup = Top<GearLevelUpController>();
    ASSERT_TRUE(popup);
    popup->OnTapUpgrade();
    ASSERT_TRUE(reply);
    // What the reply's handler does before the completion runs: the new tier, no slot equipped.
    racer->GearLevel = 2;
    racer->GearSlotState = std::vector<bool>(6, false);
    reply(true, 0);
    Settle();
    Frames(2);
    EXPECT_FALSE(Top<GearLevelUpController>());
    ASSERT_TRUE(Top<UpgradeSequenceController>());
    EXPECT_FALSE(panel->levelUpFlag);
    EXPECT_EQ(panel->gearLevelOnLastFocus, 2);
    // Tier 2 is the top row: no slot views remain behind the sequence.
    for (const auto& view : panel->SlotController) {
        EXPECT_FALSE(view);
    }
}

} // namespace
} // namespace RosterTest
