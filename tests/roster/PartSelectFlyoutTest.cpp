// The part select flyout: which parts it lists and in what order, the requirement line, the
// comparison and confirmation tool tips of the two taps, the equip request it sends and what it
// does with the answer, and the input lock held while a tool tip closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponTileScript.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/PartLevelRows.h"
#include "roster/PartsFixture.h"
#include "roster/parts/RosterWeaponController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponEquipTooltip.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollerController.h"
#include "ui/screens/TabsTesting.h"

namespace RosterTest {
namespace {

using Flyout = WeaponSelectFlyoutController;
using State = WeaponTileCell::SelectState;
using Tab = WeaponCacheTabController;

// The sample English sheet while it lives.
struct EnglishTexts {
    // The old folder is saved in the initializer list, before SetFolder overwrites it. Texts
    // registered directly are dropped too, so that lookups go to the sample folder, and the device
    // language is overridden so that the result does not depend on the machine running the test.
    EnglishTexts() : savedFolder(Engine::TextAssets::Folder()) {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        EXPECT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    }
    // Undoes the constructor's language, device and folder settings at the end of the scope, also
    // when a failed ASSERT leaves the test early.
    ~EnglishTexts() {
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedFolder);
    }
    std::string savedFolder;
};

// Builds a canvas with one tool tip and a bare flyout opened for the exhaust slot of racer R.
// Equip requests go no further than the fixture: they are noted in sent and their callbacks wait
// in pending, so a test can look at the state between the request and its answer.
class PartSelectFlyout : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        // A second racer of the same class, and an engine part with power of its own.
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "cat": ["Color_Red"]},
                           {"ID": "R2", "a0": "1", "a7": "10", "e8": "G", "cat": ["Color_Red"]}])");
        // The racer is populated again so that it takes up the character rows just loaded. Those
        // rows must be in place first.
        racer->Populate(Engine::Json::Parse(R"({"ID": "R", "StartedRarity": 1, "Level": 5})").as_object(), true,
                        false);
        other = CharacterItem::Create();
        other->Populate(Engine::Json::Parse(R"({"ID": "R2", "StartedRarity": 1, "Level": 5})").as_object(), true,
                        false);
        // The second racer has to be among the player's characters, so that a part it wears can be
        // recognised as worn by somebody else.
        player->SaveData.ResourceData.Characters.push_back(other);
        // At level 1 the powers are those in e0: X2 20, E1 15, X1 10. XBlue has the highest, 90,
        // so if the class filter let it through it would come first in the list and be noticed at
        // once. Each family also has a stock row, which stands in for an empty slot.
        TableRows::Reload(WeaponDataManager::Instance(), R"([
            {"ID": "Stock_E", "a5": "Red", "fam1": "Engine"},
            {"ID": "Stock_X", "a5": "Red", "fam1": "Exhaust"},
            {"ID": "Stock_W", "a5": "Red", "fam1": "Wheels"},
            {"ID": "X1", "a0": "!!PIPE", "a5": "Red", "fam1": "Exhaust", "a7": "10", "e0": "10", "e1": "100"},
            {"ID": "X2", "a0": "!!PIPE", "a5": "Red", "fam1": "Exhaust", "a7": "10", "e0": "20", "e1": "200"},
            {"ID": "XBlue", "a5": "Blue", "fam1": "Exhaust", "a7": "10", "e0": "90", "e1": "900"},
            {"ID": "E1", "a5": "Red", "fam1": "Engine", "a7": "10", "e0": "15", "e1": "150"}])");
        // The list is filtered by class, so every expectation below about Red and Blue parts rests
        // on the racer being Red. A change in the character rows should fail here and not as a
        // puzzling empty list.
        ASSERT_EQ(racer->GetMainGemType(), GemType::Red);
        TableRows::Reload(WeaponLevelDataManager::Instance(), EvenPartLevels(10));

        // The templates must be registered before the two Resources::Load calls further down,
        // which look the tool tips up by path.
        RaceScreenLayouts::RegisterTemplates();
        WeaponEquipTooltips::RegisterTemplates();
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        tip = TabsTest::MakeToolTip(canvasObject->transform());

        // The grid's scroller and layout are left unset, which makes Initialize choose list mode.
        // Tests of the grid set both and then call Open.
        flyout = Engine::GameObject::Create("Flyout", canvasObject->transform())->AddComponent<Flyout>();
        flyout->listContent.Reset(Engine::GameObject::Create("List", flyout->transform())->transform());
        flyout->requirementRoot.Reset(Engine::GameObject::Create("RequirementRoot", flyout->transform()));
        flyout->valRequirement.Reset(Engine::GameObject::Create("Requirement", flyout->requirementRoot->transform())
                                         ->AddComponent<Engine::Text>());
        flyout->GetWeaponsButton.Reset(Engine::GameObject::Create("GetMore", flyout->transform()));
        flyout->tooltipEquipConfig = std::make_shared<UIToolTipController::Config>();
        flyout->tooltipEquipConfirmConfig = std::make_shared<UIToolTipController::Config>();
        flyout->tooltipEquipPrefab.Reset(Engine::Resources::Load(WeaponEquipTooltips::kTooltipPath));
        flyout->tooltipEquipConfirmPrefab.Reset(Engine::Resources::Load(WeaponEquipTooltips::kConfirmPath));

        // Stands in for the real sender. The callback is kept and not called, so the flyout stays
        // in its waiting state until Answer is called. A note reads "R x2 " followed by the slot
        // number.
        Tab::RequestSenders().equip = [this](const std::string& character, const std::string& uid, int slot,
                                             Tab::RequestDone done) {
            sent.push_back(character + " " + uid + " " + std::to_string(slot));
            pending = std::move(done);
        };
        // Starts from a count of zero whatever ran before, because several tests compare the lock
        // count with 0 and not with a saved value.
        InputLock::ForceUnlock();
    }
    // The equip sender captures this fixture, so it is removed here, before the fixture goes away
    // and leaves the static senders with a dangling pointer.
    void TearDown() override {
        Tab::RequestSenders() = {};
        InputLock::ForceUnlock();
        WeaponLevelDataManager::Instance().Unload();
        PartsFixture::TearDown();
    }

    // With an empty exhaust slot the racer hands over its stock part, so the flyout still gets a
    // current weapon to compare with. The callback counts how often the opener is told of a
    // successful equip.
    void Open() {
        flyout->Initialize(racer, racer->GetEquippedWeapon(int(WeaponType::Exhaust), true), [this] { ++successes; });
    }
    // Reads the flyout's data list and not its tiles, so it gives the full order even where a part
    // has no tile.
    std::vector<std::string> Listed() const {
        std::vector<std::string> uids;
        for (const auto& cell : flyout->mMasterList) {
            uids.push_back(cell->weaponItem->UniqueID);
        }
        return uids;
    }
    WeaponTileScript* Tile(const std::string& uid) const { return flyout->GetWeaponTile(uid); }
    // UPSELL is the answer for a missing tile or cell. The tests here expect WAIT, EQUIP or
    // CONFIRM, so a missing tile shows up as a failed comparison and not as a crash.
    State StateOf(const std::string& uid) const {
        const WeaponTileScript* tile = Tile(uid);
        return tile && tile->Cell ? tile->Cell->State : State::UPSELL;
    }
    // The ASSERT ends this helper and not the calling test, which goes on with a failure recorded.
    // The frames stepped afterwards let the tool tip react, so tests that look at the moment right
    // after a tap call OnTap themselves.
    void Tap(const std::string& uid) {
        WeaponTileScript* tile = Tile(uid);
        ASSERT_NE(tile, nullptr) << uid;
        tile->OnTap();
        world.Step(3);
    }
    // Hide and show animations on the tip, so that a close takes some frames.
    void AnimateTip(float seconds) {
        Engine::GameObject* show = TabsTest::Box("Show", tip.rootObject->transform(), {0, 0}, {1, 1});
        tip.controller->showTween.Reset(TabsTest::Group<TweenScale>(show, seconds, TabsTest::RectOf(tip.rootObject)));
        Engine::GameObject* hide = TabsTest::Box("Hide", tip.rootObject->transform(), {0, 0}, {1, 1});
        tip.controller->hideTween.Reset(TabsTest::Group<TweenAlpha>(hide, seconds, TabsTest::RectOf(tip.rootObject)));
        // The hide animation fades to nothing. While it runs, the tip is still active but closing,
        // which is the state the lock tests need.
        hide->GetComponent<TweenAlpha>()->to = 0;
    }
    // Two exhaust parts listed, the first one's tip shown, its show and hide taking some frames.
    void ShowTipOfTheFirstOfTwo() {
        Own("X1", 1, "x1");
        Own("X2", 1, "x2");
        // The animations must be attached before the tap, so that this first showing already plays
        // them. The twenty frames after the tap give the show time to end, and the tests then
        // start from a tip at rest.
        AnimateTip(0.2f);
        Open();
        Tap("x1");
        world.Step(20);
    }
    // The callback is moved out and pending cleared before the call, so a request sent from inside
    // the callback would be stored and not wiped afterwards. Answering when nothing was sent fails
    // the test.
    void Answer(bool success) {
        auto done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done);
        done(success);
    }

    std::shared_ptr<CharacterItem> other;
    TabsTest::ToolTip tip;
    Flyout* flyout = nullptr;
    std::vector<std::string> sent;
    Tab::RequestDone pending;
    int successes = 0;
};

TEST_F(PartSelectFlyout, ListsTheRacersClassStrongestFirstAndLeavesOutWhatItWearsInListMode) {
    Own("X1", 1, "x1");
    Own("X2", 1, "x2");
    Own("XBlue", 1, "blue");
    Equip("E1", 1, "e1");
    Open();
    EXPECT_FALSE(flyout->isGridMode);
    // Power decides the order: 20 before 10, although x1 was added first. The blue part is missing
    // because of its class and e1 because the racer wears it.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"x2", "x1"}));
    EXPECT_TRUE(flyout->requirementRoot->activeSelf());
    EXPECT_FALSE(flyout->valRequirement->text().empty());
    EXPECT_FALSE(flyout->GetWeaponsButton->activeSelf());
    EXPECT_NE(Tile("x2"), nullptr);
    EXPECT_EQ(Tile("e1"), nullptr);
    EXPECT_EQ(flyout->GetNonEquippedWeaponTiles().size(), 2u);
    EXPECT_EQ(flyout->GetSelectedWeaponTile(), nullptr);

    // The grid lists the worn part too.
    flyout->gridScroller.Reset(Engine::GameObject::Create("GridScroller", flyout->transform()));
    // With both grid references set, the next Open switches the same flyout over to grid mode.
    flyout->gridLayout.Reset(Engine::GameObject::Create("Grid", flyout->transform())->transform());
    Open();
    EXPECT_TRUE(flyout->isGridMode);
    // The worn engine part takes its place by power, 20, 15, 10, and is not put first for being
    // worn.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"x2", "e1", "x1"}));
    EXPECT_NE(Tile("e1"), nullptr);
}

TEST_F(PartSelectFlyout, WithNothingToListTheRequirementGoesAndTheWayToMorePartsShows) {
    Own("XBlue", 1, "blue");
    Open();
    // The one part owned is of another class, and the stock part in the slot is not listed either,
    // so the list is really empty.
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(flyout->requirementRoot->activeSelf());
    EXPECT_EQ(flyout->valRequirement->text(), "");
    EXPECT_TRUE(flyout->GetWeaponsButton->activeSelf());
}

TEST_F(PartSelectFlyout, TheRequirementLineNamesTheClassAndTheLevelsListed) {
    // The sheet has to be loaded before RequirementText is called, since the checks look for what
    // became of the placeholders in its text.
    const EnglishTexts english;
    // A range 3 to 7 reads "3-7", and equal ends collapse to the single number "4". Without the
    // gate the levels are not filled in, so the <lv> placeholder is expected to stay in the
    // returned text, while the class name is filled in either way.
    const struct {
        bool gate;
        int lowest, highest;
        std::string levels;
    } cases[] = {{true, 3, 7, "3-7"}, {true, 4, 4, "4"}, {false, 3, 7, "<lv>"}};
    for (const auto& c : cases) {
        const std::string text = Flyout::RequirementText("Powerhouse", c.gate, c.lowest, c.highest);
        EXPECT_NE(text.find("Powerhouse"), std::string::npos) << text;
        EXPECT_EQ(text.find("<class>"), std::string::npos) << text;
        EXPECT_NE(text.find(c.levels), std::string::npos) << text;
        if (c.gate) {
            EXPECT_EQ(text.find("<lv>"), std::string::npos) << text;
        }
    }
}

TEST_F(PartSelectFlyout, FirstTapComparesWithThePartOfTheSameFamilyAndTheSecondSendsTheFamilySlot) {
    Equip("E1", 1, "e1");
    Own("X2", 1, "x2");
    Own("X1", 1, "x1");
    Open();
    // Keeps the pointer itself, so the later check shows that the flyout still holds the same
    // object and not just an equal part.
    const auto before = flyout->currentWeapon;

    Tap("x2");
    EXPECT_EQ(StateOf("x2"), State::EQUIP);
    ASSERT_TRUE(flyout->tooltipEquip);
    // Against the empty exhaust slot's stock part (power 0), not the engine part (power 15).
    EXPECT_EQ(flyout->tooltipEquip->val_WeaponPower->text(), "20");
    // The change is 20 - 0 = 20. Had the worn engine part been used for the comparison, it would
    // be 20 - 15 = 5.
    EXPECT_NE(flyout->tooltipEquip->val_ChangeInPower->text().find(">20"), std::string::npos)
        << flyout->tooltipEquip->val_ChangeInPower->text();
    EXPECT_TRUE(sent.empty());

    // The tile is in the EQUIP state now, so the same tap means something else: it sends the
    // request. The slot sent is that of the part's own family.
    Tap("x2");
    ASSERT_EQ(sent, (std::vector<std::string>{"R x2 " + std::to_string(int(WeaponType::Exhaust))}));
    EXPECT_FALSE(tip.controller->IsActive());
    EXPECT_EQ(flyout->currentWeapon, before) << "nothing changes before the answer";
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // Only the answer moves the flyout on: x2 becomes the current weapon and the opener's callback
    // runs once.
    Answer(true);
    EXPECT_EQ(flyout->currentWeapon->UniqueID, "x2");
    EXPECT_EQ(successes, 1);
}

// The comparison opens at the tile's attach point and then follows the tile's tool tip root.
TEST_F(PartSelectFlyout, TheComparisonPointsAtTheTilesAnchorsAndFollowsItsRoot) {
    Own("X2", 1, "x2");
    Open();
    WeaponTileScript* tile = Tile("x2");
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->tooltipRoot && tile->tooltipAttachPoint);
    // The two anchors are put at different places, so that the checks can tell the opening
    // position from the one followed later.
    tile->tooltipAttachPoint->transform()->SetLocalPosition({40, 90, 0});
    tile->tooltipRoot->transform()->SetLocalPosition({-30, 60, 0});
    const Engine::Vector3 attach = tile->tooltipAttachPoint->transform()->position();
    // OnTap is called directly because Tap would step three frames, and by then the tip would have
    // left the attach point for the root.
    tile->OnTap();
    ASSERT_TRUE(flyout->tooltipEquip);
    EXPECT_EQ(tip.controller->root->position(), attach) << "shown at the attach point";
    world.Step(2);
    EXPECT_EQ(tip.controller->root->position(), tile->tooltipRoot->transform()->position())
        << "then kept at the root";
    // The tile moves (a scroll): the tip goes with it.
    tile->transform()->SetLocalPosition({0, -120, 0});
    world.Step(1);
    EXPECT_EQ(tip.controller->root->position(), tile->tooltipRoot->transform()->position());
}

// The hub tab's list shows ten parts in a sideways recycling list: only the tiles on view exist,
// the last part is reached by scrolling, and a selected tile scrolled out drops the selection.
TEST_F(PartSelectFlyout, TheHubsListScrollsToEveryPartAndATileScrolledOutDropsTheSelection) {
    RosterWeaponLayout::RegisterTemplates();
    // This tab brings its own flyout, separate from the fixture's. It is loaded from the
    // registered template, so the registration above has to come first.
    auto* tab = Engine::Instantiate(Engine::Resources::Load(RosterWeaponLayout::kTabPath),
                                    tip.controller->transform()->parent())
                    ->GetComponent<RosterWeaponController>();
    ASSERT_TRUE(tab && tab->flyoutController && tab->flyoutController->mMultiScroller);
    Flyout* list = tab->flyoutController.Get();
    list->gameObject()->SetActive(true);
    // Ten parts, strongest first: p0 (level 10) ... p9 (level 1).
    for (int i = 0; i < 10; ++i) {
        // The ten parts share one row and differ by level, so the level alone settles the order
        // and p9 is sure to be the last.
        Own("X1", float(10 - i), "p" + std::to_string(i));
    }
    list->Initialize(racer, racer->GetEquippedWeapon(int(WeaponType::Exhaust), true), [] {});
    world.Step(2);
    // The data list holds all ten parts at once. What the recycling limits is the number of tiles.
    ASSERT_EQ(list->mMasterList.size(), 10u);
    const auto onView = list->GetNonEquippedWeaponTiles();
    // 150-wide tiles in a 960-wide view: seven at most, never all ten.
    EXPECT_GE(onView.size(), 6u);
    // 960 / 150 is 6.4: six whole tiles take 900, and the 60 left over show part of a seventh.
    EXPECT_LE(onView.size(), 7u);
    ASSERT_NE(list->GetWeaponTile("p0"), nullptr);
    EXPECT_EQ(list->GetWeaponTile("p9"), nullptr) << "off view: no tile";

    WeaponTileScript* first = list->GetWeaponTile("p0");
    first->OnTap();
    world.Step(3);
    ASSERT_TRUE(list->weaponEquipping);
    EXPECT_EQ(list->weaponEquipping->UniqueID, "p0");
    ASSERT_TRUE(tip.controller->IsActive());

    // A position far past the end: ten tiles of 150 are some 1500 wide, so the list comes to rest
    // with its last part on view.
    list->mMultiScroller->SetScrollerPos(100000);
    world.Step(3);
    WeaponTileScript* last = list->GetWeaponTile("p9");
    ASSERT_NE(last, nullptr) << "the last part is reached by scrolling";
    EXPECT_EQ(last->weaponItem->UniqueID, "p9");
    EXPECT_EQ(list->GetWeaponTile("p0"), nullptr);
    EXPECT_FALSE(list->weaponEquipping) << "the selected tile scrolled out";
    // Tiles are reused, so the one now showing p9 must not carry over the EQUIP state of a part
    // shown earlier.
    EXPECT_FALSE(last->Cell && last->Cell->State == State::EQUIP);
    EXPECT_TRUE(world.StepUntil([&] { return !tip.controller->IsActive(); }, 30))
        << "and its tool tip closes";

    // Initialize and a refresh hand the list its cells again and send it back to the start.
    list->RefreshGird();
    world.Step(2);
    EXPECT_NE(list->GetWeaponTile("p0"), nullptr);
    EXPECT_EQ(list->GetWeaponTile("p9"), nullptr);
}

TEST_F(PartSelectFlyout, ARefusedEquipLeavesThePartAndTheOpenerAlone) {
    Own("X2", 1, "x2");
    Open();
    const auto before = flyout->currentWeapon;
    Tap("x2");
    Tap("x2");
    ASSERT_EQ(sent.size(), 1u);
    // The request was sent as usual, and only the answer differs. The current weapon stays the
    // same object, the opener is not called, and no lock count is left behind.
    Answer(false);
    EXPECT_EQ(flyout->currentWeapon, before);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(PartSelectFlyout, APartAnotherRacerWearsAsksFirstAndACancelBringsTheComparisonBack) {
    auto worn = Own("X2", 1, "x2");
    other->UpdateEquippedWeapon(worn, int(WeaponType::Exhaust));
    Open();
    // The part is still listed and has a tile, as the tap below shows. It is left out here because
    // this call skips parts that any racer wears.
    EXPECT_TRUE(flyout->GetNonEquippedWeaponTiles().empty()) << "another racer wears it";

    Tap("x2");
    EXPECT_EQ(flyout->GetSelectedWeaponTile(), Tile("x2")->gameObject());
    // With a free part this second tap would send the request. Since the other racer wears x2, it
    // leads to the confirmation and nothing is sent yet.
    Tap("x2");
    EXPECT_EQ(StateOf("x2"), State::CONFIRM);
    ASSERT_TRUE(flyout->tooltipConfirm);
    EXPECT_NE(flyout->tooltipConfirm->val_Message->text().find(other->Name()), std::string::npos)
        << flyout->tooltipConfirm->val_Message->text();
    EXPECT_EQ(flyout->tooltipConfirm->val_Message->text().find("<character>"), std::string::npos);
    EXPECT_TRUE(sent.empty());

    // Cancelling goes one step back, not all the way: the tile returns from CONFIRM to EQUIP and
    // the comparison is shown again, so a single further tap brings up the confirmation once more.
    flyout->tooltipConfirm->onClickCancel();
    world.Step(3);
    EXPECT_EQ(StateOf("x2"), State::EQUIP);
    EXPECT_TRUE(tip.controller->IsActive());
    EXPECT_TRUE(flyout->tooltipEquip);
    EXPECT_TRUE(sent.empty());

    Tap("x2");
    ASSERT_TRUE(flyout->tooltipConfirm);
    flyout->tooltipConfirm->onClickEquip();
    world.Step(3);
    // Exactly one request in total, so neither the cancel nor the taps leading to the confirmation
    // sent anything.
    EXPECT_EQ(sent, (std::vector<std::string>{"R x2 " + std::to_string(int(WeaponType::Exhaust))}));
    EXPECT_FALSE(tip.controller->IsActive()) << "the equip closes the confirmation without bringing it back";
}

TEST_F(PartSelectFlyout, ATapOnAnotherTileMovesTheSelectionAndTheLockCountComesBack) {
    ShowTipOfTheFirstOfTwo();
    ASSERT_TRUE(tip.controller->IsActive());
    const int before = InputLock::lockInputCount();

    // The second tap waits for the closing tip while holding one count; a third tap replaces the
    // waiting switch and gives that count back first.
    Tile("x2")->OnTap();
    world.Step(1);
    EXPECT_EQ(InputLock::lockInputCount(), before + 1);
    EXPECT_TRUE(flyout->isSwitchingLockActive);
    // Tapping x1 again replaces the waiting switch to x2. If the first wait kept its count while
    // the second took one, the lock would stand at before + 2.
    Tile("x1")->OnTap();
    world.Step(1);
    EXPECT_LE(InputLock::lockInputCount(), before + 1);
    // IsActive alone would be true for the old tip still fading out, so the wait asks for a tip
    // that is shown and not closing.
    EXPECT_TRUE(world.StepUntil([&] { return flyout->tooltipEquip && tip.controller->IsActiveNotClosing(); }));
    world.Step(20);
    EXPECT_EQ(InputLock::lockInputCount(), before);
    EXPECT_FALSE(flyout->isSwitchingLockActive);
    EXPECT_EQ(StateOf("x1"), State::EQUIP);
    EXPECT_EQ(StateOf("x2"), State::WAIT);
    EXPECT_TRUE(sent.empty());
}

TEST_F(PartSelectFlyout, APanelClosedWhileASwitchWaitsGivesItsLockCountBack) {
    ShowTipOfTheFirstOfTwo();
    const int before = InputLock::lockInputCount();
    Tile("x2")->OnTap();
    world.Step(1);
    ASSERT_EQ(InputLock::lockInputCount(), before + 1);
    // No frame is stepped between this and the checks: the count has to come back during the
    // deactivation itself, since an inactive panel could not be relied on to finish its wait
    // later.
    flyout->gameObject()->SetActive(false);
    EXPECT_EQ(InputLock::lockInputCount(), before);
    EXPECT_FALSE(flyout->isSwitchingLockActive);
}

TEST_F(PartSelectFlyout, InTheGridATapEquipsAtOnceAndTheWornPartClearsTheSelection) {
    Equip("X1", 1, "x1");
    Own("X2", 1, "x2");
    flyout->gridScroller.Reset(Engine::GameObject::Create("GridScroller", flyout->transform()));
    flyout->gridLayout.Reset(Engine::GameObject::Create("Grid", flyout->transform())->transform());
    Open();
    ASSERT_TRUE(flyout->isGridMode);
    // The arrows compare with the current part.
    EXPECT_TRUE(Tile("x2")->arrowUp->activeSelf());
    EXPECT_FALSE(Tile("x2")->arrowDown->activeSelf());

    // The worn part has nothing to equip, so the tap clears the selection and its tile goes back
    // to WAIT.
    Tap("x1");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(flyout->weaponEquipping, nullptr);
    EXPECT_EQ(StateOf("x1"), State::WAIT);

    // One tap is enough in the grid, where the list needs two.
    Tap("x2");
    EXPECT_EQ(sent, (std::vector<std::string>{"R x2 " + std::to_string(int(WeaponType::Exhaust))}));

    // With a compare action, taps go there instead.
    sent.clear();
    std::vector<std::string> compared;
    flyout->OnActionCompare = [&](WeaponTileScript* tile) { compared.push_back(tile->weaponItem->UniqueID); };
    Tap("x2");
    EXPECT_EQ(compared, (std::vector<std::string>{"x2"}));
    EXPECT_TRUE(sent.empty());
}

// A second grid tap on a part another racer wears closes its confirmation (whose cancel forgets
// the selection) and asks again: that confirmation still equips the part.
TEST_F(PartSelectFlyout, InTheGridTheConfirmationAskedAgainStillEquips) {
    auto worn = Own("X2", 1, "x2");
    other->UpdateEquippedWeapon(worn, int(WeaponType::Exhaust));
    flyout->gridScroller.Reset(Engine::GameObject::Create("GridScroller", flyout->transform()));
    flyout->gridLayout.Reset(Engine::GameObject::Create("Grid", flyout->transform())->transform());
    Open();
    // The first tap already leads to the confirmation here, as the grid has no comparison step
    // before it.
    Tap("x2");
    ASSERT_TRUE(flyout->tooltipConfirm);
    Tap("x2");
    // Enough frames for the old confirmation to close and the new one to open. The checks that
    // follow are about the second.
    world.Step(10);
    ASSERT_TRUE(tip.controller->IsActive());
    ASSERT_TRUE(flyout->tooltipConfirm);
    EXPECT_EQ(StateOf("x2"), State::CONFIRM);
    flyout->tooltipConfirm->onClickEquip();
    world.Step(3);
    EXPECT_EQ(sent, (std::vector<std::string>{"R x2 " + std::to_string(int(WeaponType::Exhaust))}));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(PartSelectFlyout, ClosingThePanelTakesTheConfirmationAwayWithoutReselecting) {
    auto worn = Own("X2", 1, "x2");
    other->UpdateEquippedWeapon(worn, int(WeaponType::Exhaust));
    Open();
    Tap("x2");
    Tap("x2");
    ASSERT_EQ(StateOf("x2"), State::CONFIRM);
    // Taking the confirmation away by its cancel would select the part again and bring the
    // comparison back. Closing the panel must end with both tool tips gone.
    flyout->Close();
    world.Step(3);
    EXPECT_FALSE(tip.controller->IsActive());
    EXPECT_FALSE(flyout->tooltipEquip);
    EXPECT_FALSE(flyout->tooltipConfirm);
    EXPECT_TRUE(sent.empty());
}

} // namespace
} // namespace RosterTest
