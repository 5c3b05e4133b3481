/*
 * Checks how toasts are queued, merged, laid out, held back, tapped and stopped. The tests make
 * requests through static calls on ToastController or pass a hand-built item to Show, step frames,
 * then read the current toast, the queue, the playing state and the label texts. One fixture wires
 * a small view by hand with its own kinds and no tweens; the other takes the view the controller
 * builds for itself, to check the slide, the real texts and where taps land. The tutorial flag and
 * the input lock are static, so both fixtures set them before each test and put them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/testing/UiTesting.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/UiFixture.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "navigation/BottomMenuController.h"
#include "tutorial/TutorialController.h"
#include "ui/UiPartsTesting.h"
#include "ui/input/InputLock.h"
#include "ui/popups/ToastController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/KQWaitIndicator.h"

using namespace Engine;
using namespace UiTest;
using OrvCore::ToastController;
using State = ToastController::ShowState;

namespace {

// A toast view on an overlay canvas with the kinds the tests use, no tweens (a toast is up as
// soon as it may show), and a finished first-run tutorial unless a test says otherwise.
class Toasts : public UiFixture {
protected:
    // The base runs first because the boxes hang under its root(). The lock is forced open and the
    // tutorial flag raised before any request, since either one would keep toasts from showing.
    void SetUp() override {
        UiFixture::SetUp();
        InputLock::ForceUnlock();
        TutorialController::sFTUEComplete = true;
        GameObject::Create("Tutorial")->AddComponent<TutorialController>();
        GameObject* view = MakeBox("Toast", root(), {0, 700}, {900, 250});
        AddImage(view, Color(0.2f, 0.2f, 0.3f));
        toasts = view->AddComponent<ToastController>();
        toasts->img_Background.Reset(view->GetComponent<Image>());
        toasts->title.Reset(Label("Title", view, {0, 60}));
        toasts->description.Reset(Label("Body", view, {0, -20}));
        GameObject* progressRoot = MakeBox("ProgressRoot", view->transform(), {300, -80}, {200, 60});
        toasts->progressRoot.Reset(progressRoot);
        toasts->progress.Reset(Label("Progress", progressRoot, {0, 0}));
        GameObject* icon = MakeBox("Icon", view->transform(), {-380, 0}, {120, 120});
        toasts->iconImage.Reset(AddImage(icon));
        // The tap area has the view's own size and a fully transparent image, so it covers the
        // whole toast without changing its look.
        GameObject* tap = MakeBox("Tap", view->transform(), {0, 0}, {900, 250});
        AddImage(tap, Color(0, 0, 0, 0));
        toasts->Button.Reset(tap->AddComponent<Button>());
        // ItemReceived has to stay first, because a later test changes its count text through
        // configs[0]. It is also the one kind here with a count text, so repeats of the others
        // leave the body alone. Kinds with empty texts depend on the request to bring them.
        toasts->configs = {
            Kind("ItemReceived", "", "!!ITEM_RECEIVED", "{0} items received"),
            Kind("AllianceHelpReceived", "!!HELP_TITLE", "!!HELP_DESC", ""),
            Kind("RosterLockFC", "!!ROSTER_TITLE", "!!ROSTER_DESC", ""),
            Kind("SimpleText", "", "", ""),
            Kind("MapProgress", "", "", ""),
            Kind("MissionProgress", "!!MISSION_TITLE", "<progress> of <target>", ""),
            Kind("SurvivorUnlocked", "", "", ""),
        };
        // Starts inactive, so finding it active in the survivor test proves that the request
        // switched it on.
        GameObject* go = MakeBox("Go", view->transform(), {350, -80}, {150, 60});
        go->SetActive(false);
        toasts->goButtonRoot.Reset(go);
        Frame();
    }
    // A test may end with the lock still held, as the map toast test does, so the lock is forced
    // open here rather than in each test.
    void TearDown() override {
        TutorialController::sFTUEComplete = false;
        InputLock::ForceUnlock();
        UiFixture::TearDown();
    }
    static ToastController::Config Kind(const std::string& id, const std::string& titleRef,
                                        const std::string& descRef, const std::string& multiRef) {
        ToastController::Config c;
        c.id = id;
        c.titleTextRef = titleRef;
        c.descTextRef = descRef;
        c.descTextMultiRef = multiRef;
        return c;
    }
    RGlyph::OrvRichGlyphLabel* Label(const std::string& name, GameObject* parent, Vector2 at) {
        auto* label = MakeBox(name, parent->transform(), at, {700, 60})->AddComponent<RGlyph::OrvRichGlyphLabel>();
        label->SetFontSize(30);
        return label;
    }
    // The item names its kind itself because it goes straight to Show. With the kind's text
    // "<progress> of <target>" and the default target, a progress of 3 reads "3 of 10".
    static ToastController::Item Mission(const std::string& mission, int progress, int target = 10) {
        auto item = std::make_shared<ToastController::QueueItem>();
        item->configName = "MissionProgress";
        item->MissionToast = true;
        item->MissionTitle = mission;
        item->MissionProgress = progress;
        item->MissionTarget = target;
        return item;
    }
    // Leftover text in a switched-off label must not pass for a shown body, so the label's own
    // active flag is asked before its text.
    std::string Body() const {
        return toasts->description->gameObject()->activeSelf() ? toasts->description->text() : "(hidden)";
    }
    // The flag is read from the root box around the label, since that is the object the controller
    // is given to show or hide.
    std::string Progress() const {
        return toasts->progressRoot->activeSelf() ? toasts->progress->text() : "(hidden)";
    }
    bool TitleShown() const { return toasts->title->gameObject()->activeSelf(); }

    // Built with no texts, so a "!!" key is expected back unchanged in the labels. As a member it
    // exists before SetUp runs.
    UiParts::Languages languages;
    ToastController* toasts = nullptr;
};

// The first request goes up at once and the next two only raise its quantity, 1 to 3, so nothing
// is queued. The quantity grows before the toast has shown, and that alone does not switch the
// body to the count text.
TEST_F(Toasts, RepeatsMergeIntoTheToastUpAndItsCountIsRewrittenOnlyOnceItShows) {
    for (int i = 0; i < 3; ++i) {
        ToastController::ShowItemReceived();
    }
    ASSERT_NE(toasts->current(), nullptr);
    EXPECT_EQ(toasts->current()->quantity, 3);
    EXPECT_TRUE(toasts->queued().empty());
    Frame(2);
    EXPECT_EQ(toasts->playingState(), State::Idle);
    EXPECT_EQ(Body(), "!!ITEM_RECEIVED"); // laid out with the count it had: no rewrite
    // This repeat reaches a toast already idle: the quantity goes from 3 to 4, and "{0} items
    // received" is filled in on the next frame.
    ToastController::ShowItemReceived();
    Frame();
    EXPECT_EQ(Body(), "4 items received");
    EXPECT_TRUE(toasts->queued().empty());
}

// Help goes up, the first item request waits and the second joins it, giving 2. The last help
// request joins the toast on screen even though another kind is waiting, so both quantities end at
// 2 and the queue holds one entry.
TEST_F(Toasts, AQueuedRequestAbsorbsRepeatsOfItsKind) {
    ToastController::ShowAllianceHelpReceived();
    ToastController::ShowItemReceived();
    ToastController::ShowItemReceived();
    ToastController::ShowAllianceHelpReceived(); // merges into the one up
    ASSERT_EQ(toasts->queued().size(), 1u);
    EXPECT_EQ(toasts->queued()[0]->quantity, 2);
    EXPECT_EQ(toasts->current()->quantity, 2);
}

// A waiting mission toast takes over a higher progress, so 2, 3, 7 leaves a single toast at 7. A
// lower one is queued separately, so 5 then 3 keeps both in the order they came.
TEST_F(Toasts, MissionUpdatesMergeOnlyForwardAndNeverIntoTheToastUp) {
    struct Case {
        const char* name;
        std::vector<int> progress; // updates of mission "M" while another kind is up
        std::vector<int> queued;   // progress of each queued toast
    };
    const Case cases[] = {
        {"forward", {3, 5}, {5}},
        {"backward", {5, 3}, {5, 3}},
        {"three forward", {2, 3, 7}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. The help toast then takes the screen, which forces
        // the mission updates into the queue where merging can be seen.
        toasts->Stop();
        ToastController::ShowAllianceHelpReceived();
        for (int p : c.progress) {
            toasts->Show(Mission("M", p));
        }
        std::vector<int> queued;
        for (const auto& item : toasts->queued()) {
            queued.push_back(item->MissionProgress);
        }
        EXPECT_EQ(queued, c.queued);
    }

    // Now nothing else is up, so progress 3 takes the screen. The update to 5 would count as
    // forward, yet it waits as its own toast and the one showing still reads 3.
    toasts->Stop();
    toasts->Show(Mission("M", 3));
    toasts->Show(Mission("M", 5));
    EXPECT_EQ(toasts->current()->MissionProgress, 3);
    EXPECT_EQ(toasts->queued().size(), 1u);
    Frame(2);
    EXPECT_EQ(Progress(), "3 of 10");
    EXPECT_TRUE(TitleShown());
}

// Early requests leave neither a current toast nor a queue entry, so nothing old can surface once
// the tutorial is over. Only a request made after the flag is raised shows.
TEST_F(Toasts, ToastsAskedForBeforeTheFirstRunTutorialEndsAreDropped) {
    TutorialController::sFTUEComplete = false;
    ToastController::ShowAllianceHelpReceived();
    ToastController::ShowItemReceived();
    Frame(2);
    EXPECT_EQ(toasts->playingState(), State::None);
    EXPECT_TRUE(toasts->queued().empty());
    EXPECT_EQ(toasts->current(), nullptr);
    TutorialController::sFTUEComplete = true;
    ToastController::ShowItemReceived();
    Frame(2);
    EXPECT_EQ(toasts->playingState(), State::Idle);
}

// Both holds go through the same steps: held before showing, released, held again midway, released
// again. The final two waits, 1.3 s and then 0.4 s more, bracket the stay between 1.3 and 1.7 s.
TEST_F(Toasts, ALockOrTheSpinnerHoldsTheToastBackAndRestartsItsStay) {
    auto* wait = GameObject::Create("Wait")->AddComponent<KQWaitIndicator>();
    struct Case {
        const char* name;
        std::function<void()> hold;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"input lock", [] { InputLock::Lock(); }, [] { InputLock::Unlock(); }},
        {"spinner", [wait] { wait->Show(); }, [wait] { wait->Hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts->Stop();
        c.hold();
        ToastController::ShowAllianceHelpReceived();
        // Longer than the whole stay, so a toast whose time ran while held would already be lost.
        // It still shows after the release, which means waiting uses up none of its stay.
        world.StepSeconds(2);
        EXPECT_NE(toasts->playingState(), State::Idle); // never got up
        c.release();
        Frame(2);
        ASSERT_EQ(toasts->playingState(), State::Idle);
        world.StepSeconds(1.0f);
        c.hold(); // hidden again: the stay starts over once it is free
        world.StepSeconds(1.0f);
        c.release();
        // One second of the stay had passed before the hold. If the count had carried on from
        // there, the toast would be gone by now; it is still up because the stay began again at
        // the release.
        world.StepSeconds(1.3f);
        EXPECT_EQ(toasts->playingState(), State::Idle);
        world.StepSeconds(0.4f);
        EXPECT_EQ(toasts->playingState(), State::None);
    }
}

// The lock is held for the whole test and released only by TearDown. The MapProgress kind has no
// texts of its own, so title and body both have to come from the request.
TEST_F(Toasts, AMapToastMayShowThroughTheLock) {
    InputLock::Lock();
    ToastController::ShowMapProgress("!!MAP", "!!MAP_DONE", true);
    Frame(2);
    EXPECT_EQ(toasts->playingState(), State::Idle);
    EXPECT_EQ(Body(), "!!MAP_DONE");
    EXPECT_EQ(toasts->title->text(), "!!MAP");
}

// Title and tap follow the request as well as the kind: RosterLockFC has a title text yet shows
// none, and the same SimpleText kind is tappable only when it is given a link.
TEST_F(Toasts, TheLayoutFollowsTheKindAndTheRequest) {
    struct Case {
        const char* name;
        std::function<void()> request;
        bool title;
        std::string body;
        bool tappable;
    };
    const Case cases[] = {
        {"roster lock hides the kind's title", [] { ToastController::ShowRosterLockFC(); }, false,
         "!!ROSTER_DESC", false},
        {"item received opens the inventory", [] { ToastController::ShowItemReceived(); }, false,
         "!!ITEM_RECEIVED", true},
        {"simple text without a link", [] { ToastController::ShowSimpleText("Saved"); }, false, "Saved", false},
        {"simple text with a link", [] { ToastController::ShowSimpleText("Saved", "quillfen://x"); }, false,
         "Saved", true},
        {"a titled kind", [] { ToastController::ShowAllianceHelpReceived(); }, true, "!!HELP_DESC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the previous case's toast would still be up, and the new request would
        // merge into it or wait behind it.
        toasts->Stop();
        c.request();
        Frame(2);
        EXPECT_EQ(TitleShown(), c.title);
        EXPECT_EQ(Body(), c.body);
        EXPECT_EQ(Progress(), "(hidden)");
        EXPECT_EQ(toasts->Button->interactable(), c.tappable);
    }
}

// Stopping a kind removes its waiting toasts and takes down the one on screen only if it is of
// that kind. The rest of the queue survives.
TEST_F(Toasts, StopByKindKeepsTheOthersInOrderAndARequestAfterAStopShows) {
    ToastController::ShowItemReceived();
    ToastController::ShowAllianceHelpReceived();
    ToastController::ShowRosterLockFC();
    Frame(2);
    toasts->Stop("AllianceHelpReceived");
    ASSERT_EQ(toasts->queued().size(), 1u);
    EXPECT_EQ(toasts->queued()[0]->configName, "RosterLockFC");
    EXPECT_NE(toasts->playingState(), State::None); // the toast up is of another kind

    toasts->Stop("ItemReceived");
    EXPECT_EQ(toasts->playingState(), State::None);
    // The roster toast is still waiting from before the stop, so this request sets the queue going
    // again but joins it at the end: roster goes up and the item waits.
    ToastController::ShowItemReceived();
    ASSERT_NE(toasts->current(), nullptr);
    EXPECT_EQ(toasts->current()->configName, "RosterLockFC");
    ASSERT_EQ(toasts->queued().size(), 1u);
    EXPECT_EQ(toasts->queued()[0]->configName, "ItemReceived");
}

// The menu's lock is read through isExpandLocked, and every jump is expected as a line in jumpLog.
// The store link leaves the log empty even unlocked, while the event link keeps its trailing
// "/42".
TEST_F(Toasts, ATapOpensTheToastsLinkUnlessTheMenuIsLocked) {
    auto* links = GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    auto* bottom = GameObject::Create("BottomMenu")->AddComponent<BottomMenuController>();
    struct Case {
        const char* name;
        std::function<void()> request;
        bool locked;
        std::vector<std::string> jumps;
    };
    const Case cases[] = {
        {"inventory", [] { ToastController::ShowItemReceived(); }, false,
         {"link quillfen://dat.Action.inventory"}},
        {"locked bottom menu", [] { ToastController::ShowItemReceived(); }, true, {}},
        {"a link with no screen of its own",
         [] { ToastController::ShowSimpleText("Saved", "quillfen://dat.Action.store"); }, false, {}},
        {"rules-based event", [] { ToastController::ShowSimpleText("Go", "quillfen://dat.Action.rbe/42"); }, false,
         {"link quillfen://dat.Action.rbe/42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts->Stop();
        // The log gathers over all the cases, so it is emptied before each one to compare only
        // that case's jumps.
        links->jumpLog.clear();
        bottom->isExpandLocked = c.locked;
        c.request();
        Frame(2);
        // Calls the handler directly, so this covers what a tap leads to, not whether the button
        // can be hit.
        toasts->OnClickToast();
        EXPECT_EQ(links->jumpLog, c.jumps);
    }
}

TEST_F(Toasts, ASurvivorToastShowsLowWithItsGoButtonAndItsTapTakesThePlayerToTheLeague) {
    auto* links = GameObject::Create("DeepLinks")->AddComponent<DeepLinkManager>();
    ToastController::ShowSurvivorUnlocked("Vexa", "UI/Portraits/vexa", "SS_Vexa");
    Frame(2);
    EXPECT_EQ(toasts->playingState(), State::Idle);
    EXPECT_TRUE(toasts->isLow);
    EXPECT_TRUE(toasts->goButtonRoot->activeSelf());
    // The SurvivorUnlocked kind in this fixture has an empty title text, so this key must come
    // from the request.
    EXPECT_EQ(toasts->title->text(), "!!TOAST_SURVIVOR_UNLOCK_TITLE");
    // No portrait picture in the test's resources: the icon stays hidden rather than stale.
    EXPECT_FALSE(toasts->iconImage->enabled());

    // It stays its own (longer) time...
    Frame(int(2.5f / Engine::Testing::World::kFrame));
    EXPECT_EQ(toasts->playingState(), State::Idle);
    // ...unless tapped: the link goes to the survivor league and the toast leaves.
    toasts->OnClickToast();
    EXPECT_EQ(links->jumpLog,
              (std::vector<std::string>{"link quillfen://dat.Action.survivorStoryLeague"}));
    // With no tweens here, two frames are enough for the tapped toast to be gone.
    Frame(2);
    EXPECT_EQ(toasts->playingState(), State::None);
}

// A mission toast lays out no body text of its kind: it names the mission, never what the toast
// before it said.
TEST_F(Toasts, AMissionToastNamesItsMissionNotTheToastBefore) {
    ToastController::ShowSimpleText("Saved");
    Frame(2);
    ASSERT_EQ(Body(), "Saved");
    toasts->Stop();
    // The two texts come from different places: the body takes the item's MissionTitle, while the
    // kind's description text feeds the progress label.
    toasts->Show(Mission("Win three races", 3));
    Frame(2);
    EXPECT_EQ(toasts->playingState(), State::Idle);
    EXPECT_EQ(Body(), "Win three races");
    EXPECT_EQ(Progress(), "3 of 10");
}

// The missing closing brace makes the placeholder unusable. The second request raises the quantity
// to 2, which would otherwise give "2 items received", but the body keeps the text it was laid out
// with.
TEST_F(Toasts, ACountTextThatCannotTakeTheCountKeepsTheBody) {
    toasts->configs[0].descTextMultiRef = "{0 items received";
    ToastController::ShowItemReceived();
    Frame(2);
    ASSERT_EQ(Body(), "!!ITEM_RECEIVED");
    ToastController::ShowItemReceived();
    Frame();
    EXPECT_EQ(Body(), "!!ITEM_RECEIVED");
}

// The toast the game places for the whole run, with the look and texts of each kind.
class GameToast : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        InputLock::ForceUnlock();
        TutorialController::sFTUEComplete = true;
        GameObject::Create("Tutorial")->AddComponent<TutorialController>();
        toasts = ToastController::Build(root());
        Frame();
    }
    void TearDown() override {
        TutorialController::sFTUEComplete = false;
        InputLock::ForceUnlock();
        UiFixture::TearDown();
    }
    // The button sits on the panel itself, so this one object serves for the slide position and
    // for the tap check.
    GameObject* Panel() const { return toasts->Button->gameObject(); }
    float PanelY() const { return AsRectTransform(Panel()->transform())->anchoredPosition().y; }
    std::string Body() const { return toasts->description->text(); }
    // Whether a finger on the middle of the panel lands on the toast.
    bool CatchesTaps() const {
        // Either step can come back empty, and that counts as not caught. The search climbs from
        // the object hit because it may be a child of the toast rather than the toast itself.
        const auto at = Engine::Testing::ScreenPointOf(Panel());
        GameObject* hit = at ? Engine::Testing::ObjectAt(*at) : nullptr;
        return hit && hit->GetComponentInParent<ToastController>(true) != nullptr;
    }

    UiParts::Languages languages{{{"!!TOAST_ITEM_RECEIVED_TITLE", "Item received"},
                                  {"!!TOAST_ITEM_RECEIVED_DESC", "A new item is in your inventory."},
                                  {"!!TOAST_ITEM_RECEIVED_MULTI", "{0} new items are in your inventory."},
                                  {"!!TOAST_ALLIANCE_HELP_TITLE", "Faction help"},
                                  {"!!TOAST_ALLIANCE_HELP_DESC", "A faction member helped you."}}};
    ToastController* toasts = nullptr;
};

TEST_F(GameToast, ItSlidesDownWithItsKindsTextsCountsRepeatsAndGoesBackUp) {
    // Taken before any request as the resting position, so the end of the test can check that the
    // panel returns to exactly this height.
    const float hidden = PanelY();
    ToastController::ShowItemReceived();
    Frame(int(0.35f / Engine::Testing::World::kFrame)); // the quarter-second slide, and a frame
    ASSERT_EQ(toasts->playingState(), State::Idle);
    EXPECT_LT(PanelY(), hidden);
    EXPECT_EQ(toasts->title->text(), "Item received");
    EXPECT_EQ(Body(), "A new item is in your inventory.");
    ToastController::ShowItemReceived();
    Frame();
    EXPECT_EQ(Body(), "2 new items are in your inventory.");
    // 1.5 s up, a quarter second back up.
    Frame(int(2.0f / Engine::Testing::World::kFrame));
    // The two seconds outlast the stay and the slide back, 1.75 s together, so the result does not
    // hinge on a single frame.
    EXPECT_EQ(toasts->playingState(), State::None);
    EXPECT_FLOAT_EQ(PanelY(), hidden);
}

TEST_F(GameToast, OnlyAToastWithALinkCatchesTaps) {
    struct Case {
        const char* name;
        void (*request)();
        bool catches;
    };
    const Case cases[] = {
        {"faction help opens nothing", [] { ToastController::ShowAllianceHelpReceived(); }, false},
        {"an item opens the inventory", [] { ToastController::ShowItemReceived(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts->Stop();
        c.request();
        // Waits out the slide so that the middle of the panel is tested at its final place.
        Frame(int(0.35f / Engine::Testing::World::kFrame));
        ASSERT_EQ(toasts->playingState(), State::Idle);
        EXPECT_EQ(CatchesTaps(), c.catches);
    }
}

// Checks only that a picture file with some content is written, not how the toast looks in it.
TEST_F(Toasts, AToastPictureIsWritten) {
    ToastController::ShowSimpleText("A new car part is waiting");
    Frame(2);
    const auto dir = std::filesystem::path(world.persistentPath()) / "pictures";
    std::filesystem::create_directories(dir);
    const auto file = (dir / "toast.png").string();
    // Has to be an ASSERT: file_size throws when the file does not exist, so the test must stop
    // here if the capture failed.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

} // namespace
