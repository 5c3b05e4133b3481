// Badge counts by flag with their listeners, and the bubble that shows one.
#include <gtest/gtest.h>

#include <vector>

#include "core/StackCountManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/StackBubbleController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// The badge manager is one shared object. Counts left by another test would change the expected
// sums, and the listeners here capture locals of their tests and are mostly left subscribed, so
// the manager is reset both before and after each test.
class Badges : public ::testing::Test {
protected:
    Badges() { StackCountManager::Instance().Reset(); }
    ~Badges() override { StackCountManager::Instance().Reset(); }
    StackCountManager& badges = StackCountManager::Instance();
};

// Builds a minimal bubble by hand: a canvas group for its opacity and a child label for its text.
// It has no pop tweens; a test that needs them calls BuildPopTweens afterwards.
StackBubbleController* MakeBubble(Engine::Transform* parent = nullptr) {
    auto* object = Engine::GameObject::Create("Bubble", parent);
    object->AddComponent<Engine::RectTransform>();
    auto* bubble = object->AddComponent<StackBubbleController>();
    bubble->canvasGroup.Reset(object->AddComponent<Engine::CanvasGroup>());
    auto* label = Engine::GameObject::Create("Count", object->transform());
    label->AddComponent<Engine::RectTransform>();
    bubble->stackCounter.Reset(label->AddComponent<RGlyph::OrvRichGlyphLabel>());
    return bubble;
}

} // namespace

TEST_F(Badges, ListenersReceiveTheSumOfTheirSetAndANegativeCountCountsOne) {
    std::vector<int> mail;
    // The number is a set of flags, 192 = 128 + 64, and the listener gets the sum over that set.
    // It is called at once with 0, then with 3, then with 3 + 2 = 5. The roster count is outside
    // the set and causes no call.
    badges.SubscribeToChanged(192, [&](int sum) { mail.push_back(sum); });
    badges.Set(StackCountType::Stack_MailRewards, 3);
    badges.Set(StackCountType::Stack_MailMessages, 2);
    badges.Set(StackCountType::Stack_Roster, 9);
    EXPECT_EQ(mail, (std::vector<int>{0, 3, 5}));

    badges.Set(StackCountType::Stack_LTPVE, -1);
    EXPECT_EQ(badges.Get(StackCountType::Stack_LTPVE), 1);
    // Reading a set counts the stored -1 as 1 too, so the mark never lowers a sum.
    EXPECT_EQ(badges.Get(114688), 1);
    std::vector<int> battle;
    badges.SubscribeToChanged(114688, [&](int sum) { battle.push_back(sum); });
    badges.Set(StackCountType::Stack_LTPVE, 1);
    EXPECT_EQ(battle, (std::vector<int>{1})) << "1 over a stored -1 is no change";
    badges.Set(StackCountType::Stack_LTPVE, -1);
    badges.Increment(StackCountType::Stack_Invasion, 0);
    badges.Decrement(StackCountType::Stack_Invasion, -2);
    // The first 1 comes from subscribing. Setting -1 over 1 does call, though the sum stays 1, and
    // so does an increment by 0. Decrementing by -2 adds 2, which gives 1 + 2 = 3.
    EXPECT_EQ(battle, (std::vector<int>{1, 1, 1, 3}));

    EXPECT_EQ(StackCountManager::GetIndex(StackCountType::Stack_Formations), 19);
    EXPECT_EQ(StackCountManager::GetIndex(StackCountType(0)), 0);
    // The index is the position of the highest set bit: 6 = 4 + 2 gives 2. Zero gives 0, the same
    // as the lowest flag, so the index cannot tell the two apart.
    EXPECT_EQ(StackCountManager::GetIndex(StackCountType(6)), 2) << "the highest bit";
}

// The listener list changes while the manager is walking through it. A listener removed during the
// round must not be called any more, and one added during it must not be called twice.
TEST_F(Badges, AListenerMayUnsubscribeAndSubscribeOthersWhileBeingCalled) {
    std::vector<std::string> calls;
    // Declared before the first listener, which captures it by reference, and filled in further
    // down. The test for 4 keeps the first listener from using it during its immediate call on
    // subscribing.
    Engine::SubscriptionToken second = 0;
    Engine::SubscriptionToken first = badges.SubscribeToChanged(StackCountType::Stack_Loot, [&](int sum) {
        calls.push_back("first " + std::to_string(sum));
        if (sum == 4) {
            // A screen this badge pops takes its listeners with it.
            badges.UnsubscribeFromChanged(StackCountType::Stack_Loot, second);
            badges.SubscribeToChanged(StackCountType::Stack_Loot,
                                      [&](int s) { calls.push_back("third " + std::to_string(s)); });
            badges.SubscribeToChanged(3, [&](int s) { calls.push_back("fourth " + std::to_string(s)); });
        }
    });
    second = badges.SubscribeToChanged(StackCountType::Stack_Loot,
                                       [&](int sum) { calls.push_back("second " + std::to_string(sum)); });
    // Drops the calls made on subscribing, so that what follows comes from Set alone.
    calls.clear();
    badges.Set(StackCountType::Stack_Loot, 4);
    // The second listener is gone before its turn. The third and fourth get their 4 from
    // subscribing and are not called again by the round still running.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4", "third 4", "fourth 4"}));
    calls.clear();
    badges.UnsubscribeFromChanged(StackCountType::Stack_Loot, first);
    // This token has already been removed and is tried under another flag. It must leave the
    // remaining listeners alone, as the next Set shows.
    badges.UnsubscribeFromChanged(StackCountType::Stack_Missions, first);
    badges.Set(StackCountType::Stack_Loot, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"third 1", "fourth 1"}));
}

TEST_F(Badges, TheBubbleShowsCountsMarksAndHidesAtZero) {
    Engine::Testing::World world;
    StackBubbleController* bubble = MakeBubble();
    bubble->SetStackCount(0, false);
    EXPECT_FALSE(bubble->IsShown()) << "a first 0 hides at once";
    // The cases run in order on one bubble, so a case can depend on the one before: the 0 hides
    // the bubble but its text is still the "!" set by -1. 5 is the highest number written out, and
    // 6 becomes " 5+" with a leading space.
    struct Case {
        int count;
        const char* text;
        bool shown;
    } cases[] = {{3, "3", true},  {5, "5", true},  {6, " 5+", true},
                 {-1, "!", true}, {0, "!", false}, {2, "2", true}};
    for (const auto& c : cases) {
        bubble->SetStackCount(c.count, false);
        EXPECT_EQ(bubble->Text(), c.text) << c.count;
        EXPECT_EQ(bubble->IsShown(), c.shown) << c.count;
    }
    // Of the negative values tried, -1 stands for the mark, while -5 changes neither text nor
    // visibility.
    bubble->SetStackCount(-5, false);
    EXPECT_EQ(bubble->Text(), "2") << "other negative values leave the bubble as it was";
    // The text "0" hides the bubble just as the count 0 does.
    bubble->SetStackString("0", false);
    EXPECT_FALSE(bubble->IsShown());
    EXPECT_EQ(bubble->Text(), "2") << "the hidden text stays for the hide animation";
    bubble->SetStackString("NEW", false);
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_EQ(bubble->Text(), "NEW");
}

TEST_F(Badges, TheSpawnerKeepsTheLastValueUntilItsBubbleExists) {
    Engine::Testing::World world;
    auto* bubbleTemplate = MakeBubble()->gameObject();
    bubbleTemplate->name = "frontEnd_stackBubble";
    // The spawner finds its template by this name in a static map. The entry is erased at the end
    // of the test, since the map outlives the world that holds the template.
    UIPrefabs::Prefabs["frontEnd_stackBubble"].Reset(bubbleTemplate);
    auto* holder = Engine::GameObject::Create("Badge");
    auto* rect = holder->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({50, 50});
    auto* spawner = holder->AddComponent<StackBubbleSpawner>();
    // Both values are given before the first frame, when there is no bubble yet. The spawner has
    // to remember the later one, whichever of the two calls it came from.
    spawner->SetCount(4, false);
    spawner->SetCountString("!", false);
    int inits = 0;
    spawner->onInit = [&] { ++inits; };
    world.Step(1);
    ASSERT_TRUE(spawner->stackBubble);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(spawner->shownText(), "!") << "the text asked for last wins";
    // The holder is 50 wide, and 50 / 25 = 2.
    EXPECT_EQ(holder->transform()->localScale().x, 2.0f) << "scaled by its width over 25";
    spawner->SetCount(0, false);
    EXPECT_FALSE(spawner->IsShown());
    UIPrefabs::Prefabs.erase("frontEnd_stackBubble");
}

// The three tweens are told apart by their play counts: up when the bubble appears, down when it
// hides, and attract for a changed value or the timer's pulse. The counts run on through the test,
// so each expected number includes the earlier plays.
TEST_F(Badges, TheBubblePopsOnAChangeAndPulsesEveryFiveSecondsWhileItShowsSomething) {
    Engine::Testing::World world;
    StackBubbleController* bubble = MakeBubble();
    // An image on the bubble's own object, there to prove that fading leaves its colour alone.
    Engine::Image* disc = bubble->gameObject()->AddComponent<Engine::Image>();
    StackBubbleController::BuildPopTweens(*bubble);
    world.Step(1);
    // A missing tween gives -1, so the comparison fails with a clear number and no null reference
    // is followed.
    auto plays = [](const Engine::Ref<UITweenController>& tween) { return tween ? tween->timesPlayed : -1; };
    auto scale = [bubble] { return bubble->transform()->localScale().x; };

    bubble->SetStackCount(0, false);
    EXPECT_FALSE(bubble->IsShown());
    EXPECT_EQ(plays(bubble->popDownTween), 0) << "a first 0 hides without the animation";

    bubble->SetStackCount(3, false);
    EXPECT_EQ(plays(bubble->popUpTween), 1);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(bubble->Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    bubble->SetStackCount(3, false);
    bubble->SetStackCount(4, false);
    EXPECT_EQ(plays(bubble->popUpTween), 1) << "already shown: a new value pops instead";
    // Of the two calls the repeated 3 plays nothing and the change to 4 plays the one pulse.
    EXPECT_EQ(plays(bubble->popAttractTween), 1) << "the same value again plays nothing";
    world.StepSeconds(0.15f);
    EXPECT_LT(bubble->Opacity(), 0.9f) << "half way through the pulse the bubble is dimmed";
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(bubble->Opacity(), 1.0f) << "and whole again at the end";
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "a pulse keeps the bubble's size";

    // The pulse timer: every attractTime seconds while there is a count or the mark.
    bubble->currentAttractTime = 0;
    // The timer was set to 0 by hand, so the earlier steps do not count. At 4.9 s nothing has
    // played, and at 5.1 s the five seconds are over.
    world.StepSeconds(4.9f);
    EXPECT_EQ(plays(bubble->popAttractTween), 1);
    world.StepSeconds(0.2f);
    EXPECT_EQ(plays(bubble->popAttractTween), 2);
    EXPECT_LT(bubble->currentAttractTime, 1.0f) << "the timer starts again after a pulse";

    bubble->SetStackCount(0, false);
    EXPECT_EQ(plays(bubble->popDownTween), 1);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(bubble->IsShown());
    EXPECT_FLOAT_EQ(disc->color().a, 1.0f) << "the fades work on the group, not on the disc's colour";
    // Long enough for two pulses of a visible bubble, so an unchanged count shows that the timer
    // is idle while hidden.
    world.StepSeconds(10.5f);
    EXPECT_EQ(plays(bubble->popAttractTween), 2) << "a hidden bubble does not pulse";

    bubble->SetStackCount(-1, false);
    EXPECT_EQ(plays(bubble->popUpTween), 2);
    // Set back to 0 so that 5.1 s hold exactly one pulse, which takes the count from 2 to 3.
    bubble->currentAttractTime = 0;
    world.StepSeconds(5.1f);
    EXPECT_EQ(plays(bubble->popAttractTween), 3) << "the mark keeps pulsing";
    EXPECT_EQ(bubble->Text(), "!");
}
