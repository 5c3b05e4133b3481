/*
 * Tests tab buttons at two levels. The first group fills single buttons by hand, or takes a ready
 * bar from the shared fixture, and checks captions, badges, end caps, stroke marks and linked font
 * sizes. The second group lets the layout generate the standard buttons for a bar, runs frames
 * until the bar is ready, and then taps, recolours or badges it. That fixture swaps in an asset
 * object that records sounds and subscribes to the journey log, so a test can read what the
 * widgets asked for. Both hooks are global and are undone in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/components/AudioSource.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/UiFixture.h"
#include "engine/util/Journey.h"
#include "ui/UIAssets.h"
#include "ui/screens/TabsTesting.h"
#include "ui/text/LinkedFontSize.h"
#include "ui/widgets/GenericTabButtonLayout.h"
#include "ui/widgets/TabButtonTesting.h"

using namespace Engine;
using namespace TabsTest;

// Each row runs its steps in order on a fresh button, as the result depends on what earlier calls
// stored. The text "null" means keep the stored prefix or suffix, while an empty text replaces it:
// "*" stored, then a change to "Shop" with "null" and "!", gives "*Shop!".
TEST_F(TabButtons, CaptionsKeepStoredTextsAndAnOverride) {
    using Step = std::function<void(GenericTabButtonScript&)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* caption;
    };
    auto populate = [](std::string name, std::string pre, std::string post) {
        return Step([=](GenericTabButtonScript& b) {
            b.PopulateTabButton(name, false, 0, -1, 0, pre, post, nullptr);
        });
    };
    auto change = [](std::string name, std::string pre, std::string post) {
        return Step([=](GenericTabButtonScript& b) { b.ChangeButtonText(name, pre, post); });
    };
    const Case cases[] = {
        {"prepend and append around the name", {populate("Race", "[", "]")}, "[Race]"},
        {"\"null\" keeps what was stored",
         {populate("Race", "<", ">"), populate("Cars", "null", "null")},
         "<Cars>"},
        {"a changed caption wins over later fills",
         {change("Club", "", ""), populate("Race", "null", "null")},
         "Club"},
        {"a change keeps stored texts given \"null\"",
         {populate("Race", "*", ""), change("Shop", "null", "!")},
         "*Shop!"},
    };
    for (const auto& c : cases) {
        GenericTabButtonScript* button = Button();
        for (const auto& step : c.steps) {
            step(*button);
        }
        EXPECT_EQ(button->Val_ButtonName->text(), c.caption) << c.name;
    }
}

TEST_F(TabButtons, PopulateStoresTheIndexSizeAndIconAndPlaysTheStateTransition) {
    GenericTabButtonScript* button = Button();
    auto icon = Sprite::Create("UI_Icon_Garage", {40, 40});
    // The arguments after the name are selected, index, maximum font size and badge count. The
    // index is also added to the object's name, and being selected is what makes the select tween
    // play instead of the reset tween.
    button->PopulateTabButton("Garage", true, 3, 22, 2, "", "", icon);
    EXPECT_EQ(button->tabIndex, 3);
    EXPECT_EQ(button->gameObject()->name, "TabButton(Clone)3");
    EXPECT_EQ(button->Val_ButtonName->fontSizeMax, 22.0f);
    EXPECT_EQ(button->img_Icon->sprite(), icon);
    EXPECT_TRUE(button->SelectTween->AnyTweenPlaying());
    EXPECT_EQ(button->stackSpawner->shownText(), "2");

    GenericTabButtonScript* other = Button();
    other->PopulateTabButton("Race", false, 0, -1, 0, "", "", nullptr);
    EXPECT_EQ(other->Val_ButtonName->fontSizeMax, 34.0f) << "-1 keeps the caption's own size";
    EXPECT_TRUE(other->ResetTween->AnyTweenPlaying());
    EXPECT_FALSE(other->SelectTween->AnyTweenPlaying());
}

TEST_F(TabButtons, TheBadgeShowsACountOrABangAndHidesAtZero) {
    struct Case {
        int count;
        bool bang;
        bool shown;
        const char* text;
    };
    const Case cases[] = {{3, false, true, "3"},
                          {0, true, true, "!"},
                          {5, true, true, "!"},
                          {0, false, false, ""},
                          {-2, false, false, ""}};
    // One button serves all rows, so the badge must also go from shown to hidden without keeping
    // its old text. A bang wins over a count, as 5 with a bang shows "!", and the spacer is active
    // exactly when the badge is shown.
    GenericTabButtonScript* button = Button();
    for (const auto& c : cases) {
        button->UpdateStackCount(c.count, c.bang);
        EXPECT_EQ(button->stackSpawner->IsShown(), c.shown) << c.count << " " << c.bang;
        EXPECT_EQ(button->stackSpawner->shownText(), c.text) << c.count << " " << c.bang;
        EXPECT_EQ(button->stackSpacers[0]->activeSelf(), c.shown) << c.count << " " << c.bang;
    }
}

TEST_F(TabButtons, TheBadgeOffsetIsAppliedOnceFromTheStartingPlace) {
    GenericTabButtonScript* button = Button();
    Frame();
    button->UpdateStackPositionOffset(10, -5);
    // This second offset must be ignored. The expected place is the start at (130, 45) plus (10,
    // -5), which is (140, 40); adding (50, 50) as well would give (190, 90).
    button->UpdateStackPositionOffset(50, 50);
    const Vector3 at = button->stackSpawner->transform()->localPosition();
    EXPECT_EQ(at.x, 140.0f);
    EXPECT_EQ(at.y, 40.0f);
}

// A cap replaces the default background, so exactly one of the two is active on each button. A
// lone tab is both first and last, and the mirrored scale of the last wins. The middle button's
// cap is hidden, yet its scale still reads -1.
TEST_F(TabButtons, EndCapsMarkTheFirstAndLastTabOfABar) {
    struct Expect {
        bool cap;
        float capScale;
    };
    struct Case {
        int tabs;
        std::vector<Expect> buttons;
    };
    const Case cases[] = {
        {1, {{true, -1}}},                         // the only tab counts as the last
        {3, {{true, 1}, {false, -1}, {true, -1}}}, // first unmirrored, last mirrored
    };
    for (const auto& c : cases) {
        TabBar bar = Bar(c.tabs);
        for (int i = 0; i < c.tabs; ++i) {
            SCOPED_TRACE(std::to_string(c.tabs) + " tabs, button " + std::to_string(i));
            auto* button = bar.manager->tabs[std::size_t(i)]->genericTabButtonScript.Get();
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isEndCapUpdated);
            EXPECT_EQ(button->Background_EndCap->gameObject()->activeSelf(), c.buttons[std::size_t(i)].cap);
            EXPECT_EQ(button->Background_Default->gameObject()->activeSelf(), !c.buttons[std::size_t(i)].cap);
            EXPECT_EQ(button->Background_EndCap->transform()->localScale().x,
                      c.buttons[std::size_t(i)].capScale);
        }
        Object::DestroyImmediate(bar.manager->gameObject());
        Object::DestroyImmediate(bar.pages);
    }
}

TEST_F(TabButtons, StrokeMarksWaitForASizeBeforeTheirTweenScalesAreSet) {
    GenericTabButtonScript* button = Button();
    // The marks start with no size. The tween scale divides by the size, so it cannot be worked
    // out until a layout has given them one.
    GameObject* marks = Box("Strokes", button->transform(), {0, 0}, {0, 0});
    button->strokeMarks.Reset(Paint(marks, Color::white()));
    button->strokeMarkScaledPadding = 20;
    // The select group grows the marks from the padded scale, the deselect group shrinks them back.
    GameObject* holder = Box("StrokeTweens", button->transform(), {0, 0}, {1, 1});
    // The holder stays inactive while the tweens get their targets and controllers, so nothing on
    // it runs half set up.
    holder->SetActive(false);
    auto* grow = holder->AddComponent<TweenScale>();
    grow->target.Reset(RectOf(marks));
    auto* shrink = Box("Shrink", holder->transform(), {0, 0}, {1, 1})->AddComponent<TweenScale>();
    shrink->target.Reset(RectOf(marks));
    holder->AddComponent<UITweenController>();
    shrink->gameObject()->AddComponent<UITweenController>();
    holder->SetActive(true);
    button->SelectTween.Reset(holder->GetComponent<UITweenController>());
    button->DeselectTween.Reset(shrink->gameObject()->GetComponent<UITweenController>());
    Frame(2);
    EXPECT_FALSE(button->isStrokeScaleApplied);
    RectOf(marks)->SetSizeDelta({80, 40});
    Frame();
    ASSERT_TRUE(button->isStrokeScaleApplied);
    // Padded size over plain size: (80 + 20) / 80 = 1.25 across and (40 + 20) / 40 = 1.5 up. The
    // select tween starts at that scale and the deselect tween ends at it.
    EXPECT_EQ(grow->from, Vector3(1.25f, 1.5f, 1));
    EXPECT_EQ(shrink->to, Vector3(1.25f, 1.5f, 1));
    EXPECT_EQ(grow->to, Vector3::one()) << "the layout scale stays the other end";
}

TEST_F(TabButtons, ATabBarsCaptionsShareOneFontSize) {
    TabBar bar = Bar(3);
    auto* link = bar.manager->gameObject()->AddComponent<LinkedFontSize>();
    link->tabManager.Reset(bar.manager);
    Frame(3);
    ASSERT_TRUE(link->isInitialized);
    ASSERT_EQ(link->linkedLabels.size(), 3u);
    // The longest caption needs the smallest type to fit, so it sets the size for the whole bar.
    // The last check, below the 34 maximum, shows that shrinking took place and the sizes are not
    // equal merely because nothing changed.
    auto* longest = bar.manager->tabs[2]->genericTabButtonScript->Val_ButtonName.Get();
    EXPECT_EQ(longest->text(), "Championship Series");
    for (const auto& tab : bar.manager->tabs) {
        EXPECT_FLOAT_EQ(tab->genericTabButtonScript->Val_ButtonName->fontSize(), longest->fontSize());
    }
    EXPECT_LT(longest->fontSize(), 34.0f);
}

// The group taken from a tab bar has one entry per tab, the name labels of the buttons in the
// order they stand under the manager; a button beyond the tab count stays out.
TEST_F(TabButtons, ATabBarsGroupFollowsTheButtonsOrderAndLeavesExtraButtonsOut) {
    TabBar bar = Bar(3);
    // Taken before the buttons are moved, so names[i] stays the label of tab i wherever its button
    // stands later.
    std::vector<RGlyph::OrvRichGlyphLabel*> names;
    for (const auto& tab : bar.manager->tabs) {
        names.push_back(tab->genericTabButtonScript->Val_ButtonName.Get());
    }
    // The third tab's button moved to the front, and a fourth button that has no tab at the end.
    bar.manager->tabs[2]->genericTabButtonScript->transform()->SetAsFirstSibling();
    GenericTabButtonScript* extra = Button();
    extra->transform()->SetParent(bar.buttons->transform(), false);
    ASSERT_TRUE(extra->Val_ButtonName);

    auto* link = bar.manager->gameObject()->AddComponent<LinkedFontSize>();
    link->tabManager.Reset(bar.manager);
    // Called directly, without running a frame, so the group is built from the order just
    // arranged.
    link->LinkTabBarButtons();
    ASSERT_EQ(link->linkedLabels.size(), 3u);
    // The third button was moved to the front, so the group reads tabs 2, 0, 1 and not the
    // manager's own order 0, 1, 2.
    EXPECT_EQ(link->linkedLabels[0].Get(), names[2]);
    EXPECT_EQ(link->linkedLabels[1].Get(), names[0]);
    EXPECT_EQ(link->linkedLabels[2].Get(), names[1]);
    for (const auto& label : link->linkedLabels) {
        EXPECT_NE(label.Get(), extra->Val_ButtonName.Get());
    }
}

namespace {

// Records the one-shot sounds the widgets ask for.
class RecordingAssets : public UIAssets {
public:
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip) override {
        played.push_back(clip ? clip->name : "<none>");
    }
    std::vector<std::string> played;
};

// A bar of the standard tab buttons, as the game's screens build theirs.
class StandardTabButtons : public UiTest::UiFixture {
protected:
    // The base fixture comes up first and goes down last. Install receives a pointer to a member
    // and the log handler captures this, so both must be taken back before the fixture is
    // destroyed.
    void SetUp() override {
        UiFixture::SetUp();
        UIPrefabs::Reset();
        UIAssets::Install(&assets);
        token = Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
    }
    void TearDown() override {
        Journey::lineLogged().Unsubscribe(token);
        UIAssets::Install(nullptr);
        UIPrefabs::Reset();
        Resources::UnregisterAll();
        UiFixture::TearDown();
    }
    // Builds a bar and runs it until its buttons stand. The third argument of AddTab is true for
    // the first caption alone. configure runs after the generator is attached but before the first
    // frame, so a test can set colours, callbacks or badges that the buttons must pick up as they
    // are created.
    UITabManager* Bar(std::vector<const char*> captions, std::function<void(UITabManager&)> configure = {}) {
        GameObject* go = Box("TabBar", root(), {0, 600}, {960, 100});
        auto* bar = go->AddComponent<UITabManager>();
        bar->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
        for (const char* caption : captions) {
            AddTab(bar, caption, bar->tabs.empty());
        }
        GenericTabButtonLayout::GenerateButtonsInto(bar, go);
        if (configure) {
            configure(*bar);
        }
        Frame(4);
        // An EXPECT and not an ASSERT, since an ASSERT returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(bar->TabReady());
        return bar;
    }
    static GenericTabButtonScript* ButtonOf(UITabManager* bar, int i) {
        return bar->tabs[std::size_t(i)]->genericTabButtonScript.Get();
    }
    RecordingAssets assets;
    std::vector<std::string> journey;
    SubscriptionToken token = 0;
};

} // namespace

TEST_F(StandardTabButtons, ATapOnACaptionSwitchesTheBarAndPlaysTheClickSound) {
    std::vector<int> actions;
    UITabManager* bar = Bar({"Race", "Garage", "Club"}, [&](UITabManager& b) {
        // Set before the first frame, so the list would also catch an action fired for the tab
        // selected at the start. The expected {1} therefore means that the tap alone was reported.
        b.onIndexedAction = [&](int index) { actions.push_back(index); };
    });
    ASSERT_TRUE(ButtonOf(bar, 1));
    EXPECT_EQ(ButtonOf(bar, 1)->Val_ButtonName->text(), "Garage");
    // The layout spreads the buttons across the bar, so each can be tapped where it is shown.
    ASSERT_TRUE(Testing::TapButton("Garage"));
    Frame(2);
    EXPECT_EQ(actions, std::vector<int>{1});
    EXPECT_EQ(bar->lastKnownSelectedTabIndex, 1);
    EXPECT_EQ(assets.played, std::vector<std::string>{"UI_Click_1"});
    // The selected tab's highlight fades in; the one it replaced fades out.
    Frame(20);
    // The fade is on the CanvasGroup of the highlight's parent, not on the colour of the highlight
    // image.
    auto highlight = [&](int i) {
        return ButtonOf(bar, i)
            ->Highlight_Default->transform()
            ->parent()
            ->gameObject()
            ->GetComponent<CanvasGroup>()
            ->alpha();
    };
    EXPECT_FLOAT_EQ(highlight(1), 1);
    EXPECT_FLOAT_EQ(highlight(0), 0);
}

TEST_F(StandardTabButtons, EndCapsStrokeScalesDividersAndColoursFollowTheBar) {
    UITabManager* bar = Bar({"Race", "Garage", "Club"}, [](UITabManager& b) {
        b.isDivHigh = true;
        b.isColorized = true;
        b.bgColor = Color(1, 0, 0); // hue 0, full saturation
        b.glowColor = Color(0, 1, 0);
    });
    Frame(2);
    GenericTabButtonScript* first = ButtonOf(bar, 0);
    GenericTabButtonScript* middle = ButtonOf(bar, 1);
    GenericTabButtonScript* last = ButtonOf(bar, 2);
    EXPECT_TRUE(first->Background_EndCap->gameObject()->activeSelf());
    EXPECT_EQ(first->Background_EndCap->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(middle->Background_EndCap->gameObject()->activeSelf());
    EXPECT_TRUE(middle->Background_Default->gameObject()->activeSelf());
    EXPECT_TRUE(last->Background_EndCap->gameObject()->activeSelf());
    EXPECT_EQ(last->Background_EndCap->transform()->localScale().x, -1.0f);

    // The stroke marks grow from their size plus 12 units in each direction.
    ASSERT_TRUE(middle->isStrokeScaleApplied);
    // The marks' size comes from the layout, so the expected scale is worked out from the measured
    // rectangle. Marks 48 wide, for example, would start at (48 + 12) / 48 = 1.25.
    const Rect marks = RectOf(middle->strokeMarks->gameObject())->rect();
    auto* grow = middle->SelectTween->GetComponent<TweenScale>();
    auto* shrink = middle->DeselectTween->GetComponent<TweenScale>();
    EXPECT_FLOAT_EQ(grow->from.x, (marks.width + 12) / marks.width);
    EXPECT_FLOAT_EQ(grow->from.y, (marks.height + 12) / marks.height);
    EXPECT_EQ(shrink->to, grow->from);

    EXPECT_TRUE(middle->highDiv->activeSelf());
    EXPECT_FALSE(middle->lowDiv->activeSelf());
    EXPECT_EQ(middle->buttonFlipEdgeDetail->transform()->localScale().y, -1.0f);
    // The background keeps its brightness and takes red's hue and saturation.
    const Color bg = middle->Background_Default->color();
    // Full saturation at hue 0 leaves no green or blue, so a background of brightness v becomes
    // (v, 0, 0). Red above 0.5 shows that the brightness was not lost.
    EXPECT_GT(bg.r, 0.5f);
    EXPECT_FLOAT_EQ(bg.g, 0);
    EXPECT_FLOAT_EQ(bg.b, 0);
}

TEST_F(StandardTabButtons, ABadgeSetBeforeTheButtonsExistShowsOnTheirCreationAndIsLogged) {
    UITabManager* bar = Bar({"Race", "Garage"}, [](UITabManager& b) {
        b.SetStackCount(0, 4, false);
        b.SetStackCount(1, 0, true);
    });
    // The badges were set while no button existed, so the bar has to hold them and hand them over
    // as the spawner's starting values: a number for a count, a text for a bang.
    EXPECT_EQ(ButtonOf(bar, 0)->stackSpawner->startingCount, 4);
    EXPECT_EQ(ButtonOf(bar, 1)->stackSpawner->startingString, "!");
    // Searched for anywhere in the log, since other lines may stand around it. The later check
    // uses the last line because the call just before it wrote that line.
    EXPECT_NE(std::find(journey.begin(), journey.end(), "tab badge \"Race\" 4"), journey.end());
    EXPECT_NE(std::find(journey.begin(), journey.end(), "tab badge \"Garage\" !"), journey.end());
    bar->SetStackCount(0, 0, false);
    EXPECT_EQ(journey.back(), "tab badge \"Race\" off");
    const auto lines = journey.size();
    // The badge is already off, so the same call again changes nothing. The log must keep its
    // length, or repeated updates would fill it with equal lines.
    bar->SetStackCount(0, 0, false);
    EXPECT_EQ(journey.size(), lines) << "an unchanged badge logs nothing";
}
