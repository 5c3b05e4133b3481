// The parts popup: its inventory lists and their order, stepping through the racer's slots, the
// equip and promote requests with what they send, and what the popup does with the server's answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/tables/CharacterStatsDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponUpgradeCost.h"
#include "roster/PartsFixture.h"
#include "roster/parts/PartsPopupController.h"
#include "roster/parts/PartsPopupLayout.h"
#include "roster/parts/PartsTileScript.h"
#include "roster/parts/PartsTileTemplate.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "session/economy/WeaponMessages.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TableRows.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"

namespace RosterTest {
namespace {

using State = PartsPopupController::PartsPopupState;

// One recorded promote request. The consumed list is kept optional because the two ways to promote
// differ in it: the details pane sends no list, while the Evo confirm pane sends a list with the
// chosen copy.
struct SentPromote {
    std::string uid;
    std::optional<std::vector<std::string>> consumed;
};

// Fixture for the popup driven without a server. The three senders are replaced by recorders that
// keep the request and hold back its completion, so a test can look at the popup between the tap
// and the reply, then settle the reply itself with Answer().
class PartsPopup : public PartsFixture {
protected:
    // The base SetUp runs first because the popup is given the racer it prepares. The recorders
    // return true and store a completion in pending. There is one such slot, so a second request
    // before an Answer() replaces the first one's completion.
    void SetUp() override {
        PartsFixture::SetUp();
        PartsPopupController::Sender().equip = [this](const std::string& character, const std::string& uid,
                                                      int slot,
                                                      PartsPopupController::Requests::Replied done) {
            equips.push_back(character + " " + uid + " " + std::to_string(slot));
            // The lambda reads replyData through this when the answer is given, not when the
            // request is made. A test may therefore tap first and choose the reply's data
            // afterwards.
            pending = [this, done = std::move(done)](bool success) { done(success, replyData); };
            return true;
        };
        PartsPopupController::Sender().promote =
            [this](const std::string& uid, const std::optional<std::vector<std::string>>& consumed,
                   PartsPopupController::Requests::Replied done) {
                promotes.push_back({uid, consumed});
                pending = [this, done = std::move(done)](bool success) { done(success, replyData); };
                return true;
            };
        PartsPopupController::Sender().upgrade = [this](const std::string& uid,
                                                        const std::vector<std::string>& consumed,
                                                        PartsPopupController::Requests::Replied done) {
            std::string line = uid;
            for (const auto& c : consumed) {
                line += " " + c;
            }
            upgrades.push_back(line);
            pending = [this, done = std::move(done)](bool success) { done(success, replyData); };
            return true;
        };
        // The callback writes into this fixture, so the token is kept and TearDown unsubscribes
        // it; a line logged after the fixture is gone would otherwise reach a dead object.
        journeyToken =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
                // Balances the server moves have lines of their own; these tests follow the parts.
                if (line.rfind("balance changed ", 0) != 0) {
                    journey.push_back(line);
                }
            });
        // The component is added to an empty object, not made from the registered layout, so the
        // buttons, texts and stat line a test looks at have to be attached by that test. The
        // layout tests instantiate the real layout instead.
        popup = Engine::GameObject::Create("popup")->AddComponent<PartsPopupController>();
        popup->racingCharacterItem = racer;
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        PartsFixture::TearDown();
    }
    // Shows a part in the Equip state. The part is set before the state change, because entering
    // the state builds the inventory from it: the list is limited to its slot's type and leaves
    // the part itself out.
    void Open(const std::shared_ptr<WeaponItem>& part) {
        popup->weaponItem = part;
        popup->ChangeState(State::Equip, true);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> uids;
        for (const auto& part : popup->partsToShow) {
            uids.push_back(part->UniqueID);
        }
        return uids;
    }
    // Settles the request in flight. The completion is moved out and pending is cleared before the
    // call, so a request sent from inside the completion is stored as a new one instead of
    // overwriting the callable that is running. With no request in flight the assertion fails and
    // returns from this helper alone; the calling test goes on.
    void Answer(bool success) {
        auto done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done);
        done(success);
    }
    // Looks the id up in the save data, not in the popup's lists, so it tells whether a part was
    // really removed or kept.
    bool Owns(const std::string& uid) const { return player->SaveData.ResourceData.GetWeapon(uid) != nullptr; }

    PartsPopupController* popup = nullptr;
    // Equip requests as "<character> <part id> <slot>", for example "R pipe " followed by the
    // number of the exhaust slot.
    std::vector<std::string> equips;
    std::vector<SentPromote> promotes;
    // Upgrade requests as the target's id followed by the consumed ids, separated by spaces, for
    // example "target big small".
    std::vector<std::string> upgrades;
    // The reply's data the requests' completions get.
    std::string replyData;
    PartsPopupController::Requests::Done pending;
    // Journey lines in the order logged, less the balance lines. Several tests compare the whole
    // list, so an extra line from the popup fails them as surely as a missing one.
    std::vector<std::string> journey;
    Engine::SubscriptionToken journeyToken = 0;
};

// Four parts are owned: the exhaust being shown, two more exhausts and an engine. The level 9
// engine would come first if the list were not limited to the slot's type, and the shown part
// would stand between levels 5 and 2 if it were not left out.
TEST_F(PartsPopup, InventoryListsOwnedPartsOfTheSlotThenTheRowsNotOwned) {
    auto shown = Equip("X1", 3, "shown");
    Own("X1", 5, "x1b");
    Own("X2", 2, "x2");
    Own("E1", 9, "engine");
    Open(shown);
    EXPECT_EQ(popup->currentState, State::Equip);
    // Highest level first by default; the shown part and parts of other types stay out.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"x1b", "x2"}));
    for (const WeaponData* row : popup->unownedPartsToShow) {
        EXPECT_EQ(row->Tier, 1);
        EXPECT_EQ(row->Family, WeaponType::Exhaust);
        EXPECT_NE(row->NameKey(), "!!PIPE") << "a line the player owns is not offered as unowned";
    }
}

TEST_F(PartsPopup, TheInventoryLaysItsTilesSideBySide) {
    // Alike tiles on one spot could not be told apart by a tap: each one has its own place.
    PartsPopupLayout::Register();
    Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(PartsPopupLayout::kPartsPopupPath), nullptr);
    ASSERT_NE(copy, nullptr);
    auto* screen = copy->GetComponent<PartsPopupController>();
    ASSERT_TRUE(screen && screen->inventoryContentGrid);
    // No state has been entered on this copy, so the test turns the inventory pane on by itself.
    screen->inventoryPaneObj->SetActive(true);
    std::vector<Engine::RectTransform*> tiles;
    for (int i = 0; i < 4; ++i) {
        PartsTileScript* tile = PartsTileTemplate::Create(screen->inventoryContentGrid.Get());
        ASSERT_NE(tile, nullptr);
        tiles.push_back(dynamic_cast<Engine::RectTransform*>(tile->transform()));
        ASSERT_NE(tiles.back(), nullptr);
    }
    // Positions come from the layout pass, so it is forced here; without it the tiles would be
    // compared before the grid had placed them.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
        dynamic_cast<Engine::RectTransform*>(screen->inventoryContentGrid.Get()));
    // Compares each pair once, six pairs for four tiles. Two tiles are apart when their distance
    // reaches 240 across or 280 down; one axis is enough, since neighbours in a row share their
    // height and neighbours in a column share their x.
    for (std::size_t a = 0; a < tiles.size(); ++a) {
        for (std::size_t b = a + 1; b < tiles.size(); ++b) {
            const Engine::Vector2 d = tiles[a]->anchoredPosition() - tiles[b]->anchoredPosition();
            EXPECT_TRUE(std::abs(d.x) >= 240 || std::abs(d.y) >= 280) << a << " and " << b << " overlap";
        }
    }
}

// Uses the registered layout, because the subject is where the panes lie. Twelve tiles make four
// rows, three to a row, which is more than the view can show, so scrolling and clipping matter.
TEST_F(PartsPopup, TheInventoryScrollsInAClippedViewBelowTheLevelUpControls) {
    PartsPopupLayout::Register();
    Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(PartsPopupLayout::kPartsPopupPath), nullptr);
    ASSERT_NE(copy, nullptr);
    auto* screen = copy->GetComponent<PartsPopupController>();
    ASSERT_TRUE(screen && screen->inventoryScrollRect && screen->inventoryContentGrid);
    auto* grid = dynamic_cast<Engine::RectTransform*>(screen->inventoryContentGrid.Get());
    ASSERT_EQ(screen->inventoryScrollRect->content(), grid);
    Engine::RectTransform* view = screen->inventoryScrollRect->viewport();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetComponent<Engine::RectMask2D>(), nullptr) << "rows past the view are clipped";
    screen->racingCharacterItem = racer;
    screen->weaponItem = racer->GetEquippedWeapon(int(WeaponType::Exhaust), true);
    screen->ChangeState(State::Equip, false);
    for (int i = 0; i < 12; ++i) {
        ASSERT_NE(PartsTileTemplate::Create(screen->inventoryContentGrid.Get()), nullptr);
    }
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_GT(grid->rect().height, view->rect().height) << "four rows are taller than the view";

    // Scrolled down, each state that shows the inventory starts again at its first row.
    using Engine::RectTransformUtility::WorldRect;
    for (const State state : {State::Equip, State::Level}) {
        // Moves the content away from its top, so that the zero checked below must come from the
        // state change. The offset is set again for each state; otherwise the second pass would
        // find the content already at the top.
        grid->SetAnchoredPosition({0, 400});
        screen->ChangeState(state, false);
        EXPECT_FLOAT_EQ(grid->anchoredPosition().y, 0) << int(state);
        // A zero offset alone depends on how the content is anchored, so the top edges are
        // compared in world space too.
        EXPECT_FLOAT_EQ(WorldRect(grid).yMax(), WorldRect(view).yMax()) << int(state);
    }
    // The level-up state's shorter pane puts its sort row under the level-up button, not over it.
    auto* sort = dynamic_cast<Engine::RectTransform*>(screen->inventoryPaneObj->transform()->Find("Sort"));
    auto* levelUp = dynamic_cast<Engine::RectTransform*>(screen->levelUpButton->transform());
    ASSERT_TRUE(sort && levelUp);
    EXPECT_LE(WorldRect(sort).yMax(), WorldRect(levelUp).yMin());
    EXPECT_LE(WorldRect(view).yMax(), WorldRect(sort).yMin()) << "the tiles start below the sort row";
}

// Two X1 parts and one X2 part tell the keys apart. By level, descending, the order is 7, 4, 2,
// and the direction button turns it round. By tier the level 2 part leads in spite of its level,
// and the two X1 parts, equal in tier, fall back to level, 7 before 4.
TEST_F(PartsPopup, SortsByTheChosenKeyAndDirection) {
    auto shown = Equip("XLast", 1, "shown");
    Own("X1", 7, "x1_l7");
    Own("X2", 2, "x2_l2");
    Own("X1", 4, "x1_l4");
    Open(shown);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"x1_l7", "x1_l4", "x2_l2"}));
    popup->OnTapSortDir();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"x2_l2", "x1_l4", "x1_l7"}));
    // A second tap restores the descending order, so the tier check below differs from the first
    // list by its key alone.
    popup->OnTapSortDir();
    popup->OnTapSort(); // rarity, then level
    popup->OnTapSort(); // tier, then level
    EXPECT_EQ(Listed(), (std::vector<std::string>{"x2_l2", "x1_l7", "x1_l4"}));
}

// Opening the inventory starts a routine that holds the input lock while tiles are placed. No
// frame is stepped after Open(), so the routine is still under way when it is stopped. The lock
// has to be given back on that path too, or input would stay locked for good. The count is
// compared with its earlier value, since other code may hold the lock as well.
TEST_F(PartsPopup, InventoryHoldsTheInputLockWhileItPlacesTiles) {
    auto shown = Equip("X1", 3, "shown");
    Own("X1", 5, "x1b");
    const int before = InputLock::lockInputCount();
    Open(shown);
    EXPECT_GT(InputLock::lockInputCount(), before);
    popup->StopAllRoutines();
    EXPECT_EQ(InputLock::lockInputCount(), before) << "a stopped inventory gives the lock back";
}

// From the exhaust, right leads to the wheels and then the engine, and left goes back the same
// way. The wheels slot has no part of its own here, so a stock part is shown for it, while coming
// back to the exhaust finds the worn part again by its id.
TEST_F(PartsPopup, StepsThroughTheSlotsWrappingAndShowsStockPartsForEmptySlots) {
    auto exhaust = Equip("X1", 3, "exhaust");
    Open(exhaust);
    popup->OnTapRight();
    EXPECT_EQ(popup->weaponItem->Weapon->Family, WeaponType::Wheels);
    EXPECT_TRUE(popup->weaponItem->IsStockWeapon);
    popup->OnTapRight();
    EXPECT_EQ(popup->weaponItem->Weapon->Family, WeaponType::Engine);
    popup->OnTapLeft();
    EXPECT_EQ(popup->weaponItem->Weapon->Family, WeaponType::Wheels);
    popup->OnTapLeft();
    EXPECT_EQ(popup->weaponItem->UniqueID, "exhaust");
    EXPECT_EQ(popup->currentState, State::Equip);

    // Opens the details pane for a part that is not worn. Stepping to another slot must drop that
    // choice along with the pane; a leftover weaponToEquip would belong to a slot no longer shown.
    popup->EquipSelectedPart(racer, Own("X2", 1, "other"), false);
    ASSERT_EQ(popup->currentState, State::EquipConfrim);
    popup->OnTapRight();
    EXPECT_EQ(popup->currentState, State::Equip) << "stepping leaves the details pane";
    EXPECT_EQ(popup->weaponToEquip, nullptr);
}

// Before a part replaces the shown one, the stat line compares them: the change to the same stat
// with the arrow, or the gain of a stat the shown part does not raise; cancelling puts it back.
TEST_F(PartsPopup, TheEquipPaneComparesTheIncomingPartsStatWithTheShownOnes) {
    TableRows::Reload(CharacterStatsDataManager::Instance(), R"([
        {"ID": "Power", "DisplayName": "!!STAT_POWER", "ForDisplay": "1"},
        {"ID": "Drift", "DisplayName": "!!STAT_DRIFT", "ForDisplay": "1"}])");
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "B_Pipe", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "2"},
        {"ID": "B_Big", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "5.5"},
        {"ID": "B_Slide", "Type": "ConditionLimited", "BuffType": "Drift_Abs", "BoostResultValue1": "1"}])");
    // The boosts are tied to the rows after both tables are reloaded. X1 gives Power 2, X2 gives
    // Power 5.5 and XSoft gives Drift 1, so X2 shares X1's stat and XSoft does not.
    WeaponDataManager::Instance().GetData("X1", true)->BaseBoostID = "B_Pipe";
    WeaponDataManager::Instance().GetData("X2", true)->BaseBoostID = "B_Big";
    WeaponDataManager::Instance().GetData("XSoft", true)->BaseBoostID = "B_Slide";
    auto* line = ScreenLayout::Box("StatLine", popup->transform(), {0, 0}, {480, 36})
                     ->AddComponent<GameplayStatsDisplayItemScript>();
    line->statAmtText.Reset(
        Engine::GameObject::Create("Amount", line->transform())->AddComponent<Engine::Text>());
    line->statDeltaText.Reset(
        Engine::GameObject::Create("Delta", line->transform())->AddComponent<Engine::Text>());
    line->statNameText.Reset(
        Engine::GameObject::Create("Name", line->transform())->AddComponent<Engine::Text>());
    line->increaseArrowObject.Reset(Engine::GameObject::Create("Arrow", line->transform()));
    line->NewStatTween.Reset(
        ScreenLayout::Fade(line->gameObject(), popup->transform(), "New", true, 0.3f, false));
    // The line is attached before Open(), because entering the state is what fills it.
    popup->partStatLine.Reset(line);
    Open(Equip("X1", 1, "shown"));
    ASSERT_EQ(line->statAmtText->text(), "+2");
    EXPECT_FALSE(line->increaseArrowObject->activeSelf());

    // Same stat: the amount stays at the shown part's 2 and the delta is 5.5 - 2 = 3.5. Putting
    // the incoming part's total in the amount would count the gain twice for the reader.
    popup->EquipSelectedPart(racer, Own("X2", 1, "bigger"), false);
    ASSERT_EQ(popup->currentState, State::EquipConfrim);
    EXPECT_EQ(line->statAmtText->text(), "+2") << "the shown part's value";
    EXPECT_EQ(line->statDeltaText->text(), "+3.5");
    EXPECT_TRUE(line->increaseArrowObject->activeSelf());
    EXPECT_TRUE(line->NewStatTween->AnyTweenPlaying());

    popup->OnTapEquipCancel();
    EXPECT_EQ(line->statDeltaText->text(), "");
    EXPECT_FALSE(line->increaseArrowObject->activeSelf());

    // A different stat: the shown part has no Drift value to compare with, so the gain goes into
    // the name text in colour, and the amount and delta stay empty.
    popup->EquipSelectedPart(racer, Own("XSoft", 1, "slide"), false);
    EXPECT_NE(line->statNameText->text().find("<color=#06be13>+"), std::string::npos) << "a stat gained";
    EXPECT_EQ(line->statAmtText->text(), "");
    EXPECT_EQ(line->statDeltaText->text(), "");
}

// Follows one equip through a refusal and then a success. The slot sent comes from the part's own
// family, not from the slot on view, and the state, the shown part and the journey move on the
// successful answer, not on the tap.
TEST_F(PartsPopup, EquipSendsTheFamilySlotAndChangesNothingBeforeTheAnswer) {
    auto stock = racer->GetEquippedWeapon(int(WeaponType::Wheels), true);
    Own("X1", 3, "pipe");
    Open(stock);
    // Equipping an exhaust part from the wheels view still names the exhaust slot.
    popup->EquipSelectedPart(racer, player->SaveData.ResourceData.GetWeapon("pipe"), false);
    EXPECT_TRUE(popup->equipButtonShown);
    popup->OnTapEquipConfirm();
    ASSERT_EQ(equips, (std::vector<std::string>{"R pipe " + std::to_string(int(WeaponType::Exhaust))}));
    EXPECT_EQ(popup->currentState, State::EquipConfrim);
    EXPECT_TRUE(journey.empty());

    {
        Engine::LogCapture log;
        replyData = R"({"code":-3})";
        Answer(false);
        EXPECT_TRUE(log.Contains("EQUIP WEAPON FAILED\n{\"code\":-3}")) << "with the reply's data";
    }
    EXPECT_EQ(popup->currentState, State::EquipConfrim) << "a refusal leaves the pane for another try";
    EXPECT_TRUE(journey.empty());

    // The second tap needs no new selection, because the refusal left the pane and its part as
    // they were.
    popup->OnTapEquipConfirm();
    // The recorder stores nothing, so the test puts the part on the racer before it answers. The
    // journey then holds exactly one equip line, which shows that the refused try logged none.
    racer->UpdateEquippedWeapon(player->SaveData.ResourceData.GetWeapon("pipe"), int(WeaponType::Exhaust));
    Answer(true);
    EXPECT_EQ(popup->currentState, State::Equip);
    EXPECT_EQ(popup->weaponItem->UniqueID, "pipe") << "the equipped part becomes the shown part";
    EXPECT_EQ(journey, (std::vector<std::string>{"part equip pipe R family=Exhaust slot_sent=" +
                                                 std::to_string(int(WeaponType::Exhaust))}));
}

// The cases sit on the edges of the costs: XSoft asks 300 soft currency and no shards, X1 asks 500
// and 5 shards. Holding exactly the price is enough, and one short in either currency is not.
// XLast stays disabled however much is held.
TEST_F(PartsPopup, PromoteButtonChecksOnlyTheCostsTheRowHas) {
    const struct {
        const char* row;
        int soft, shards;
        bool enabled;
    } cases[] = {
        {"XSoft", 300, 0, true},  // soft currency alone, no shards asked
        {"XSoft", 299, 0, false},
        {"X1", 500, 5, true},
        {"X1", 500, 4, false},
        {"X1", 499, 5, false},
        {"XLast", 9999, 99, false}, // cannot be promoted
    };
    Open(Equip("E1", 1, "shown"));
    for (const auto& c : cases) {
        auto part = OpenDetails(*popup, c.row, c.soft, c.shards);
        EXPECT_EQ(popup->promoteEnabled, c.enabled) << c.row << " " << c.soft << " " << c.shards;
        // The records add up over the cases, so they are cleared before each tap to count that tap
        // alone.
        promotes.clear();
        // The tap is made even when the button is disabled: the handler has to refuse by itself
        // and not rely on the button being out of reach.
        popup->OnTapPromoteConfirm();
        EXPECT_EQ(promotes.size(), c.enabled ? 1u : 0u) << c.row << " " << c.soft << " " << c.shards;
        if (!promotes.empty()) {
            EXPECT_EQ(promotes[0].uid, part->UniqueID);
            EXPECT_FALSE(promotes[0].consumed) << "the details pane promotes the part alone";
        }
    }
}

// Three X1 parts of level 10 are alike but for their use: one is being promoted, one lies loose
// and one is worn. Just the loose one may be consumed. The currencies cover X1's price of 500 and
// 5 shards, so when nothing is sent below, the missing copy is the reason and not the cost.
TEST_F(PartsPopup, PromotionConfirmSendsTheChosenCopyAndNeverNone) {
    Hold("SoftCurrency", 1000);
    Hold("Shard_X", 10);
    auto shown = Own("X1", 10, "shown");
    auto copy = Own("X1", 10, "copy");
    Own("X1", 10, "held");
    racer->UpdateEquippedWeapon(player->SaveData.ResourceData.GetWeapon("held"), int(WeaponType::Exhaust));
    Open(shown);
    popup->ChangeState(State::Evo, true);
    const auto candidates = popup->PromoteCandidates();
    ASSERT_EQ(candidates.size(), 1u) << "copies in a slot are not offered";
    EXPECT_EQ(candidates[0]->UniqueID, "copy");

    // Enters the confirm pane without a copy. A confirm from here must send nothing: a request
    // without the list would look like the promotion of the part alone that the details pane
    // makes.
    popup->ChangeState(State::EvoConfirm, true); // nothing chosen
    popup->OnTapPromoteConfirm();
    EXPECT_TRUE(promotes.empty());

    popup->SetSelectedEvoPart(racer, shown);
    EXPECT_EQ(popup->weaponToEvoConsume, nullptr) << "the part itself is not a copy to consume";
    popup->SetSelectedEvoPart(racer, copy);
    ASSERT_EQ(popup->currentState, State::EvoConfirm);
    popup->OnTapPromoteConfirm();
    ASSERT_EQ(promotes.size(), 1u);
    EXPECT_EQ(promotes[0].uid, "shown");
    EXPECT_EQ(promotes[0].consumed, (std::optional<std::vector<std::string>>{{"copy"}}));
}

// A promoted part may come back under its old id or under a new one. The old entry is removed just
// in the second case; removing it by the old id in both would delete the promoted part itself when
// the id is unchanged.
TEST_F(PartsPopup, AfterPromotionTheOldPartLeavesOnlyUnderAnotherUniqueId) {
    Hold("SoftCurrency", 5000);
    for (const bool sameUid : {true, false}) {
        SCOPED_TRACE(sameUid ? "promoted in place" : "promoted under a new id");
        const std::string uid = sameUid ? "inplace" : "old";
        auto part = Own("XSoft", 10, uid);
        Open(part);
        // The third argument tells that the part is the worn one, which hides the equip button.
        // Promoting works from the details pane either way.
        popup->EquipSelectedPart(racer, part, true);
        popup->OnTapPromoteConfirm();
        auto promoted = std::make_shared<WeaponItem>("XSoft", 1, 0, false);
        promoted->UniqueID = sameUid ? uid : "new";
        if (!sameUid) {
            player->SaveData.ResourceData.Weapons.emplace_back("new", promoted);
        }
        // The popup takes the promoted part from LastUpgradedWeapon when the reply arrives, so it
        // must be set before Answer(). The assertion on weaponToEquip compares pointers, so an
        // equal part with the same id would not do.
        Economy::LastUpgradedWeapon = promoted;
        journey.clear();
        Answer(true);
        EXPECT_EQ(Owns(uid), sameUid);
        EXPECT_EQ(popup->currentState, State::EquipConfrim) << "the promoted part's details open";
        EXPECT_EQ(popup->weaponToEquip, promoted);
        ASSERT_EQ(journey.size(), 1u);
        // Matches the start of the line alone, up to " tier ", so the tiers that follow are left
        // open.
        EXPECT_EQ(journey[0].rfind("part promote " + uid + " -> " + promoted->UniqueID + " tier ", 0), 0u)
            << journey[0];
    }
}

// The promoted part's details keep the equip button the pane had: shown when the part came from
// the inventory, hidden when it was the worn one.
TEST_F(PartsPopup, ThePromotedPartsDetailsKeepTheEquipButtonThePaneHad) {
    Hold("SoftCurrency", 5000);
    for (const bool worn : {false, true}) {
        SCOPED_TRACE(worn ? "the worn part" : "an inventory part");
        const std::string uid = worn ? "worn" : "loose";
        auto part = worn ? Equip("XSoft", 10, uid) : Own("XSoft", 10, uid);
        Open(part);
        // The fixture's popup has no equip button, so one is attached here. Both the flag and the
        // object are checked below, as they could drift apart when the pane is opened again for
        // the promoted part.
        popup->equipButton.Reset(Engine::GameObject::Create("EquipButton"));
        popup->EquipSelectedPart(racer, part, worn);
        popup->OnTapPromoteConfirm();
        auto promoted = std::make_shared<WeaponItem>("XSoft", 1, 0, false);
        promoted->UniqueID = uid + "+";
        player->SaveData.ResourceData.Weapons.emplace_back(promoted->UniqueID, promoted);
        Economy::LastUpgradedWeapon = promoted;
        Answer(true);
        ASSERT_EQ(popup->currentState, State::EquipConfrim);
        EXPECT_EQ(popup->weaponToEquip, promoted);
        EXPECT_EQ(popup->equipButtonShown, !worn);
        EXPECT_EQ(popup->equipButton->activeSelf(), !worn);
    }
}

// Equipping a part another racer wears asks first: only a yes sends the equip.
TEST_F(PartsPopup, EquippingAWornPartAsksBeforeSending) {
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    ASSERT_TRUE(popups);
    auto other = CharacterItem::Create();
    other->Populate(Engine::Json::Parse(R"({"ID": "O", "StartedRarity": 1, "Level": 1})").as_object(), true,
                    false);
    player->SaveData.ResourceData.Characters.push_back(other);
    auto pipe = Own("X1", 3, "pipe");
    other->UpdateEquippedWeapon(pipe, int(WeaponType::Exhaust));
    Open(racer->GetEquippedWeapon(int(WeaponType::Exhaust), true));
    popup->EquipSelectedPart(racer, pipe, false);
    // "No" has to come first: it leaves the request list empty, so the check that nothing is sent
    // before the answer still holds in the second round. It also shows that a declined question
    // leaves the details pane ready for another tap, since the part is not chosen again.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        popup->OnTapEquipConfirm();
        world.Step(3);
        EXPECT_TRUE(equips.empty()) << "nothing is sent before the answer";
        OrvCore::PopupHandle shown = popups->currentPopupData();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Title, OrvCore::OrvLocalization::Get("!!ALREADY_EQUIPPED"));
        EXPECT_EQ(shown->Body, OrvCore::OrvLocalization::Get("!!ALREADY_EQUIPPED_PROMPT"));
        if (yes) {
            popups->OnClickYes();
        } else {
            popups->OnClickNo();
        }
        world.Step(3);
        EXPECT_EQ(equips.size(), yes ? 1u : 0u);
    }
    EXPECT_EQ(equips, (std::vector<std::string>{"R pipe " + std::to_string(int(WeaponType::Exhaust))}));
    // The question popup was built by this test, outside the fixture, so it is destroyed here at
    // once and cannot answer for a later test.
    Engine::Object::DestroyImmediate(popups->gameObject());
}

TEST_F(PartsPopup, RefusedPromotionKeepsEverything) {
    Hold("SoftCurrency", 5000);
    auto part = Own("XSoft", 10, "kept");
    Open(part);
    popup->EquipSelectedPart(racer, part, true);
    popup->OnTapPromoteConfirm();
    Engine::LogCapture log;
    replyData = R"({"code":-9})";
    Answer(false);
    EXPECT_TRUE(log.Contains("UPGRADE WEAPON FAILED\n{\"code\":-9}")) << "with the reply's data";
    EXPECT_TRUE(Owns("kept"));
    EXPECT_EQ(popup->currentState, State::EquipConfrim);
}

// Walks a, then b, then c, and returns the same way. Each nested view has to remember the part it
// covered; with room for one part alone, the second return would not find a. The last return lands
// in Evo, although a was opened in Equip.
TEST_F(PartsPopup, NestedCopiesReturnOneLevelAtATime) {
    auto a = Own("X2", 10, "a");
    auto b = Own("X1", 10, "b");
    auto c = Own("X1", 3, "c");
    Open(a);
    popup->ShowNestedWeaponItem_Promote(b);
    popup->ShowNestedWeaponItem_Level(c);
    EXPECT_EQ(popup->currentState, State::Level);
    popup->OnTapReturnFromNested();
    EXPECT_TRUE(popup->isNested);
    EXPECT_EQ(popup->weaponItem, b);
    popup->OnTapReturnFromNested();
    EXPECT_FALSE(popup->isNested);
    EXPECT_EQ(popup->weaponItem, a);
    EXPECT_EQ(popup->currentState, State::Evo);
}

// The selection lives through the step from Level to LevelUpConfirm, since that pane works on it,
// and is emptied on the way from Level to Equip. The filter tap is ignored in Equip, where the
// index stays 0, and moves it to 1 in Level.
TEST_F(PartsPopup, LeavingTheLevelStateEmptiesTheSelectionAndTheFilterWorksOnlyInLevelAndEvo) {
    auto shown = Own("X1", 3, "shown");
    auto food = Own("X1", 1, "food");
    Open(shown);
    popup->OnTapFilter();
    EXPECT_EQ(popup->currentFilterIndex, 0);
    popup->ChangeState(State::Level, true);
    popup->OnTapFilter();
    EXPECT_EQ(popup->currentFilterIndex, 1);
    popup->SetSelectedPart(racer, food);
    popup->ChangeState(State::LevelUpConfirm, true);
    EXPECT_TRUE(popup->IsSelectedForConsume(*food));
    popup->ChangeState(State::Level, true);
    popup->ChangeState(State::Equip, true);
    EXPECT_FALSE(popup->IsSelectedForConsume(*food));
}

// Starts with the target part open in the Level state and the parts big and small to feed it.
// Their XP is 250 and 50, and the target is 40 XP into level 1.
class PartLevelUp : public PartsPopup {
protected:
    void SetUp() override {
        PartsPopup::SetUp();
        OwnLevelUpParts();
        Open(target);
        popup->ChangeState(State::Level, true);
    }
};

TEST_F(PartLevelUp, PreviewFollowsTheSelection) {
    ASSERT_EQ(target->Xp, 40);
    EXPECT_EQ(popup->partLevelUpCostSC, 0);
    EXPECT_EQ(popup->targetLevelsIncreased, 0);
    // 40 of the 100 XP that level 1 takes. With nothing chosen the current and the final fill
    // agree.
    EXPECT_FLOAT_EQ(popup->currentFillAmount, 0.4f) << "the bar shows the progress within the level";
    EXPECT_FLOAT_EQ(popup->finalFillAmount, 0.4f);

    popup->SetSelectedPart(racer, big);
    popup->SetSelectedPart(racer, small);
    // 340 XP reach level 3 with 90 beyond its threshold: the rest of level 1 at its rate, the XP
    // past level 3's threshold at level 3's, and level 2's whole total at level 2's.
    EXPECT_EQ(popup->GetLevelsIncreased(), 3);
    EXPECT_EQ(popup->targetLevelsIncreased, 2);
    EXPECT_FLOAT_EQ(popup->finalFillAmount, 90.0f / 200.0f);
    // Once a new level is reached, the progress within the old one no longer belongs on the bar,
    // so the current fill drops to 0 and the final fill alone shows the 90 of level 3's 200 XP.
    EXPECT_FLOAT_EQ(popup->currentFillAmount, 0.0f);
    EXPECT_EQ(popup->partLevelUpCostSC, 60 * 2 + 90 * 4 + 100 * 3);

    // Tapping a chosen part again takes it out. The price falls by 50 XP at level 3's rate of 4,
    // from 780 to 580, and the level reached stays 3.
    popup->SetSelectedPart(racer, small); // out again
    EXPECT_FALSE(popup->IsSelectedForConsume(*small));
    EXPECT_EQ(popup->GetLevelsIncreased(), 3); // 290 XP
    EXPECT_EQ(popup->partLevelUpCostSC, 60 * 2 + 40 * 4 + 100 * 3);
    EXPECT_EQ(journey, (std::vector<std::string>{"part popup preview target level 1->3 xp 40+250 cost=SoftCurrency:580",
                                                 "part popup preview target level 1->3 xp 40+300 cost=SoftCurrency:780",
                                                 "part popup preview target level 1->3 xp 40+250 cost=SoftCurrency:580"}));
}

// The preview's price for a part 40 XP into level 1 whose highest level is 4, against the XP the
// selection brings; the part cache prices by walking the levels and keeps its own figure.
TEST_F(PartLevelUp, ThePreviewPricesEachLevelReached) {
    ASSERT_NE(target->Weapon, nullptr);
    target->Weapon->MaxLevel = 4;
    struct Case {
        int added;
        int reached;
        int cost;
    };
    // With 60 XP added the total is exactly 100, which already reaches level 2 with nothing past
    // it: 60 * 2 = 120. With 500 the total of 540 is 90 past level 4's threshold of 450: 60 * 2 +
    // 100 * 3 + 250 * 4 + 90 * 5 = 1870. With 700 the extra 200 XP still cost 5 each although
    // level 4 is the highest, giving 2870.
    const Case cases[] = {{0, 1, 0},     {10, 1, 20},    {60, 2, 120},   {250, 3, 580},
                          {300, 3, 780}, {500, 4, 1870}, {700, 4, 2870}};
    for (const Case& c : cases) {
        // Entering Level again empties the selection, so each case prices its own feed part and
        // not the sum of those before it.
        popup->ChangeState(State::Level, true);
        if (c.added > 0) {
            auto feed = Own("E1", 1, "feed" + std::to_string(c.added));
            feed->Xp = c.added;
            popup->SetSelectedPart(racer, feed);
        }
        EXPECT_EQ(popup->targetLevelsIncreased + 1, c.reached) << c.added;
        EXPECT_EQ(popup->partLevelUpCostSC, c.cost) << c.added;
    }
    // The walk charges each level for the XP spent inside it: 60 * 2 + 150 * 3 + 90 * 4 = 930. The
    // preview gives 780 for the same XP because it takes level 2 at 100 instead of 150, so the two
    // figures are not interchangeable.
    EXPECT_EQ(WeaponUpgradeCost::Cost(40, 300), 930) << "the part cache's walk";
}

TEST_F(PartLevelUp, ALevelWithoutARowIsReportedAndPricedNothing) {
    // The table stops at level 2 while the part may reach level 3. The log is captured before the
    // state is entered, because the missing row is reported on entry, before a part is chosen.
    TableRows::Reload(WeaponLevelDataManager::Instance(),
                      R"([{"lvl": "1", "xp": 100, "r": 2.0}, {"lvl": "2", "xp": 150, "r": 3.0}])");
    target->Weapon->MaxLevel = 3;
    Engine::LogCapture log;
    popup->ChangeState(State::Level, true);
    EXPECT_TRUE(log.Contains("DATA ERROR")) << "the missing row is named";
    EXPECT_TRUE(log.Contains("row 3"));
    // 40 + 50 = 90 XP stays under level 1's 100, so the price is the selection's 50 XP at level
    // 1's rate of 2, and the missing row plays no part in it.
    popup->SetSelectedPart(racer, small); // within level 1
    ASSERT_EQ(popup->targetLevelsIncreased, 0);
    EXPECT_EQ(popup->partLevelUpCostSC, popup->SelectionXp() * 2);
}

TEST_F(PartLevelUp, PartsInASlotCountButAreNeverSent) {
    auto held = Own("X2", 2, "held");
    racer->UpdateEquippedWeapon(held, int(WeaponType::Exhaust));
    // SetUp entered Level before this part was owned, so the state is entered again to rebuild the
    // list with it.
    popup->ChangeState(State::Level, true);
    const auto listed = Listed();
    // Held or not, each part takes its place by level: big (3), held (2), small (1).
    EXPECT_EQ(listed, (std::vector<std::string>{"big", "held", "small"}))
        << "parts of every type are offered, the held one too";
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "target"), listed.end());

    // Plenty of currency, so that the confirm below sends nothing because of the held part and not
    // because of the price.
    Hold("SoftCurrency", 10000);
    popup->SetSelectedPart(racer, held);
    EXPECT_TRUE(popup->IsSelectedForConsume(*held));
    EXPECT_GT(popup->partLevelUpCostSC, 0) << "its XP counts in the preview";
    popup->OnTapLevelUp();
    EXPECT_EQ(popup->currentState, State::LevelUpConfirm);
    popup->OnTapLevelUpConfirm();
    EXPECT_TRUE(upgrades.empty()) << "a selection of held parts alone sends nothing";

    // The held part is still chosen, so the selection is now held and small. The request names
    // small alone, and after the answer the parts that were sent leave the inventory, not the
    // whole selection.
    popup->SetSelectedPart(racer, small);
    popup->OnTapLevelUpConfirm();
    ASSERT_EQ(upgrades, (std::vector<std::string>{"target small"}));
    target->SetLevel(2);
    Answer(true);
    EXPECT_TRUE(Owns("held")) << "the held part stays";
    EXPECT_FALSE(Owns("small"));
}

// Confirming a selection of equipped parts alone used to do nothing at all: the pane stayed up
// with a dead button. The player is told why and is back in the inventory with the choice kept.
TEST_F(PartLevelUp, ConfirmingOnlyEquippedPartsSaysWhyAndReturnsToTheInventory) {
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    ASSERT_TRUE(popups && popups->SimpleNotice);
    auto held = Own("X2", 2, "held");
    racer->UpdateEquippedWeapon(held, int(WeaponType::Exhaust));
    Hold("SoftCurrency", 10000);
    popup->SetSelectedPart(racer, held);
    popup->OnTapLevelUp();
    ASSERT_EQ(popup->currentState, State::LevelUpConfirm);

    OrvCore::OrvSoundPlayer::ResetCounts();
    popup->OnTapLevelUpConfirm();
    EXPECT_TRUE(upgrades.empty());
    EXPECT_EQ(popup->currentState, State::Level) << "the confirm pane closes";
    EXPECT_TRUE(popup->IsSelectedForConsume(*held)) << "the choice survives, as after a cancel";
    EXPECT_EQ(popups->SimpleNotice->text(), OrvCore::OrvLocalization::Get("!!PARTS_LEVELUP_ALL_EQUIPPED"));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kErrorClip);
    // The last line alone is compared, since choosing the part has already logged a preview line.
    EXPECT_EQ(journey.back(), "part popup level-up refused: every chosen part is equipped");
    Engine::Object::DestroyImmediate(popups->gameObject());
}

// Runs one selection through a refusal and then a success. The refusal must leave the pane, the
// choice and the parts alone so that the same confirm can be tapped again; the success removes the
// consumed parts, empties the selection and returns to Level.
TEST_F(PartLevelUp, ConfirmSendsTheSelectionAndAppliesOnlyTheAnswer) {
    Hold("SoftCurrency", 10000);
    popup->SetSelectedPart(racer, big);
    popup->SetSelectedPart(racer, small);
    popup->OnTapLevelUp();
    ASSERT_EQ(popup->currentState, State::LevelUpConfirm);
    popup->OnTapLevelUpConfirm();
    ASSERT_EQ(upgrades, (std::vector<std::string>{"target big small"}));
    EXPECT_TRUE(Owns("big")) << "nothing changes before the answer";

    {
        Engine::LogCapture log;
        replyData = R"({"code":-7})";
        Answer(false);
        EXPECT_TRUE(log.Contains("UPGRADE WEAPON FAILED\n{\"code\":-7}")) << "with the reply's data";
    }
    EXPECT_EQ(popup->currentState, State::LevelUpConfirm);
    EXPECT_TRUE(popup->IsSelectedForConsume(*big));
    EXPECT_TRUE(Owns("big"));
    EXPECT_EQ(journey.back().rfind("part popup preview ", 0), 0u) << "no upgrade line";

    popup->OnTapLevelUpConfirm();
    target->SetLevel(3); // what the reply's handler stores
    target->Xp = 340;
    Answer(true);
    EXPECT_FALSE(Owns("big"));
    EXPECT_FALSE(Owns("small"));
    EXPECT_EQ(popup->currentState, State::Level);
    EXPECT_FALSE(popup->IsSelectedForConsume(*big));
    ASSERT_FALSE(journey.empty());
    // The target already holds level 3 and 340 XP when the completion runs, so the line's old
    // values, 1 and 40, must have been noted before the reply was applied. The cost is likewise
    // the 780 of the preview.
    EXPECT_EQ(journey.back(), "part upgrade target level 1->3 xp 40->340 cost=SoftCurrency:780 consumed=2");
}

// The popup's stat line shows what the part's boost adds to its stat, and flashes once a level-up
// has been shown; a part whose boost raises no shown stat hides it.
TEST_F(PartLevelUp, TheStatLineShowsWhatThePartAddsAndFlashesAfterALevelUp) {
    TableRows::Reload(CharacterStatsDataManager::Instance(),
                      R"([{"ID": "Power", "DisplayName": "!!STAT_POWER", "ForDisplay": "1"}])");
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "B_Pipe", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "2"}])");
    ASSERT_NE(target->Weapon, nullptr);
    target->Weapon->BaseBoostID = "B_Pipe";
    auto* line = ScreenLayout::Box("StatLine", popup->transform(), {0, 0}, {480, 36})
                     ->AddComponent<GameplayStatsDisplayItemScript>();
    line->statAmtText.Reset(Engine::GameObject::Create("Amount", line->transform())->AddComponent<Engine::Text>());
    line->statNameText.Reset(Engine::GameObject::Create("Name", line->transform())->AddComponent<Engine::Text>());
    line->LevelUpTween.Reset(ScreenLayout::Fade(line->gameObject(), popup->transform(), "Flash", true, 0.3f, false));
    popup->partStatLine.Reset(line);

    // The line was attached after SetUp had entered Level, so the state is entered again to fill
    // it.
    popup->ChangeState(State::Level, true);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    EXPECT_EQ(line->statAmtText->text(), "+2");
    EXPECT_FALSE(line->LevelUpTween->AnyTweenPlaying());
    Hold("SoftCurrency", 10000);
    popup->SetSelectedPart(racer, small);
    popup->OnTapLevelUp();
    popup->OnTapLevelUpConfirm();
    ASSERT_EQ(upgrades, (std::vector<std::string>{"target small"}));
    EXPECT_FALSE(line->LevelUpTween->AnyTweenPlaying()) << "not before the answer";
    target->SetLevel(2);
    Answer(true);
    EXPECT_EQ(popup->currentState, State::Level);
    EXPECT_TRUE(line->gameObject()->activeInHierarchy());
    EXPECT_TRUE(line->LevelUpTween->AnyTweenPlaying());

    // Without a boost the part adds to no stat. The line is hidden when the next state is entered,
    // rather than left showing the former +2.
    target->Weapon->BaseBoostID.clear();
    popup->ChangeState(State::Equip, true);
    EXPECT_FALSE(line->gameObject()->activeSelf());
}

// While parts are picked to feed the part, its stat line shows the boost at the part's level and
// what the level they reach adds, with the arrow, and flashes when the change first shows;
// unpicking them puts the line back.
TEST_F(PartLevelUp, PickedPartsShowWhatTheLevelTheyReachAddsToTheStat) {
    TableRows::Reload(CharacterStatsDataManager::Instance(),
                      R"([{"ID": "Power", "DisplayName": "!!STAT_POWER", "ForDisplay": "1"}])");
    // 2 at level 1 up to 6 at level 5: 4 at level 3.
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "B_Pipe", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "2",
         "BoostResultValue2": "6"}])");
    ASSERT_NE(target->Weapon, nullptr);
    target->Weapon->BaseBoostID = "B_Pipe";
    target->Weapon->MaxLevel = 5;
    auto* line = ScreenLayout::Box("StatLine", popup->transform(), {0, 0}, {480, 36})
                     ->AddComponent<GameplayStatsDisplayItemScript>();
    line->statAmtText.Reset(
        Engine::GameObject::Create("Amount", line->transform())->AddComponent<Engine::Text>());
    line->statDeltaText.Reset(
        Engine::GameObject::Create("Delta", line->transform())->AddComponent<Engine::Text>());
    line->statNameText.Reset(
        Engine::GameObject::Create("Name", line->transform())->AddComponent<Engine::Text>());
    line->increaseArrowObject.Reset(Engine::GameObject::Create("Arrow", line->transform()));
    line->increaseArrowObject->SetActive(false);
    line->NewStatTween.Reset(
        ScreenLayout::Fade(line->gameObject(), popup->transform(), "New", true, 0.3f, false));
    line->statBarFill.Reset(
        ScreenLayout::Paint(ScreenLayout::Box("Bar", line->transform(), {0, 0}, {480, 4}), {}));
    line->previewBarFill.Reset(
        ScreenLayout::Paint(ScreenLayout::Box("Next", line->transform(), {0, 0}, {480, 4}), {}));
    // Reads how far the two bars are drawn, the current value first and the previewed one second.
    // The fill is the horizontal scale, from 0 to 1.
    const auto bars = [&] {
        return std::pair{line->statBarFill->transform()->localScale().x,
                         line->previewBarFill->transform()->localScale().x};
    };
    popup->partStatLine.Reset(line);
    popup->ChangeState(State::Level, true);
    ASSERT_EQ(line->statAmtText->text(), "+2");
    EXPECT_FLOAT_EQ(bars().first, 2.0f / 6.0f) << "of the 6 the boost gives at level 5";
    EXPECT_FLOAT_EQ(bars().second, 2.0f / 6.0f);

    // 40 + 250 XP reach level 3, where the boost gives 2 + (6 - 2) * 2 / 4 = 4. The amount keeps
    // the present 2, the delta shows the 2 gained, and the preview bar goes to 4/6 while the
    // current one stays at 2/6.
    popup->SetSelectedPart(racer, big); // to level 3
    ASSERT_EQ(popup->targetLevelsIncreased, 2);
    EXPECT_EQ(line->statAmtText->text(), "+2");
    EXPECT_EQ(line->statDeltaText->text(), "+2");
    EXPECT_TRUE(line->increaseArrowObject->activeSelf());
    EXPECT_TRUE(line->NewStatTween->AnyTweenPlaying()) << "the change shows";
    EXPECT_FLOAT_EQ(bars().first, 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(bars().second, 4.0f / 6.0f);
    // The tween lasts 0.3 seconds, so after half a second it has ended, and one found playing
    // below would have been started again by the second pick.
    world.StepSeconds(0.5f);
    popup->SetSelectedPart(racer, small); // still level 3
    EXPECT_EQ(line->statDeltaText->text(), "+2");
    EXPECT_FALSE(line->NewStatTween->AnyTweenPlaying()) << "only when the change first shows";

    // Both are taken out again. With big gone, small alone leaves the target at 90 XP in level 1,
    // so the gain is already over before the selection is empty.
    popup->SetSelectedPart(racer, big);
    popup->SetSelectedPart(racer, small);
    EXPECT_EQ(popup->targetLevelsIncreased, 0);
    EXPECT_EQ(line->statAmtText->text(), "+2");
    EXPECT_EQ(line->statDeltaText->text(), "");
    EXPECT_FALSE(line->increaseArrowObject->activeSelf());
    EXPECT_FLOAT_EQ(bars().second, 2.0f / 6.0f);
}

// The equip's reply tracks whatever part was preset, so each request presets its own part as it
// goes; a part no longer owned clears the subject rather than leave the one before.
TEST_F(PartLevelUp, EachRequestLeavesItsPartAsTheAnalyticsSubject) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // Waits until the analytics are no longer pending, so that the events tracked below can be
    // counted and read.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // What an event tracked now would name: "<row> <level>", or "" when none is sent.
    const auto subject = [&] {
        const std::size_t before = analytics->TrackedEvents().size();
        analytics->TrackUpgradeUpgradableEntity_Equip();
        if (analytics->TrackedEvents().size() == before) {
            return std::string();
        }
        const auto& keys = analytics->TrackedEvents().back().parameters;
        return keys.at("item_id").ToText() + " " + keys.at("item_level").ToText();
    };
    Hold("SoftCurrency", 10000);

    popup->SetSelectedPart(racer, big);
    popup->OnTapLevelUp();
    popup->OnTapLevelUpConfirm();
    ASSERT_EQ(upgrades.size(), 1u);
    // The subject is read while the request is still unanswered, here and in the two steps below,
    // so it is the sending that sets it and not the reply. Refusing each request afterwards
    // settles it without changing the parts.
    EXPECT_EQ(subject(), "X1 1") << "the level-up's target";
    Answer(false);

    auto promoted = Own("XSoft", 10, "maxed");
    Open(promoted);
    popup->EquipSelectedPart(racer, promoted, true);
    popup->OnTapPromoteConfirm();
    ASSERT_EQ(promotes.size(), 1u);
    EXPECT_EQ(subject(), "XSoft 10") << "the promoted part";
    Answer(false);

    auto pipe = Own("E1", 2, "pipe");
    popup->EquipSelectedPart(racer, pipe, false);
    popup->OnTapEquipConfirm();
    ASSERT_EQ(equips.size(), 1u);
    EXPECT_EQ(subject(), "E1 2") << "the equipped part";
    Answer(false);

    subject();
    // The owned part is preset first so that there is a subject to clear. "gone" is not owned, and
    // presetting it has to leave none, or the next equip event would be tracked under big.
    WeaponCacheTabController::PresetWeaponEventParams("big");
    WeaponCacheTabController::PresetWeaponEventParams("gone");
    EXPECT_EQ(subject(), "") << "no stale subject after a part not owned";
}

} // namespace
} // namespace RosterTest
