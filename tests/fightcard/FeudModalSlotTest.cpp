// The feud modal's remembered lineup slot and character: a healed character goes into the slot
// (through the slot's own pick when it has one) and both are forgotten; a close, by its button or
// the frame's, forgets the feud, the slot and the character.
#include "ui/screens/ScreensFixture.h"

#include <functional>
#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudModalsScript.h"
#include "fightcard/FightClubWrestlerSlot.h"

namespace {

using Modals = FactionFeudModalsScript;
using Slot = FightClubWrestlerSlot_1_2_Script;

// Opens the feud modal with a remembered slot and character, then heals or closes and checks what
// is placed and what is forgotten. The feud manager is a singleton, so it is cleared on both sides
// of a test. SetUp gives it a current feud, which the close test needs to see in the modal before
// it can check that it is forgotten.
class FeudModalSlot : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The templates have to be registered before Open pushes the modal by its short name.
        FactionFeudLayouts::RegisterTemplates();
        FactionFeudManager::Instance().Clear();
        FactionFeudManager::Instance().curFactionFeud = std::make_shared<FactionFeudData>();
        racer = CharacterItem::Create();
        racer->ID = "C-ace";
        slot = Slot::Create(root->transform(), {0, 0});
    }
    void TearDown() override {
        FactionFeudManager::Instance().Clear();
        ScreensFixture::TearDown();
    }
    // The slot and the character reach the modal through the screen info, under these keys. Settle
    // lets the queued push finish before the screen is looked up; callers assert the result, which
    // is null if the modal did not open.
    Modals* Open() {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", 3);
        info->Add("currentSlot", Engine::Ref<Engine::Behaviour>(slot));
        info->Add("currentWrestler", racer);
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        return manager->TryGetScreen<Modals>();
    }
    std::shared_ptr<CharacterItem> racer;
    Slot* slot = nullptr;
};

} // namespace

TEST_F(FeudModalSlot, AHealedCharacterGoesIntoTheRememberedSlotThroughItsOwnPickWhenItHasOne) {
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own);
        // The first round leaves the racer in the slot. It is emptied here so that the second
        // round can show that the slot's own pick placed nobody by itself.
        slot->SetWrestler(nullptr, true);
        int picked = 0;
        slot->wrestlerSelectOverride = nullptr;
        if (own) {
            slot->wrestlerSelectOverride = [&](Slot& s, const std::shared_ptr<CharacterItem>& c) {
                // The right slot and character add 1 and anything else adds 100, so neither a
                // wrong call nor a repeated one can end at the expected 1.
                picked += &s == slot && c == racer ? 1 : 100;
            };
        }
        Modals* modal = Open();
        ASSERT_TRUE(modal);
        ASSERT_EQ(modal->currentSlot.Get(), slot);
        ASSERT_EQ(modal->currentWrestler, racer);
        modal->OnWrestlerHealed();
        EXPECT_EQ(picked, own ? 1 : 0);
        // The pick in this test only counts, so with one set the slot stays empty; without one the
        // modal puts the racer in.
        EXPECT_EQ(slot->wrestlerItem(), own ? nullptr : racer) << "placed by the slot itself without a pick";
        EXPECT_FALSE(modal->currentSlot);
        EXPECT_FALSE(modal->currentWrestler);
        modal->OnWrestlerHealed(); // nothing left to place
        EXPECT_EQ(picked, own ? 1 : 0);
        modal->OnClickClose();
        Settle();
    }
}

TEST_F(FeudModalSlot, EitherCloseForgetsTheFeudTheSlotAndTheCharacter) {
    const struct {
        const char* how;
        std::function<void(Modals&)> close;
    } cases[] = {
        {"button", [](Modals& m) { m.OnClickClose(); }},
        {"frame or back key", [](Modals& m) { m.Back(); }},
    };
    int resets = 0;
    // The hooks are shared by all modals and the one set below refers to a local counter, so the
    // saved copy is put back at the end.
    const Modals::LineupHooks saved = Modals::Lineup();
    Modals::Lineup().resetOnClose = [&resets] { ++resets; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        resets = 0;
        Modals* modal = Open();
        ASSERT_TRUE(modal);
        ASSERT_TRUE(modal->currentFeud);
        OrvCore::OrvSoundPlayer::ResetCounts();
        c.close(*modal);
        // Checked before Settle, since the close itself must do the forgetting. After Settle the
        // screen is gone and the pointer is no longer used.
        EXPECT_FALSE(modal->currentFeud);
        EXPECT_FALSE(modal->currentSlot);
        EXPECT_FALSE(modal->currentWrestler);
        // Exactly one: both ways of closing must run the reset, and neither may run it twice.
        EXPECT_EQ(resets, 1) << "the lineup forgets what it would do after leaving";
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kClickClip1);
        Settle();
        EXPECT_FALSE(manager->TryGetScreen<Modals>());
        EXPECT_EQ(slot->wrestlerItem(), nullptr) << "a close places nobody";
    }
    Modals::Lineup() = saved;
}
