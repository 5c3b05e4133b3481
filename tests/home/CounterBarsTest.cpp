// Currency counters and the top bar: what a counter shows and how it animates and flies icons,
// when its icon is drawn, its tool tip, the top bar's sets of counters with their spacers and
// freezes, its buttons, and the prices that read which counters it shows.
#include <algorithm>
#include <functional>

#include "MenusFixture.h"
#include "campaign/tables/LeagueData.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/FXComponents.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/Find.h"
#include "engine/objects/Time.h"
#include "engine/platform/Input.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Selectable.h"
#include "support/FakeAnalyticsHost.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/Tweens.h"

using namespace MenusTest;
using Bar = TopMenuController::Bar;

namespace {

// Each test drives the menus through public calls, balances and frames, then reads back what the
// widgets hold. Tests about one counter use MakeCounter, which needs no top bar. The others build
// the menus first, because `top`, `bottom` and `popups` are used without a null check from then
// on. Many calls only record a wish that a later frame applies, so the number of frames between a
// call and its check is part of what is tested.
class CounterBars : public MenusFixture {
protected:
    // A counter with a fill bar 200 wide, pulse groups and a fly-icon template of three tweens.
    ResourceCounterBar* MakeCounter() {
        // The object is inactive while it is wired and is switched on as the last step, so the
        // counter does not become active with half of its references missing. A new reference
        // belongs before that final SetActive.
        Engine::GameObject* go = ScreenLayout::Box("Counter", panels(), {0, 0}, {300, 80});
        go->SetActive(false);
        auto* bar = go->AddComponent<ResourceCounterBar>();
        bar->val_Value.Reset(
            ScreenLayout::Label(ScreenLayout::Box("Value", go->transform(), {0, 0}, {200, 60}), ""));
        // Track and fill start equally wide, so a fill of 1 means 200 units and a width read later
        // converts directly into a fraction of the track.
        Engine::GameObject* track = ScreenLayout::Box("Track", go->transform(), {0, -30}, {200, 10});
        Engine::GameObject* fill = ScreenLayout::Box("Fill", track->transform(), {0, 0}, {200, 10});
        bar->progBarTrackRect.Reset(dynamic_cast<Engine::RectTransform*>(track->transform()));
        bar->progBarFillRect.Reset(dynamic_cast<Engine::RectTransform*>(fill->transform()));
        bar->progBarFillImage.Reset(ScreenLayout::Paint(fill, Engine::Color::white()));
        // Both pulses fade the same value label and differ in their group name, "Up" or "Down".
        // That lets a test tell a gain from a loss by which controller is playing.
        bar->pulsePosTween.Reset(
            ScreenLayout::Fade(bar->val_Value->gameObject(), go->transform(), "Up", true, 0.1f, false));
        bar->pulseNegTween.Reset(
            ScreenLayout::Fade(bar->val_Value->gameObject(), go->transform(), "Down", true, 0.1f, false));
        bar->iconRoot.Reset(ScreenLayout::Box("Icon", go->transform(), {-120, 0}, {40, 40}));
        bar->flyAnimRoot.Reset(ScreenLayout::Box("Fly", go->transform(), {0, 0}, {10, 10}));
        bar->flyIconAttachRoot.Reset(
            ScreenLayout::Box("Icons", bar->flyAnimRoot->transform(), {0, 0}, {10, 10}));
        // The fly root starts hidden, so finding it hidden again after a flight shows that the
        // flight was put away.
        bar->flyAnimRoot->SetActive(false);
        bar->sourceRect.Reset(dynamic_cast<Engine::RectTransform*>(
            ScreenLayout::Box("Source", go->transform(), {0, 0}, {10, 10})->transform()));
        bar->destinationRect.Reset(dynamic_cast<Engine::RectTransform*>(
            ScreenLayout::Box("Target", go->transform(), {0, 0}, {10, 10})->transform()));
        bar->val_Source.Reset(
            ScreenLayout::Label(ScreenLayout::Box("SourceText", go->transform(), {0, 40}, {100, 30}), ""));
        // The template hangs under the panels and not under the counter, and stays inactive
        // itself. Children counted under the attach root are therefore copies made by a flight,
        // never this object.
        Engine::GameObject* icon = ScreenLayout::Box("FlyIcon", panels(), {0, 0}, {20, 20});
        icon->SetActive(false);
        icon->AddComponent<UITweenController>()->DisableInput = false;
        // The three tweens move the same rect and last 0.3 s each, which keeps a flight short
        // enough for the step times the tests use.
        for (int i = 0; i < 3; ++i) {
            auto* move = icon->AddComponent<TweenPosition>();
            move->target.Reset(dynamic_cast<Engine::RectTransform*>(icon->transform()));
            move->duration = 0.3f;
        }
        bar->flyIcon.Reset(icon);
        go->SetActive(true);
        return bar;
    }
    // Width in the track's own units: with the counter built above, 120 means 60 %.
    float FillWidth(const ResourceCounterBar* bar) const { return bar->progBarFillRect->rect().width; }

    // One flag per counter, in the order of ResourceBars. The Bar values index the same list, so
    // the result can be compared with a vector filled through them.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& bar : top->ResourceBars) {
            shown.push_back(bar->gameObject()->activeSelf());
        }
        return shown;
    }
    // Counts the spacers by their own active flag, whatever the state of their parents.
    int SpacersShown() const {
        int n = 0;
        for (const auto& spacer : top->noCurrencySpacers) {
            n += spacer->activeSelf() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(CounterBars, AnEnergyShowsItsMaximumAndItsFill) {
    // The balance is set before the counter is bound, so 30 is its starting value and not a change
    // to animate. With a maximum of 50 the fill is 30 / 50 = 0.6, and 0.6 of 200 is 120.
    SetBalance("EnergyCurrency_PVE", 30);
    ResourceCounterBar* bar = MakeCounter();
    bar->PopulateResourceCounterBar("EnergyCurrency_PVE", false);
    EXPECT_EQ(bar->ValueText(), "30<alpha=#AA>/50");
    EXPECT_NEAR(FillWidth(bar), 120.0f, 0.01f) << "60 % of the track";
    EXPECT_TRUE(bar->ShowMax);

    // A currency with neither a capacity nor a regeneration maximum drops both from then on.
    SetBalance("Gems", 7);
    // The same counter is bound again on purpose: the maximum and the fill bar left by the energy
    // have to be taken away, which a fresh counter could not show.
    bar->PopulateResourceCounterBar("Gems", false);
    EXPECT_EQ(bar->ValueText(), "7");
    EXPECT_FALSE(bar->useProgBar);

    // An id the table lacks leaves the bar unbound: nothing drawn, nothing updated.
    bar->PopulateResourceCounterBar("NoSuchCurrency", false);
    EXPECT_EQ(bar->currency, nullptr);
    // The balance moves from 7 to 9 after the binding is lost. The label keeping "7" for five
    // frames shows that an unbound counter neither follows its former currency nor clears its
    // text.
    SetBalance("Gems", 9);
    Frames(5);
    EXPECT_EQ(bar->ValueText(), "7");
}

TEST_F(CounterBars, AChangeCountsToTheNewAmountAndPulses) {
    SetBalance("SoftCurrency", 10);
    ResourceCounterBar* bar = MakeCounter();
    bar->PopulateResourceCounterBar("SoftCurrency", false);
    // This frame lets the counter take 10 as its shown amount, so that the next balance is seen as
    // a change from 10 to 20.
    Frames();
    SetBalance("SoftCurrency", 20);
    Frames();
    EXPECT_TRUE(bar->pulsePosTween->AnyTweenPlaying());
    ASSERT_TRUE(bar->pulsePosTween->Tweens());
    // The pulse's length is set from the count when the change is noticed: 0.5 s of counting and
    // 0.2 s more give 0.7 s, in place of the 0.1 s the tween was built with.
    EXPECT_FLOAT_EQ((*bar->pulsePosTween->Tweens())[0]->duration, 0.7f) << "the count's length and 0.2 s";
    EXPECT_EQ(bar->ValueText(), "10") << "the count starts after 0.1 s";
    // The count waits 0.1 s and then runs 0.5 s. After about 0.35 s it is (0.35 - 0.1) / 0.5 =
    // half way, so 10 to 20 reads 15. Another 0.4 s takes it past its end at 0.6 s.
    world.StepSeconds(0.35f);
    EXPECT_EQ(bar->ValueText(), "15");
    world.StepSeconds(0.4f);
    EXPECT_EQ(bar->ValueText(), "20");
    EXPECT_FALSE(bar->isAnimatingCurrency);
    // A fall from 20 to 4 has to choose the other pulse.
    SetBalance("SoftCurrency", 4);
    Frames();
    EXPECT_TRUE(bar->pulseNegTween->AnyTweenPlaying());
}

TEST_F(CounterBars, FlyingIconsCountUpAndRunTheCompletionOnceEvenOnAHiddenBar) {
    SetBalance("SoftCurrency", 10);
    ResourceCounterBar* bar = MakeCounter();
    bar->PopulateResourceCounterBar("SoftCurrency", false);
    Frames();
    SetBalance("SoftCurrency", 40);
    int done = 0;
    Engine::GameObject* source = ScreenLayout::Box("Crate", panels(), {300, 300}, {50, 50});
    // The 10 is the amount from before the gain. The counter works out what to pop at the source
    // as the new balance less this amount, 40 - 10 = 30, and counts up from it. The 3 is the
    // number of icons.
    bar->TriggerFlyIcons(source, 10, "", 3, [&done] { ++done; });
    EXPECT_TRUE(bar->IsFlying());
    EXPECT_EQ(bar->val_Source->text(), "30") << "the gain pops at the source";
    // 0.55 s lies just before the 0.6 s at which the count starts. The icons already exist by then
    // while the label still holds the old amount, so both halves of the order are checked at one
    // moment.
    world.StepSeconds(0.55f);
    EXPECT_EQ(bar->ValueText(), "10") << "0.2 s of pop and 0.4 s of delay before the count";
    EXPECT_EQ(bar->flyIconAttachRoot->transform()->children().size(), 3u);
    // Long enough for the icons to land and the count to end. The completion must have run exactly
    // once, and the flight's root and its list of icons must be cleared for the next flight.
    world.StepSeconds(1.5f);
    EXPECT_EQ(bar->ValueText(), "40");
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bar->flyAnimRoot->activeSelf());
    EXPECT_TRUE(bar->flyIcons.empty());

    // A caller may wait on the completion to go on, so a hidden counter must still run it. It
    // happens inside the call, with no frame between.
    bar->gameObject()->SetActive(false);
    bar->TriggerFlyIcons(source, 0, "", 3, [&done] { ++done; });
    EXPECT_EQ(done, 2) << "nothing flies to a hidden bar, so its completion runs at once";
    // Showing the counter again must not replay the skipped flight, which would run the completion
    // a third time.
    bar->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(done, 2);
}

TEST_F(CounterBars, TheToolTipOffersMoreOnlyWhereTheStoreConvertsAndCountsDownEnergy) {
    // The table is replaced by a single conversion row, for SimTicket. The other currencies have
    // none, so the button's state in the cases depends on this row and on the hide flag alone.
    Reload(StoreDataManager::Instance(), R"([{"PackageID": "Conversion_HC_to_SimTicket"}])");
    MiscParams::Instance();
    struct Case {
        const char* currency;
        bool hide;
        bool getMore;
        bool timer;
    };
    // The second case differs from the first only in the hide flag, which wins over an existing
    // conversion. The timer column is set for the energy alone.
    const Case cases[] = {
        {"SimTicket", false, true, false},
        {"SimTicket", true, false, false},
        {"SoftCurrency", false, false, false},
        {"EnergyCurrency_PVE", false, false, true}, // no conversion row for it
    };
    Engine::GameObject* go = ScreenLayout::Box("Tip", panels(), {0, 0}, {300, 300});
    auto* tip = go->AddComponent<ResourceCounterTooltip>();
    tip->GetMoreButton.Reset(ScreenLayout::Box("GetMore", go->transform(), {0, 0}, {10, 10}));
    tip->regenTimerRoot.Reset(ScreenLayout::Box("Regen", go->transform(), {0, 0}, {10, 10}));
    tip->val_RegenTimer.Reset(ScreenLayout::Label(tip->regenTimerRoot.Get(), ""));
    // One tool tip serves all the cases, so each Populate also has to undo the one before: the
    // button shown for the first case must go in the second, and the timer must come on in the
    // last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(ResourceCounterTooltip::infoCurrencyID, std::string(c.currency));
        info->Add(ResourceCounterTooltip::infoHideButton, c.hide);
        tip->Populate(info);
        EXPECT_EQ(tip->GetMoreButton->activeSelf(), c.getMore);
        EXPECT_EQ(tip->regenTimerRoot->activeSelf(), c.timer);
        EXPECT_EQ(tip->isTimerNeeded, c.timer);
    }
    // The tool tip still shows the energy from the last case. A balance of 50 is that energy's
    // maximum, so there is nothing left to count down and the label says so in place of a time.
    SetBalance("EnergyCurrency_PVE", 50);
    Frames(2);
    EXPECT_EQ(tip->val_RegenTimer->text(), "MAX") << "a full energy";
    // The store data is shared through its singleton, so the one-row table is dropped here and
    // does not stay for whatever runs next.
    StoreDataManager::Instance().Unload();
}

// The front end carries the tool tip: a tap on the coins counter on the home shows its total over
// the home, and a tap anywhere else closes it again.
TEST_F(CounterBars, ATipOnTheHomeShowsOverItAndClosesOnATapElsewhere) {
    SetBalance("SoftCurrency", 12345);
    BuildFrontEnd();
    ASSERT_TRUE(UIToolTipController::HasInstance());
    UIToolTipController* tips = UIToolTipController::Instance();
    // Searches the texts that are visible on the screen, not the tool tip's own fields, so a tip
    // that is open but covered or hidden would not count. The amount is expected with its
    // thousands separator.
    auto hasTotal = [] {
        const auto texts = Engine::Testing::VisibleTexts();
        return std::find(texts.begin(), texts.end(), "Coins: 12,345") != texts.end();
    };
    // Checked before the tap, so that finding the total afterwards can only come from the tool
    // tip.
    EXPECT_FALSE(hasTotal());

    ASSERT_TRUE(Engine::Testing::Tap(top->TotalSCTipTarget.Get()));
    Frames(30);
    EXPECT_TRUE(tips->IsActive());
    EXPECT_TRUE(hasTotal()) << "drawn over the home";

    Engine::Testing::TapAt({40, 300}); // an empty stretch of the home
    Frames(30);
    EXPECT_FALSE(tips->IsActive());
    EXPECT_FALSE(hasTotal());
    EXPECT_FALSE(InputLock::IsLocked()) << "no lock left behind";
}

// A tap on the home's energy counter opens the currency's tool tip with its sound: its content
// is the registered template, told the currency, and its countdown runs while the energy refills.
TEST_F(CounterBars, ATapOnAnEnergyCounterOpensItsToolTipWithItsSound) {
    // 20 is below the energy's maximum of 50, so the energy is refilling and the countdown has
    // something to run for.
    SetBalance("EnergyCurrency_PVE", 20);
    BuildFrontEnd();
    ResourceCounterBar* energy = bottom->PVEResourceBar.Get();
    ASSERT_TRUE(energy->gameObject()->activeInHierarchy());
    ASSERT_TRUE(energy->toolTipShowSound);
    // Cleared after the front end is built, so that only what the tap plays is counted.
    OrvCore::OrvSoundPlayer::ResetCounts();
    ASSERT_TRUE(Engine::Testing::Tap(energy->gameObject()));
    Frames(30);
    ASSERT_TRUE(UIToolTipController::Instance()->IsActive());
    // The controller gives the tool tip's outer object; the currency content is looked up among
    // its children.
    Engine::GameObject* shown = UIToolTipController::Instance()->Screen();
    ASSERT_NE(shown, nullptr);
    auto* content = shown->GetComponentInChildren<ResourceCounterTooltip>();
    ASSERT_NE(content, nullptr) << "the counter's tool tip template";
    EXPECT_EQ(content->currency, energy->currency);
    EXPECT_TRUE(content->regenTimerRoot->activeSelf()) << "an energy counts down";
    EXPECT_TRUE(content->isTimerStarted);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    // Exactly one: a tap that opened the tool tip twice, or sounded from two places, would fail
    // here.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), energy->toolTipShowSound->name), 1);

    // The coins counter tells its total instead.
    UIToolTipController::Instance()->CloseIfOpen();
    Frames(30);
    EXPECT_FALSE(top->ResourceBars[Bar::SC]->onClickTooltip);
}

// A counter built for the front end flies icons of its own template: a collected gain makes one
// icon per unit asked for under its fly root, and they are gone once the flight has landed.
TEST_F(CounterBars, AFrontEndCounterFliesIconsOfItsOwnTemplate) {
    SetBalance("SoftCurrency", 10);
    BuildFrontEnd();
    ResourceCounterBar* coins = top->ResourceBars[Bar::SC].Get();
    ASSERT_TRUE(coins->gameObject()->activeInHierarchy());
    ASSERT_TRUE(coins->flyIcon && coins->flyIconAttachRoot && coins->sourcePopTween);
    Engine::GameObject* source = ScreenLayout::Box("Source", panels(), {0, 0}, {10, 10});
    // The balance rises after the front end is up and before the flight is triggered, so the pop
    // shows 40 - 10 = 30.
    SetBalance("SoftCurrency", 40);
    int done = 0;
    coins->TriggerFlyIcons(source, 10, "", 3, [&] { ++done; });
    // Polled, with a limit of 30 steps, because the icons need not be there on the frame of the
    // call. The test asks for the count and not for a certain frame.
    ASSERT_TRUE(
        world.StepUntil([&] { return coins->flyIconAttachRoot->transform()->childCount() == 3; }, 30));
    EXPECT_EQ(coins->val_Source->text(), "30") << "the gain pops at the source";
    // Waiting on the completion rather than on a time keeps the test valid if the template's
    // tweens change length. The limit of 300 steps turns a completion that never comes into a
    // failure.
    ASSERT_TRUE(world.StepUntil([&] { return done == 1; }, 300));
    // Two more frames pass before the children are counted, so the icons' removal need not be
    // finished in the very frame that calls back.
    Frames(2);
    EXPECT_EQ(coins->flyIconAttachRoot->transform()->childCount(), 0);
    EXPECT_FALSE(coins->flyAnimRoot->activeSelf());
}

// A collected icon sets out from its source, lifted 66 units above it, and lands on the counter's
// icon, the picture it carries as well as its root (the scatter of the way out is gone by then).
TEST_F(CounterBars, AFlyingIconSetsOutFromItsSourceAndLandsOnTheCountersIcon) {
    SetBalance("SoftCurrency", 10);
    BuildFrontEnd();
    ResourceCounterBar* coins = top->ResourceBars[Bar::SC].Get();
    Engine::GameObject* source = ScreenLayout::Box("Source", panels(), {-300, -500}, {10, 10});
    // The 66 units are in the space of the source rect's parent, so they are multiplied by that
    // parent's world scale before being added to a world position.
    const float lift = 66 * coins->sourceRect->transform()->parent()->lossyScale().y;
    const Engine::Vector3 from = source->transform()->position() + Engine::Vector3(0, lift, 0);
    const Engine::Vector3 to = coins->iconRoot->transform()->position();
    // Depth is left out of this and every later distance: icons, source and counter may lie at
    // different z while they meet on the screen.
    const float length = (Engine::Vector3(to.x, to.y, 0) - Engine::Vector3(from.x, from.y, 0)).magnitude();
    // The start is checked to within 5 % of this length. The guard keeps the way long, so that
    // being near the source and being near the counter cannot both be true by accident.
    ASSERT_GT(length, 500.0f) << "the source stands well away from the counter";
    SetBalance("SoftCurrency", 40);
    coins->TriggerFlyIcons(source, 10, "", 3, [] {});
    // The first icon, frame by frame: it lands two launches before the last one, while the flight
    // and its icons still stand.
    std::vector<Engine::Vector3> root, picture;
    // Looks the first icon up anew on each call, since the list empties when the flight ends. A
    // null or a different object tells the loop below that the followed icon is gone.
    auto first = [&]() -> Engine::GameObject* {
        return coins->flyIcons.empty() ? nullptr : coins->flyIcons.front().Get();
    };
    // An icon can be in the list before it has been launched, so the test waits until it is
    // active; a position read earlier would not be the start of its way.
    ASSERT_TRUE(world.StepUntil([&] { return first() && first()->activeSelf(); }, 60));
    Engine::GameObject* icon = first();
    // The root travels by its TweenTransform, while the picture sits deeper, under the scattering
    // "Spread" node. Both are followed because the root could land correctly with the picture
    // still off to one side.
    auto* travel = icon->GetComponent<TweenTransform>();
    Engine::Transform* art = icon->transform()->Find("Spread/Picture");
    ASSERT_TRUE(travel && art);
    // Positions are recorded before each step, so the frame in which the tween reaches 1 is
    // included and the last entry is the landing point. The loop also ends if the icon leaves the
    // list or after 120 frames.
    for (int frame = 0; frame < 120 && first() == icon; ++frame) {
        root.push_back(icon->transform()->position());
        picture.push_back(art->position());
        if (travel->tweenFactor() >= 1.0f) {
            break;
        }
        world.Step();
    }
    // Needed before front() and back() are used, and it rules out an icon that jumps to its target
    // in a frame or two.
    ASSERT_GE(root.size(), 10u) << "the flight takes its time in frames";
    auto flat = [](Engine::Vector3 v) { return Engine::Vector3(v.x, v.y, 0); };
    EXPECT_LT((flat(root.front()) - flat(from)).magnitude(), 0.05f * length) << "sets out from the source";
    EXPECT_LT((flat(root.back()) - flat(to)).magnitude(), 0.5f) << "lands on the counter's icon";
    EXPECT_LT((flat(picture.back()) - flat(to)).magnitude(), 0.5f) << "the picture lands with it";
    // On the way it comes ever closer to the counter.
    for (std::size_t i = 1; i < root.size(); ++i) {
        // The distance may not grow from one frame to the next; 0.01 is left for rounding. An icon
        // that overshot or swung outwards would fail at the frame named in the message.
        EXPECT_LE((flat(root[i]) - flat(to)).magnitude(), (flat(root[i - 1]) - flat(to)).magnitude() + 0.01f)
            << "frame " << i;
    }
}

TEST_F(CounterBars, ACountersIconIsDrawnOnlyOnceItsCurrencysPictureHasCome) {
    // The menus are built directly and no frame is run here, so that the icons can be looked at
    // before any counter has its currency.
    MenuLayouts::BuildMenus();
    top = TopMenuController::Instance();
    ASSERT_NE(top, nullptr);
    // Counts the icon images that are enabled, passing over counters that are missing or have no
    // image.
    const auto drawn = [this] {
        int n = 0;
        for (const auto& bar : top->ResourceBars) {
            n += bar && bar->img_Icon && bar->img_Icon->enabled() ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(drawn(), 0) << "built, before any currency is given";
    Frames(1);
    // By now the currencies are given and any loading has had time to end. The count must still be
    // 0, because an enabled image without a sprite would show as a blank box.
    Settle();
    Frames(30);
    EXPECT_EQ(drawn(), 0) << "given, but no currency of the table has an icon";
}

TEST_F(CounterBars, TheSpacersFillTheRowThatTheShownCountersLeave) {
    BuildFrontEnd();
    ASSERT_EQ(top->noCurrencySpacers.size(), 4u);
    struct Case {
        const char* name;
        std::vector<Bar> flags;
        std::string gacha;
        int spacers;
    };
    // The spacers shown are 4 less the counters shown, and never below 0: two counters leave 2,
    // five leave 0. The plain soft currency takes no spacer's place, so it alone leaves all 4,
    // while the gacha counter does count, so with HC it leaves 2.
    const Case cases[] = {
        {"HC and PVE", {Bar::HC, Bar::PVE}, "", 2},
        {"the plain soft currency alone", {Bar::SC}, "", 4},
        {"more than the spacers", {Bar::TVW, Bar::SCO, Bar::HC, Bar::PVE, Bar::PVP}, "", 0},
        {"the gacha bar counts", {Bar::HC}, "Gems", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the case's list into the positional flags of SetCurrencyBars. Their order in that
        // call is fixed, with the gacha currency's id standing before the last flag, SC.
        auto on = [&c](Bar b) { return std::find(c.flags.begin(), c.flags.end(), b) != c.flags.end(); };
        top->SetCurrencyBars(on(Bar::TVW), on(Bar::SCO), on(Bar::HC), on(Bar::PVE), on(Bar::PVP),
                             on(Bar::LTE), on(Bar::FCT), on(Bar::SIM), on(Bar::XP), c.gacha, on(Bar::SC));
        // The spacers follow inside the call, while the counters are checked only after the frame
        // below.
        EXPECT_EQ(SpacersShown(), c.spacers) << "at once";
        Frames();
        EXPECT_EQ(top->ResourceBars[Bar::Gacha]->gameObject()->activeSelf(), !c.gacha.empty());
        EXPECT_EQ(top->IsResourceBarVisible("HardCurrency"), on(Bar::HC));
    }
    // The last case named "Gems", so the gacha counter must now be bound to that currency and not
    // merely be visible.
    ASSERT_NE(top->ResourceBars[Bar::Gacha]->currency, nullptr);
    EXPECT_EQ(top->ResourceBars[Bar::Gacha]->currency->ID(), "Gems");
}

TEST_F(CounterBars, ALeagueShowsTheCountersOfItsQuestLineAndTheHiddenModeItsOwn) {
    BuildFrontEnd();
    struct Case {
        QuestLineEnum questLine;
        bool sims;
        std::vector<Bar> shown;
    };
    // SC is shown in each case; the quest line or the second argument adds at most one more. The
    // two Daily rows differ only in that argument, which brings in LTE.
    const Case cases[] = {
        {QuestLineEnum::Main, false, {Bar::SC, Bar::SCO}},
        {QuestLineEnum::Event, false, {Bar::SC, Bar::PVE}},
        {QuestLineEnum::Daily, false, {Bar::SC}},
        {QuestLineEnum::Daily, true, {Bar::SC, Bar::LTE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.questLine));
        LeagueData league;
        league.QuestLine = c.questLine;
        top->SetCurrencyBars(league, c.sims);
        Frames();
        // Starts with every counter off, so a counter that should have gone fails the comparison
        // just as a missing one does.
        std::vector<bool> expected(TopMenuController::kBarCount, false);
        for (Bar b : c.shown) {
            expected[b] = true;
        }
        EXPECT_EQ(Shown(), expected);
    }
    // The set before this call was SC and LTE, from the last case. PVE being shown afterwards
    // therefore comes from hidden mode itself.
    top->HideTopBar(true);
    Frames();
    EXPECT_FALSE(top->PlayerXP_Root->activeSelf());
    EXPECT_TRUE(top->PlayerXPHiddenSpacer->activeSelf());
    EXPECT_TRUE(top->ResourceBars[Bar::PVE]->gameObject()->activeSelf());
    EXPECT_FALSE(top->mInTransition) << "going hidden has no transition";
    // Coming back is checked in three stages: the transition flag is set inside the call, it still
    // stands after one frame with the ring already active, and it is cleared by the fade's
    // callback within half a second.
    top->HideTopBar(false);
    EXPECT_TRUE(top->mInTransition) << "the ring is coming back";
    Frames();
    EXPECT_TRUE(top->PlayerXP_Root->activeSelf());
    EXPECT_TRUE(top->ResourceBars[Bar::PVE]->gameObject()->activeSelf())
        << "leaving hidden mode keeps the set";
    EXPECT_TRUE(top->mInTransition) << "still fading";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(top->mInTransition) << "the ring's fade ended and called back";
    // Asking again when the bar is already back must not raise the flag, since no fade would run
    // to clear it.
    top->HideTopBar(false);
    EXPECT_FALSE(top->mInTransition) << "not hidden: nothing comes back";
}

TEST_F(CounterBars, FreezesHoldTheCountersAndALostAnimationIsFreedAfter1001Frames) {
    BuildFrontEnd();
    top->SetLockCurrency(true);
    // Only HC is asked for, while the lock holds. The request is kept and not dropped: the old set
    // stays for three frames, and the new one appears one frame after the unlock with no second
    // call.
    top->SetCurrencyBars(false, false, true, false, false, false, false, false, false, "", false);
    Frames(3);
    EXPECT_TRUE(top->ResourceBars[Bar::SC]->gameObject()->activeSelf()) << "held while locked";
    top->SetLockCurrency(false);
    Frames();
    EXPECT_FALSE(top->ResourceBars[Bar::SC]->gameObject()->activeSelf());

    // This freeze is meant to be ended by the animation that asked for it. No such animation
    // exists here, so only the frame limit can end it.
    top->StopUpdatingCurrenciesForAnimation();
    top->SetDefaultCurrencyBars();
    // The flag stands through frame 1000 and falls on frame 1001. One more frame is run before the
    // waiting default set, which has SC, is expected to show.
    Frames(1000);
    EXPECT_TRUE(top->isAnimatingCurrency);
    EXPECT_FALSE(top->ResourceBars[Bar::SC]->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(top->isAnimatingCurrency);
    Frames(1);
    EXPECT_TRUE(top->ResourceBars[Bar::SC]->gameObject()->activeSelf());
}

TEST_F(CounterBars, ThePlayBadgesCountPVPOnlyOnceItIsOpen) {
    BuildFrontEnd();
    auto badge = [](const char* name) {
        return Engine::GameObject::Create(name)->AddComponent<StackBubbleSpawner>();
    };
    // The badges are put in after the front end is built, so the top bar fills these two spawners
    // from its next frame on.
    top->pvpButtonStack.Reset(badge("PVP"));
    top->mainPlayButtonStack.Reset(badge("Play"));
    // The count is 3 in both cases, so the empty badges at rank 1 come from the lock and not from
    // a lack of anything to count.
    StackCountManager::Instance().Set(StackCountType::Stack_PVP, 3);
    // What a badge's bubble shows; nothing while it is hidden.
    struct Case {
        int rank;
        const char* pvp;
        const char* main;
        bool interactable;
    };
    // At rank 1 PVP is locked: both badges are empty and the button is off. At rank 2 the PVP
    // badge gives the number, while the main play badge shows only a mark.
    for (const Case c : {Case{1, "", "", false}, Case{2, "3", "!", true}}) {
        SCOPED_TRACE(c.rank);
        Rank() = c.rank;
        Frames();
        EXPECT_EQ(top->pvpButtonStack->shownText(), c.pvp);
        EXPECT_EQ(top->mainPlayButtonStack->shownText(), c.main) << "the attention mark while PVP waits";
        EXPECT_EQ(top->pvpButton->GetComponent<Engine::Button>()->interactable(), c.interactable);
        const auto& art = top->pvpButtonArt;
        EXPECT_EQ(art->img_Background->sprite(), c.interactable ? art->ProgressSprite : art->DisabledSprite)
            << "the shortcut's look follows the lock";
    }
}

// The race and PVP shortcuts burst and sound on a tap; the PVP one only once PVP is open, when it
// also reports the hub's opening.
TEST_F(CounterBars, ThePlayShortcutsBurstAndSoundAndPVPReportsItsOpening) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics =
        Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    // The manager starts up over some frames. The test waits for it before building the menus, so
    // that events sent later are recorded.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    BuildFrontEnd();
    // Counts every opening recorded so far. The list only grows during the test, so the cases
    // below compare a count from before with one from after.
    const auto opens = [analytics] {
        int n = 0;
        for (const auto& event : analytics->TrackedEvents()) {
            n += event.name == "pvp" && event.parameters.at("action") == OrvCore::AnalyticsValue("open") ? 1
                                                                                                         : 0;
        }
        return n;
    };
    const auto raceSounds = [this] {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return std::count(heard.begin(), heard.end(), top->raceButtonSound->name);
    };
    ASSERT_TRUE(top->raceButtonParticles && top->pvpButtonParticles && top->raceButtonSound);

    // A probe is registered under the mode select's name, so the push can be checked by that name
    // without the real screen.
    RegisterScreen<SectionProbe>(TopMenuController::kModeSelectScreen);
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The particles sit directly under the button, so their parent is the object to tap.
    ASSERT_TRUE(Engine::Testing::Tap(top->raceButtonParticles->transform()->parent()->gameObject()));
    EXPECT_TRUE(top->raceButtonParticles->isPlaying());
    EXPECT_EQ(raceSounds(), 1);
    Settle();
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, TopMenuController::kModeSelectScreen);
    // The race tap left the mode select on top. The test goes home and waits until one screen is
    // left and the menu has stopped changing, so the PVP cases start from a settled home.
    bottom->OnClickButton(MenuType::Main);
    world.StepUntil([this] { return manager->ScreenCount() == 1 && !bottom->IsMenuChanging(); });
    Frames(30);

    struct Case {
        int rank;
        bool open;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.rank);
        Rank() = c.rank;
        Frames();
        // The burst from an earlier tap could still be playing, so it is stopped, and the sounds
        // are cleared; what is found after the call then belongs to the call.
        top->pvpButtonParticles->Stop();
        OrvCore::OrvSoundPlayer::ResetCounts();
        const int before = opens();
        // The handler is called directly and not through a tap: the locked button is not
        // interactable, and this checks that the handler itself also refuses.
        top->OnClickPlayPVP();
        EXPECT_EQ(top->pvpButtonParticles->isPlaying(), c.open);
        // The PVP shortcut plays the same clip as the race shortcut, so the same counter serves
        // for both.
        EXPECT_EQ(raceSounds(), c.open ? 1 : 0);
        EXPECT_EQ(opens() - before, c.open ? 1 : 0);
    }
}

// The limited-time modes shortcut sits in the top bar's row with its badge inside it, clear of
// the other controls and captioned in words; a tap opens the campaign's mode select once its menu
// is open, and tells the lock before.
TEST_F(CounterBars, ThePlayModesShortcutOpensTheModeSelectOnceItsMenuIsOpen) {
    // Loaded before the front end is built, so that rank 2 is the rank that unlocks the mode
    // select menu and rank 1 unlocks nothing.
    Reload(PlayerRankRewardsDataManager::Instance(),
           R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Alliance, PVPHub, PVECircuitSelect_Missions"}])");
    BuildFrontEnd();
    ASSERT_TRUE(top->playModesButton && top->lteButtonStack);
    EXPECT_TRUE(top->lteButtonStack->transform()->IsChildOf(top->playModesButton->transform()));
    const Engine::LayoutCheck::Report report = Engine::LayoutCheck::CheckScreen();
    // The report names the two controls of each overlap, so only pairs with "Modes" in them are a
    // failure here; overlaps between other controls are left alone.
    for (const auto& [a, b] : report.overlaps) {
        EXPECT_TRUE(a != "Modes" && b != "Modes") << a << " over " << b;
    }
    EXPECT_EQ(std::count(report.cut.begin(), report.cut.end(), "Modes"), 0);
    const auto* caption = top->playModesButton->GetComponentInChildren<Engine::TextLabel>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Modes");

    RegisterScreen<SectionProbe>(TopMenuController::kModeSelectScreen);
    struct Case {
        int rank;
        bool opens;
    };
    // The refused case has to come first: the accepted one leaves the mode select on top, and the
    // checks after the loop read that screen's parameters.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.rank);
        Rank() = c.rank;
        Frames();
        OrvCore::OrvSoundPlayer::ResetCounts();
        ASSERT_TRUE(Engine::Testing::Tap(top->playModesButton.Get()));
        Settle();
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName == TopMenuController::kModeSelectScreen, c.opens);
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName() == OrvCore::OrvSoundPlayer::kErrorClip, !c.opens)
            << "the lock is told with the error sound";
        world.StepSeconds(1.5f); // the notice goes
    }
    // Pushed without a focus league: the one parameter is there, and empty.
    const auto* info = manager->TopScreen()->InfoParam.get();
    ASSERT_NE(info, nullptr);
    // The key is looked for on its own, because a null league alone would not tell an empty
    // parameter from an absent one.
    ASSERT_TRUE(info->KeyExists("focusLeague"));
    EXPECT_EQ(info->TryGet<LeagueData*>("focusLeague"), nullptr);
}

// Letting go of a touch leaves one copy of the tap effect at the spot, 90 deep, which goes by
// itself; a press alone leaves none.
TEST_F(CounterBars, ALetGoTouchLeavesOneTapEffectThatGoesByItself) {
    BuildFrontEnd();
    ASSERT_TRUE(top->tapSplatVfxPrefab);
    // The copies are found by their FX_Destroy component, the part that removes them, so no
    // reference to a copy is needed.
    const auto splats = [] { return Engine::FindObjectsOfType<FX_Destroy>(); };
    Engine::Input::SetMousePosition({100, 200});
    Engine::Input::PressMouseButton(0);
    Frames(1);
    EXPECT_TRUE(splats().empty()) << "a press is not a tap's end";
    Engine::Input::ReleaseMouseButton(0);
    Frames(1);
    ASSERT_EQ(splats().size(), 1u);
    EXPECT_FLOAT_EQ(splats()[0]->transform()->position().z, 90.0f);
    // The button stays up during this frame. The effect belongs to the frame of the release, so a
    // second copy here would mean it is made whenever no button is held.
    Frames(1);
    EXPECT_EQ(splats().size(), 1u) << "one copy per let-go";
    world.StepSeconds(1.0f);
    EXPECT_TRUE(splats().empty());
}

TEST_F(CounterBars, AnEntryWithoutAnIconOfItsOwnShowsTheHomeIcon) {
    BuildFrontEnd();
    EXPECT_EQ(top->TopMenuIconSprite(MenuType::Roster), top->RosterSprite);
    EXPECT_EQ(top->TopMenuIconSprite(MenuType::Inventory), top->InventorySprite);
    // These entries include the home itself and ones that have no sprite of their own; all of them
    // end at the same icon.
    for (MenuType other : {MenuType::FightModal, MenuType::Mailbox, MenuType::Main, MenuType::No_Alliance}) {
        EXPECT_EQ(top->TopMenuIconSprite(other), top->HomeSprite) << MenuTypes::Name(other);
    }
    // Taking away the sprite of an entry that normally has one shows that the fallback depends on
    // the sprite being there, not only on the kind of entry.
    top->StoreSprite.reset();
    EXPECT_EQ(top->TopMenuIconSprite(MenuType::Store), top->HomeSprite) << "a missing icon";
}

TEST_F(CounterBars, HomeAndSettingsRefuseWhenTheyCannotAct) {
    BuildFrontEnd();
    top->OnClickHome();
    EXPECT_FALSE(top->isHeadingHome) << "already home";
    RegisterScreen<SectionProbe>(TopMenuController::kSettingsScreen);

    struct Refusal {
        const char* name;
        std::function<void()> arrange;
    };
    // Either condition alone must be enough to refuse: a running tutorial, or a screen already
    // waiting in the queue.
    const Refusal refusals[] = {
        {"tutorial step", [] { TutorialController::sAnyTutorialActive = true; }},
        {"queued screen", [this] { manager->QueuePush(RosterHubController::kShortName); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.arrange();
        // Taken after the condition is arranged, because the second case puts a screen in the
        // queue itself. An unchanged count then means that the settings added nothing.
        const int before = manager->QueueCount();
        top->OnClickSettings();
        EXPECT_EQ(manager->QueueCount(), before);
        // The flag is static, so leaving it set would block the next case and the accepted call
        // after the loop.
        TutorialController::sAnyTutorialActive = false;
        Settle();
        Frames(30);
        // The screen queued by the second case opens once things settle, so each round ends by
        // going back to a home that stands alone.
        bottom->OnClickButton(MenuType::Main);
        world.StepUntil([this] { return manager->ScreenCount() == 1 && !bottom->IsMenuChanging(); });
        Frames(30);
    }
    // The same call as in the loop, now with neither condition in force, so the refusals above are
    // not simply a button that never works.
    top->OnClickSettings();
    Settle();
    ASSERT_NE(dynamic_cast<SectionProbe*>(manager->TopScreen()), nullptr);
    EXPECT_EQ(dynamic_cast<SectionProbe*>(manager->TopScreen())->type, MenuType::More);

    top->OnClickHome();
    EXPECT_TRUE(top->isHeadingHome) << "accepted, and not home yet";
    world.StepUntil([] { return MainMenuStackRoot::isTop(); });
    Frames(30);
    EXPECT_FALSE(top->isHeadingHome) << "cleared once the home screen shows";
}

// The purchase button shows the cost, then the abbreviated amount the player owns, fainter; the
// cost is dimmed while the player cannot pay it. The top bar's counters do not change it.
TEST_F(CounterBars, APromptCostIsTheCostOverTheOwnedAmount) {
    BuildFrontEnd();
    // The owned part is the same in every case and wraps the amount alone. With 120 owned and a
    // cost of 500 the whole text is the dimmed 500, then this opening, 120 and the closing tags.
    const std::string owned = "<alpha=#80><size=80%> / ";
    const std::string end = "</size></color>";
    struct Case {
        const char* name;
        bool topShowsHC;
        const char* currency;
        int balance;
        int cost;
        bool purchase;
        std::string price;
    };
    // The dimming starts strictly below the cost: 120 of 500 is dimmed, 500 of 500 is not. A
    // currency that the table lacks has no owned amount to show, so the prompt falls back to its
    // plain yes button.
    const Case cases[] = {
        {"none owned", false, "HardCurrency", 0, 50, true, "<alpha=#C0>50</color>" + owned + "0" + end},
        {"too few owned", false, "HardCurrency", 120, 500, true,
         "<alpha=#C0>500</color>" + owned + "120" + end},
        {"shown in the top bar", true, "HardCurrency", 120, 500, true,
         "<alpha=#C0>500</color>" + owned + "120" + end},
        {"just enough owned", false, "HardCurrency", 500, 500, true, "500" + owned + "500" + end},
        {"more than enough owned", true, "HardCurrency", 900, 500, true, "500" + owned + "900" + end},
        {"a currency the table lacks", false, "Marbles", 120, 500, false, "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBalance("HardCurrency", c.balance);
        // Only the HC flag changes between the cases. The two rows with 120 owned differ in
        // nothing else and expect the same price.
        top->SetCurrencyBars(false, false, c.topShowsHC, true, false, false, false, false, false, "", true);
        Frames();
        popups->ShowPrompt("Buy", "Buy it?", nullptr, nullptr, "!!YES", "!!NO",
                           OrvCore::PopupPriority::Normal, false, nullptr, true, c.currency, c.cost);
        Frames(2);
        EXPECT_EQ(popups->PurchaseYesButton->gameObject()->activeSelf(), c.purchase);
        EXPECT_EQ(popups->YesButton->gameObject()->activeSelf(), !c.purchase);
        // The cost over the owned amount is the purchase button's price; the cost label shows the
        // cost alone.
        EXPECT_EQ(popups->PurchaseYesCCostLabel->text(), std::to_string(c.cost));
        if (c.purchase) {
            ASSERT_TRUE(popups->PurchaseButtonArt);
            EXPECT_EQ(popups->PurchaseButtonArt->purchaseCostText, c.price);
        }
        // The prompt is closed and given 30 frames to go, so that the next case does not find it
        // still up.
        popups->OnClickNo();
        Frames(30);
    }
}

TEST_F(CounterBars, TheStoreShortcutsOpenTheStoreAtTheirTabs) {
    BuildFrontEnd();
    struct Case {
        std::function<void()> open;
        StoreMain::TabType tab;
    };
    // Only the first shortcut starts from the home. The store stays open, so the second and third
    // already find it there and have to change its tab.
    const Case cases[] = {
        {[this] { popups->OpenStoreToHardCurrency(); }, StoreMain::TabType::Cash},
        {[this] { popups->OpenStoreToSoftCurrency(); }, StoreMain::TabType::Offers},
        {[this] { top->ShowStore("gold"); }, StoreMain::TabType::Gold},
    };
    for (const Case& c : cases) {
        c.open();
        // A tab chosen while the store sets one up is dropped: each shortcut waits for the last.
        world.StepUntil(
            [this] {
                // The store screen may not exist yet during the first frames, so the pointer is
                // tested before it is asked anything.
                const StoreMain* open = StoreMain::GetStoreScreen();
                return !bottom->IsMenuChanging() && open && open->IsShown() && !open->IsSettingUpTab();
            },
            1200);
        auto* store = dynamic_cast<StoreMain*>(manager->TopScreen());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->currentTab(), c.tab);
    }
    // With the store on top a shortcut switches its tab in place.
    top->ShowStore("Cash");
    // Read straight after the call, with no frame between: the tab changes at once when the store
    // is already up. The screen count of 2, the home and one store, shows that no second store was
    // pushed.
    EXPECT_EQ(dynamic_cast<StoreMain*>(manager->TopScreen())->currentTab(), StoreMain::TabType::Cash);
    EXPECT_EQ(manager->ScreenCount(), 2);
}

} // namespace

namespace {

// The rank ring shows how far the player's rank XP is through the current rank: the fill, the
// background and tip turned by that fraction of a full turn, and the tip fading in over the first
// sixteenth; the texts give the rank and the XP within it.
TEST_F(CounterBars, TheRankRingShowsTheFractionThroughTheRank) {
    BuildFrontEnd();
    Engine::GameObject* ring = ScreenLayout::Box("Ring", panels(), {0, 0}, {100, 100});
    // The top bar's references are pointed at parts built here, so the values read below are those
    // that the top bar writes on its next frame.
    top->xpFillBar.Reset(ring->AddComponent<UIWidthFillBar>());
    Engine::GameObject* tip = ScreenLayout::Box("Tip", ring->transform(), {0, 0}, {10, 10});
    top->PlayerXpTip.Reset(tip->transform());
    top->PlayerXpBG.Reset(ScreenLayout::Box("Bg", ring->transform(), {0, 0}, {100, 100})->transform());
    top->PlayerXpTipImage.Reset(ScreenLayout::Paint(tip, Engine::Color::white()));
    top->PlayerLevel.Reset(ScreenLayout::Label(ScreenLayout::Box("Rank", ring->transform(), {0, 0}, {40, 40}), ""));
    top->PlayerXpCount.Reset(ScreenLayout::Label(ScreenLayout::Box("Xp", ring->transform(), {0, 0}, {80, 40}), ""));
    // The ring draws the rank snapshot as it is given below; no thresholds work it out again.
    Player().RankXPTable = nullptr;
    // The tip's alpha is the fraction times 16, held to 1: 0.03125 is half of a sixteenth and
    // gives 0.5, while 0.25 is well past it. A fraction of 1.5 is held to a full ring.
    const struct {
        float through;
        float fill;
        float alpha;
    } cases[] = {{0.25f, 0.25f, 1.0f}, {0.03125f, 0.03125f, 0.5f}, {0.0f, 0.0f, 0.0f}, {1.5f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        XPLevelData& rank = Player().RankXpLevelData;
        // The ring reads the fraction and the texts read the XP fields. The fraction changes from
        // case to case while the XP stays the same, so the texts are checked once, after the loop.
        rank.mCurrentLevel = 3;
        rank.mPercentThroughCurrentLevel = c.through;
        rank.mXPEarnedWithinCurrentLevel = 40;
        rank.mXPToReachCurrentLevel = 250;
        rank.mXPToPassCurrentLevel = 410;
        Frames(1);
        EXPECT_FLOAT_EQ(top->xpFillBar->fillPercent, c.fill) << c.through;
        // The angle is negative and follows the clamped fill: a quarter of the rank turns the
        // parts by -90 degrees, and 1.5 gives -360, not -540.
        const Engine::Quaternion turned = Engine::Quaternion::Euler(0, 0, -360.0f * c.fill);
        for (const auto* t : {top->PlayerXpBG.Get(), top->PlayerXpTip.Get()}) {
            const Engine::Quaternion q = t->localRotation();
            // The size of the dot product is compared with 1, because a quaternion and its
            // negative are the same rotation. A full turn of -360 degrees has w = -1 and would
            // fail if the components were compared directly.
            EXPECT_NEAR(std::abs(q.x * turned.x + q.y * turned.y + q.z * turned.z + q.w * turned.w), 1.0f, 1e-5f)
                << c.through;
        }
        EXPECT_NEAR(top->PlayerXpTipImage->color().a, c.alpha, 1e-6f) << c.through;
    }
    EXPECT_EQ(top->PlayerLevel->text(), "3");
    // The second number is the XP the rank takes from start to end, 410 - 250 = 160, and not the
    // total of 410.
    EXPECT_EQ(top->PlayerXpCount->text(), "40/160");
}

} // namespace
