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
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "home/MenusFixture.h"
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
    std::vector<std::string> sent;
    std::vector<OrvCore::MessageCallback> replies;
    void Keep(const std::string& what, OrvCore::MessageCallback callback) {
        sent.push_back(what);
        replies.push_back(std::move(callback));
    }
    void GetSlotter(OrvCore::MessageCallback) override {}
    void GetJobHouses(OrvCore::MessageCallback) override {}
    void UpgradeJobHouse(const std::string& house, bool, OrvCore::MessageCallback callback) override {
        Keep("upgrade " + house, std::move(callback));
    }
    void ClaimJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    void SpeedUpJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    void ConstructJobHouse(const std::string&, const std::string& slot, const std::string& building, bool,
                           OrvCore::MessageCallback callback) override {
        Keep("construct " + building + " " + slot, std::move(callback));
    }
    void StartJob(const std::string&, const std::string&, bool, OrvCore::MessageCallback) override {}
    void ClaimAllJobs(OrvCore::MessageCallback) override {}
    void SetJobRepeatCount(const std::string&, const std::string&, int, OrvCore::MessageCallback,
                           bool) override {}
    void CancelJob(const std::string&, const std::string&, OrvCore::MessageCallback) override {}
    void SwapSlots(const std::string&, const std::string& from, const std::string& to,
                   OrvCore::MessageCallback callback) override {
        Keep("swap " + from + " " + to, std::move(callback));
    }
};

class CityPanels : public MenusFixture {
protected:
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
        city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
          "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
          "Slot_10_02": {"slot_type": "Production", "item_id": "jh-2"}}})")
                                .as_object());
        city->city.jobHouses.Populate(Engine::Json::Parse(R"([
          {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
          {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": []}])")
                                          .as_array());
        auto owned = std::make_unique<PanelServer>();
        server = owned.get();
        city->Server = std::move(owned);
        RegisterScreen<Probe<1>>("bottom");
        RegisterScreen<Probe<2>>("cover");
        Push("bottom");
        Settle();
        OrvCore::OrvSoundPlayer::ResetCounts();
    }
    void TearDown() override {
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        CityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    template <class Screen> Screen* Open(const std::string& shortName, UIScreen::InfoPtr info) {
        Push(shortName, std::move(info));
        Settle();
        return dynamic_cast<Screen*>(manager->TopScreen());
    }
    LockedBuildingPanel* OpenLocked(const std::string& slot) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(LockedBuildingPanel::infoBuildingId, std::string("BLD_Oil_Rig"));
        info->Set(LockedBuildingPanel::infoSlotId, slot);
        return Open<LockedBuildingPanel>(LockedBuildingPanel::kShortName, info);
    }
    void Change(const std::string& uid, eJobHouseState from, eJobHouseState to) {
        OrvCore::JobHouseEventArgs args;
        args.jobHouse = city->city.jobHouses.GetJobHouse(uid);
        args.CurrentState = from;
        args.NewState = to;
        city->EventManager.FireEventJobHouseUpdated(args);
    }
    static std::string Loc(const std::string& key) { return OrvCore::OrvLocalization::Get(key); }

    CityFeature* city = nullptr;
    PanelServer* server = nullptr;
};

// ---- the locked building ---------------------------------------------------------------------------------

TEST_F(CityPanels, TheLockedBuildingSaysWhatUnlocksItsSlotAndOffersTheWayOnlyThen) {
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
            expected.replace(expected.find("<val1>"), 6, Loc("!!BLD_HQ_NAME"));
            expected.replace(expected.find("<val2>"), 6, "2");
        }
        EXPECT_EQ(panel->val_Requirement->text(), expected) << c.slot;
        EXPECT_EQ(panel->goButton->activeSelf(), c.go) << c.slot;
        panel->OnClickOutside();
        Settle();
        EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"}) << c.slot;
    }
}

TEST_F(CityPanels, GoClosesTheLockedBuildingWithAClick) {
    LockedBuildingPanel* panel = OpenLocked("Slot_20_01");
    ASSERT_NE(panel, nullptr);
    panel->OnClickGo();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
}

// Changes come in bursts (a claim of all jobs) and while other screens cover the panel: the
// panel closes once, itself, and never a screen above or below it.
TEST_F(CityPanels, AJobHouseChangeClosesTheLockedBuildingOnceAndOnlyIt) {
    ASSERT_NE(OpenLocked("Slot_20_01"), nullptr);
    Change("jh-1", eJobHouseState::JOBHOUSESTATE_IDLE, eJobHouseState::JOBHOUSESTATE_UPGRADING);
    Change("jh-2", eJobHouseState::JOBHOUSESTATE_IDLE, eJobHouseState::JOBHOUSESTATE_CLAIMED);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"}) << "two changes, one close";

    ASSERT_NE(OpenLocked("Slot_20_01"), nullptr);
    Push("cover");
    Settle();
    Change("jh-2", eJobHouseState::JOBHOUSESTATE_IDLE, eJobHouseState::JOBHOUSESTATE_CLAIMED);
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"cover", LockedBuildingPanel::kShortName, "bottom"}))
        << "the cover stays";
    manager->QueuePop(false);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"}) << "back on top, the panel closes";
}

// ---- the building info ----------------------------------------------------------------------------------

// A result is listed only when the row gives both its texts; an empty text still counts.
TEST_F(CityPanels, TheBenefitListSkipsResultsThatLackAText) {
    LoadBuildings(R"([
      {"id": "BLD_HQ_1", "bid": "BLD_HQ", "lvl": 1, "t": "HQ", "nm": "!!BLD_HQ_NAME",
       "r": [{"r": "G20", "t": "UnlockSlotGroup"}, {"r": "G30"}, {"t": "AutoRunJob"}, {"r": "", "t": ""}]},
      {"id": "BLD_Oil_Rig_1", "bid": "BLD_Oil_Rig", "lvl": 1, "t": "Production", "nm": "!!BLD_OIL_RIG_NAME"}])");
    city->city.jobHouses.Populate(Engine::Json::Parse(R"([
      {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
      {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": []}])")
                                      .as_array());
    EXPECT_EQ(BuildingInfoPanel::BenefitList(*city->city.GetJobHouse("Slot_10_01")),
              "G20 : UnlockSlotGroup\n : \n");
    EXPECT_EQ(BuildingInfoPanel::BenefitList(*city->city.GetJobHouse("Slot_10_02")), "")
        << "no results and no produce or craft job";

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set("SlotId", std::string("Slot_10_01"));
    info->Set("UniqueId", std::string("jh-1"));
    auto* panel = Open<BuildingInfoPanel>(BuildingInfoPanel::kShortName, info);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->val_BuildingName->text(), Loc("!!BLD_HQ_NAME"));
    EXPECT_EQ(panel->val_CurrentLevel->text(), "1");
    EXPECT_EQ(panel->val_MaxLevel->text(), "1");
    EXPECT_EQ(panel->val_BenefitList->text(), "G20 : UnlockSlotGroup\n : \n");
    EXPECT_EQ(panel->BuildingId, "BLD_HQ");
    panel->OnClickOutside();
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
}

// ---- move mode
// ------------------------------------------------------------------------------------------------

TEST_F(CityPanels, ChoosingADestinationSendsTheSwapWithTheMoveSound) {
    std::vector<bool> told;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(MoveBuildingPanel::infoMoveFromSlotID, std::string("Slot_10_02"));
    info->Set(MoveBuildingPanel::infoCallback,
              std::function<void(bool)>([&told](bool c) { told.push_back(c); }));
    auto* panel = Open<MoveBuildingPanel>(MoveBuildingPanel::kShortName, info);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->moveBldgSound);
    panel->ClickedSlot("Slot_20_01");
    panel->ClickedSlot("Slot_20_01");
    EXPECT_EQ(server->sent, std::vector<std::string>{"swap Slot_10_02 Slot_20_01"})
        << "one swap while it waits";
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{panel->moveBldgSound->name});
    server->replies.back()(true, nullptr);
    Settle();
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
}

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
    CityBuildMenuPopup* OpenMenu(const char* slot = nullptr) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        if (slot) {
            info->Set("slotID", std::string(slot));
        }
        return Open<CityBuildMenuPopup>(CityBuildMenuPopup::kShortName, info);
    }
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
    popup->selectedSlot = "Slot_10_02";
    Push("cover");
    Settle();
    const struct {
        const char* uid;
        eJobHouseState to;
        bool closes;
    } cases[] = {{"jh-2", eJobHouseState::JOBHOUSESTATE_CLAIMED, false},
                 {"jh-1", eJobHouseState::JOBHOUSESTATE_UPGRADING, false},
                 {"jh-2", eJobHouseState::JOBHOUSESTATE_UPGRADING, true}};
    for (const auto& c : cases) {
        Change(c.uid, eJobHouseState::JOBHOUSESTATE_IDLE, c.to);
        Settle();
        Frames(2);
        Settle();
        const std::vector<std::string> open{"cover", CityBuildMenuPopup::kShortName, "bottom"};
        EXPECT_EQ(Stack(), c.closes ? std::vector<std::string>{"bottom"} : open) << c.uid << int(c.to);
    }
}

// The change arrives just before the request's reply, which goes back itself: one close.
TEST_F(CityBuildMenu, AChangeFollowedByItsReplyClosesOnlyTheMenu) {
    CityBuildMenuPopup* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    popup->selectedSlot = "Slot_10_02";
    Change("jh-2", eJobHouseState::JOBHOUSESTATE_NONE, eJobHouseState::JOBHOUSESTATE_IDLE);
    popup->ConstructionStartedCallback(true, "BLD_Oil_Rig", "Slot_10_02");
    Settle();
    Frames(3);
    Settle();
    EXPECT_EQ(Stack(), std::vector<std::string>{"bottom"});
}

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
    EXPECT_NE(price.find(UIButtonArt::FormatPriceText(700, 0, true, "SoftCurrency", {}, true)),
              std::string::npos)
        << price << ": owned 0 of 700, as a fraction";
    ASSERT_TRUE(rig->Locked_Root->activeSelf());
    auto* cover = rig->Locked_Root->GetComponent<Engine::Image>();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->enabled());
    EXPECT_FALSE(rig->UpgradeButton->gameObject()->activeSelf());
    CityBuildMenuTile* hq = TileOf(popup, "Slot_10_01");
    ASSERT_NE(hq, nullptr);
    EXPECT_TRUE(hq->Locked_Root->GetComponent<Engine::Image>()->enabled())
        << "another tile's cover keeps its picture";
}

TEST_F(CityBuildMenu, PressingBuildClicksAndSoDoesTheGoAheadOfThePurchase) {
    city->city.Populate(Engine::Json::Parse(R"({"UniqueID": "S1", "OwnerID": "p1", "SlotDict": {
      "Slot_10_01": {"slot_type": "HQ", "item_id": "jh-1"},
      "Slot_10_02": {"slot_type": "Production", "item_id": null}}})")
                            .as_object());
    CityBuildMenuPopup* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    CityBuildMenuTile* build = TileOf(popup, "Slot_10_02");
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->TileData().jobHouse, nullptr);
    OrvCore::OrvSoundPlayer::ResetCounts();
    CityBuildMenuTileData locked = build->TileData();
    locked.jobHouseAvailability->status = OrvCore::JobHouseAvailability::Status::numberLimitReached;
    popup->PerformBuildingUpgrade(locked);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1})
        << "a press that cannot build only clicks";
    EXPECT_TRUE(server->sent.empty());
}

// ---- the locked zone's buildings ----------------------------------------------------------------------

// A city view whose zone has views for the given plots only.
class LockedZone : public CityPanels {
protected:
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
        view->ZoneUnlocker.Reset(go->AddComponent<CityZoneUnlocker>());
    }
    void TearDown() override {
        Engine::Object::DestroyImmediate(view->gameObject());
        CityPanels::TearDown();
    }
    void ShowPlots(const std::vector<std::string>& plots) {
        for (const std::string& plot : plots) {
            auto* slot = Engine::GameObject::Create(plot, view->transform())->AddComponent<SlotView>();
            view->RegisterSlot(plot, slot);
        }
    }
    CityLockedBuildingsPopup* Raise(int level) {
        CityLockedBuildingsPopup::RaiseLockedBuildingsPopup(level, "G30");
        Settle();
        return dynamic_cast<CityLockedBuildingsPopup*>(manager->TopScreen());
    }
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
    std::string Message(int level) {
        std::string text = Loc("!!CITY_LOCKED_BUILDINGS_DESC");
        text.replace(text.find("<val1>"), 6, std::to_string(level));
        return text;
    }
    CityView* view = nullptr;
};

TEST_F(LockedZone, EachBuildingIsCountedOverThePlotsInTheOrderFirstMet) {
    ShowPlots({"Slot_30_01", "Slot_30_02", "Slot_30_03", "Slot_30_04"});
    const auto [buildings, counts] = CityLockedBuildingsPopup::CountBuildings("G30");
    ASSERT_EQ(buildings.size(), 2u);
    EXPECT_EQ(buildings[0]->bid, "BLD_Farm");
    EXPECT_EQ(buildings[1]->bid, "BLD_Silo");
    EXPECT_EQ(counts, (std::vector<int>{4, 3}));

    CityLockedBuildingsPopup* popup = Raise(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->val_LockedBuildingsMessage->text(), Message(3));
    const auto tiles = Tiles(popup);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->buildingData->bid, "BLD_Farm");
    EXPECT_EQ(tiles[0]->val_NumBuildings->text(), "x4");
    EXPECT_EQ(tiles[1]->val_NumBuildings->text(), "x3");
    EXPECT_TRUE(tiles[1]->gameObject()->activeSelf());
}

TEST_F(LockedZone, PlotsWithoutViewsListNothingButTheLevelStillShows) {
    CityLockedBuildingsPopup* popup = Raise(5);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Tiles(popup).empty());
    EXPECT_EQ(popup->val_LockedBuildingsMessage->text(), Message(5));
}

TEST_F(LockedZone, ATilesTipShowsTheNameInBoldOnItsOwnLineThenTheDescription) {
    PopupLayouts::BuildToolTip();
    ShowPlots({"Slot_30_01"});
    CityLockedBuildingsPopup* popup = Raise(3);
    ASSERT_NE(popup, nullptr);
    const auto tiles = Tiles(popup);
    ASSERT_FALSE(tiles.empty());
    tiles[0]->OnClickInfo();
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
    void TearDown() override {
        CityParamsDataManager::Instance().WorkerCurrencyID.reset();
        CityPanels::TearDown();
    }
    WorkerStatusTooltip* Show(int builders, bool oneBusy) {
        // Set in place: a table load would tie the table to this test's city, which goes with it.
        CityParamsDataManager::Instance().WorkerCurrencyID = "HardCurrency";
        SetBalance("HardCurrency", builders);
        std::vector<Orv::Jobs::BuildJob*> jobs;
        if (oneBusy) {
            city->city.jobHouses.Populate(Engine::Json::Parse(R"([
              {"UniqueID": "jh-1", "BaseDataID": "BLD_HQ", "Level": 1, "ActiveJobList": []},
              {"UniqueID": "jh-2", "BaseDataID": "BLD_Oil_Rig", "Level": 1, "ActiveJobList": [
                {"unique_id": "b1", "type": "Build", "data_id": "Job_Build_Rig", "start_time": )" +
                                                              std::to_string(kStart) +
                                                              R"(, "duration": 30}]}])")
                                              .as_array());
            auto* job =
                dynamic_cast<Orv::Jobs::BuildJob*>(city->city.GetJobHouse("Slot_10_02")->GetCurrentJob());
            EXPECT_NE(job, nullptr);
            jobs.push_back(job);
        }
        Engine::GameObject* copy = Engine::Instantiate(WorkerStatusTooltip::Template(), root->transform());
        copy->SetActive(true);
        auto* tip = copy->GetComponent<WorkerStatusTooltip>();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(WorkerStatusTooltip::infoJobList, jobs);
        tip->Populate(info);
        Frames(1);
        return tip;
    }
};

TEST_F(WorkerTip, ThereIsATilePerBuilderUpToFiveAndOnlyIdleOnesNudge) {
    const struct {
        int builders;
        bool oneBusy;
        std::size_t tiles;
    } cases[] = {{1, true, 1}, {3, true, 3}, {2, false, 2}, {7, false, 5}};
    for (const auto& c : cases) {
        Engine::LogCapture log;
        WorkerStatusTooltip* tip = Show(c.builders, c.oneBusy);
        ASSERT_EQ(tip->tiles.size(), c.tiles) << c.builders;
        EXPECT_EQ(log.Contains("Too many workers (7).  Not supported. Cutting off at 5."), c.builders == 7);
        for (std::size_t i = 0; i < tip->tiles.size(); ++i) {
            WorkerStatusTooltipTile* tile = tip->tiles[i].Get();
            const bool busy = c.oneBusy && i == 0;
            EXPECT_EQ(tile->ProgressRoot->activeSelf(), busy) << c.builders << " tile " << i;
            EXPECT_EQ(tile->IdeRoot->activeSelf(), !busy) << c.builders << " tile " << i;
            ASSERT_TRUE(tile->WorkerIdleTween);
            EXPECT_EQ(tile->WorkerIdleTween->AnyTweenPlaying(), !busy) << c.builders << " tile " << i;
            const bool last = i + 1 == tip->tiles.size();
            EXPECT_EQ(tile->divLine->activeSelf(), !last) << c.builders << " tile " << i;
        }
        if (c.oneBusy) {
            std::string message = Loc("!!CITY_BUILDING_TO_LEVEL");
            message.replace(message.find("<val1>"), 6, Loc("!!BLD_OIL_RIG_NAME"));
            message.replace(message.find("<val2>"), 6, "2");
            EXPECT_EQ(tip->tiles[0]->val_BuildingMessage->text(), message);
            EXPECT_EQ(tip->tiles[0]->showSlotID, "Slot_10_02");
        }
        Engine::Object::DestroyImmediate(tip->gameObject());
    }
}

} // namespace
