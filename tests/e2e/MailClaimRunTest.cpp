// A claim the server refuses leaves the mail claimable, so that the player can claim it once the
// server grants it; a mail whose delete fails stays in the model as it stays on the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SessionClient.h"
#include "devserver/MailRoutes.h"
#include "devserver/Store.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailScreens.h"
#include "support/TestDevserver.h"
#include "ui/screens/UITabManager.h"

namespace {

using E2e::ClientRun;

class MailClaimRun : public E2e::SessionRunTest {
protected:
    // The server's own mark of the player's mail.
    void SetServerMark(const std::string& player, const std::string& id, const char* key, bool value) {
        Engine::Json::Array mails = Devserver::MailsOf(server.Store(), options, player);
        for (auto& mail : mails) {
            if (mail.at("mail_id").as_string() == id) {
                mail.as_object()[key] = value;
            }
        }
        server.Store().Put("mail/" + player, Engine::Json::Write(Engine::Json::Value(mails)));
    }
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
};

TEST_F(MailClaimRun, ARefusedClaimKeepsTheMailClaimableAndAFailedDeleteKeepsTheMail) {
    ClientRun run(home / "device", server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    // Kept across the scene loads, as the game's managers are.
    Engine::GameObject* holder = Engine::GameObject::Create("Mail");
    Engine::DontDestroyOnLoad(holder);
    auto* mail = holder->AddComponent<MailManager>();
    const std::string player = run.Manager()->PlayerID();
    Devserver::MailDraft draft;
    draft.mailbox = "PVP";
    draft.subject = "!!MAIL_GIFT_SUBJECT";
    draft.customData = Engine::Json::Parse(R"({"notify_id":"GeneralReward","rewards":["SoftCurrency:5"]})").as_object();
    const std::string id = Devserver::DeliverMail(server.Store(), options, server.Server().GetPush(), player, draft);

    ASSERT_TRUE(mail->FetchMailboxNow(mail->GetMailBox("PVP"), nullptr));
    ASSERT_TRUE(run.StepUntil([&] { return mail->GetMail(id) && mail->GetMail(id)->IsFetched(); }));
    const auto held = mail->GetMail(id);
    EXPECT_FALSE(held->IsClaimed);

    // Claimed elsewhere meanwhile: the server refuses.
    SetServerMark(player, id, "claimed", true);
    int answers = 0;
    bool granted = true;
    mail->ClaimMail(held, [&](bool g) {
        ++answers;
        granted = g;
    });
    ASSERT_TRUE(run.StepUntil([&] { return answers == 1; }));
    EXPECT_FALSE(granted);
    EXPECT_FALSE(held->IsClaimed) << "a refusal does not mark the mail claimed";
    EXPECT_TRUE(run.Journeyed("mail claim refused " + id));

    // Once the server grants it, the same mail is claimed.
    SetServerMark(player, id, "claimed", false);
    mail->ClaimMail(held, [&](bool g) {
        ++answers;
        granted = g;
    });
    ASSERT_TRUE(run.StepUntil([&] { return answers == 2; }));
    EXPECT_TRUE(granted);
    EXPECT_TRUE(held->IsClaimed);
    EXPECT_TRUE(run.Journeyed("mail claimed " + id + " SoftCurrency:5"));

    // A reward mail not yet claimed is refused a delete: it stays here as it stays there.
    Devserver::MailDraft second = draft;
    const std::string kept = Devserver::DeliverMail(server.Store(), options, server.Server().GetPush(), player, second);
    if (!mail->GetMailBox("PVP")->NeedsFetch()) {
        // As the player channel announces it.
        mail->NewMail(kept, "PVP", false, "", 0, std::nullopt);
    }
    ASSERT_TRUE(mail->FetchMailboxNow(mail->GetMailBox("PVP"), nullptr));
    ASSERT_TRUE(run.StepUntil([&] { return mail->GetMail(kept) && mail->GetMail(kept)->IsFetched(); }));
    int deletes = 0;
    bool deleted = true;
    mail->DeleteMailsOnServer({mail->GetMail(kept)}, [&](bool ok) {
        ++deletes;
        deleted = ok;
    });
    ASSERT_TRUE(run.StepUntil([&] { return deletes == 1; }));
    EXPECT_FALSE(deleted);
    EXPECT_NE(mail->GetMail(kept), nullptr);
    EXPECT_FALSE(run.Journeyed("mail deleted " + kept));
}

// Claim All over two mails, the first claimed elsewhere meanwhile: the refusal does not stop the
// series, and the other mail's rewards are still gathered for the rewards popup.
TEST_F(MailClaimRun, ClaimAllGoesOnPastARefusalAndGathersTheGrantedRewards) {
    ClientRun run(home / "device", server.Url());
    ASSERT_TRUE(run.StepUntilReady());
    Engine::GameObject* holder = Engine::GameObject::Create("Mail");
    Engine::DontDestroyOnLoad(holder);
    auto* mail = holder->AddComponent<MailManager>();
    const std::string player = run.Manager()->PlayerID();
    Devserver::MailDraft draft;
    draft.mailbox = "PVP";
    draft.subject = "!!MAIL_GIFT_SUBJECT";
    draft.customData = Engine::Json::Parse(R"({"notify_id":"GeneralReward","rewards":["SoftCurrency:5"]})").as_object();
    const std::string refused = Devserver::DeliverMail(server.Store(), options, server.Server().GetPush(), player, draft);
    const std::string granted = Devserver::DeliverMail(server.Store(), options, server.Server().GetPush(), player, draft);
    ASSERT_TRUE(mail->FetchMailboxNow(mail->GetMailBox("PVP"), nullptr));
    ASSERT_TRUE(run.StepUntil([&] {
        return mail->GetMail(refused) && mail->GetMail(refused)->IsFetched() && mail->GetMail(granted) &&
               mail->GetMail(granted)->IsFetched();
    }));
    SetServerMark(player, refused, "claimed", true);

    Engine::GameObject* object = Engine::GameObject::Create("MailMain");
    Engine::DontDestroyOnLoad(object);
    auto* screen = object->AddComponent<MailMainController>();
    screen->Type = MailMainController::NoticeType::Rewards;
    screen->rewardCells = {{mail->GetMail(refused), true}, {mail->GetMail(granted), true}};
    screen->OnClaimAll();
    ASSERT_TRUE(run.StepUntil([&] { return run.Journeyed("mail claimed " + granted + " SoftCurrency:5"); }));
    EXPECT_TRUE(run.Journeyed("mail claim refused " + refused));
    ASSERT_EQ(mail->allRewardsDict.size(), 1u) << "the granted claim is gathered for the popup";
    EXPECT_FALSE(mail->GetMail(refused)->IsClaimed);
    EXPECT_TRUE(mail->GetMail(granted)->IsClaimed);

}

} // namespace
