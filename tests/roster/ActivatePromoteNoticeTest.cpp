// The saved activate/promote notice: its saved form, when it raises the promote popup, and that it
// always ends (the notice manager shows nothing else while one is on screen), whether a screen was
// raised or not.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SuperstarHubFixture.h"
#include "engine/util/Log.h"
#include "roster/promote/ActivatePromoteNoticeNode.h"
#include "roster/promote/PromotePopup.h"
#include "social/GameNoticeManager.h"
#include "support/FightCardPresent.h"

namespace RosterTest {
namespace {

using Mode = ActivatePromoteNoticeNode::Mode;

// Fixture that puts probe screens behind the names of the promote popup and the activation screen,
// so a test learns what was raised from the name on top alone. Tests make a notice, fetch it with
// Saved, start it, let the manager settle and read TopName, which is "bottom" when nothing was
// raised.
class ActivatePromoteNotice : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        RegisterScreen<Probe<8>>(PromotePopup::kShortName);
        RegisterScreen<Probe<9>>(ActivatePromoteController::PREFAB_NAME);
    }
    // Searches by ID, which for these notices is the character's id. Null means either that no
    // entry matches or that the first match is another kind of notice, since the cast then fails.
    // The shared pointer keeps a notice alive after the player's list drops it.
    std::shared_ptr<ActivatePromoteNoticeNode> Saved(const std::string& id) {
        for (const auto& notice : Player().Notices) {
            if (notice && notice->ID == id) {
                return std::dynamic_pointer_cast<ActivatePromoteNoticeNode>(notice);
            }
        }
        return nullptr;
    }
    // With no screen up this gives an empty name, so a comparison fails cleanly instead of
    // dereferencing null.
    std::string TopName() const {
        return manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : "";
    }
    // Needs a screen on top, as the pointer is used unchecked. Settling lets the close finish
    // before the next expectation.
    void CloseTop() {
        manager->TopScreen()->CloseScreen();
        Settle();
    }
};

TEST_F(ActivatePromoteNotice, TheSavedFormNamesTheModeAndReadsItInAnyCase) {
    ActivatePromoteNoticeNode::CreateActivatePromoteNotice(Mode::Promote, "Character_1", 0.5f);
    ActivatePromoteNoticeNode::CreateActivatePromoteNotice(Mode::PosterActivate, "Character_1", 0.5f);
    ASSERT_EQ(Player().Notices.size(), 1u) << "a newer notice replaces the character's older one";
    Engine::Json::Object saved;
    Player().Notices[0]->SaveToDict(saved);
    // Comparing the whole text pins the key order and the mode being written by name, and shows
    // that the 0.5f passed at creation is not saved.
    EXPECT_EQ(
        Engine::Json::Write(Engine::Json::Value(saved)),
        R"({"ID":"Character_1","Type":"ActivatePromoteNoticeNode","mode":"PosterActivate","wrestlerID":"Character_1"})");

    std::unique_ptr<GameNoticeNode> read = GameNoticeNode::Create("ActivatePromoteNoticeNode");
    ASSERT_NE(read, nullptr) << "the saved player state knows the kind";
    Engine::Json::Object lower = saved;
    lower["mode"] = "posteractivate";
    read->Deserialize(lower);
    auto* node = dynamic_cast<ActivatePromoteNoticeNode*>(read.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetMode(), Mode::PosterActivate);
    EXPECT_EQ(node->WrestlerID(), "Character_1");
}

TEST_F(ActivatePromoteNotice, APromotionNoticeRaisesThePopupAndEndsWhenItPops) {
    ActivatePromoteNoticeNode::CreateActivatePromoteNotice(Mode::Promote, "Character_1", 0.5f);
    // Fetched before the start, because starting takes the notice off the player's list and it
    // could not be found afterwards.
    std::shared_ptr<ActivatePromoteNoticeNode> notice = Saved("Character_1");
    ASSERT_NE(notice, nullptr);
    notice->PopulateAndStart();
    EXPECT_TRUE(notice->IsActive());
    EXPECT_EQ(Saved("Character_1"), nullptr) << "a raised notice is spent";
    Settle();
    ASSERT_EQ(TopName(), PromotePopup::kShortName);
    // A reference into the top screen, so it must not be used once CloseTop has run.
    const auto& info = manager->TopScreen()->InfoParam;
    ASSERT_NE(info, nullptr);
    // Compares pointers: the popup must get the player's own item, not an equal copy.
    EXPECT_EQ(info->Get<std::shared_ptr<CharacterItem>>(PromotePopup::infoCharacterItem), one);
    EXPECT_TRUE(notice->IsActive());

    CloseTop();
    EXPECT_FALSE(notice->IsActive()) << "the popup's pop ends the notice";
    EXPECT_EQ(TopName(), "bottom");
}

TEST_F(ActivatePromoteNotice, ANoticeThatRaisesNothingIsNeverLeftActive) {
    Testing::FightCardPresent fightCardPresent;
    struct Case {
        const char* name;
        Mode mode;
        const char* character;
        bool fightCardLock;
        bool kept; // still saved afterwards
    };
    // A notice stays saved while its moment may still come: Character_1 locked in the Fight Card,
    // or Character_2 not yet activated. The other rows are dropped. No row may leave the notice
    // active or a screen up.
    const Case cases[] = {
        {"promotion of a racer not owned", Mode::Promote, "Character_2", false, false},
        {"promotion held by the Fight Card", Mode::Promote, "Character_1", true, true},
        {"activation still to come", Mode::Activate, "Character_2", false, true},
        {"activation of a racer owned", Mode::PosterActivate, "Character_3", false, false},
        {"a look", Mode::View, "Character_2", false, false},
    };
    for (const Case& c : cases) {
        Player().Notices.clear();
        // Written for every row, otherwise the lock set by the second row would carry over into
        // later ones.
        one->InFightCard = c.fightCardLock;
        ActivatePromoteNoticeNode::CreateActivatePromoteNotice(c.mode, c.character, 0.5f);
        std::shared_ptr<ActivatePromoteNoticeNode> notice = Saved(c.character);
        ASSERT_NE(notice, nullptr) << c.name;
        notice->PopulateAndStart();
        EXPECT_FALSE(notice->IsActive()) << c.name;
        EXPECT_EQ(Saved(c.character) != nullptr, c.kept) << c.name;
        Settle();
        EXPECT_EQ(TopName(), "bottom") << c.name;
    }
}

TEST_F(ActivatePromoteNotice, AModeThatIsNoModeIsADataErrorAndTheNoticeIsDropped) {
    auto read = GameNoticeNode::Create("ActivatePromoteNoticeNode");
    ASSERT_NE(read, nullptr);
    Engine::Json::Object data;
    // Close to "Promote" but not equal, so a loose prefix match would be caught here; the mode
    // must read as empty.
    data["mode"] = "Promotion";
    data["wrestlerID"] = "Character_1";
    // Set by hand because the data holds no ID and this notice never went through
    // CreateActivatePromoteNotice.
    read->ID = "Character_1";
    read->Deserialize(data);
    auto* node = dynamic_cast<ActivatePromoteNoticeNode*>(read.get());
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->GetMode().has_value());
    node->PopulateAndStart();
    EXPECT_FALSE(node->IsActive());
    Settle();
    EXPECT_EQ(TopName(), "bottom");
}

TEST_F(ActivatePromoteNotice, ShowHandsPromoteToThePopupAndQueuesTheScreenForTheOtherModes) {
    EXPECT_TRUE(ActivatePromoteController::Show(Mode::Promote, "Character_1"));
    Settle();
    EXPECT_EQ(TopName(), PromotePopup::kShortName);
    CloseTop();
    EXPECT_FALSE(ActivatePromoteController::Show(Mode::Promote, "Character_2")) << "not owned";
    // The same unowned character that Promote just refused is accepted here, so ownership is a
    // condition of promotion only.
    EXPECT_TRUE(ActivatePromoteController::Show(Mode::Activate, "Character_2"));
    Settle();
    ASSERT_EQ(TopName(), ActivatePromoteController::PREFAB_NAME);
    EXPECT_EQ(manager->TopScreen()->InfoParam->Get<ActivatePromoteController::Mode>(
                  ActivatePromoteController::MODE),
              Mode::Activate);
}

} // namespace
} // namespace RosterTest
