// The trainer selection screen lists every candidate in a recycling list: ten candidates fill more
// than the screen, a scroll brings the last one in (told on the journey) and a tap picks it; the
// rows are reused while scrolling; an empty list shows its text; a tutorial stops the scrolling;
// a holding the tables do not know is left out with a data error; the frame's title shows above
// the buttons and the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ScreenProbes.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "home/MenusFixture.h"
#include "loot/gacha/GachaDetailInfo.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/trainers/RosterSuperstarTrainerTileController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"
#include "roster/trainers/TrainerCandidates.h"
#include "roster/trainers/TrainerTileController.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using namespace MenusTest;
using Tab = RosterSuperstarTrainersController;
using Select = RosterSuperstarTrainersSelectController;

// Runs the trainer selection screen on small made-up tables and checks it through its public
// fields, its tiles and the journey lines it logs. SetUp loads the tables and starts collecting
// journey lines; Open then gives the player holdings, shows a trainee's trainers page and taps its
// first slot, so the screen under test is reached the way a player reaches it. Holdings are built
// from the loaded tables, so rows must be in place before Owned or Open runs. The filter, the
// tutorial flag and the loot data are static and outlive a single test, which is why they are set
// or cleared explicitly.
class RosterSuperstarTrainersSelectScroll : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // The slot limit is global, so the old value is kept here for TearDown to put back. Three
        // matches the three empty trainer entries that Owned gives each holding.
        slotsBefore = MiscParams::TrainerSlotsMax();
        MiscParams::SetTrainerSlotsMax(3);
        // Filter and sort order are statics that a previous test may have left changed. They are
        // set before any screen opens, so each test starts from the full list in its normal order.
        Select::mFilterType = Select::FilterType::All;
        Select::mReverseSort = false;
        Reload(TrainerBuffDescDataManager::Instance(), "[]");
        std::string groups = "[", characters = "[", trainers = "[";
        // Makes eleven linked rows, 0 to 10: for i = 3 the group G3 is called Name3 with Title3,
        // character C_3 points to G3, and trainer T3 belongs to G3. Row 0 serves as the trainee,
        // which leaves ten possible candidates. Every trainer has the same Health_Perc buff, and
        // the filter tests rely on that to get empty lists.
        for (int i = 0; i <= 10; ++i) {
            const std::string n = std::to_string(i);
            const char* comma = i == 0 ? "" : ",";
            groups += std::string(comma) + R"({"ID": "G)" + n + R"(", "c7": "true", "a0": "Name)" + n +
                      R"(", "a1": "Title)" + n + R"("})";
            characters += std::string(comma) + R"({"ID": "C_)" + n + R"(", "e8": "G)" + n + R"("})";
            trainers += std::string(comma) + R"({"ID": "T)" + n + R"(", "a": "G)" + n +
                        R"(", "b": 0, "d": "User", "e": "Health_Perc", "g": 0.1})";
        }
        Reload(SSGroupDataManager::Instance(), groups + "]");
        Reload(CharacterDataManager::Instance(), characters + "]");
        Reload(TrainerDataManager::Instance(), trainers + "]");
        // The callback captures this fixture, so the token must be kept and unsubscribed in
        // TearDown. Otherwise a later journey line would be written into a destroyed object.
        journeyToken =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
        // Both templates have to be registered before Open, which loads the page by its path and
        // then reaches the selection screen through a tap.
        Tab::RegisterTemplate();
        Select::RegisterTemplate();
    }
    void TearDown() override {
        // Unsubscribes first, so nothing logged during the rest of the clean-up reaches the line
        // list.
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        MiscParams::SetTrainerSlotsMax(slotsBefore);
        TrainerDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        TrainerBuffDescDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Adds a holding to the player and returns the same shared object, so a change made through
    // the result is also seen in the player's data. The id needs a row in the character table.
    // Order matters to callers: the first holding added becomes the trainee in Open.
    std::shared_ptr<CharacterItem> Owned(const std::string& id) {
        auto c = CharacterItem::Create();
        Engine::Json::Object record;
        record["ID"] = id;
        c->Populate(record, true, false);
        c->Trainers.assign(3, nullptr);
        player->SaveData.ResourceData.Characters.push_back(c);
        return c;
    }
    // The trainee's trainers page, its first slot's selection screen open.
    Select* Open(int owned) {
        // The bound is inclusive because C_0 is the trainee: Open(3) adds C_0 to C_3 and so offers
        // three candidates, Open(0) adds the trainee alone, and Open(-1) adds nothing and uses the
        // holdings the test has already made.
        for (int i = 0; i <= owned; ++i) {
            Owned("C_" + std::to_string(i));
        }
        tab = Engine::Instantiate(Engine::Resources::Load(Tab::kTemplatePath), root->transform())->GetComponent<Tab>();
        tab->Setup();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // The front holding is the trainee, so at least one must exist by now.
        info->Add(Tab::infoWrestler, player->SaveData.ResourceData.Characters.front());
        tab->Populate(info);
        tab->trainerTiles[0]->OnClick();
        Settle();
        // Lets the opening finish before the tests look at cells and positions. The cast below
        // gives null when another screen is on top, which is why callers assert on the result
        // before using it.
        Frames(30);
        return dynamic_cast<Select*>(manager->TopScreen());
    }
    // Returns the journey lines with this prefix in the order they were logged. Comparing the
    // whole result with a one-element list therefore also proves that the line was logged exactly
    // once.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                     [&](const std::string& l) { return l.starts_with(prefix); });
        return out;
    }
    // Gives the character ids, not the display names, of the rows that currently have a cell, in
    // the order the scroller reports them. A cell without tile or data becomes "?", so the size
    // still equals the number of active cells and a badly bound row shows up in a comparison.
    static std::vector<std::string> ShownNames(const Select& screen) {
        std::vector<std::string> names;
        for (Engine::GameObject* cell : screen.trainerScrollerController->GetActiveCells()) {
            const auto* tile = cell->GetComponent<TrainerTileController>();
            names.push_back(tile && tile->GetTrainerData() ? tile->GetTrainerData()->wrestler->ID : "?");
        }
        return names;
    }

    // Set by Open and null before it. Tests use it to see what a choice did to the slot on the
    // page beneath the selection screen.
    Tab* tab = nullptr;
    std::vector<std::string> lines;
    Engine::SubscriptionToken journeyToken = 0;
    int slotsBefore = 0;
};

} // namespace

// Follows one choice from end to end: the first rows, the scroll, the reused cells, the tap, and
// the result in the slot that opened the screen.
TEST_F(RosterSuperstarTrainersSelectScroll, TenCandidatesScrollToTheLastWhichCanBePicked) {
    Select* screen = Open(10);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->trainerTileList.size(), 10u);
    const std::vector<std::string> shown = ShownNames(*screen);
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 10u) << "ten rows are more than one screen";
    // C_0 is the trainee and is not offered, so the list begins at C_1.
    EXPECT_EQ(shown.front(), "C_1");
    EXPECT_EQ(With("trainer list "),
              std::vector<std::string>{"trainer list 10 candidates shown " + std::to_string(shown.size())});

    // A drag's worth of scrolling to the end brings the last candidate in.
    Engine::ListView& view = *screen->trainerScrollerController->myScroller;
    view.SetScrollPosition(view.ScrollSize());
    Frames(2);
    const std::vector<std::string> atEnd = ShownNames(*screen);
    ASSERT_FALSE(atEnd.empty());
    EXPECT_EQ(atEnd.back(), "C_10");
    EXPECT_EQ(With("trainer scroll "), std::vector<std::string>{"trainer scroll " + std::to_string(screen->FirstShownIndex())});
    EXPECT_GT(screen->FirstShownIndex(), 0);
    // Only the rows on screen were ever made (and one more while they swap).
    EXPECT_LE(view.CreatedCellCount(), int(shown.size()) + 2);

    // The cell is looked up by the data it holds now, after the scroll. Cells are rebound to other
    // candidates while scrolling, so a pointer or position taken earlier could belong to someone
    // else.
    Engine::GameObject* last = nullptr;
    for (Engine::GameObject* cell : screen->trainerScrollerController->GetActiveCells()) {
        const auto* tile = cell->GetComponent<TrainerTileController>();
        if (tile->GetTrainerData()->wrestler->ID == "C_10") {
            last = tile->GetButtonObject();
        }
    }
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(Engine::Testing::Tap(last));
    Settle();
    // The line holds the trainee, the slot index and the chosen trainer, in that order.
    EXPECT_EQ(With("trainer chosen "), std::vector<std::string>{"trainer chosen C_0 slot=0 C_10"});
    ASSERT_TRUE(tab->trainerTiles[0]->selectedTrainer());
    EXPECT_EQ(tab->trainerTiles[0]->selectedTrainer()->ID, "C_10");
}

// The screen's title shows in its frame's bar, and the buttons and the list stand wholly under
// that bar, inside the frame, where nothing of them is drawn over it.
TEST_F(RosterSuperstarTrainersSelectScroll, TheTitleStandsAboveTheButtonsAndTheList) {
    Select* screen = Open(10);
    ASSERT_NE(screen, nullptr);
    PopupFrameController* frame = screen->popupFrame.Get();
    ASSERT_NE(frame, nullptr);
    // The frame has two title labels. The top one counts when it is active in the hierarchy,
    // otherwise the plain one is measured, so the test holds for either layout.
    const bool topTitle = frame->val_TopTitle && frame->val_TopTitle->gameObject()->activeInHierarchy();
    Engine::TextLabel* title = topTitle ? frame->val_TopTitle.Get() : frame->val_Title.Get();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->gameObject()->activeInHierarchy());
    EXPECT_EQ(title->text(), "CHOOSE A TRAINER");
    // World corners start at the bottom left and go clockwise, so index 0 gives the lower edge and
    // index 1 the upper edge. The y axis points up, which makes "below the bar" a smaller y.
    const auto corners = [](const Engine::GameObject* go) {
        return dynamic_cast<const Engine::RectTransform*>(go->transform())->GetWorldCorners();
    };
    // Measures the label's parent, the bar itself, because the text's own rectangle need not fill
    // it. The filter and order buttons are likewise taken as the parents of their texts.
    const float titleBottom = corners(title->transform()->parent()->gameObject())[0].y;
    const auto panel = corners(frame->framePanel.Get());
    const struct {
        const char* name;
        const Engine::GameObject* part;
    } parts[] = {{"filter", screen->mFilterTypeText->transform()->parent()->gameObject()},
                 {"order", screen->orderText->transform()->parent()->gameObject()},
                 {"list", screen->trainerScrollerController->gameObject()}};
    for (const auto& p : parts) {
        const auto at = corners(p.part);
        EXPECT_LE(at[1].y, titleBottom) << p.name << " reaches into the title's bar";
        EXPECT_GE(at[0].y, panel[0].y) << p.name << " reaches out of the frame";
    }
}

// With only the trainee held there is nobody to offer. The journey line is still expected, with
// both counts at zero, so an empty list can be told from one that was never built.
TEST_F(RosterSuperstarTrainersSelectScroll, NoCandidateShowsTheEmptyText) {
    Select* screen = Open(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->trainerTileList.empty());
    EXPECT_TRUE(screen->goEmptyText->activeSelf());
    EXPECT_TRUE(screen->trainerScrollerController->GetActiveCells().empty());
    EXPECT_EQ(With("trainer list "), std::vector<std::string>{"trainer list 0 candidates shown 0"});
}

TEST_F(RosterSuperstarTrainersSelectScroll, ATutorialStopsTheScrolling) {
    Select* screen = Open(10);
    ASSERT_NE(screen, nullptr);
    Engine::ScrollRect* scroll = screen->trainerScrollerController->myScroller->scrollRect();
    ASSERT_NE(scroll, nullptr);
    // Switched on by hand so the frame that follows proves the screen leaves the scroll alone
    // without a tutorial. The later change to disabled can then only come from the flag.
    scroll->SetEnabled(true);
    Frames(1);
    ASSERT_TRUE(scroll->enabled()) << "no tutorial: the list scrolls";
    TutorialController::sAnyTutorialActive = true;
    Frames(1);
    EXPECT_FALSE(scroll->enabled());
    // Clearing the flag is part of the check and also the clean-up, since it is static. No fatal
    // assertion stands between setting and clearing it, so a failed expectation cannot leave it on
    // for other tests.
    TutorialController::sAnyTutorialActive = false;
    Frames(1);
    EXPECT_FALSE(scroll->enabled()) << "not switched back on while the screen lives";
}

// One holding whose character row is missing must neither break the list nor appear in it; the
// valid candidate beside it stays.
TEST_F(RosterSuperstarTrainersSelectScroll, AHoldingWithoutARowIsLeftOutWithADataError) {
    Owned("C_0");
    Owned("C_1");
    auto stray = CharacterItem::Create();
    // The id is written directly because no character row matches it, while its group G2 does
    // exist. That narrows the case to a missing character row.
    stray->ID = "Gone_1";
    stray->SSGroupID = "G2";
    player->SaveData.ResourceData.Characters.push_back(stray);
    // The capture must exist before the screen opens, because the list is built and the error
    // logged during opening.
    Engine::LogCapture logs;
    // Adds no further holdings: C_0, added first, is the trainee, and C_1 is the single candidate
    // expected.
    Select* screen = Open(-1);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->trainerTileList.size(), 1u);
    EXPECT_EQ(screen->trainerTileList[0]->wrestler->ID, "C_1");
    EXPECT_TRUE(logs.Contains("DATA ERROR"));
}

// The filter value changes at once, but the list changes only after the tween. The transition flag
// covers that gap and makes further clicks do nothing.
TEST_F(RosterSuperstarTrainersSelectScroll, TheFilterReplaysTheListAfterItsHideTween) {
    Select* screen = Open(3);
    ASSERT_NE(screen, nullptr);
    screen->OnClickFilter();
    EXPECT_TRUE(screen->mFilterInTransition);
    screen->OnClickFilter(); // ignored while the list refreshes
    // Two clicks, one step: from All the filter is at Move_Generate. Had the second click counted,
    // it would already be one filter further.
    EXPECT_EQ(Select::mFilterType, Select::FilterType::Move_Generate);
    Frames(30);
    EXPECT_FALSE(screen->mFilterInTransition);
    EXPECT_TRUE(screen->trainerTileList.empty()) << "health trainers make no gems";
    EXPECT_TRUE(screen->goEmptyText->activeSelf());
    Select::mFilterType = Select::FilterType::All;
}

// The step button beside the menu moves to the next filter, from the last back to all, and the
// list follows once its hide tween ends.
TEST_F(RosterSuperstarTrainersSelectScroll, TheStepButtonMovesToTheNextFilterAndWrapsToAll) {
    // Replaces the All from SetUp before the screen exists, so this also checks that a newly
    // opened screen uses the filter left in the static.
    Select::mFilterType = Select::FilterType::Move_StatusEffect;
    Select* screen = Open(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->trainerTileList.empty()) << "health trainers give no status effect";
    EXPECT_EQ(screen->mFilterTypeText->text(),
              OrvCore::OrvLocalization::Get("!!TRAINER_SORT_MOVE_STATUSEFFECT"));
    const struct {
        Select::FilterType after;
        const char* label;
        bool listed;
    } steps[] = {
        {Select::FilterType::All, "!!TRAINER_SORT_ALL", true},
        {Select::FilterType::Move_Generate, "!!TRAINER_SORT_MOVE_GENERATE", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        ASSERT_TRUE(Engine::Testing::TapButton(">"));
        // The wait is needed between steps, because a tap during the transition is ignored and the
        // next step would then see the old filter.
        Frames(30);
        EXPECT_EQ(Select::mFilterType, step.after);
        EXPECT_FALSE(screen->mFilterInTransition);
        EXPECT_EQ(screen->mFilterTypeText->text(), OrvCore::OrvLocalization::Get(step.label));
        EXPECT_EQ(screen->trainerTileList.empty(), !step.listed);
    }
}

// The filter button opens a menu of every filter, the current one marked; a choice sounds, closes
// the menu and refreshes the list with that filter; taps while the menu moves are ignored.
TEST_F(RosterSuperstarTrainersSelectScroll, TheFilterMenuOffersEveryFilterAndAChoiceClosesIt) {
    Select* screen = Open(3);
    ASSERT_NE(screen, nullptr);
    // The options are indexed by filter value, and later lines rely on it: option 0 is All and
    // option 2 is Move_Destroy. A new filter needs an option at the matching position.
    ASSERT_EQ(screen->mSortOptions.size(), static_cast<std::size_t>(Select::FilterType::Count));
    for (std::size_t i = 0; i < screen->mSortOptions.size(); ++i) {
        // The argument includes inactive objects, which is needed because the menu is still closed
        // here.
        const auto* label = screen->mSortOptions[i]->gameObject()->GetComponentInChildren<Engine::TextLabel>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), OrvCore::OrvLocalization::Get(
                                     TrainerCandidates::FilterLabelKey(static_cast<Select::FilterType>(i))));
    }
    EXPECT_FALSE(screen->goSortDropdownRoot->activeSelf()) << "closed until asked";

    screen->OnClickFilterDropdownOpen();
    EXPECT_TRUE(screen->goSortDropdownRoot->activeSelf());
    EXPECT_TRUE(screen->mSortInTransition);
    screen->OnClickFilterDropdownOpen(); // ignored while it moves
    Frames(30);
    EXPECT_TRUE(screen->mSortDropDown_Open);
    EXPECT_FALSE(screen->mSortInTransition);
    const auto colour = [&](int i) { return screen->mSortOptions[std::size_t(i)]->GetComponent<Engine::Image>()->color(); };
    EXPECT_EQ(colour(0), Select::kOptionSelected);
    EXPECT_EQ(colour(2), Select::kOptionNormal);

    // Clears sounds heard while opening, so the comparison below proves that the choice plays
    // exactly one click clip.
    OrvCore::OrvSoundPlayer::ResetCounts();
    screen->mSortOptions[2]->onClick.Invoke();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    EXPECT_EQ(Select::mFilterType, Select::FilterType::Move_Destroy);
    EXPECT_TRUE(screen->mFilterInTransition);
    Frames(30);
    EXPECT_FALSE(screen->mSortDropDown_Open);
    EXPECT_FALSE(screen->goSortDropdownRoot->activeSelf());
    EXPECT_FALSE(screen->mFilterInTransition);
    EXPECT_TRUE(screen->trainerTileList.empty()) << "health trainers break no gems";

    // The marks are read again after reopening: the selected colour must have moved from option 0
    // to option 2, not merely been added there.
    screen->OnClickFilterDropdownOpen();
    Frames(30);
    EXPECT_EQ(colour(2), Select::kOptionSelected);
    EXPECT_EQ(colour(0), Select::kOptionNormal);
    Select::mFilterType = Select::FilterType::All;
}

// A loot candidate leads to its loot event's screen with the event (running, not limited in time)
// and the player's record of it; without an event row or a loot event nothing opens.
TEST_F(RosterSuperstarTrainersSelectScroll, ALootCandidateOpensItsLootEventsDetails) {
    Select* screen = Open(1);
    ASSERT_NE(screen, nullptr);
    // Puts a probe under the details screen's name, so the test sees what was pushed without
    // needing the real screen.
    RegisterScreen<GachaDetailsProbe>("frontEnd_gacha_details");
    Reload(GachaEventDataManager::Instance(), R"([{"ID": "E1", "Name": "!!E1"}])");
    GachaDetailInfo held;
    held.ID = "E1";
    held.requiredSpins = 7;
    // A copy of the held record under an id that has no event row. It shows that the player's
    // record alone is not enough to open the details.
    GachaDetailInfo stray = held;
    stray.ID = "E2"; // held, but no event row
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{held, stray};
    auto candidate = std::make_shared<TrainerTileData>();
    candidate->wrestler = CharacterItem::Create();
    candidate->state = TrainerData::TrainerState::Loot;

    for (const char* loot : {"", "E2"}) {
        // The probe's record is static, so it is cleared on every pass; a leftover from an earlier
        // push would look like a screen opened by this case.
        GachaDetailsProbe::pushed.reset();
        candidate->LootID = loot;
        screen->OnClickGetInLoot(*candidate);
        Settle();
        Frames(30);
        EXPECT_EQ(GachaDetailsProbe::pushed, nullptr) << "loot event '" << loot << "'";
        EXPECT_EQ(manager->TopScreen(), screen);
    }

    candidate->LootID = "E1";
    screen->OnClickGetInLoot(*candidate);
    Settle();
    Frames(30);
    GachaDetailsProbe::ExpectOpenedOn("E1", 7);
    // The journey holds this one line although three attempts were made, so the two that opened
    // nothing logged nothing either.
    EXPECT_EQ(With("trainer loot "), std::vector<std::string>{"trainer loot E1"});

    // The loot data and the probe's record are static and TearDown does not touch them, so they
    // are cleared here.
    GachaManager::Reset();
    GachaEventDataManager::Instance().Unload();
    GachaDetailsProbe::pushed.reset();
}

// Takes the same candidate through the question twice, first answered with no, then with yes, to
// show that the slot changes only on the second answer.
TEST_F(RosterSuperstarTrainersSelectScroll, ACandidateBoundToAnotherSuperstarAsksBeforeItIsHandedBack) {
    Select* screen = Open(3);
    ASSERT_NE(screen, nullptr);
    OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance();
    // The player can switch this warning off; with it disabled the question would not be asked, so
    // it is set to show.
    Player().DisableWarnings[static_cast<int>(DisableWarningType::TrainerInActiveContract)] = false;
    const auto& owned = player->SaveData.ResourceData.Characters;
    // Index 2 is C_2, since Open adds holdings in number order. The binding is made after the list
    // was built, so the refresh below is needed before the tile's state can become InTrain.
    owned[2]->SetTraineeID("C_3");
    screen->RefreshTrainerList();
    // The result is an iterator into the screen's own list and is used again after the cancel. It
    // stays valid only while that list is not rebuilt; a refresh added in between would require a
    // new search.
    auto bound = std::find_if(screen->trainerTileList.begin(), screen->trainerTileList.end(),
                              [](const auto& d) { return d->wrestler->ID == "C_2"; });
    ASSERT_NE(bound, screen->trainerTileList.end());
    EXPECT_EQ((*bound)->state, TrainerData::TrainerState::InTrain);
    RosterSuperstarTrainerTileController* slot = tab->trainerTiles[0].Get();

    screen->OnClickTrainerTile(**bound);
    Frames(3);
    OrvCore::PopupHandle shown = popups->currentPopupData();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Title, OrvCore::OrvLocalization::Get("!!TRAINER_ACTIVE_CONTRACT_TITLE"));
    // Name3 belongs to C_3, the superstar the trainer is bound to, and Name0 to the trainee whose
    // page is open.
    EXPECT_EQ(shown->Body, "This trainer trains Name3. Move it to Name0?");
    // Another tap waits for the answer.
    screen->OnClickTrainerTile(*screen->trainerTileList.front());
    EXPECT_EQ(slot->selectedTrainer(), nullptr);

    popups->OnClickNo();
    Frames(3);
    EXPECT_EQ(slot->selectedTrainer(), nullptr) << "a cancel leaves the slot as it was";
    EXPECT_EQ(screen->selectedTile, nullptr) << "and frees the list for a new choice";

    screen->OnClickTrainerTile(**bound);
    Frames(3);
    ASSERT_TRUE(popups->currentPopupData());
    popups->OnClickYes();
    Frames(3);
    ASSERT_NE(slot->selectedTrainer(), nullptr);
    EXPECT_EQ(slot->selectedTrainer()->ID, "C_2");
    EXPECT_EQ(slot->state(), TrainerSlot::State::Filled);
}

// Fills one tile with each state in turn, without the selection screen. Because the tile is
// reused, as it is while scrolling, every case also proves that the previous one left nothing
// behind: the inactive overlay shown for SetInAnotherSlot must be gone again for Set.
TEST_F(RosterSuperstarTrainersSelectScroll, ACandidateTileShowsItsEngagementTintAndPortraitByState) {
    using S = TrainerData::TrainerState;
    Owned("C_0");
    const auto trainee = Owned("C_3");
    Engine::GameObject* made = Engine::Instantiate(
        TrainerTileController::BuildTemplate(root->transform(), {900, 130}), root->transform());
    made->SetActive(true);
    auto* tile = made->GetComponent<TrainerTileController>();
    ASSERT_NE(tile, nullptr);
    // An arbitrary colour standing in for the template's, so that a title left in it can be told
    // from one painted in the trainee's class colour.
    const Engine::Color templateTitle(0.1f, 0.2f, 0.3f, 1.0f);
    // Works on a copy, since changing the saturation on the shared material would affect other
    // users of it.
    Engine::Material grey(*Engine::Material::Shared("UI_Portrait"));
    grey.SetFloat("_Saturation", 0.0f);
    const std::string training = "Training Name3";
    const Engine::Color classColour = trainee->GetClassColor();
    struct Case {
        S state;
        std::string lootId;
        std::string name, title;
        bool traineeColour;
        float titleAlpha;
        Engine::Color tint;
        bool inactive, lootOverlay, tappable;
        WrestlerTileMode mode;
    };
    const Engine::Color inTraining = tile->colInTraining, grayout = tile->colGrayout;
    // The inactive overlay and the button are independent: NoBuff is the single state here that
    // cannot be tapped, while SetInAnotherSlot and NotAvailable show the overlay and still take
    // taps.
    const std::vector<Case> cases = {
        {S::Current, "", training, "Title3", true, 1.0f, tile->colCurrent, false, false, true,
         WrestlerTileMode::TrainerSelect},
        {S::InTrain, "", training, "Title3", true, 1.0f, inTraining, false, false, true,
         WrestlerTileMode::TrainerSelect},
        {S::SetInAnotherSlot, "", training, "Title3", true, 1.0f, inTraining, true, false, true,
         WrestlerTileMode::TrainerSelect},
        {S::Set, "", "Set as trainer", "", false, 1.0f, inTraining, false, false, true,
         WrestlerTileMode::TrainerSelect},
        // Half way from the least to the most effective colour.
        {S::Available, "", "", "", false, 1.0f, Engine::Color(0.175f, 0.25f, 0.4f), false, false, true,
         WrestlerTileMode::TrainerSelect},
        {S::NoEffect, "", "", "", false, 1.0f, tile->colNoBuffEffect, false, false, true,
         WrestlerTileMode::TrainerSelect},
        {S::NoBuff, "", "", "", false, 1.0f, grayout, true, false, false, WrestlerTileMode::TrainerSelect},
        {S::Loot, "GachaEvents_1", "", "", false, 0.6f, grayout, false, true, true,
         WrestlerTileMode::GetInLoot},
        {S::NotAvailable, "", "", "", false, 0.6f, grayout, true, false, true,
         WrestlerTileMode::TrainerPreview},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        auto data = std::make_shared<TrainerTileData>();
        data->wrestler = Owned("C_1");
        // The trainee is given only to the states that name one; the others must manage with null.
        data->target_ss = c.traineeColour ? trainee : nullptr;
        data->state = c.state;
        data->LootID = c.lootId;
        // The Available tint in the table is worked out for this value, midway between two
        // colours. Changing it means changing that expected tint too.
        data->fEffectiveness = 0.5f;
        // Put back before each Populate, because the tile keeps its label and an earlier case may
        // have left the class colour or the 0.6 alpha on it.
        tile->tSSTitle->SetColor(templateTitle);
        tile->Populate(data, &grey);
        EXPECT_EQ(tile->tSSName->text(), c.name);
        EXPECT_EQ(tile->tSSTitle->text(), c.title);
        const Engine::Color title = tile->tSSTitle->color();
        const Engine::Color expected = c.traineeColour ? classColour : templateTitle;
        EXPECT_NEAR(title.r, expected.r, 1e-4f);
        EXPECT_NEAR(title.b, expected.b, 1e-4f);
        EXPECT_FLOAT_EQ(title.a, c.titleAlpha);
        const Engine::Color tint = tile->Images.front()->color();
        EXPECT_NEAR(tint.r, c.tint.r, 1e-4f);
        EXPECT_NEAR(tint.g, c.tint.g, 1e-4f);
        EXPECT_NEAR(tint.b, c.tint.b, 1e-4f);
        EXPECT_EQ(tile->InactiveOverlayObject->activeSelf(), c.inactive);
        EXPECT_EQ(tile->GetInLootOverlayObject->activeSelf(), c.lootOverlay);
        EXPECT_EQ(tile->btnTile->interactable(), c.tappable);
        EXPECT_EQ(tile->uiscaleTile->enabled(), c.tappable) << "the tap's scale follows the button";
        ASSERT_NE(tile->mTile.Get(), nullptr);
        EXPECT_EQ(tile->mTile->TileMode, c.mode);
        EXPECT_EQ(tile->mTile->GachaIDToJump, c.lootId);
        EXPECT_EQ(tile->mTile->Wrestler, data->wrestler);
        ASSERT_NE(tile->mTile->WrestlerPortrait.Get(), nullptr);
        // Zero is the saturation of the grey material passed to Populate, so this shows that the
        // portrait's own copy was made from it.
        EXPECT_FLOAT_EQ(tile->mTile->WrestlerPortrait->GetMaterialCopy()->GetFloat("_Saturation"), 0.0f);
    }
    // Nine Populate calls must leave one card; creating one per call would stack portraits as rows
    // are reused.
    EXPECT_EQ(tile->WrestlerTileRoot->childCount(), 1) << "one portrait card, made once";
}

// Checks both materials the screen prepares, then that the first row, a held candidate, carries
// the full-colour one. The portrait has its own copy, so the saturation is compared and not the
// material's identity.
TEST_F(RosterSuperstarTrainersSelectScroll, OwnedCandidatesTakeTheFullColourPortraitAndOthersTheGreyOne) {
    Select* screen = Open(3);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->mMatRegular && screen->mMatGrayscale);
    EXPECT_FLOAT_EQ(screen->mMatRegular->GetFloat("_Saturation"), 1.0f);
    EXPECT_FLOAT_EQ(screen->mMatGrayscale->GetFloat("_Saturation"), 0.0f);
    Engine::GameObject* cell = screen->trainerScrollerController->GetActiveCells().front();
    const auto* tile = cell->GetComponent<TrainerTileController>();
    ASSERT_TRUE(tile && tile->mTile);
    EXPECT_EQ(tile->mTile->TileMode, WrestlerTileMode::TrainerSelect);
    EXPECT_FLOAT_EQ(tile->mTile->WrestlerPortrait->GetMaterialCopy()->GetFloat("_Saturation"), 1.0f);
}
