// The small building screens over the city: the locked building's texts and how it closes on a
// change, the info panel's benefit list, the move mode's sound and back key, the new building
// tiles' overlays, and the build menu's reaction to a change in the slot it built or upgraded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CityTesting.h"
#include "city/CityFeature.h"
#include "city/CityParamsDataManager.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobTypes.h"
#include "city/views/CityBuildMenuPopup.h"
#include "city/views/CityBuildingPanels.h"
#include "city/views/CityLockedBuildingsPopup.h"
#include "city/views/CityView.h"
#include "city/views/CityZones.h"
#include "city/views/NewBuildingPanel.h"
#include "city/views/SlotView.h"
#include "city/views/WorkerStatusTooltip.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "crew/calendar/EventCalendar.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"
#include "events/PlayerEventCalendarFeature.h"
#include "gear/boosts/BoostDataManager.h"
#include "home/MenusFixture.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreDataManager.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContractDetailsController.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using namespace MenusTest;
using namespace CityTesting;
using Orv::GameFeatures::CityFeature;
using OrvCore::eJobHouseState;

// The headquarters and an oil rig in the open group; a production plot in group G20, which the
// headquarters' level 2 unlocks; a plot of a group that nothing unlocks.
constexpr const char* kSlots = R"([
  {"id": "Slot_10_01", "t": "HQ", "g": "G10", "i": "BLD_HQ", "o": true, "p": true},
  {"id": "Slot_10_02", "t": "Production", "g": "G10", "o": true},
  {"id": "Slot_20_01", "t": "Production", "g": "G20"},
  {"id": "Slot_90_01", "t": "Production", "g": "G90"},
  {"id": "Slot_30_01", "t": "Farmland", "g": "G30"},
  {"id": "Slot_30_02", "t": "Pasture", "g": "G30"},
  {"id": "Slot_30_03", "t": "Farmland", "g": "G30"},
  {"id": "Slot_30_04", "t": "Farmland", "g": "G30"}
])";

// Rows of one building share "bid" and differ in "lvl", so the highest "lvl" among them is that
// building's top: 2 for both buildings here. Only the rig's level 1 row carries a description, an
// art name and a build job. The tests that need other results, prices or top levels load a table
// of their own in place of this one.
constexpr const char* kBuildings = R"([
  {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
  {"id": "BLD_HQ_2", "bid": "BLD_HQ", "lvl": 2, "t": "HQ", "nm": "!!BLD_HQ_NAME",
   "r": [{"t": "UnlockSlotGroup", "r": "G20"}]},
  {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
   "desc": "!!BLD_OIL_RIG_DESC", "a": "BLD_OilRig_01", "j": "Job_Build_Rig"},
  {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME"}])";

// Records the requests; the test answers them.
class PanelServer : public Orv::GameFeatures::CityServer {
public:
    // One line of text for each request passed to Keep, in the order the requests came. It stays
    // index-aligned with replies, because Keep appends to both.
    std::vector<std::string> sent;
    // The callbacks wait here uncalled, so a request stays pending until a test invokes one, as in
    // replies.back()(true, nullptr). That lets a test act while a request is still open and choose
    // between success and refusal.
    std::vector<OrvCore::MessageCallback> replies;
    void Keep(const std::string& what, OrvCore::MessageCallback callback) {
        sent.push_back(what);
        replies.push_back(std::move(callback));
    }
    // The overrides with empty bodies drop their callback without calling it and leave nothing in
    // sent. A test that compares sent therefore sees upgrades, constructions and swaps, and no
    // other kind of request.
    void GetSlotter(OrvCore::MessageCallback) override {}
    void GetJobHouses(OrvCore::MessageCallback) override {}
    // The suffix makes the instant flag part of the compared text: "upgrade jh-2 instant" against
    // "upgrade jh-2". A test that compares the whole string checks the flag along with the house.
    void UpgradeJobHouse(const std::string& house, bool instant, OrvCore::MessageCallback callback) override {
        Keep("upgrade " + house + (instant ? " instant" : ""), std::move(callback));
    }
    void ClaimJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    void SpeedUpJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    // The text puts the building before the slot, the reverse of the parameter order: slot
    // Slot_10_02 and building BLD_Oil_Rig give "construct BLD_Oil_Rig Slot_10_02 instant". The
    // first argument is left out of the record, so no test can tell a wrong one.
    void ConstructJobHouse(const std::string&, const std::string& slot, const std::string& building,
                           bool instant, OrvCore::MessageCallback callback) override {
        Keep("construct " + building + " " + slot + (instant ? " instant" : ""), std::move(callback));
    }
    void StartJob(const std::string&, const std::string&, bool, OrvCore::MessageCallback) override {}
    void ClaimAllJobs(OrvCore::MessageCallback) override {}
    void SetJobRepeatCount(const std::string&, const std::string&, int, OrvCore::MessageCallback,
                           bool) override {}
    void CancelJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    // Source first, destination second, so a swap sent in the wrong direction would give a
    // different text.
    void SwapSlots(const std::string&, const std::string& from, const std::string& to,
                   OrvCore::MessageCallback callback) override {
        Keep("swap " + from + " " + to, std::move(callback));
    }
};

// Runs the real city feature on tables and saved state written in this file, with only the server
// replaced. The later fixtures derive from it and add their own helpers, so a change to the two
// standing houses or to the screen at the bottom reaches the tests of the build menu, the locked
// zone and the builders' tip as well.
class CityPanels : public MenusFixture {
protected:
    // The job, building and slot tables go in before the feature is created and populated, because
    // the state below refers to their rows by id and level. The screens come last, once the city
    // has its data and its server.
    void SetUp() override {
        MenusFixture::SetUp();
        LoadJobs(R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:500"}])");
        LoadBuildings(kBuildings);
        EconomyTest::Reload(CityDataManager::Instance(), kSlots);
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<CityFeature>());
        city = CityFeature::Instance();
        ASSERT_NE(city, nullptr);
        city->Initialize();
        // Each "item_id" names the "UniqueID" of a house in the list populated next: jh-1, the
        // headquarters, stands in Slot_10_01 and jh-2, the rig, in Slot_10_02. The other plots of
        // kSlots have no entry here and exist only as table rows.
        city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
          "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
          "Slot_10_02": {"slot_type": "Production", "item_id": "jh-2"}}})")
                                .as_object());
        // Both houses are at level 1 with no active job. The headquarters has thus not reached the
        // level 2 that unlocks group G20, which keeps Slot_20_01 locked.
        city->city.jobHouses.Populate(Engine::Json::Parse(R"([
          {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
          {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": []}])")
                                          .as_array());
        auto owned = std::make_unique<PanelServer>();
        // The raw pointer has to be taken before the move on the next line, which leaves owned
        // empty. From then on the city owns the server, and this pointer is good only as long as
        // the city keeps it.
        server = owned.get();
        city->Server = std::move(owned);
        RegisterScreen<Probe<1>>("bottom");
        RegisterScreen<Probe<2>>("cover");
        // A screen below the one under test makes one close too many visible: the stack would then
        // no longer equal {"bottom"}.
        Push("bottom");
        Settle();
        // Sounds made while the fixture was being set up are forgotten, so the tests can compare
        // heardClips() with an exact list.
        OrvCore::OrvSoundPlayer::ResetCounts();
    }
    // The lookup may yield null, for instance when set-up stopped early, so the manager is
    // destroyed only if it is there. Destroying it ends the features registered with it; city and
    // server must not be used after this. The singletons outlive a test, which is why the city
    // data is unloaded by hand.
    void TearDown() override {
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        CityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // The cast gives null both when nothing is on top and when the top screen is of another type.
    // A caller has to assert on the result before using it. Settle runs first, so that the queued
    // push is finished when the top is read.
    template <class Screen> Screen* Open(const std::string& shortName, UIScreen::InfoPtr info) {
        Push(shortName, std::move(info));
        Settle();
        return dynamic_cast<Screen*>(manager->TopScreen());
    }
    // The building is the same for each call and only the slot varies. Any difference between two
    // panels' requirement texts then comes from the slot's group.
    LockedBuildingPanel* OpenLocked(const std::string& slot) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(LockedBuildingPanel::infoBuildingId, std::string("BLD_Oil_Rig"));
        info->Set(LockedBuildingPanel::infoSlotId, slot);
        return Open<LockedBuildingPanel>(LockedBuildingPanel::kShortName, info);
    }
    // Only the event is fired; the house itself keeps its level and jobs. The screens under test
    // thus react to the two states in the arguments: CurrentState is the one being left and
    // NewState the one being entered. The house is looked up by its unique id, not by its slot.
    void Change(const std::string& uid, eJobHouseState from, eJobHouseState to) {
        OrvCore::JobHouseEventArgs args;
        args.jobHouse = city->city.jobHouses.GetJobHouse(uid);
        args.CurrentState = from;
        args.NewState = to;
        city->EventManager.FireEventJobHouseUpdated(args);
    }
    // Expected texts are built from the same localization keys that the screens use, so rewording
    // a string does not break these tests, while using a wrong key does.
    static std::string Loc(const std::string& key) { return OrvCore::OrvLocalization::Get(key); }

    CityFeature* city = nullptr;
    PanelServer* server = nullptr;
};

// ---- the locked building ---------------------------------------------------------------------------------

TEST_F(CityPanels, TheLockedBuildingSaysWhatUnlocksItsSlotAndOffersTheWayOnlyThen) {
    // In the fixture's table the level 2 row of the headquarters unlocks G20, the group of
    // Slot_20_01. No row names G90, the group of Slot_90_01, so there is no place to send the
    // player and the go button has to be hidden.
    const struct {
        const char* slot;
        bool go;
    } cases[] = {{"Slot_20_01", true}, {"Slot_90_01", false}};
    for (const auto& c : cases) {
        LockedBuildingPanel* panel = OpenLocked(c.slot);
        ASSERT_NE(panel, nullptr) << c.slot;
        EXPECT_EQ(panel->val_BuildingName->text(), Loc("!!BLD_OIL_RIG_NAME"));
        EXPECT_EQ(panel->val_BuildingDesc->text(), Loc("!!BLD_OIL_RIG_DESC"));
        std::string expected = Loc("!!ROSTER_SEC_COMING_SOON");
        if (c.go) {
            expected = Loc("!!CITY_BUILDING_LEVEL_REQUIREMENT");
            // The 6 is the length of "<val1>". If the localized text lacked the placeholder, find
            // would return npos and replace would throw std::out_of_range, so a missing
            // placeholder fails the test instead of passing unnoticed.
            expected.replace(expected.find("<val1>"), 6, Loc("!!BLD_HQ_NAME"));
            expected.replace(expected.find("<val2>"), 6, "2");
        }
        EXPECT_EQ(panel->val_Requirement->text(), expected) << c.slot;
        EXPECT_EQ(panel->goButton->activeSelf(), c.go) << c.slot;
        // Each pass closes its panel, so the next one opens over "bottom" alone. The stack check
        // then also shows that a click outside took away one screen and no more.
        panel->OnClickOutside();
        Settle();
        EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"}) << c.slot;
    }
}

// Slot_20_01 is used because it is the case in which the go button is shown. The method behind the
// button is called directly, so no input event is involved.
TEST_F(CityPanels, GoClosesTheLockedBuildingWithAClick) {
    LockedBuildingPanel* panel = OpenLocked("Slot_20_01");
    ASSERT_NE(panel, nullptr);
    panel->OnClickGo();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
    // The list is compared whole: one click and nothing else since SetUp reset the counts. A
    // second click, or a sound made by opening or closing the panel, would fail here.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
}

// Changes come in bursts (a claim of all jobs) and while other screens cover the panel: the
// panel closes once, itself, and never a screen above or below it.
TEST_F(CityPanels, AJobHouseChangeClosesTheLockedBuildingOnceAndOnlyIt) {
    ASSERT_NE(OpenLocked("Slot_20_01"), nullptr);
    // There is no Settle between the two changes, so the second one arrives before the close asked
    // for by the first has been carried out. If each change queued a pop of its own, "bottom"
    // would go too. Neither house stands in the locked slot: a change of any house is enough to
    // close this panel.
    Change("jh-1", eJobHouseState::JOBHOUSESTATE_IDLE, eJobHouseState::JOBHOUSESTATE_UPGRADING);
    Change("jh-2", eJobHouseState::JOBHOUSESTATE_IDLE, eJobHouseState::JOBHOUSESTATE_CLAIMED);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"}) << "two changes, one close";

    ASSERT_NE(OpenLocked("Slot_20_01"), nullptr);
    // The panel now has another screen on top when the change comes. Closing whatever is on top
    // would remove the cover, and the panel would stay behind.
    Push("cover");
    Settle();
    Change("jh-2", eJobHouseState::JOBHOUSESTATE_IDLE, eJobHouseState::JOBHOUSESTATE_CLAIMED);
    Settle();
    // Stack() lists the screens from the top down. The panel is still there at this point, so its
    // close is put off, not lost.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"cover", LockedBuildingPanel::kShortName, "bottom"}))
        << "the cover stays";
    // This one pop is meant for the cover. The panel disappears in the same Settle without another
    // request, which shows that it remembered the change until it was on top again.
    manager->QueuePop(false);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"}) << "back on top, the panel closes";
}

// ---- the building info ----------------------------------------------------------------------------------

// A result is listed only when the row gives both its texts; an empty text still counts.
TEST_F(CityPanels, TheBenefitListSkipsResultsThatLackAText) {
    // Of the four results the first has both texts, the second lacks "t", the third lacks "r", and
    // the fourth has both, though empty. The first and the fourth are listed, so a missing field
    // is told apart from an empty one.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME",
       "r": [{"r": "G20", "t": "UnlockSlotGroup"}, {"r": "G30"}, {"t": "AutoRunJob"}, {"r": "", "t": ""}]},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME"}])");
    // The houses are populated again after the table was replaced, so that they are matched with
    // the rows just loaded and not with those from SetUp.
    city->city.jobHouses.Populate(Engine::Json::Parse(R"([
      {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
      {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": []}])")
                                      .as_array());
    // Each listed result becomes "r : t" and a line end, in the order of the row. The empty pair
    // leaves just " : " on its line.
    EXPECT_EQ(BuildingInfoPanel::BenefitList(*city->city.GetJobHouse("Slot_10_01")),
              "G20 : UnlockSlotGroup\n : \n");
    EXPECT_EQ(BuildingInfoPanel::BenefitList(*city->city.GetJobHouse("Slot_10_02")), "")
        << "no results and no produce or craft job";

    // The keys are written out as plain strings here, so renaming a key on the panel's side shows
    // up as a failure. The list built statically above must come out the same on the opened panel.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("SlotId", std::string("Slot_10_01"));
    info->Set("UniqueId", std::string("jh-1"));
    auto* panel = Open<BuildingInfoPanel>(BuildingInfoPanel::kShortName, info);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->val_BuildingName->text(), Loc("!!BLD_HQ_NAME"));
    EXPECT_EQ(panel->val_CurrentLevel->text(), "1");
    // The table loaded above has a single row for the headquarters, so its top level is 1. With
    // the fixture's own table it would be 2.
    EXPECT_EQ(panel->val_MaxLevel->text(), "1");
    EXPECT_EQ(panel->val_BenefitList->text(), "G20 : UnlockSlotGroup\n : \n");
    EXPECT_EQ(panel->BuildingId, "BLD_HQ");
    panel->OnClickOutside();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
}

// After the results come the jobs the level unlocks: what it produces, then what it crafts from
// what; a job of another kind adds nothing.
TEST_F(CityPanels, TheBenefitListEndsWithWhatTheBuildingProducesAndCrafts) {
    // Three kinds of job are needed: one that produces and has no cost, one that crafts B from A,
    // and one that builds. The last must appear among the results, yet add no job line.
    LoadJobs(R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:500"},
                 {"id": "Prod_Oil", "t": "Produce", "secs": 60, "r": "SoftCurrency_Oil:10"},
                 {"id": "Craft_B", "t": "Craft", "secs": 60, "c": "A:1", "r": "B:1"},
                 {"id": "Build_Other", "t": "Build", "secs": 5, "c": "SoftCurrency:1"}])");
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "r": [{"t": "UnlockJob", "r": "Prod_Oil"}, {"t": "UnlockJob", "r": "Build_Other"},
             {"t": "UnlockJob", "r": "Craft_B"}]}])");
    city->city.jobHouses.Populate(Engine::Json::Parse(R"([
      {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
      {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": []}])")
                                      .as_array());
    // The three results come first, each ended by a line end; "Build_Other" is among them because
    // it is a result with both texts. Each job line instead begins with its line end, so the whole
    // text does not finish with one. The produce line shows only the reward, the craft line the
    // cost, then ">>" and the reward.
    EXPECT_EQ(BuildingInfoPanel::BenefitList(*city->city.GetJobHouse("Slot_10_02")),
              "Prod_Oil : UnlockJob\nBuild_Other : UnlockJob\nCraft_B : UnlockJob\n"
              "\n" +
                  Loc("!!MAIL_REWARDS") +
                  " : SoftCurrency_Oil:10"
                  "\n" +
                  Loc("!!GEAR_SLOT_LABEL_CRAFT") + " : A:1 >> B:1");
}

// ---- move mode
// ------------------------------------------------------------------------------------------------

TEST_F(CityPanels, ChoosingADestinationSendsTheSwapWithTheMoveSound) {
    // The callback appends instead of setting a flag, so being told twice would show as two
    // entries. It captures this local by reference, so the list has to live until the panel has
    // made its last call.
    std::vector<bool> told;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(MoveBuildingPanel::infoMoveFromSlotID, std::string("Slot_10_02"));
    info->Set(MoveBuildingPanel::infoCallback,
              std::function<void(bool)>([&told](bool c) { told.push_back(c); }));
    auto* panel = Open<MoveBuildingPanel>(MoveBuildingPanel::kShortName, info);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->moveBldgSound);
    // The same plot is clicked twice before any reply has come. Since the server double only
    // stores the callback, the first swap is still pending at the second click, which must send
    // nothing and make no sound.
    panel->ClickedSlot("Slot_20_01");
    panel->ClickedSlot("Slot_20_01");
    EXPECT_EQ(server->sent, std::vector<std::string>{"swap Slot_10_02 Slot_20_01"})
        << "one swap while it waits";
    // The name is taken from the panel's own clip, so the test holds whichever sound the layout
    // assigns. One entry for two clicks shows that the ignored click is silent too.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{panel->moveBldgSound->name});
    // The panel is still open until this reply; a successful swap is what closes it. The callback
    // then gets false, the value for a move that was not cancelled, where the back key in the next
    // test gives true.
    server->replies.back()(true, nullptr);
    Settle();
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
}

// Cancelling must still tell whoever opened the move mode, with true, and must do so once. The
// plot to move from is set just as for a real move, so that an empty request list means no swap
// was sent, not that there was nothing to move.
TEST_F(CityPanels, TheBackKeyInMoveModeCancelsTheMove) {
    std::vector<bool> told;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(MoveBuildingPanel::infoMoveFromSlotID, std::string("Slot_10_02"));
    info->Set(MoveBuildingPanel::infoCallback,
              std::function<void(bool)>([&told](bool c) { told.push_back(c); }));
    ASSERT_NE(Open<MoveBuildingPanel>(MoveBuildingPanel::kShortName, info), nullptr);
    PressBack();
    Settle();
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
    EXPECT_TRUE(server->sent.empty());
}

// ---- new building tiles
// --------------------------------------------------------------------------------------

TEST_F(CityPanels, EachNewBuildingOverlayStateShowsOneCoverWithItsText) {
    // The tile is put together by hand with just the four references that the toggles need, so no
    // popup or layout takes part in this test.
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<NewBuildingPanelTile>();
    auto part = [](const char* name) {
        return Engine::Ref<Engine::GameObject>(Engine::GameObject::Create(name));
    };
    auto text = [](const char* name) {
        return Engine::Ref<Engine::TextLabel>(Engine::GameObject::Create(name)->AddComponent<Engine::Text>());
    };
    tile->LockParent = part("Lock");
    tile->MaxLockParent = part("Max");
    tile->val_UnlockReq = text("Req");
    tile->val_MaxNotice = text("Notice");
    // The three states are entered one after another on the same tile. Each check therefore also
    // shows that the cover of the state before was turned off: locked to maxed has to hide the
    // lock, and maxed to available has to hide the last cover.
    tile->ToggleAsLocked("needs the headquarters");
    EXPECT_TRUE(tile->LockParent->activeSelf());
    EXPECT_FALSE(tile->MaxLockParent->activeSelf());
    EXPECT_EQ(tile->val_UnlockReq->text(), "needs the headquarters");
    tile->ToggleAsMaxed("all built");
    EXPECT_FALSE(tile->LockParent->activeSelf());
    EXPECT_TRUE(tile->MaxLockParent->activeSelf());
    EXPECT_EQ(tile->val_MaxNotice->text(), "all built");
    tile->ToggleAsAvailable();
    EXPECT_FALSE(tile->LockParent->activeSelf());
    EXPECT_FALSE(tile->MaxLockParent->activeSelf());
}

// ---- the build menu
// -----------------------------------------------------------------------------------------

class CityBuildMenu : public CityPanels {
protected:
    // A null slot leaves "slotID" out of the info altogether instead of passing an empty string.
    // That is how the menu is told that it was opened from the top and not for one plot.
    CityBuildMenuPopup* OpenMenu(const char* slot = nullptr) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        if (slot) {
            info->Set("slotID", std::string(slot));
        }
        return Open<CityBuildMenuPopup>(CityBuildMenuPopup::kShortName, info);
    }
    // Empty references in the list are skipped, and null comes back if no tile shows the slot. The
    // tile belongs to the popup, so it has to be looked up again each time the menu is closed and
    // reopened.
    CityBuildMenuTile* TileOf(CityBuildMenuPopup* popup, const std::string& slot) {
        for (const auto& tile : popup->BuildingTiles) {
            if (tile && tile->TileData().slotID == slot) {
                return tile.Get();
            }
        }
        return nullptr;
    }
};

// A change of the building in the slot just built or upgraded brings the stack down to the menu
// and closes it; a claim there, or a change elsewhere, leaves it open.
TEST_F(CityBuildMenu, AChangeInTheChosenSlotClosesTheMenuFromUnderACover) {
    CityBuildMenuPopup* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    // The slot is set by hand here, as if a build or upgrade had just been asked for there. A
    // press through PerformBuildingUpgrade sets it too, as the purchase tests below check.
    popup->selectedSlot = "Slot_10_02";
    Push("cover");
    Settle();
    // The first case is the right slot with a claim, the second an upgrade in another slot, since
    // jh-1 stands in Slot_10_01, and the third has both right. The closing case must stay last,
    // because the menu is opened only once, before the loop.
    const struct {
        const char* uid;
        eJobHouseState to;
        bool closes;
    } cases[] = {{"jh-2", eJobHouseState::JOBHOUSESTATE_CLAIMED, false},
                 {"jh-1", eJobHouseState::JOBHOUSESTATE_UPGRADING, false},
                 {"jh-2", eJobHouseState::JOBHOUSESTATE_UPGRADING, true}};
    for (const auto& c : cases) {
        Change(c.uid, eJobHouseState::JOBHOUSESTATE_IDLE, c.to);
        // The frames between the two Settle calls give a close that is put off to a later frame
        // time to happen. Without them the two cases that must stay open could pass too early.
        Settle();
        Frames(2);
        Settle();
        const std::vector<std::string> open{"cover", CityBuildMenuPopup::kShortName, "bottom"};
        EXPECT_EQ(Stack(), c.closes ? std::vector<std::string>{"bottom"} : open) << c.uid << int(c.to);
    }
}

// The change arrives just before the request's reply, which goes back itself: the menu closes
// once, and the screen it was opened over stays.
TEST_F(CityBuildMenu, AChangeFollowedByItsReplyClosesOnlyTheMenu) {
    // This time the cover lies below the menu. If both the change and the reply closed something,
    // the second pop would take the cover and the stack would be {"bottom"}. Each pass ends with
    // the stack it began with, so the second pass can open the menu over the same screens.
    Push("cover");
    Settle();
    for (const bool replyNextFrame : {false, true}) {
        SCOPED_TRACE(replyNextFrame ? "the reply a frame later" : "the reply at once");
        CityBuildMenuPopup* popup = OpenMenu();
        ASSERT_NE(popup, nullptr);
        popup->selectedSlot = "Slot_10_02";
        // Going from NONE to IDLE is a house appearing in the slot, as happens when something has
        // been built there. It counts as a change in the chosen slot just as the start of an
        // upgrade does.
        Change("jh-2", eJobHouseState::JOBHOUSESTATE_NONE, eJobHouseState::JOBHOUSESTATE_IDLE);
        // With false, the reply comes while the close asked for by the change is still queued;
        // with true, the close has already been worked off. Both orders must end in one close.
        if (replyNextFrame) {
            Settle();
        }
        popup->ConstructionStartedCallback(true, "BLD_Oil_Rig", "Slot_10_02");
        Settle();
        Frames(3);
        Settle();
        EXPECT_EQ(Stack(), (std::vector<std::string>{"cover", "bottom"}));
    }
}

// Both tiles are looked at in each case: the rig's tile may play its tween only if the menu was
// opened with that slot, and the headquarters' tile not at all. This catches a menu that starts
// the tween on whichever tile comes first.
TEST_F(CityBuildMenu, TheTileOfTheChosenSlotDrawsTheEyeOnlyWhenOpenedForIt) {
    const struct {
        const char* slot;
        bool attracts;
    } cases[] = {{nullptr, false}, {"Slot_10_02", true}};
    for (const auto& c : cases) {
        CityBuildMenuPopup* popup = OpenMenu(c.slot);
        ASSERT_NE(popup, nullptr);
        CityBuildMenuTile* rig = TileOf(popup, "Slot_10_02");
        CityBuildMenuTile* hq = TileOf(popup, "Slot_10_01");
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(hq, nullptr);
        ASSERT_TRUE(rig->AttractIntoTween);
        // PostTween is called directly, so the check that follows does not depend on how long the
        // popup's opening animation runs.
        popup->PostTween();
        EXPECT_EQ(rig->AttractIntoTween->AnyTweenPlaying(), c.attracts) << (c.slot ? c.slot : "top menu");
        EXPECT_FALSE(hq->AttractIntoTween->AnyTweenPlaying());
        popup->Back();
        Settle();
    }
}

// An upgrade's price is the button art's price line (owned against cost); a blocked upgrade shows
// its cover with the cover's own picture off.
TEST_F(CityBuildMenu, AnUpgradeTileShowsItsPriceOnTheButtonAndABlockedOneItsCoverWithoutPicture) {
    // The upgrade costs 700 where building costs 500, so the price looked for below can come only
    // from the upgrade job and not from the build job.
    LoadJobs(R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:500"},
                 {"id": "Job_Up_Rig", "t": "Build", "secs": 60, "c": "SoftCurrency:700"}])");
    // No building limit raises the rig's level cap: its upgrade is blocked at level 1.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "a": "BLD_OilRig_01", "j": "Job_Build_Rig"},
      {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "j": "Job_Up_Rig"}])");
    CityBuildMenuPopup* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    CityBuildMenuTile* rig = TileOf(popup, "Slot_10_02");
    ASSERT_NE(rig, nullptr);
    ASSERT_TRUE(rig->UpgradeButtonArt);
    const std::string price = rig->UpgradeButtonArt->val_PurchaseCost->text();
    // Only containment is checked, so the button's price line may hold more than the amount. This
    // test sets no balance, which is where the owned amount of 0 comes from.
    EXPECT_NE(price.find(UIButtonArt::FormatPriceText(700, 0, true, "SoftCurrency", {}, true)),
              std::string::npos)
        << price << ": owned 0 of 700, as a fraction";
    ASSERT_TRUE(rig->Locked_Root->activeSelf());
    auto* cover = rig->Locked_Root->GetComponent<Engine::Image>();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->enabled());
    // The button is hidden while the upgrade is blocked, yet its price line was filled in above.
    // The price is therefore set regardless of the block.
    EXPECT_FALSE(rig->UpgradeButton->gameObject()->activeSelf());
    CityBuildMenuTile* hq = TileOf(popup, "Slot_10_01");
    ASSERT_NE(hq, nullptr);
    // The picture is switched off on the rig's own cover only. If the tiles shared one image, or
    // the switch were made for all of them, this check would fail.
    EXPECT_TRUE(hq->Locked_Root->GetComponent<Engine::Image>()->enabled())
        << "another tile's cover keeps its picture";
}

TEST_F(CityBuildMenu, PressingBuildClicksAndSoDoesTheGoAheadOfThePurchase) {
    // A null "item_id" makes the plot empty, so its tile carries no house and a press means
    // building, not upgrading. The ids must otherwise match those in SetUp, as the headquarters
    // stays where it was.
    city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
      "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
      "Slot_10_02": {"slot_type": "Production", "item_id": null}}})")
                            .as_object());
    CityBuildMenuPopup* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    CityBuildMenuTile* build = TileOf(popup, "Slot_10_02");
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->TileData().jobHouse, nullptr);
    // The sounds made by opening the menu are dropped, so the next comparison covers the press
    // alone.
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The tile's data is copied and given a status that forbids building, then passed to the
    // method directly. The press must still click, but nothing may be sent.
    CityBuildMenuTileData locked = build->TileData();
    locked.jobHouseAvailability->status = OrvCore::JobHouseAvailability::Status::numberLimitReached;
    popup->PerformBuildingUpgrade(locked);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1})
        << "a press that cannot build only clicks";
    EXPECT_TRUE(server->sent.empty());

    // A rig the headquarters allows and a balance that pays: the purchase goes ahead at once, asks
    // for the building and clicks again.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME",
       "r": [{"t": "JobHouseLimit", "r": "BLD_Oil_Rig:1"}, {"t": "UnlockJobHouse", "r": "BLD_Oil_Rig:1"}]},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "a": "BLD_OilRig_01", "j": "Job_Build_Rig"}])");
    // The rig jh-2 is left out this time. The headquarters above allows one rig, so with none in
    // the list that limit is not yet used up.
    city->city.jobHouses.Populate(Engine::Json::Parse(R"([
      {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []}])")
                                      .as_array());
    // The open menu's tiles were made before the tables were replaced, so it is closed and opened
    // again, and the tile looked up anew, to get the new availability.
    popup->Back();
    Settle();
    popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    build = TileOf(popup, "Slot_10_02");
    ASSERT_NE(build, nullptr);
    ASSERT_TRUE(build->TileData().jobHouseAvailability &&
                build->TileData().jobHouseAvailability->isAvailable());
    // A balance of 1000 covers the 500 of Job_Build_Rig, so the purchase needs no further step
    // from the player. With too little money the request expected below could not be counted on.
    SetBalance("SoftCurrency", 1000);
    OrvCore::OrvSoundPlayer::ResetCounts();
    popup->PerformBuildingUpgrade(build->TileData());
    EXPECT_EQ(server->sent, std::vector<std::string>{"construct BLD_Oil_Rig Slot_10_02 instant"});
    EXPECT_EQ(popup->selectedSlot, std::optional<std::string>("Slot_10_02"));
    // The first click is the press, the second the purchase going ahead. Compare the blocked press
    // above, which made only the first.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              (std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1,
                                        OrvCore::OrvSoundPlayer::kClickClip1}));
}

// An existing building's upgrade: paid for, it asks for an instant upgrade of that house and the
// reply closes the menu; not available, it is logged and nothing is asked.
TEST_F(CityBuildMenu, AnUpgradeThatIsAvailableAsksForTheInstantUpgradeAndOneThatIsNotOnlyLogs) {
    LoadJobs(R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:500"},
                 {"id": "Job_Up_Rig", "t": "Build", "secs": 60, "c": "SoftCurrency:700"}])");
    // The two cases differ only in the results of the headquarters. With "BLD_Oil_Rig:2" the rig
    // may grow to level 2; with an empty list nothing lifts it above level 1.
    const struct {
        const char* what;
        const char* hqResults;
        bool sends;
    } cases[] = {
        {"the headquarters lets the rig grow", R"([{"t": "UnlockJobHouse", "r": "BLD_Oil_Rig:2"}])", true},
        {"nothing raises the rig's level cap", "[]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // hqResults is inserted as the value of "r", so it must be a complete JSON array, with
        // "[]" for none. The first piece is made a std::string because two string literals cannot
        // be joined with +.
        LoadBuildings(std::string(R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME", "r": )") +
                      c.hqResults + R"(},
          {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "j": "Job_Build_Rig"},
          {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
           "j": "Job_Up_Rig"}])");
        city->city.jobHouses.Populate(Engine::Json::Parse(R"([
          {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
          {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": []}])")
                                          .as_array());
        // The balance is the same for both cases and covers the price of 700. When nothing is
        // sent, the block is the reason and not a lack of money.
        SetBalance("SoftCurrency", 1000);
        // The server outlives the loop's passes. Without clearing, the upgrade sent in the first
        // case would still be listed in the second, which expects nothing.
        server->sent.clear();
        server->replies.clear();
        CityBuildMenuPopup* popup = OpenMenu();
        ASSERT_NE(popup, nullptr);
        CityBuildMenuTile* rig = TileOf(popup, "Slot_10_02");
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(rig->TileData().jobHouse, nullptr);
        // The capture has to exist before the press to see its message. As it is local to the
        // pass, a message logged in one case cannot count for the other.
        Engine::LogCapture log;
        popup->PerformBuildingUpgrade(rig->TileData());
        EXPECT_EQ(log.Contains("CityBuildMenuPopup.PerformBuildingUpgrade - No upgrade available"), !c.sends);
        if (!c.sends) {
            // The chosen slot must stay unset as well. Otherwise a later change in that plot would
            // close a menu from which nothing had been asked.
            EXPECT_TRUE(server->sent.empty());
            EXPECT_FALSE(popup->selectedSlot.has_value());
            popup->Back();
            Settle();
            continue;
        }
        EXPECT_EQ(server->sent, std::vector<std::string>{"upgrade jh-2 instant"});
        EXPECT_EQ(popup->selectedSlot, std::optional<std::string>("Slot_10_02"));
        ASSERT_EQ(server->replies.size(), 1u);
        // The reply is a refusal, given as false. The menu still has to close, so that the player
        // is not left in front of a request that is over.
        server->replies.back()(false, nullptr);
        Settle();
        EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"}) << "a refused upgrade goes back too";
    }
}

// A blocked upgrade tells why and what unlocks it; a house at its highest level only shows its level.
TEST_F(CityBuildMenu, ABlockedUpgradeSaysWhatUnlocksItAndAHouseAtItsTopShowsNoButton) {
    LoadJobs(R"([{"id": "Job_Build_Rig", "t": "Build", "secs": 30, "c": "SoftCurrency:500"},
                 {"id": "Job_Up_Rig", "t": "Build", "secs": 60, "c": "SoftCurrency:700"}])");
    // The headquarters needs four levels here because only its level 4 row lets the rig reach
    // level 2. The rig itself has two levels. The first half of the test puts both houses at their
    // top, the second half puts both at level 1.
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
      {"id": "BLD_HQ_2", "bid": "BLD_HQ", "lvl": 2, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
      {"id": "BLD_HQ_3", "bid": "BLD_HQ", "lvl": 3, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
      {"id": "BLD_HQ_4", "bid": "BLD_HQ", "lvl": 4, "t": "HQ", "nm": "!!BLD_HQ_NAME",
       "r": [{"t": "UnlockJobHouse", "r": "BLD_Oil_Rig:2"}]},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "j": "Job_Build_Rig"},
      {"id": "BLD_Oil_Rig_2", "bid": "BLD_Oil_Rig", "lvl": 2, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME",
       "j": "Job_Up_Rig"}])");
    city->city.jobHouses.Populate(Engine::Json::Parse(R"([
      {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 4, "ActiveJobList": []},
      {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 2, "ActiveJobList": []}])")
                                      .as_array());
    // The headquarters at its top, the rig at level 2 of 2.
    CityBuildMenuPopup* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    // At the top level all three looks are checked: the level line is on, and the button and the
    // cover are both off. A house that cannot grow further must not look like one that is merely
    // blocked.
    for (const char* slot : {"Slot_10_01", "Slot_10_02"}) {
        CityBuildMenuTile* tile = TileOf(popup, slot);
        ASSERT_NE(tile, nullptr) << slot;
        EXPECT_TRUE(tile->Level_Root->activeSelf()) << slot;
        EXPECT_FALSE(tile->UpgradeButton->gameObject()->activeSelf()) << slot;
        EXPECT_FALSE(tile->Locked_Root->activeSelf()) << slot;
    }
    EXPECT_EQ(TileOf(popup, "Slot_10_01")->val_Level->text(), "4");
    popup->Back();
    Settle();

    // The headquarters at level 1: the rig waits for the headquarters at level 4.
    city->city.jobHouses.Populate(Engine::Json::Parse(R"([
      {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
      {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": []}])")
                                      .as_array());
    // The menu is reopened after the houses were replaced, so its tiles show the new levels. The
    // tile has to be fetched again too, since the earlier ones belonged to the closed menu.
    popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    CityBuildMenuTile* rig = TileOf(popup, "Slot_10_02");
    ASSERT_NE(rig, nullptr);
    std::string requirement = Loc("!!CITY_BUILDING_LEVEL_REQUIREMENT");
    requirement.replace(requirement.find("<val1>"), 6, Loc("!!BLD_HQ_NAME"));
    // The 4 is the headquarters' level that unlocks the rig's level 2. It is neither the
    // headquarters' present level, 1, nor the level the rig would reach, 2, so mixing these up
    // would show.
    requirement.replace(requirement.find("<val2>"), 6, "4");
    // The reason comes first, then "\r\n", then the requirement. This is the whole text of the
    // line, so whatever the layout had in it before must be gone.
    EXPECT_EQ(rig->val_UnlockCondition->text(), Loc("!!LEVEL_LIMIT_REACHED") + "\r\n" + requirement);
    EXPECT_TRUE(rig->Locked_Root->activeSelf());
    EXPECT_FALSE(rig->Locked_Root->GetComponent<Engine::Image>()->enabled());
    EXPECT_FALSE(rig->UpgradeButton->gameObject()->activeSelf());
}

// A status without a line of its own keeps what the cover says and adds the requirement below.
TEST_F(CityBuildMenu, AnUpgradeOfUnknownStatusKeepsTheCoversTextAndAddsTheRequirement) {
    // The cast selects the lookup by building id and level that the interface offers. The row
    // found is the fixture's level 2 headquarters.
    OrvCore::JobHouseData* hq =
        static_cast<OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData("BLD_HQ", 2);
    ASSERT_NE(hq, nullptr);
    // The expected line comes from the same function that the tile uses, so this test checks only
    // how the parts are put together. The wording of the requirement is checked in the test
    // before.
    const std::string requirement = CityBuildMenuTile::RequirementLine(hq);
    OrvCore::JobHouseAvailability upgrade("BLD_Oil_Rig", 0);
    // The cases cross the two choices: whether the status has a line of its own, and whether there
    // is a house to name. Without a house there is no "\r\n" either, so no empty line trails the
    // text.
    const struct {
        OrvCore::JobHouseAvailability::Status status;
        OrvCore::JobHouseData* unlock;
        std::string expected;
    } cases[] = {
        {OrvCore::JobHouseAvailability::Status::unknown, hq, "as it was\r\n" + requirement},
        {OrvCore::JobHouseAvailability::Status::unknown, nullptr, "as it was"},
        {OrvCore::JobHouseAvailability::Status::levelLimitReached, hq,
         Loc("!!LEVEL_LIMIT_REACHED") + "\r\n" + requirement},
        {OrvCore::JobHouseAvailability::Status::maxLevelLimitReached, nullptr,
         Loc("!!MAX_LEVEL_LIMIT_REACHED")},
    };
    // One availability object serves all cases. Both fields are set on each pass, so neither a
    // status nor a house carries over from the case before.
    for (const auto& c : cases) {
        upgrade.status = c.status;
        upgrade.jobHouseToUnlock = c.unlock;
        EXPECT_EQ(CityBuildMenuTile::BlockedUpgradeText("as it was", upgrade), c.expected) << int(c.status);
    }
}

// ---- the locked zone's buildings ----------------------------------------------------------------------

// A city view whose zone has views for the given plots only.
class LockedZone : public CityPanels {
protected:
    // The base set-up comes first, and its building table is then replaced. BLD_Farm has two rows
    // at level 1 that differ in "t", one for each kind of ground, which is what lets a test see
    // whether one building is counted once or twice.
    void SetUp() override {
        CityPanels::SetUp();
        // A farm may stand on farmland and on pasture; a silo on farmland only.
        LoadBuildings(R"([
          {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME"},
          {"id": "BLD_Farm_1", "bid": "BLD_Farm", "lvl": 1, "t": "Farmland", "nm": "!!BLD_OIL_RIG_NAME",
           "desc": "!!BLD_OIL_RIG_DESC", "a": "BLD_OilRig_01"},
          {"id": "BLD_Silo_1", "bid": "BLD_Silo", "lvl": 1, "t": "Farmland", "nm": "!!BLD_SILO_NAME"},
          {"id": "BLD_Farm_1P", "bid": "BLD_Farm", "lvl": 1, "t": "Pasture", "nm": "!!BLD_OIL_RIG_NAME"}])");
        Engine::GameObject* go = Engine::GameObject::Create("CityView");
        view = go->AddComponent<CityView>();
        // The unlocker sits on the same object as the view, so destroying that object in TearDown
        // removes both.
        view->ZoneUnlocker.Reset(go->AddComponent<CityZoneUnlocker>());
    }
    // The view goes before the base class takes down the features and the city data. The plots
    // that ShowPlots makes are its children and go with it.
    void TearDown() override {
        Engine::Object::DestroyImmediate(view->gameObject());
        CityPanels::TearDown();
    }
    // A view is registered under the plot's id, which must be one from kSlots for its ground type
    // and group to be found. Plots of the group that are not passed here stay without a view.
    void ShowPlots(const std::vector<std::string>& plots) {
        for (const std::string& plot : plots) {
            auto* slot = Engine::GameObject::Create(plot, view->transform())->AddComponent<SlotView>();
            view->RegisterSlot(plot, slot);
        }
    }
    // The popup is raised through the static entry point and not pushed by the test, so the
    // filling of its info is covered as well. Null comes back if something else ended up on top.
    CityLockedBuildingsPopup* Raise(int level) {
        CityLockedBuildingsPopup::RaiseLockedBuildingsPopup(level, "G30");
        Settle();
        return dynamic_cast<CityLockedBuildingsPopup*>(manager->TopScreen());
    }
    // The tiles are read from the grid's children, so the order in the result is the order on the
    // screen. Children without the tile component are passed over.
    std::vector<CityLockedBuildingsTile*> Tiles(CityLockedBuildingsPopup* popup) {
        std::vector<CityLockedBuildingsTile*> out;
        Engine::Transform* grid = popup->BuildingGrid->transform();
        for (int i = 0; i < grid->childCount(); ++i) {
            if (auto* tile = grid->GetChild(i)->gameObject()->GetComponent<CityLockedBuildingsTile>()) {
                out.push_back(tile);
            }
        }
        return out;
    }
    // The level goes in place of the six characters of "<val1>". It is the number given to Raise,
    // not a level read from the headquarters.
    std::string Message(int level) {
        std::string text = Loc("!!CITY_LOCKED_BUILDINGS_DESC");
        text.replace(text.find("<val1>"), 6, std::to_string(level));
        return text;
    }
    CityView* view = nullptr;
};

TEST_F(LockedZone, EachBuildingIsCountedOverThePlotsInTheOrderFirstMet) {
    // Slot_30_01 is farmland, so farm and silo each count 1. Slot_30_02 is pasture and raises only
    // the farm, to 2. The two farmland plots after it bring the farm to 4 and the silo to 3.
    ShowPlots({"Slot_30_01", "Slot_30_02", "Slot_30_03", "Slot_30_04"});
    // The two lists run in parallel: counts[i] belongs to buildings[i]. The farm is one entry
    // although it has two rows, because the rows share their "bid".
    const auto [buildings, counts] = CityLockedBuildingsPopup::CountBuildings("G30");
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0]->bid, "BLD_Farm");
    EXPECT_EQ(buildings[1]->bid, "BLD_Silo");
    EXPECT_EQ(counts, (std::vector<int>{4, 3}));

    CityLockedBuildingsPopup* popup = Raise(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->val_LockedBuildingsMessage->text(), Message(3));
    // The popup must show the same order and numbers as the count above, with an "x" before each
    // number.
    const auto tiles = Tiles(popup);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->buildingData->bid, "BLD_Farm");
    EXPECT_EQ(tiles[0]->val_NumBuildings->text(), "x4");
    EXPECT_EQ(tiles[1]->val_NumBuildings->text(), "x3");
    EXPECT_TRUE(tiles[1]->gameObject()->activeSelf());
}

TEST_F(LockedZone, PlotsWithoutViewsListNothingButTheLevelStillShows) {
    // ShowPlots is not called, so the four plots of G30 are known from the slot table but have no
    // view in the city. The list is built from the plots with views and is therefore empty, and
    // the popup still has to open.
    CityLockedBuildingsPopup* popup = Raise(5);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Tiles(popup).empty());
    EXPECT_EQ(popup->val_LockedBuildingsMessage->text(), Message(5));
}

TEST_F(LockedZone, ATilesTipShowsTheNameInBoldOnItsOwnLineThenTheDescription) {
    // The tooltip has to be built before the tile is clicked, since the click shows its text
    // through that shared controller.
    PopupLayouts::BuildToolTip();
    // One farmland plot is enough. The farm is met first there, so tiles[0] is the building whose
    // row has a description.
    ShowPlots({"Slot_30_01"});
    CityLockedBuildingsPopup* popup = Raise(3);
    ASSERT_NE(popup, nullptr);
    const auto tiles = Tiles(popup);
    ASSERT_FALSE(tiles.empty());
    tiles[0]->OnClickInfo();
    // The tip is given some frames to come up before it is asked whether it is active.
    Frames(10);
    ASSERT_TRUE(UIToolTipController::Instance()->IsActive());
    EXPECT_EQ(UIToolTipController::Instance()->text->text(),
              "<b>" + Loc("!!BLD_OIL_RIG_NAME") + "</b>\r\n" + Loc("!!BLD_OIL_RIG_DESC"));
}

// ---- the builders' tip
// ---------------------------------------------------------------------------------------

// Builders are a currency: the tip has a tile per builder (five at most), busy ones first with
// their building's next level, the others idle with their nudge.
class WorkerTip : public CityPanels {
protected:
    // The params manager is a singleton, so the currency set in Show would otherwise still be in
    // force for later tests.
    void TearDown() override {
        CityParamsDataManager::Instance().WorkerCurrencyID.reset();
        CityPanels::TearDown();
    }
    // The number of builders is given as a balance, because builders are held as a currency. The
    // tip is returned alive and is not part of the screen stack, so the caller has to destroy it
    // before showing the next one.
    WorkerStatusTooltip* Show(int builders, bool oneBusy) {
        // Set in place: a table load would tie the table to this test's city, which goes with it.
        CityParamsDataManager::Instance().WorkerCurrencyID = "HardCurrency";
        SetBalance("HardCurrency", builders);
        std::vector<Orv::Jobs::BuildJob*> jobs;
        if (oneBusy) {
            // The JSON is put together in pieces because the start time is a number taken from
            // kStart. The job's 30 seconds match Job_Build_Rig, and only the rig has a job.
            city->city.jobHouses.Populate(Engine::Json::Parse(R"([
              {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
              {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": [
                {"unique_id": "b1", "type": "Build", "data_id": "Job_Build_Rig", "start_time": )" +
                                                              std::to_string(kStart) +
                                                              R"(, "duration": 30}]}])")
                                              .as_array());
            auto* job =
                dynamic_cast<Orv::Jobs::BuildJob*>(city->city.GetJobHouse("Slot_10_02")->GetCurrentJob());
            // An EXPECT is used because GoogleTest's ASSERT macros return without a value and do
            // not compile in a function that returns one.
            EXPECT_NE(job, nullptr);
            jobs.push_back(job);
        }
        Engine::GameObject* copy = Engine::Instantiate(WorkerStatusTooltip::Template(), root->transform());
        copy->SetActive(true);
        auto* tip = copy->GetComponent<WorkerStatusTooltip>();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // The list is set even when it is empty, which is the case of builders who are all idle.
        info->Set(WorkerStatusTooltip::infoJobList, jobs);
        tip->Populate(info);
        // One frame lets what Populate started begin, so that the callers can ask which tweens are
        // playing.
        Frames(1);
        return tip;
    }
};

TEST_F(WorkerTip, ThereIsATilePerBuilderUpToFiveAndOnlyIdleOnesNudge) {
    // The cases cover one builder who is busy, a mix of busy and idle, all idle, and more builders
    // than the tip can show: 7 gives 5 tiles.
    const struct {
        int builders;
        bool oneBusy;
        std::size_t tiles;
    } cases[] = {{1, true, 1}, {3, true, 3}, {2, false, 2}, {7, false, 5}};
    for (const auto& c : cases) {
        Engine::LogCapture log;
        WorkerStatusTooltip* tip = Show(c.builders, c.oneBusy);
        ASSERT_EQ(tip->tiles.size(), c.tiles) << c.builders;
        // The message has to appear for 7 builders and for none of the smaller numbers. The
        // capture is made before Show, because the tiles are filled in there.
        EXPECT_EQ(log.Contains("Too many workers (7).  Not supported. Cutting off at 5."), c.builders == 7);
        for (std::size_t i = 0; i < tip->tiles.size(); ++i) {
            WorkerStatusTooltipTile* tile = tip->tiles[i].Get();
            // With one job in the list only tile 0 can be busy. For 3 builders that makes tile 0
            // busy and tiles 1 and 2 idle.
            const bool busy = c.oneBusy && i == 0;
            EXPECT_EQ(tile->ProgressRoot->activeSelf(), busy) << c.builders << " tile " << i;
            EXPECT_EQ(tile->IdeRoot->activeSelf(), !busy) << c.builders << " tile " << i;
            ASSERT_TRUE(tile->WorkerIdleTween);
            EXPECT_EQ(tile->WorkerIdleTween->AnyTweenPlaying(), !busy) << c.builders << " tile " << i;
            // The dividing line stands between tiles, so the last tile has none. With a single
            // builder the only tile is also the last and shows no line.
            const bool last = i + 1 == tip->tiles.size();
            EXPECT_EQ(tile->divLine->activeSelf(), !last) << c.builders << " tile " << i;
        }
        if (c.oneBusy) {
            std::string message = Loc("!!CITY_BUILDING_TO_LEVEL");
            message.replace(message.find("<val1>"), 6, Loc("!!BLD_OIL_RIG_NAME"));
            // The rig is at level 1, so the text names level 2, the one being built.
            message.replace(message.find("<val2>"), 6, "2");
            EXPECT_EQ(tip->tiles[0]->val_BuildingMessage->text(), message);
            EXPECT_EQ(tip->tiles[0]->showSlotID, "Slot_10_02");
        }
        Engine::Object::DestroyImmediate(tip->gameObject());
    }
}

// One builder, the gate on and the base contract offered: the tip offers that contract by name;
// a second builder, the gate off or another contract hide it. The offer's button opens the
// contract's buy screen only while the gate is on, and closes the tip in every case.
TEST_F(WorkerTip, OneBuilderIsOfferedTheBaseContractWhileTheGateIsOn) {
    PopupLayouts::BuildToolTip();
    // The contract's buy screen is registered as a plain probe screen under its real name. The
    // test can then tell that it was opened without needing its content.
    RegisterScreen<Probe<3>>(CashContractDetailsController::kShortName);
    // The package, the contracts and the offer belong together: the package pays out Token_1,
    // which is the contracts' currency, and the offer names the package. Both contracts share one
    // display name, so a test that looked only at the name could not tell them apart.
    EconomyTest::Reload(StoreDataManager::Instance(), std::string(R"([
      {"PackageID": "Pack_Token", "Convert_Currency_To": "Token_1", "CurrencyCountTo": 1}])"));
    EconomyTest::Reload(CashContractDataManager::Instance(), std::string(R"([
      {"ContractID": "10_cashcontract_base", "ContractName": "!!BLD_HQ_NAME", "DropIntervalInHours": 24,
       "Currency": "Token_1", "Rewards": ["HardCurrency:1"]},
      {"ContractID": "C_other", "ContractName": "!!BLD_HQ_NAME", "DropIntervalInHours": 24,
       "Currency": "Token_1", "Rewards": ["HardCurrency:1"]}])"));
    OffersDataManager::Instance().SetOffers(Engine::Json::Parse(R"([
      {"OffersID": "Offer_Contract", "OfferType": "CashContract", "HardCurrencyPackageID": "Pack_Token"}])")
                                                .as_array());
    // The hook returns a reference, so the list has to outlive each call. Being static also lets
    // the lambda use it without a capture.
    static const std::vector<std::string> segment{"Offer_Contract"};
    OffersDataManager::GetHooks().segmentOfferIds = []() -> const std::vector<std::string>& {
        return segment;
    };
    // Each case after the first changes one thing, so a wrongly shown or hidden offer points to
    // the condition at fault.
    const struct {
        const char* what;
        int builders;
        bool gate;
        const char* contract;
        bool shown;
    } cases[] = {
        {"one builder", 1, true, WorkerStatusTooltip::kUpsellContractID, true},
        {"two builders", 2, true, WorkerStatusTooltip::kUpsellContractID, false},
        {"the gate off", 1, false, WorkerStatusTooltip::kUpsellContractID, false},
        {"another contract", 1, true, "C_other", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EconomyTest::Reload(FeatureGateDataManager::Instance(),
                            std::string(R"([{"id": "gate_hc_contract", "a": )") +
                                (c.gate ? "true" : "false") + "}]");
        QFCashContractOffers& offers = QFCashContractOffers::ForPlayer();
        offers.ClearOffers();
        QFCashContractOffers::ContractOffer offer;
        offer.contractId = c.contract;
        offer.contractData = CashContractDataManager::Instance().GetData(c.contract, true);
        offer.storeData = {StoreDataManager::Instance().GetData("Pack_Token", true)};
        ASSERT_NE(offer.contractData, nullptr);
        ASSERT_NE(offer.storeData.front(), nullptr);
        // The offer is put straight into the valid ones, so the rules that normally choose offers
        // play no part. ClearOffers above ensures that the contract of the case before is not
        // found instead.
        offers.validOffers.push_back(offer);
        ASSERT_NE(offers.FindAnyValidOffer(), nullptr);

        WorkerStatusTooltip* tip = Show(c.builders, false);
        ASSERT_TRUE(tip->upsellRoot);
        // All three conditions must hold together: one builder, the gate on and the base contract.
        // The text is checked only where the offer is visible.
        EXPECT_EQ(tip->upsellRoot->activeSelf(), c.shown);
        if (c.shown) {
            std::string text = Loc("!!CITY_WORKER_TOOLTIP_UPSELL");
            text.replace(text.find("<val1>"), 6, Loc("!!BLD_HQ_NAME"));
            EXPECT_EQ(tip->val_upsellDesc->text(), text);
        }

        // The tip is handed to the tooltip controller, so that closing it after the button is
        // pressed can be observed there.
        UIToolTipController::Instance()->Show(tip->gameObject(),
                                              std::make_shared<UIToolTipController::Config>(), "builders");
        Frames(10);
        ASSERT_TRUE(UIToolTipController::Instance()->IsActive());
        // The button's method is called in each case, also where the offer is hidden. What it does
        // is thus tested apart from whether the player can see it.
        tip->OnClickUpsell();
        Settle();
        Frames(10);
        EXPECT_FALSE(UIToolTipController::Instance()->IsActive());
        const std::string top =
            manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : std::string();
        // The buy screen depends on the gate alone. With two builders, or with another contract,
        // the offer is hidden but the press still opens the screen; only the case with the gate
        // off leaves it closed.
        EXPECT_EQ(top == CashContractDetailsController::kShortName, c.gate) << top;
        if (c.gate) {
            // The opened screen is taken away again. Otherwise it would still be on top when the
            // case with the gate off checks that nothing was opened.
            manager->QueuePop(false);
            Settle();
        }
        Engine::Object::DestroyImmediate(tip->gameObject());
    }
    // Offers, hooks and gates live in singletons and would carry over into later tests, so each is
    // emptied here.
    QFCashContractOffers::ForPlayer().ClearOffers();
    OffersDataManager::Instance().SetOffers({});
    OffersDataManager::ResetHooks();
    EconomyTest::Reload(FeatureGateDataManager::Instance(), std::string("[]"));
}

// While the timed second builder lasts, the second tile tells how long, on whichever look it has;
// the first tile never does.
TEST_F(WorkerTip, OnlyTheSecondTileTellsHowLongTheTimedBuilderLasts) {
    // The clock is held at the moment the boost starts. The time left then cannot shrink between
    // working out the expected text and filling in the tile.
    Engine::DateTime::SetUtcNowSource([] { return CityTesting::At(0); });
    Orv::GameFeatures::GameFeatureManager::Instance()->RegisterFeature(
        std::make_unique<Orv::GameFeatures::PlayerEventCalendarFeature>());
    EconomyTest::Reload(BoostDataManager::Instance(), std::string(R"([{"ID": "Boost_CityWorker_001",
        "Type": "Automatic", "BuffType": "Produce_Perc", "BoostResultValue1": "0", "BoostResultValue2": "Nothing"}])"));
    EventCalendar* calendar = MutablePlayerEventCalendar();
    ASSERT_NE(calendar, nullptr);
    // Events already in the calendar are dropped, so the lookup below can find only the one added
    // here.
    calendar->Reset();
    EventCalendar::Event boost;
    boost.uniqueID = "b1";
    boost.eventID = WorkerStatusTooltip::kSecondWorkerBoostID;
    boost.type = "boost";
    boost.start = CityTesting::At(0);
    // Three hours, in seconds: 10800. With the clock held at the start, all of it is still left.
    boost.duration = 3 * 3600;
    calendar->AddEvent(std::move(boost));
    EventCalendar::EventPtr event = WorkerStatusTooltip::GetSecondWorkerBoost();
    ASSERT_NE(event, nullptr);
    std::string expected = Loc("!!SECOND_WORKER_TIME_LEFT");
    // "<time>" is also six characters long. The remaining time is formatted by the same function
    // for the expected text, so the test checks which tile shows it and not how it is written.
    expected.replace(expected.find("<time>"), 6,
                     PlayerInfoScript::BuildSeasonDaysString(event->GetRemainingTime()));

    for (const bool secondBusy : {false, true}) {
        SCOPED_TRACE(secondBusy ? "the second builder busy" : "the second builder idle");
        // Two builders and one job: the first tile is busy and the second idle, which is the first
        // of the two looks to check.
        WorkerStatusTooltip* tip = Show(2, true);
        if (secondBusy) {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            // The same job is listed twice, which is enough to make both tiles busy without a
            // second building at work. The parentheses matter: they give two copies of the
            // pointer, where braces would ask for a list of elements.
            info->Set(WorkerStatusTooltip::infoJobList,
                      std::vector<Orv::Jobs::BuildJob*>(2, tip->jobList.front()));
            // Populate runs a second time on a tip that is already filled. There must still be two
            // tiles afterwards, so the tiles are not simply added to those already there.
            tip->Populate(info);
            Frames(1);
        }
        ASSERT_EQ(tip->tiles.size(), 2u);
        WorkerStatusTooltipTile* first = tip->tiles[0].Get();
        WorkerStatusTooltipTile* second = tip->tiles[1].Get();
        EXPECT_FALSE(first->SecondWorkerProgressTimeLeftRoot->activeSelf());
        EXPECT_FALSE(first->SecondWorkerIdleTimeLeftRoot->activeSelf());
        EXPECT_EQ(first->secondWorkerBoostEvent, nullptr);
        // The busy look and the idle look each have their own time line, and exactly one of them
        // may be on. It has to follow the state of the tile.
        EXPECT_EQ(second->SecondWorkerProgressTimeLeftRoot->activeSelf(), secondBusy);
        EXPECT_EQ(second->SecondWorkerIdleTimeLeftRoot->activeSelf(), !secondBusy);
        EXPECT_EQ(
            (secondBusy ? second->val_SecondWorkerProgressTimeLeft : second->val_SecondWorkerIdleTimeLeft)
                ->text(),
            expected);
        Engine::Object::DestroyImmediate(tip->gameObject());
    }
    // The calendar and the clock are put back by hand, because a clock left fixed would reach
    // later tests.
    calendar->Reset();
    Engine::DateTime::SetUtcNowSource(nullptr);
}

} // namespace
