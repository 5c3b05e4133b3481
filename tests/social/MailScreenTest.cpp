// The mail screen's Messages tab: tiles only for mails with a subject and a body, in mailbox order;
// the select-all control with more than one tile, the empty text with none; the claim bar by the
// selection; and a delete that holds back unclaimed rewards and tells the player so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "menus/MenusFixture.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailScreens.h"
#include "ui/lists/UIUtils.h"

namespace {

class MailScreen : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusTest::MenusFixture::SetUp();
        mail = Engine::GameObject::Create("Mail", root->transform())->AddComponent<MailManager>();
        Frames(1);
    }
    void Add(const std::string& id, long long date, const std::string& subject, const std::string& body,
             const std::string& extra = "") {
        const std::string record = R"({"mail_id":")" + id + R"(","src_id":"u1","src_name":"Alder","subject":")" +
                                   subject + R"(","body":")" + body + R"(","date":)" + std::to_string(date) + extra +
                                   "}";
        mail->AddMail("Inbox", Engine::Json::Parse(record).as_object());
    }
    MailMainController* Open() {
        manager->QueuePush(MailMainController::PREFAB_NAME);
        Settle();
        return dynamic_cast<MailMainController*>(manager->TopScreen());
    }
    std::vector<std::string> Cells(MailMainController* screen) {
        std::vector<std::string> ids;
        for (const auto& cell : screen->messageCells) {
            ids.push_back(cell.MailData->Id);
        }
        return ids;
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& part) { return part && part->activeSelf(); }
    std::string PopupTitle() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == OrvCore::PopupPriority::None || !data ? "" : data->Title;
    }
    MailManager* mail = nullptr;
};

TEST_F(MailScreen, AnEmptyInboxShowsItsTextAndNoSelectAll) {
    mail->GetMailBox("Inbox")->FetchComplete = true;
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->messageCells.empty());
    EXPECT_TRUE(Shown(screen->emptyRoot));
    EXPECT_EQ(screen->emptyText->text(), "No messages yet");
    EXPECT_FALSE(Shown(screen->selectAllObject));
}

TEST_F(MailScreen, OnlyMailsWithSubjectAndBodyGetTilesAndTheClaimBarFollowsTheSelection) {
    Add("plain", 30, "Hello", "there");
    Add("gift", 20, "Gift", "for you", R"(,"custom_data":{"rewards":["SoftCurrency:5"]})");
    Add("blank", 10, "", "no subject");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Cells(screen), (std::vector<std::string>{"plain", "gift"}));
    EXPECT_TRUE(Shown(screen->selectAllObject));
    EXPECT_FALSE(Shown(screen->emptyRoot));

    const struct {
        std::vector<bool> selected;
        bool claimAll, del;
    } cases[] = {
        {{false, true}, true, false}, // an unclaimed reward alone: claim, no delete
        {{true, true}, true, true},   // with a message: both
        {{true, false}, false, true}, // a message alone: delete
        {{false, false}, false, false},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.selected.size(); ++i) {
            screen->messageCells[i].Selected = c.selected[i];
        }
        screen->UpdateMultiSelectionButtons();
        EXPECT_EQ(Shown(screen->claimAllButton), c.claimAll);
        EXPECT_EQ(Shown(screen->deleteButton), c.del);
    }
}

TEST_F(MailScreen, DeletingOnlyUnclaimedRewardsSendsNothingAndTellsThePlayer) {
    Add("gift", 20, "Gift", "for you", R"(,"custom_data":{"rewards":["SoftCurrency:5"]})");
    Add("gift2", 10, "Gift", "again", R"(,"custom_data":{"rewards":["HardCurrency:1"]})");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    screen->OnSelectAll();
    screen->OnDelete();
    Frames(2);
    EXPECT_EQ(PopupTitle(), "Unclaimed rewards kept");
    EXPECT_NE(mail->GetMail("gift"), nullptr);
    EXPECT_NE(mail->GetMail("gift2"), nullptr);
}

} // namespace
