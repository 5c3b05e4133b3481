// The faction screens' own rules: the window of the open list the search screen shows, its tiles and
// what the details screen offers.
#include "FactionScreensFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Find.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "factions/AllianceData.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionPlayerProfileSlots.h"
#include "factions/FactionSearchController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

// Checks the faction search and details screens two ways: the static rules for list windows and
// details actions are called directly, and the screens themselves are pushed through the screen
// manager and read back once it has settled. The search tests fill the shared manager's
// OpenAlliances before the push, since the screen takes its tiles from there. Numbered factions
// come from Factions, which gives number i the name "F" plus i and the ID "f" plus i. Number 1
// therefore carries "f1", the ID of the fixture's own faction, and drops out of a list of three
// unless the test first replaces PlayerAlliance or the IDs.
std::vector<std::shared_ptr<AllianceData>> Factions(int n) {
    std::vector<std::shared_ptr<AllianceData>> all;
    for (int i = 0; i < n; ++i) {
        all.push_back(std::make_shared<AllianceData>("F" + std::to_string(i), "T", 1));
        all.back()->ID = "f" + std::to_string(i);
    }
    return all;
}

// Puts a space after each name, the last included, so expected strings end in a space and an empty
// list gives an empty string. One comparison then covers content, order and length.
std::string Names(const std::vector<std::shared_ptr<AllianceData>>& list) {
    std::string names;
    for (const auto& f : list) {
        names += f->Name + " ";
    }
    return names;
}

TEST(FactionSearchWindow, ALongListStartsAnywhereButItsLastWindowAndAShortOneIsShownWhole) {
    // The number of starts is count minus size, but at least 1. 25 factions in windows of 20 give
    // 5 starts, 0 to 4, so start 5, which would reach the very last faction, is not among them. 21
    // in 20 gives 1, the same as a list that fits.
    const struct {
        std::size_t count, size, starts;
    } starts[] = {{20, 20, 1}, {25, 20, 5}, {5, 20, 1}, {0, 20, 1}, {21, 20, 1}};
    for (const auto& c : starts) {
        EXPECT_EQ(FactionSearchController::WindowStarts(c.count, c.size), c.starts) << c.count << " " << c.size;
    }
    // Seven factions in windows of four have 3 starts, 0 to 2, which is why start 3 falls back to
    // 2. The own faction is taken out after the window is cut: start 1 covers F1 to F4, and
    // without f2 three names remain, with F5 not moving up to fill the place.
    const struct {
        int count;
        std::size_t size, start;
        const char* own;
        const char* expected;
    } cases[] = {
        {0, 4, 0, "", ""},
        {3, 4, 2, "", "F0 F1 F2 "},             // shorter than the window: whole, from the start
        {4, 4, 0, "", "F0 F1 F2 F3 "},
        {7, 4, 2, "", "F2 F3 F4 F5 "},
        {7, 4, 3, "", "F2 F3 F4 F5 "},          // past the last start drawn: the last one drawn
        {7, 4, 1, "f2", "F1 F3 F4 "},           // the player's own faction leaves a gap
        {3, 4, 0, "f0", "F1 F2 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(FactionSearchController::RandomWindow(Factions(c.count), c.size, c.start, c.own)),
                  c.expected)
            << c.count << " " << c.size << " " << c.start << " " << c.own;
    }
}

TEST(FactionSearchWindow, AListShownWholeForANegativeOrTooLargeCountAndFromZeroForANegativeOffset) {
    // Five factions, so a count of 9 asks for more than there are and -1 stands for no limit. An
    // offset still applies with no limit: from 3, only F3 and F4 are left.
    const auto all = Factions(5);
    EXPECT_EQ(Names(FactionSearchController::ListWindow(all, -1, 0, "")), "F0 F1 F2 F3 F4 ");
    EXPECT_EQ(Names(FactionSearchController::ListWindow(all, 9, 0, "")), "F0 F1 F2 F3 F4 ");
    EXPECT_EQ(Names(FactionSearchController::ListWindow(all, 2, -3, "")), "F0 F1 ");
    EXPECT_EQ(Names(FactionSearchController::ListWindow(all, -1, 3, "")), "F3 F4 ") << "never beyond the end";
}

class FactionSearchScreen : public FactionTesting::FactionScreensFixture {
protected:
    // The layouts are registered after the base world is up and before a test pushes a screen by
    // its prefab name.
    void SetUp() override {
        FactionScreensFixture::SetUp();
        FactionLayouts::RegisterTemplates();
    }
    // OpenAlliances belongs to the manager singleton and would outlast the test, so it is emptied
    // here. The base fixture resets the player's faction and the cached members.
    void TearDown() override {
        Manager().OpenAlliances.clear();
        FactionScreensFixture::TearDown();
    }
    // A push is only queued, so the top screen is read after settling. The cast gives null when a
    // screen of another type is on top, which is why callers assert on the result before using it.
    template <class T> T* Push(const char* name, std::shared_ptr<UIScreen::ScreenInfo> info = nullptr) {
        manager->QueuePush(name, std::move(info));
        Settle();
        return dynamic_cast<T*>(manager->TopScreen());
    }
    // Collects tiles from the direct children of the list root, in child order, and passes over
    // children without a tile component. Being read from the object tree, the result can be held
    // against the screen's own ShownTiles.
    static std::vector<FactionTileController*> Tiles(FactionSearchController* screen) {
        std::vector<FactionTileController*> tiles;
        Engine::Transform* list = screen->listRoot->transform();
        for (int i = 0; i < list->childCount(); ++i) {
            if (auto* tile = list->GetChild(i)->gameObject()->GetComponent<FactionTileController>()) {
                tiles.push_back(tile);
            }
        }
        return tiles;
    }
};

TEST_F(FactionSearchScreen, TheOpenListShowsAWindowOfTwentyWithoutTheOwnFactionAndEachTileItsFaction) {
    auto open = Factions(25);
    // The generated IDs already hold an "f1" at index 1. Renaming them all first makes index 3 the
    // only place where the own faction stands.
    for (std::size_t i = 0; i < open.size(); ++i) {
        open[i]->ID = "x" + std::to_string(i);
    }
    open[3]->ID = "f1"; // the player's own faction
    for (auto& f : open) {
        f->Level = 4;
        f->MemberCount = 7;
        f->MaxMemberCount = 30;
        // The fraction is there to tell cutting off from rounding: the tile must show 1234, where
        // rounding would give 1235.
        f->Power = 1234.7f;
        f->RecruitmentStatus = AllianceData::FACTION_TYPE_ID_REQUEST;
    }
    Manager().OpenAlliances = open;
    auto* screen = Push<FactionSearchController>(FactionSearchController::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    const auto tiles = Tiles(screen);
    // The window's start is random, so the count has two right answers. Starts 0 to 3 include
    // index 3, the own faction, and leave 19 tiles; start 4 covers indexes 4 to 23 and leaves all
    // 20.
    ASSERT_GE(tiles.size(), 19u);
    ASSERT_LE(tiles.size(), 20u);
    EXPECT_EQ(tiles.size(), screen->ShownTiles().size());
    for (auto* tile : tiles) {
        EXPECT_NE(tile->Data->ID, "f1") << "the own faction is never offered";
    }
    EXPECT_FALSE(screen->createButton->activeSelf()) << "a member founds no second faction";
    // Every faction was given the same level, members, power and status, so the first tile can be
    // checked whatever the window's start. Only the name differs, and it is compared with the
    // tile's own data.
    const FactionTileController* tile = tiles.front();
    EXPECT_EQ(tile->NameText->text(), tile->Data->Name);
    EXPECT_EQ(tile->levelText->text(), OrvCore::OrvLocalization::Get("LV") + " 4");
    EXPECT_EQ(tile->memberCountText->text(),
              Engine::Format(OrvCore::OrvLocalization::Get("!!ALLIANCE_NUM_MEMBERS"), 7, 30));
    EXPECT_EQ(tile->shownPower, 1234);
    EXPECT_TRUE(tile->statusObject->activeSelf());
    EXPECT_EQ(tile->statusText->text(), OrvCore::OrvLocalization::Get("!!FACTION_RECRUITMENT_REQUEST_ONLY"));
    EXPECT_TRUE(tile->tileData->HasOnClick());
    EXPECT_TRUE(tile->buttonScale->enabled()) << "a tile that opens the details gives press feedback";
    // The journey entry carries the number of tiles shown, 19 or 20, not the 25 factions in the
    // open list.
    EXPECT_EQ(JourneyWith("faction search"), (std::vector<std::string>{"faction search " + std::to_string(tiles.size())}));
}

TEST_F(FactionSearchScreen, ASearchClearsTheFieldAndShowsItsLineAndClearingGoesBackToTheOpenList) {
    // A blank faction replaces "Alpha", so the player belongs to none. That brings up the create
    // button and lets "f1" stay in the list, hence three tiles here where a member of "f1" would
    // see two.
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    Manager().OpenAlliances = Factions(3);
    auto* screen = Push<FactionSearchController>(FactionSearchController::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->createButton->activeSelf());
    EXPECT_TRUE(screen->searchInfoGroup->activeSelf());
    EXPECT_FALSE(screen->currentSearchGroup->activeSelf());
    EXPECT_EQ(Tiles(screen).size(), 3u);

    screen->searchField->SetText("  Alpha ");
    screen->OnClickSearch();
    EXPECT_EQ(screen->searchField->text(), "");
    EXPECT_TRUE(screen->currentSearchGroup->activeSelf());
    EXPECT_FALSE(screen->searchInfoGroup->activeSelf());
    EXPECT_EQ(screen->searchResultText->text(),
              Engine::Format(OrvCore::OrvLocalization::Get("!!FACTION_SEARCH_RESULTS"), "Alpha"))
        << "the name, trimmed";

    // The two groups take turns, so both are checked in each state; a change that shows or hides
    // them together fails here.
    screen->OnClickClearSearch();
    EXPECT_FALSE(screen->currentSearchGroup->activeSelf());
    EXPECT_TRUE(screen->searchInfoGroup->activeSelf());
    EXPECT_EQ(Tiles(screen).size(), 3u);
}

// Under either name the push shows the default background and asks for the splash art; the load
// is watched frame by frame, as the sample content has no such picture and the load ends.
TEST_F(FactionSearchScreen, APushUnderEitherNameReturnsTheDefaultBackgroundAndLoadsTheSplash) {
    auto* background = Engine::GameObject::Create("Background", root->transform())
                           ->AddComponent<GlobalBGScreenFadeController>();
    OrvCore::OrvResourceManager* loads = OrvCore::OrvResourceManager::Instance();
    Manager().OpenAlliances = Factions(3);
    for (const char* name : {FactionSearchController::PREFAB_NAME, "frontEnd_allianceSearch"}) {
        // Set anew for each name. Without it the second pass would start from the value the first
        // one left, and the background check would pass even if that push did nothing.
        background->lastKnownPath = "UI/Backgrounds/BG_Battle";
        manager->QueuePush(name);
        bool splashAsked = false;
        FactionSearchController* screen = nullptr;
        // At most 120 frames, ending once the search screen is on top. Screens are looked up by
        // type because one may exist, and have asked for its picture, before it is the top screen.
        // The flag keeps a load seen in an earlier frame, and the look comes before the top screen
        // is read, so the last frame counts too.
        for (int frame = 0; frame < 120 && !screen; ++frame) {
            Frames();
            for (auto* candidate : Engine::FindObjectsOfType<FactionSearchController>()) {
                splashAsked = splashAsked ||
                              (candidate->splashImage &&
                               loads->IsODLLoading("UI/Misc/FactionSplash", candidate->splashImage.Get()));
            }
            screen = dynamic_cast<FactionSearchController*>(manager->TopScreen());
        }
        Settle();
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_TRUE(splashAsked) << name;
        EXPECT_EQ(background->lastKnownPath, "") << name;
        EXPECT_EQ(Tiles(screen).size(), 2u) << name << ": the own faction is left out";
        // The screen has to go before the next name is pushed, or the loop would find the old one
        // in its first frame and end there.
        manager->QueuePop();
        Settle();
    }
}

// The power tip points at the tile's anchor, with the tile's tip settings, and names the power.
TEST_F(FactionSearchScreen, ThePowerTipShowsAtTheTilesAnchor) {
    auto* tips = Engine::GameObject::Create("Tips", root->transform())->AddComponent<UIToolTipController>();
    tips->root.Reset(Engine::GameObject::Create("TipRoot", tips->transform())->transform());
    // A single generated faction has the ID "f0", so the own-faction rule does not remove it and
    // exactly one tile is left to click.
    auto open = Factions(1);
    open[0]->Power = 12345.0f;
    Manager().OpenAlliances = open;
    auto* screen = Push<FactionSearchController>(FactionSearchController::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Tiles(screen).size(), 1u);
    FactionTileController* tile = Tiles(screen).front();
    ASSERT_TRUE(tile->toolTipAnchor);
    // A fresh config object, so comparing the pointers later shows that the tip was given this
    // tile's settings and no others.
    tile->toolTipConfig = std::make_shared<UIToolTipController::Config>();
    const Engine::Vector3 anchor = tile->toolTipAnchor->transform()->position();
    ASSERT_NE(anchor, tile->powerText->transform()->position()) << "the layout must tell the two apart";
    tile->OnClickPower();
    EXPECT_EQ(tips->root->position(), anchor);
    EXPECT_EQ(tips->currentConfig, tile->toolTipConfig);
    EXPECT_EQ(tips->textOrigin,
              OrvCore::OrvLocalization::Get(FactionPlayerProfileInfoSlotController::PowerTip(12345)));
}

TEST_F(FactionSearchScreen, TheDetailsHeaderTileHidesTheStatusAndOpensNothing) {
    auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
    beta->ID = "f2";
    // An open faction has a status to show, so a hidden status object comes from the tile's role
    // as header and not from missing data.
    beta->RecruitmentStatus = AllianceData::FACTION_TYPE_ID_OPEN;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, beta);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->headerTile);
    EXPECT_EQ(details->headerTile->NameText->text(), "Beta");
    EXPECT_FALSE(details->headerTile->statusObject->activeSelf());
    EXPECT_FALSE(details->headerTile->tileData->HasOnClick());
    EXPECT_FALSE(details->headerTile->buttonScale->enabled()) << "a tile that opens nothing does not shrink";
    // Calls the handler directly, past the missing click binding. Settling afterwards gives a
    // wrongly queued push time to run, so it would show up as a different top screen.
    details->headerTile->OnClick();
    Settle();
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, FactionDetailsController::PREFAB_NAME);
    EXPECT_FALSE(details->searchGroup->activeSelf()) << "the way back to the search is for the own faction";
}

TEST(FactionDetailsAction, MembersMayLeaveTheirOwnAndOthersJoinByTheFactionsStatus) {
    using A = FactionDetailsController::Action;
    auto faction = [](const char* id, const char* name, const char* status) {
        AllianceData f(name, "T", 1);
        f.ID = id;
        f.RecruitmentStatus = status;
        return f;
    };
    // A default-made faction plays the part of having none.
    const AllianceData none;
    const AllianceData mine = faction("f1", "Alpha", "open");
    // Membership is decided before status. The own faction is open too, yet offers Leave; another
    // open faction offers nothing to a player who already has one. Only for a player without a
    // faction does the status choose between join, request and closed, and a status not recognised
    // offers nothing.
    const struct {
        AllianceData shown, player;
        A expected;
    } cases[] = {
        {faction("f2", "Beta", "open"), none, A::Join},
        {faction("f2", "Beta", "request_only"), none, A::Request},
        {faction("f2", "Beta", "closed"), none, A::Closed},
        {faction("f2", "Beta", "unknown"), none, A::None},
        {mine, mine, A::Leave},
        {faction("f2", "Beta", "open"), mine, A::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FactionDetailsController::ActionFor(c.shown, c.player), c.expected) << c.shown.RecruitmentStatus;
    }
}

// A faction taking requests keeps its request button for a player who already applied: it reads
// as requested, the ask again for a faction with no application waiting.
TEST_F(FactionSearchScreen, TheRequestButtonReadsRequestedWhileAnApplicationWaits) {
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    // The waiting application is kept by the shared manager, not by the screen. Taking the pending
    // case first means the second pass clears it, and none is left for later tests.
    for (const bool pending : {true, false}) {
        if (pending) {
            Manager().AddPendingApplication("f2");
        } else {
            Manager().ClearPendingApplication();
        }
        auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
        beta->ID = "f2";
        beta->RecruitmentStatus = AllianceData::FACTION_TYPE_ID_REQUEST;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FactionDetailsController::kFactionKey, beta);
        auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(details->requestButton->activeSelf()) << pending;
        ASSERT_TRUE(details->requestLabel);
        EXPECT_EQ(details->requestLabel->text(),
                  OrvCore::OrvLocalization::Get(pending ? "!!ALLIANCE_REQUESTED_LABEL" : "!!FACTION_JOIN_REQUEST"));
        manager->QueuePop();
        Settle();
    }
}

TEST_F(FactionSearchScreen, TheOwnFactionsDetailsLeadBackToTheSearchAndOfferTheRecruitingMessageByRole) {
    // In the role table a recruit has no rights, while an officer may edit details and status but
    // lacks SendFactionMessage. The recruiting button therefore cannot depend on that last right.
    for (const auto& [role, mayEdit] : {std::pair{"Recruit", false}, std::pair{"Officer", true}}) {
        // Member caches the player and appends the ID to the faction's list. Both are cleared
        // first, or the second pass would list "me" twice and meet the recruit of the first.
        Manager().RemoveAllianceUserData("me");
        Manager().PlayerAlliance->MemberIds.clear();
        Member("me", role);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
        auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(details->searchGroup->activeSelf()) << role;
        EXPECT_EQ(details->recruitingButton->GetComponent<Engine::Selectable>()->IsInteractable(), mayEdit) << role;
        EXPECT_FALSE(details->feudButton->activeSelf()) << "feuds are off in this world";
        details->OnClickSearch();
        Settle();
        ASSERT_NE(dynamic_cast<FactionSearchController*>(manager->TopScreen()), nullptr) << role;
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, std::string("frontEnd_allianceSearch"));
        manager->QueuePop();
        Settle();
        // Two pops, as the search was opened on top of the details: the first takes the search
        // away, the second the details, and the next role starts without either.
        manager->QueuePop();
        Settle();
    }
}

} // namespace
