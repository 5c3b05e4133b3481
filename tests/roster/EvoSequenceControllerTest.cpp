// The evolution sequence controller's queues as the device store keeps them across a restart,
// including keys that hold garbage, and its bottom-menu lock with the back key it swallows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SuperstarHubFixture.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Log.h"
#include "roster/superstar/EvoSequenceController.h"
#include "ui/screens/BackButtonManager.h"

namespace RosterTest {
namespace {

// Each test drives one controller on the hub fixture's root and checks it from two sides: its own
// queries, and the raw strings it leaves in the settings store under kActivatesKey and
// kPromotesKey. For persistence, a test queues something, passes the controller through Restart
// and queries the new instance, whose answers can then only come from the store. The menu lock
// test builds the front end as well and watches the back manager and the bottom menu. A new
// controller gets one frame before it is used.
class EvoSequence : public SuperstarHubFixture {
protected:
    EvoSequenceController* MakeController() {
        return Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
    }
    // A restart: a new controller reads what the store kept.
    EvoSequenceController* Restart(EvoSequenceController* old) {
        // The old controller is gone before the new one exists, so the two never share the store.
        // The pointer passed in dangles afterwards, which is why callers assign the result back to
        // it.
        Engine::Object::DestroyImmediate(old->gameObject());
        EvoSequenceController* fresh = MakeController();
        Frames(1);
        return fresh;
    }
    static std::string Stored(const char* key) { return Engine::SettingsStore::GetString(key); }
    // Counts the registered back calls that do nothing; a count rather than a flag shows whether
    // repeated locks pile up.
    static int DoNothingCalls(const BackButtonManager& back) {
        return int(std::count_if(
            back.backCalls().begin(), back.backCalls().end(),
            [](const BackButtonManager::BackCall& call) { return call.method == "DoNothing"; }));
    }
};

TEST_F(EvoSequence, ActivationsAreKeptOncePerGroupJoinedWithOneComma) {
    EvoSequenceController* evo = MakeController();
    Frames(1);
    evo->QueueActivatePresentation("SSGroup_1");
    evo->QueueActivatePresentation("SSGroup_3");
    // The repeat neither adds an entry nor moves the group to the end: the string stays
    // SSGroup_1,SSGroup_3.
    evo->QueueActivatePresentation("SSGroup_1");
    EXPECT_EQ(Stored(EvoSequenceController::kActivatesKey), "SSGroup_1,SSGroup_3");
    evo = Restart(evo);
    EXPECT_EQ(evo->NewActivates(), (std::vector<std::string>{"SSGroup_1", "SSGroup_3"}));
    evo->RemoveActivate("SSGroup_1");
    EXPECT_EQ(Stored(EvoSequenceController::kActivatesKey), "SSGroup_3");

    // An activation alone is no presentation the hub shows.
    EvoSequenceMode mode = EvoSequenceMode::LevelUp;
    // The mode starts as LevelUp so that None afterwards proves the call writes it even when it
    // returns false.
    EXPECT_FALSE(evo->ShouldShowPresentation("SSGroup_3", mode));
    EXPECT_EQ(mode, EvoSequenceMode::None);
}

TEST_F(EvoSequence, APromotionKeepsTheNewestBeforeStateUntilRemoved) {
    EvoSequenceController* evo = MakeController();
    Frames(1);
    auto before = Item("Character_1");
    before->Level = 3;
    evo->QueuePromotePresentation(*before);
    // The same item is changed between the two calls, so a level of 5 after the restart can only
    // come from the second one. The item is Character_1, but the queue is keyed by its group,
    // SSGroup_1.
    before->Level = 5;
    evo->QueuePromotePresentation(*before);
    EXPECT_EQ(evo->NewPromotes().size(), 1u);
    evo->QueueActivatePresentation("SSGroup_2");

    evo = Restart(evo);
    EvoSequenceMode mode = EvoSequenceMode::None;
    EXPECT_TRUE(evo->ShouldShowPresentation("SSGroup_1", mode));
    EXPECT_EQ(mode, EvoSequenceMode::Promote);
    std::shared_ptr<CharacterItem> first, second;
    ASSERT_TRUE(evo->TryGetPrevWrestler("SSGroup_1", first));
    ASSERT_TRUE(evo->TryGetPrevWrestler("SSGroup_1", second));
    ASSERT_TRUE(first && second);
    // This compares pointers, not contents: each call has to build its own item, so a change to
    // one cannot reach the other.
    EXPECT_NE(first, second) << "two separate superstars from one record";
    EXPECT_EQ(first->ID, "Character_1");
    EXPECT_EQ(first->Level, 5);
    EXPECT_FALSE(first->isPlayerOwned);

    // Removing all activations keeps the promotion.
    EvoSequenceController::RemoveAllActivates();
    // The call is static and the key itself must go, not merely become empty. The running
    // controller's list is not checked here; the restarted one's is.
    EXPECT_FALSE(Engine::SettingsStore::HasKey(EvoSequenceController::kActivatesKey));
    evo = Restart(evo);
    EXPECT_TRUE(evo->NewActivates().empty());
    EXPECT_TRUE(evo->ShouldShowPresentation("SSGroup_1", mode));

    evo->RemovePromote("SSGroup_1");
    std::shared_ptr<CharacterItem> none;
    EXPECT_FALSE(evo->TryGetPrevWrestler("SSGroup_1", none));
    EXPECT_FALSE(none);
}

// Garbage in the store: a promotion key that does not parse (or is not an object) leaves the map
// empty, logged, and keeps the activations read before it; a record that is not an object is
// dropped alone.
TEST_F(EvoSequence, StoredGarbageStartsEmptyWithALog) {
    struct Case {
        const char* activates;
        const char* promotes;
        std::vector<std::string> expectedActivates;
        std::size_t expectedPromotes;
    };
    // The second and third promotion strings are well-formed JSON of the wrong type. In the last
    // row the 7 is dropped and the SSGroup_3 object stays, which gives a count of 1.
    const Case cases[] = {
        {"SSGroup_1,SSGroup_2", "{not json", {"SSGroup_1", "SSGroup_2"}, 0},
        {"SSGroup_1", "[1, 2]", {"SSGroup_1"}, 0},
        {"", "\"text\"", {}, 0},
        {"SSGroup_2", R"({"SSGroup_1": 7, "SSGroup_3": {"ID": "Character_3"}})", {"SSGroup_2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.promotes);
        Engine::SettingsStore::SetString(EvoSequenceController::kActivatesKey, c.activates);
        Engine::SettingsStore::SetString(EvoSequenceController::kPromotesKey, c.promotes);
        // The capture has to exist before the controller reads the store. It is new for each row,
        // so an earlier row's message cannot satisfy the check, and the last row must log too
        // although one record survives.
        Engine::LogCapture logs;
        EvoSequenceController* evo = MakeController();
        Frames(1);
        EXPECT_EQ(evo->NewActivates(), c.expectedActivates);
        EXPECT_EQ(evo->NewPromotes().size(), c.expectedPromotes);
        EXPECT_TRUE(logs.Contains(EvoSequenceController::kPromotesKey));
        EvoSequenceMode mode = EvoSequenceMode::LevelUp;
        // No row leaves a usable promotion for SSGroup_1, and being in the activation list is not
        // enough.
        EXPECT_FALSE(evo->ShouldShowPresentation("SSGroup_1", mode));
        Engine::Object::DestroyImmediate(evo->gameObject());
    }
}

TEST_F(EvoSequence, TheBottomMenuLockSwallowsTheBackKeyOnceHoweverOftenItIsTaken) {
    BuildFrontEnd();
    EvoSequenceController* evo = MakeController();
    Frames(1);
    // Without a lock, an unlock only frees the expand button.
    evo->UnlockBottomMenu();
    EXPECT_EQ(DoNothingCalls(*back), 0);
    EXPECT_FALSE(bottom->isExpandLocked);

    evo->LockBottomMenu();
    // The second lock must not register another back call, and the single unlock below must
    // release both.
    evo->LockBottomMenu();
    EXPECT_EQ(DoNothingCalls(*back), 1);
    EXPECT_TRUE(bottom->isExpandLocked);
    EXPECT_NE(bottom->CheckMenuStatus(), BottomMenuController::BottomMenuStatus::Show);
    evo->UnlockBottomMenu();
    EXPECT_EQ(DoNothingCalls(*back), 0);
    EXPECT_FALSE(bottom->isExpandLocked);
    EXPECT_NE(bottom->CheckMenuStatus(), BottomMenuController::BottomMenuStatus::Show)
        << "the unlock does not show the menu again";
}

} // namespace
} // namespace RosterTest
