// The mail screen's Messages tab: tiles only for mails with a subject and a body, in mailbox order;
// the select-all control with more than one tile, the empty text with none; the claim bar by the
// selection; and a delete that holds back unclaimed rewards and tells the player so.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "home/MenusFixture.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailScreens.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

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
    MailRevealController* Reveal(const std::string& id) {
        mail->CurrentMailContext = mail->GetMail(id);
        manager->QueuePush(MailRevealController::PREFAB_NAME);
        Settle();
        return dynamic_cast<MailRevealController*>(manager->TopScreen());
    }
    static float CardX(MailRevealController* reveal) {
        auto* card = dynamic_cast<Engine::RectTransform*>(reveal->MessageTitleText->transform()->parent());
        return card ? card->anchoredPosition3D().x : -1.0f;
    }
    static TweenPosition* Slide(const Engine::Ref<UITweenController>& group) {
        return dynamic_cast<TweenPosition*>((*group->Tweens())[1].Get());
    }
    // The item id and the amount text of each reward item tile in a grid, in order.
    static std::vector<std::string> TilesIn(const Engine::Ref<Engine::GameObject>& grid) {
        std::vector<std::string> tiles;
        for (Engine::Transform* child : grid->transform()->children()) {
            if (!child->gameObject()->activeSelf()) {
                continue;
            }
            auto* item = child->gameObject()->GetComponentInChildren<ItemTileScript>();
            if (!item || !item->rewardEntry) {
                tiles.push_back("no item tile");
                continue;
            }
            const std::string amount = item->val_RewardFrameAmount ? item->val_RewardFrameAmount->text() : "";
            tiles.push_back(item->rewardEntry->GetItemID() + " " + amount.substr(amount.rfind('>') + 1));
        }
        return tiles;
    }
    MailManager* mail = nullptr;
};

// The claimed rewards are item tiles with their amounts, never "Kind:amount" texts. A pair whose
// amount is no number, one naming no item and a lone last entry get no tile, and the count says
// how many tiles there are.
TEST_F(MailScreen, TheRewardsClaimedPopupShowsOneItemTilePerRewardThatParses) {
    mail->allRewardsDict = {
        Engine::Json::Parse(R"({"rewards": ["SoftCurrency", 250, "Nope", 5, "HardCurrency", "x"]})").as_object(),
        Engine::Json::Parse(R"({"rewards": ["HardCurrency", "3", "SoftCurrency"]})").as_object()};
    manager->QueuePush(MailRewardEarnedController::PREFAB_NAME);
    Settle();
    auto* popup = dynamic_cast<MailRewardEarnedController*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->RewardGrid);
    EXPECT_EQ(TilesIn(popup->RewardGrid), (std::vector<std::string>{"SoftCurrency 250", "HardCurrency 3"}));
    EXPECT_NE(popup->SubTitle->text().find('2'), std::string::npos) << popup->SubTitle->text();
}

// A milestone's reward sequence waits for the claim's rewards to come, then opens the popup once.
TEST_F(MailScreen, AMilestonesRewardSequenceOpensTheRewardsPopupOnceTheRewardsAreIn) {
    auto* tile = Engine::GameObject::Create("Milestone", root->transform())->AddComponent<PVPMilestoneRewardTileScript>();
    mail->RewardsDict.reset();
    journey.clear();
    tile->StartRoutine(tile->RewardEarnedOpenSequence());
    Frames(10);
    EXPECT_TRUE(JourneyWith("screen push " + std::string(MailRewardEarnedController::PREFAB_NAME)).empty());
    mail->RewardsDict = Engine::Json::Parse(R"({"rewards": ["SoftCurrency", 250]})").as_object();
    mail->allRewardsDict = {*mail->RewardsDict};
    Settle();
    Frames(10);
    EXPECT_EQ(JourneyWith("screen push " + std::string(MailRewardEarnedController::PREFAB_NAME)).size(), 1u);
    EXPECT_NE(dynamic_cast<MailRewardEarnedController*>(manager->TopScreen()), nullptr);
}

// The mail lies inside its frame, below the frame's title bar, so that the frame's close button
// shows whole; the reveal's buttons stand apart, never two reading as one.
TEST_F(MailScreen, TheRevealsMailLiesInsideItsFrameAndItsButtonsStandApart) {
    Add("gift", 20, "Gift", "for you", R"(,"custom_data":{"rewards":["SoftCurrency:5"]})");
    MailRevealController* reveal = Reveal("gift");
    ASSERT_NE(reveal, nullptr);
    PopupFrameController* frame = reveal->popupFrame.Get();
    ASSERT_NE(frame, nullptr);
    const auto rectOf = [](const Engine::GameObject* go) {
        return Engine::RectTransformUtility::WorldRect(dynamic_cast<const Engine::RectTransform*>(go->transform()));
    };
    const Engine::Rect panel = rectOf(frame->framePanel.Get());
    const Engine::Rect content = rectOf(reveal->contentRoot.Get());
    const Engine::Rect bar = rectOf(frame->bottomBar.Get());
    EXPECT_GE(content.yMin(), panel.yMin());
    EXPECT_LE(content.yMax(), bar.yMin()) << "the mail covers the frame's title bar";
    EXPECT_GE(content.xMin(), panel.xMin());
    EXPECT_LE(content.xMax(), panel.xMax());
    ASSERT_TRUE(frame->buttonClose);
    EXPECT_FALSE(rectOf(frame->buttonClose->gameObject()).Overlaps(content));
    const Engine::GameObject* buttons[] = {reveal->PrevButton.Get(), reveal->DeleteButton.Get(),
                                           reveal->ClaimButton.Get(), reveal->NextButton.Get()};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        for (std::size_t j = i + 1; j < std::size(buttons); ++j) {
            const Engine::Rect a = rectOf(buttons[i]), b = rectOf(buttons[j]);
            EXPECT_TRUE(a.xMax() < b.xMin() || b.xMax() < a.xMin())
                << buttons[i]->name << " and " << buttons[j]->name << " touch";
        }
        EXPECT_GE(rectOf(buttons[i]).yMin(), content.yMin()) << buttons[i]->name;
    }
}

// The reveal shows a mail's rewards as tiles too; what does not parse is left out, and the next
// mail's tiles replace the last one's.
TEST_F(MailScreen, TheRevealShowsTheMailsRewardsAsItemTiles) {
    Add("gift", 20, "Gift", "for you",
        R"(,"custom_data":{"rewards":["SoftCurrency:5", "Unknown_Item:2", "HardCurrency:lots", "HardCurrency:7"]})");
    Add("plain", 10, "Hello", "no rewards");
    MailRevealController* reveal = Reveal("gift");
    ASSERT_NE(reveal, nullptr);
    ASSERT_TRUE(reveal->RewardGrid);
    EXPECT_EQ(TilesIn(reveal->RewardGrid), (std::vector<std::string>{"SoftCurrency 5", "HardCurrency 7"}));
    mail->CurrentMailContext = mail->GetMail("plain");
    reveal->MenuShowFunc();
    EXPECT_EQ(TilesIn(reveal->RewardGrid), std::vector<std::string>{});
}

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
        world.StepSeconds(0.3f); // the buttons fade in and out
        EXPECT_EQ(Shown(screen->claimAllButton), c.claimAll);
        EXPECT_EQ(Shown(screen->deleteButton), c.del);
    }
}

// The claim bar's buttons come and go through their fades: a hidden button stays until its fade
// ends, a shown one is there at once and fades in, and a selection changed back mid-fade keeps the
// button the last selection asks for.
TEST_F(MailScreen, TheClaimBarButtonsFadeInAndOutWithTheSelection) {
    Add("plain", 30, "Hello", "there");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->DeleteButton);
    EXPECT_FALSE(Shown(screen->deleteButton)) << "hidden at once when the screen is set up";
    auto* group = screen->deleteButton->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(group);

    screen->messageCells[0].Selected = true;
    screen->UpdateMultiSelectionButtons();
    EXPECT_TRUE(Shown(screen->deleteButton));
    EXPECT_TRUE(screen->DeleteButton->ShowTween->AnyTweenPlaying());
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(InputLock::lockInputCount(), 0) << "the fades leave the screen usable";

    screen->messageCells[0].Selected = false;
    screen->UpdateMultiSelectionButtons();
    world.StepSeconds(0.05f);
    EXPECT_TRUE(Shown(screen->deleteButton)) << "still fading out";
    EXPECT_LT(group->alpha(), 1.0f);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(Shown(screen->deleteButton));

    screen->messageCells[0].Selected = true;
    screen->UpdateMultiSelectionButtons();
    world.StepSeconds(0.05f);
    screen->messageCells[0].Selected = false;
    screen->UpdateMultiSelectionButtons();
    screen->messageCells[0].Selected = true;
    screen->UpdateMultiSelectionButtons();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Shown(screen->deleteButton));
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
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

TEST_F(MailScreen, StepsSlideTheMailOutBeforeTheNextComesInFromTheOtherSide) {
    Add("a", 30, "First", "one");
    Add("b", 20, "Second", "two");
    Add("c", 10, "Third", "three");
    ASSERT_TRUE(Open());
    MailRevealController* reveal = Reveal("a");
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->MessageTitleText->text(), "First");
    EXPECT_TRUE(Shown(reveal->NextButton)) << "three mails: the buttons fade in";

    reveal->OnNext();
    EXPECT_EQ(mail->CurrentMailContext->Id, "b");
    EXPECT_FLOAT_EQ(Slide(reveal->SwapStartTween)->to.x, -250) << "next leaves to the left";
    EXPECT_FLOAT_EQ(Slide(reveal->SwapFinishTween)->from.x, 250) << "and enters from the right";
    world.StepSeconds(0.1f);
    EXPECT_EQ(reveal->MessageTitleText->text(), "First") << "the old mail is still leaving";
    EXPECT_LT(CardX(reveal), 0);
    world.StepSeconds(0.15f);
    EXPECT_EQ(reveal->MessageTitleText->text(), "Second");
    EXPECT_GT(CardX(reveal), 0) << "the next mail comes in from the right";
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(CardX(reveal), 0);

    reveal->OnPrev();
    EXPECT_FLOAT_EQ(Slide(reveal->SwapStartTween)->to.x, 250);
    EXPECT_FLOAT_EQ(Slide(reveal->SwapFinishTween)->from.x, -250);
    world.StepSeconds(0.6f);
    EXPECT_EQ(reveal->MessageTitleText->text(), "First");
    EXPECT_FLOAT_EQ(CardX(reveal), 0);
}

TEST_F(MailScreen, ADeletedMailShrinksAwayAndTheInputWaitsUntilTheNextOneIsIn) {
    Add("a", 30, "First", "one");
    Add("b", 20, "Second", "two");
    ASSERT_TRUE(Open());
    MailRevealController* reveal = Reveal("a");
    ASSERT_TRUE(reveal);
    reveal->OnDelete();
    // The server granted it: the model drops the mail, the popup moves on.
    mail->DeleteMail(mail->GetMail("a"));
    reveal->OnDeleteAnswered(true);
    Frames(1);
    EXPECT_TRUE(InputLock::IsLocked());
    EXPECT_TRUE(reveal->mMailTweenActive);
    EXPECT_EQ(reveal->MessageTitleText->text(), "First") << "while it shrinks away";
    world.StepSeconds(0.3f);
    EXPECT_EQ(reveal->MessageTitleText->text(), "Second");
    EXPECT_TRUE(InputLock::IsLocked()) << "until the next mail is in";
    world.StepSeconds(0.3f);
    EXPECT_FALSE(InputLock::IsLocked());
    EXPECT_FALSE(reveal->mMailTweenActive);
    EXPECT_EQ(mail->CurrentMailContext->Id, "b");

    // The last mail gone: the popup closes.
    reveal->OnDelete();
    mail->DeleteMail(mail->GetMail("b"));
    reveal->OnDeleteAnswered(true);
    Settle();
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, MailMainController::PREFAB_NAME);
    EXPECT_FALSE(InputLock::IsLocked());
}

TEST_F(MailScreen, ACheckMarkFadesToItsStateFromTheOtherOneTheFirstTime) {
    Add("a", 30, "First", "one");
    Add("b", 20, "Second", "two");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    auto* tile = screen->listRoot->transform()->GetChild(0)->gameObject()->GetComponent<MailTileScript>();
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tile->CheckMark_fader) << "drawn unselected: faded out once";
    world.StepSeconds(0.2f);
    EXPECT_FALSE(Shown(tile->CheckMark));

    tile->OnCheckMarkClicked();
    EXPECT_TRUE(screen->messageCells[0].Selected);
    EXPECT_TRUE(Shown(tile->CheckMark)) << "on as the fade starts";
    const auto* group = tile->CheckMark->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(group);
    world.StepSeconds(0.05f);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    world.StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    tile->OnCheckMarkClicked();
    EXPECT_TRUE(Shown(tile->CheckMark)) << "still fading out";
    world.StepSeconds(0.15f);
    EXPECT_FALSE(Shown(tile->CheckMark));
}

} // namespace
