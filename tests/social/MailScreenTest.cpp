// The mail screen's Messages tab: tiles only for mails with a subject and a body, in mailbox order;
// the select-all control with more than one tile, the empty text with none; the claim bar by the
// selection; and a delete that holds back unclaimed rewards and tells the player so.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "gear/economy/RewardEntry.h"
#include "home/MenusFixture.h"
#include "session/tiles/ItemTileScript.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailScreens.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonScript.h"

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
    void AddTo(const std::string& box, const std::string& id, long long date, const std::string& extra) {
        const std::string record =
            R"({"mail_id":")" + id +
            R"(","src_id":"u1","src_name":"Alder","subject":"Prize","body":"won","date":)" +
            std::to_string(date) + extra + "}";
        mail->AddMail(box, Engine::Json::Parse(record).as_object());
    }
    MailTileScript* Tile(MailMainController* screen, int index) {
        return screen->listRoot->transform()->GetChild(index)->gameObject()->GetComponent<MailTileScript>();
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

// The frame's close button forgets the mail the reveal showed; the back key closes and keeps it.
TEST_F(MailScreen, TheRevealsCloseButtonForgetsItsMailAndTheBackKeyKeepsIt) {
    Add("a", 30, "First", "one");
    const struct {
        const char* how;
        bool forgotten;
    } cases[] = {{"close button", true}, {"back key", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(Open());
        MailRevealController* reveal = Reveal("a");
        ASSERT_TRUE(reveal);
        ASSERT_TRUE(reveal->popupFrame);
        if (c.forgotten) {
            reveal->popupFrame->OnClickClose();
        } else {
            PressBack();
        }
        Settle();
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, MailMainController::PREFAB_NAME);
        EXPECT_EQ(mail->CurrentMailContext == nullptr, c.forgotten);
        manager->TopScreen()->CloseScreen();
        Settle();
    }
}

// The sender's row shows for inbox messages only; the rule under the title only above a text; an
// inbox mail whose rewards make no notice shows its tiles alone, with nothing to claim.
TEST_F(MailScreen, TheRevealShowsTheSenderOnlyForMessagesAndTheRuleOnlyAboveAText) {
    Add("plain", 30, "Hello", "there");
    Add("odd", 20, "Odd", "gift", R"(,"custom_data":{"rewards":["SoftCurrency:5"]})");
    Add("gift", 15, "Gift", "yours",
        R"(,"custom_data":{"notify_id":"GeneralReward","id":"gift","rewards":["SoftCurrency:5","SoftCurrency:x"]})");
    AddTo("PVP", "pvp", 10,
          R"(,"custom_data":{"notify_id":"GeneralReward","id":"pvp","rewards":["SoftCurrency:9"]})");
    AddTo("PVP", "raw", 10, R"(,"custom_data":{"rewards":["SoftCurrency:9"]})");
    AddTo("FACTIONFEUD", "feud", 10,
          R"(,"custom_data":{"notify_id":"FactionFeudReward","id":"feud","rewards":["HardCurrency:2"]})");
    ASSERT_TRUE(Open());
    const struct {
        const char* id;
        const char* title;
        bool sender, spacer;
        std::vector<std::string> tiles;
    } cases[] = {
        {"plain", "Hello", true, true, {}},
        // With no mail the sender's row and the rule go with the text.
        {nullptr, "", false, false, {}},
        {"odd", "", false, false, {"SoftCurrency 5"}},
        // A reward that does not parse keeps its place as an empty tile.
        {"gift", "Gift", true, true, {"SoftCurrency 5", "no item tile"}},
        {"pvp", "Prize", false, true, {"SoftCurrency 9"}},
        // Not read as a general reward: no tiles.
        {"raw", "Prize", false, true, {}},
        {"feud", "Prize", false, true, {"HardCurrency 2"}},
    };
    MailRevealController* reveal = Reveal("plain");
    ASSERT_TRUE(reveal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "no mail");
        mail->CurrentMailContext = c.id ? mail->GetMail(c.id) : nullptr;
        reveal->MenuShowFunc();
        EXPECT_EQ(reveal->MessageTitleText->text(), c.title);
        EXPECT_EQ(reveal->titleString, c.title) << "the frame shows the title too";
        EXPECT_EQ(Shown(reveal->MessageSenderObj), c.sender);
        EXPECT_EQ(reveal->MessageSenderText->text(), c.sender ? "Alder" : "");
        EXPECT_EQ(Shown(reveal->MessageSpacerObj), c.spacer);
        EXPECT_EQ(TilesIn(reveal->RewardGrid), c.tiles);
    }
    world.StepSeconds(0.5f);
    mail->CurrentMailContext = mail->GetMail("odd");
    reveal->MenuShowFunc();
    world.StepSeconds(0.5f);
    EXPECT_EQ(reveal->MessageDescText->text(), "");
    EXPECT_FALSE(Shown(reveal->ClaimButton)) << "an unread notice has nothing to claim";
}

// A ban notice of three parts shows the ban's title and text, and a release on the text opens the
// support link; one of two parts shows neither and has no link.
TEST_F(MailScreen, ABanNoticeOpensTheSupportLinkOnAReleaseOfItsText) {
    Add("ban", 30, "!!BAN_TOOL_LOC_TITLE", "1|0|cheating");
    Add("short", 20, "!!BAN_TOOL_LOC_TITLE", "1|0");
    ASSERT_TRUE(Open());
    const std::string url = OrvCore::OrvLocalization::Get("!!BAN_TOOL_CONTACT_FAQ_URL");
    ASSERT_FALSE(url.empty());
    MailRevealController* reveal = Reveal("ban");
    ASSERT_TRUE(reveal);
    EXPECT_NE(reveal->MessageTitleText->text(), "");
    EXPECT_EQ(reveal->titleString, reveal->MessageTitleText->text());
    EXPECT_NE(reveal->MessageDescText->text(), "");
    EXPECT_TRUE(reveal->MessageDescText->raycastTarget);
    auto* release = reveal->MessageDescText->gameObject()->GetComponent<MailLinkRelease>();
    ASSERT_TRUE(release);
    journey.clear();
    Engine::PointerEventData up(nullptr);
    release->OnPointerUp(up);
    EXPECT_EQ(JourneyWith("mail link "), std::vector<std::string>{"mail link " + url});
    // Shown again, the text keeps its one handler.
    reveal->MenuShowFunc();
    EXPECT_EQ(reveal->MessageDescText->gameObject()->GetComponents<MailLinkRelease>().size(), 1u);

    mail->CurrentMailContext = mail->GetMail("short");
    reveal->MenuShowFunc();
    EXPECT_EQ(reveal->MessageTitleText->text(), "");
    EXPECT_EQ(reveal->MessageDescText->text(), "");
    journey.clear();
    release->OnPointerUp(up);
    EXPECT_TRUE(JourneyWith("mail link ").empty()) << "no link without the ban's three parts";
}

// The reveal's push logs a "debugTest" parameter; the template's ResetMail switches the mail
// screen's tab by name and its back button closes the popup.
TEST_F(MailScreen, TheRevealSwitchesTheTabByNameAndItsBackButtonCloses) {
    Add("a", 30, "First", "one");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    mail->CurrentMailContext = mail->GetMail("a");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(MailRevealController::kDebugTest, std::string("probe"));
    Engine::LogCapture log;
    manager->QueuePush(MailRevealController::PREFAB_NAME, info);
    Settle();
    auto* reveal = dynamic_cast<MailRevealController*>(manager->TopScreen());
    ASSERT_TRUE(reveal);
    EXPECT_TRUE(log.Contains("debugTest probe"));
    EXPECT_EQ(reveal->MessageTitleText->text(), "First") << "shown after the push";

    EXPECT_TRUE(Engine::Methods::Call(*reveal, "ResetMail", std::string("Rewards")));
    EXPECT_EQ(screen->Type, MailMainController::NoticeType::Rewards);
    EXPECT_TRUE(Engine::Methods::Call(*reveal, "OnClickBack"));
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen);
}

// Claim All over two refused claims tells the player once per series, and a new series tells again.
TEST_F(MailScreen, ClaimAllTellsOfRefusedClaimsOncePerSeries) {
    AddTo("PVP", "r1", 10, R"(,"custom_data":{"notify_id":"GeneralReward","id":"r1","rewards":["SoftCurrency:5"]})");
    AddTo("PVP", "r2", 20, R"(,"custom_data":{"notify_id":"GeneralReward","id":"r2","rewards":["SoftCurrency:5"]})");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    screen->Type = MailMainController::NoticeType::Rewards;
    screen->rewardCells = {{mail->GetMail("r1"), true}, {mail->GetMail("r2"), true}};
    const auto told = [&] { return JourneyWith("popup \"Claim failed\"").size(); };
    journey.clear();
    // Without a session every claim is refused.
    screen->OnClaimAll();
    Settle();
    EXPECT_EQ(told(), 1u);
    EXPECT_FALSE(mail->GetMail("r1")->IsClaimed);
    EXPECT_FALSE(mail->GetMail("r2")->IsClaimed);
    EXPECT_TRUE(JourneyWith("screen push frontEnd_mailRewardEarned").empty()) << "nothing was gathered";
    popups->OnClickClose();
    Settle();
    screen->rewardCells = {{mail->GetMail("r1"), true}};
    screen->OnClaimAll();
    Settle();
    EXPECT_EQ(told(), 2u);
}

// A reward mailbox's page on the Messages tab joins the reward cells, while the list shown stays the
// messages'.
TEST_F(MailScreen, ARewardPageOnTheMessagesTabJoinsTheRewardCellsButNotTheListShown) {
    Add("a", 30, "First", "one");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->Type, MailMainController::NoticeType::Messages);
    AddTo("PVP", "pvp", 10,
          R"(,"custom_data":{"notify_id":"GeneralReward","id":"pvp","rewards":["SoftCurrency:9"]})");
    mail->OnReceiveMail.Invoke(mail->GetMailBox("PVP"));
    ASSERT_EQ(screen->rewardCells.size(), 1u);
    EXPECT_EQ(screen->rewardCells[0].MailData->Id, "pvp");
    EXPECT_EQ(Cells(screen), std::vector<std::string>{"a"});
    EXPECT_EQ(screen->listRoot->transform()->childCount(), 1);
}

// A ban notice's tile shows the ban's title and keeps its text, never the wire form of the ban.
TEST_F(MailScreen, ABanNoticeTileShowsTheBanTitleAndKeepsItsText) {
    Add("ban", 30, "!!BAN_TOOL_LOC_TITLE", "1|0|cheating");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    MailTileScript* tile = Tile(screen, 0);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->DescText->text(), "");
    EXPECT_NE(tile->TitleText->text(), "");
    EXPECT_EQ(tile->TitleText->text().find('|'), std::string::npos);
}

// While the reveal is on top the list underneath stays as it is; back on top, the screen listens
// again and rebuilds.
TEST_F(MailScreen, MailEventsLeaveTheListAloneUnderTheRevealAndReachItAgainOnFocus) {
    Add("a", 30, "First", "one");
    Add("b", 20, "Second", "two");
    ASSERT_TRUE(Open());
    Mailbox* inbox = mail->GetMailBox("Inbox");
    ASSERT_TRUE(Reveal("a"));
    journey.clear();
    mail->OnNotifyNewMail.Invoke(inbox);
    mail->OnReceiveMail.Invoke(inbox);
    mail->OnFetchComplete.Invoke(inbox);
    Frames(2);
    EXPECT_TRUE(JourneyWith("mail tile ").empty()) << "rebuilt under the reveal";

    manager->TopScreen()->CloseScreen();
    Settle();
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, MailMainController::PREFAB_NAME);
    journey.clear();
    mail->OnNotifyNewMail.Invoke(inbox);
    EXPECT_EQ(JourneyWith("mail tile ").size(), 2u);
}

// A page of the inbox adds its mails to the list as it comes; it does not ask for the mailbox
// again, which would empty the list until that answer.
TEST_F(MailScreen, AnInboxPageJoinsTheListWithoutAskingForTheMailboxAgain) {
    Add("a", 30, "First", "one");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    Mailbox* inbox = mail->GetMailBox("Inbox");
    // A mail announced meanwhile: the mailbox wants a fetch.
    inbox->NewMailCount = 1;
    Add("b", 20, "Second", "two");
    Add("blank", 10, "", "no subject");
    mail->OnReceiveMail.Invoke(inbox);
    EXPECT_EQ(Cells(screen), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(inbox->NewMailCount, 1) << "no second fetch was built";
    EXPECT_EQ(screen->listRoot->transform()->childCount(), 2);

    // The mailbox complete: the list is rebuilt from it, in its order.
    Add("c", 40, "Third", "three");
    mail->OnFetchComplete.Invoke(inbox);
    EXPECT_EQ(Cells(screen), (std::vector<std::string>{"c", "a", "b"}));
}

// The screen opens on Rewards with an unread reward mail and on Messages without; the tab bar shows
// that tab and both badges show the unread counts.
TEST_F(MailScreen, OpeningPicksTheRewardsTabOnlyWithAnUnreadRewardMail) {
    const struct {
        int unreadRewards;
        MailMainController::NoticeType tab;
    } cases[] = {{1, MailMainController::NoticeType::Rewards}, {0, MailMainController::NoticeType::Messages}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unreadRewards);
        mail->SetUnreadCount("Inbox", 2);
        mail->SetUnreadCount("PVP", c.unreadRewards);
        MailMainController::Open();
        Settle();
        auto* screen = dynamic_cast<MailMainController*>(manager->TopScreen());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->Type, c.tab);
        ASSERT_TRUE(screen->tabManager);
        EXPECT_EQ(screen->tabManager->lastKnownSelectedTabIndex, static_cast<int>(c.tab));
        const StackCountManager& counts = StackCountManager::Instance();
        const int badges[] = {counts.Get(StackCountType::Stack_MailMessages),
                              counts.Get(StackCountType::Stack_MailRewards)};
        for (int tab = 0; tab < 2; ++tab) {
            auto* button =
                screen->tabManager->tabs[static_cast<std::size_t>(tab)]->genericTabButtonScript.Get();
            ASSERT_TRUE(button);
            EXPECT_EQ(button->stackSpacers.empty() || button->stackSpacers[0]->activeSelf(), badges[tab] > 0)
                << tab;
        }
        EXPECT_EQ(badges[1], c.unreadRewards);
        screen->CloseScreen();
        Settle();
    }
}

// A tab tapped again rebuilds nothing; another tab fades the list out, builds it, fades it in.
TEST_F(MailScreen, TheCurrentTabAgainRebuildsNothingAndAnotherFadesTheListOutAndIn) {
    Add("a", 30, "First", "one");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    // No tab was clicked yet: the first click, on the tab it opened on, rebuilds.
    journey.clear();
    screen->tabManager->OnClickTab(0, false);
    EXPECT_TRUE(screen->mScrollerHidden);
    world.StepSeconds(0.3f);
    EXPECT_EQ(JourneyWith("mail tile ").size(), 1u);
    journey.clear();
    screen->tabManager->OnClickTab(0, false);
    Frames(2);
    EXPECT_TRUE(JourneyWith("mail tile ").empty());
    EXPECT_FALSE(screen->mScrollerHidden);
    EXPECT_EQ(screen->Type, MailMainController::NoticeType::Messages);

    screen->tabManager->OnClickTab(1, false);
    EXPECT_EQ(screen->Type, MailMainController::NoticeType::Rewards);
    EXPECT_TRUE(screen->mScrollerHidden);
    EXPECT_TRUE(screen->AnimateMailItemsOut->AnyTweenPlaying());
    EXPECT_EQ(screen->listRoot->transform()->childCount(), 1) << "the old list fades out first";
    world.StepSeconds(0.3f);
    EXPECT_FALSE(screen->mScrollerHidden);
    EXPECT_EQ(screen->listRoot->transform()->childCount(), 0);
    EXPECT_EQ(screen->emptyText->text(), "No rewards yet");
    EXPECT_EQ(screen->tabManager->lastKnownSelectedTabIndex, 1);
}

// Select-all clicks; delete clicks and then sounds its own clip; the claim bar rises once and
// goes when the screen closes.
TEST_F(MailScreen, SelectAllAndDeletePlayTheirSoundsAndTheClaimBarRisesOnceAndGoesOnClose) {
    Add("a", 30, "First", "one");
    Add("b", 20, "Second", "two");
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isClaimBarOn);
    world.StepSeconds(0.5f);
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    OrvCore::OrvSoundPlayer::ResetCounts();
    screen->OnSelectAll();
    EXPECT_EQ(heard, std::vector<std::string>{"UI_Click_1"});
    EXPECT_FALSE(screen->ShowClaimBarTween->AnyTweenPlaying()) << "the bar was up already";
    OrvCore::OrvSoundPlayer::ResetCounts();
    screen->OnDelete();
    EXPECT_EQ(heard, (std::vector<std::string>{"UI_Click_1", "SFX_Mail_Delete"}));

    screen->CloseScreen();
    EXPECT_FALSE(screen->isClaimBarOn);
    EXPECT_TRUE(screen->HideClaimBarTween->AnyTweenPlaying());
    Settle();
}

// Leaving for an event hides the screen's list; coming back shows it again.
TEST_F(MailScreen, ALeaveForAnEventHidesTheListUntilTheScreenIsBack) {
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    screen->Redirect(false);
    EXPECT_TRUE(screen->isRedirected);
    EXPECT_TRUE(screen->HideForRedirectTween->AnyTweenPlaying());
    world.StepSeconds(0.3f);
    screen->OnFocus();
    EXPECT_FALSE(screen->isRedirected);
    EXPECT_TRUE(screen->ShowFromRedirectTween->AnyTweenPlaying());
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(screen->listRoot->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
}

// Reward mails of equal date come in the reverse of their mailbox order, after newer ones.
TEST_F(MailScreen, RewardCellsAreNewestFirstAndEqualDatesTurnRound) {
    AddTo("PVP", "old", 100, R"(,"custom_data":{"notify_id":"GeneralReward","id":"old"})");
    AddTo("PVP", "x", 200, R"(,"custom_data":{"notify_id":"GeneralReward","id":"x"})");
    AddTo("PVP", "y", 200, R"(,"custom_data":{"notify_id":"GeneralReward","id":"y"})");
    Mailbox* box = mail->GetMailBox("PVP");
    std::vector<std::string> boxOrder, cells;
    for (const auto& data : box->List) {
        boxOrder.push_back(data->Id);
    }
    std::vector<MailBaseCell> list;
    MailMainController::AddRewardCells(list, *box, "");
    for (const auto& cell : list) {
        cells.push_back(cell.MailData->Id);
    }
    ASSERT_EQ(boxOrder.size(), 3u);
    EXPECT_EQ(cells, (std::vector<std::string>{boxOrder[1], boxOrder[0], "old"}));
}

// The reward tile: at most four item tiles, skipping what does not parse; none without a general
// reward notice (a league change, custom data with a bare list), which has nothing to claim.
TEST_F(MailScreen, ARewardTileShowsAtMostFourItemsAndOnlyForAGeneralReward) {
    const struct {
        const char* name;
        const char* custom;
        std::vector<std::string> tiles;
        bool claim;
    } cases[] = {
        {"six rewards",
         R"({"notify_id":"GeneralReward","id":"m","rewards":["SoftCurrency:11","HardCurrency:2","SoftCurrency:3","HardCurrency:4","SoftCurrency:5","HardCurrency:6"]})",
         {"SoftCurrency 11", "HardCurrency 2", "SoftCurrency 3", "HardCurrency 4"},
         true},
        {"first does not parse",
         R"({"notify_id":"GeneralReward","id":"m","rewards":["SoftCurrency:x","HardCurrency:2","SoftCurrency:3","HardCurrency:4","SoftCurrency:5","HardCurrency:6"]})",
         {"HardCurrency 2", "SoftCurrency 3", "HardCurrency 4", "SoftCurrency 5"},
         true},
        {"league change", R"({"notify_id":"LeagueChange","id":"m","promoted":1})", {}, false},
        {"no notice", R"({"rewards":["SoftCurrency:5"]})", {}, false},
    };
    MailMainController* screen = Open();
    ASSERT_TRUE(screen);
    Engine::GameObject* object = ScenicExtensions::InstantiateAsChild(root, screen->rewardTilePrefab.Get());
    object->SetActive(true);
    auto* tile = object->GetComponent<MailTileScript>();
    ASSERT_TRUE(tile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = std::make_shared<MailData>();
        data->Id = "m";
        data->Subject = "Prize";
        data->CustomData = Engine::Json::Parse(c.custom).as_object();
        tile->Populate({data, false});
        Frames(1);
        EXPECT_EQ(TilesIn(tile->RewardGrid), c.tiles);
        EXPECT_EQ(Shown(tile->ClaimButtonGroup), c.claim);
        EXPECT_EQ(data->IsClaimed, !c.claim);
    }
    // The Claim button clicks as it sends the claim.
    auto claimable = std::make_shared<MailData>();
    claimable->Id = "c";
    claimable->CustomData = Engine::Json::Parse(cases[0].custom).as_object();
    tile->Populate({claimable, false});
    OrvCore::OrvSoundPlayer::ResetCounts();
    tile->OnClaimClicked();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{"UI_Click_1"});
}

// The push puts the front end's default background back and hides the bottom menu's buttons.
TEST_F(MailScreen, ThePushShowsTheDefaultBackgroundAndHidesTheBottomMenusButtons) {
    BottomMenuController* menu = WakeBottomMenu();
    auto* background = Engine::GameObject::Create("Background", root->transform())
                           ->AddComponent<GlobalBGScreenFadeController>();
    background->lastKnownPath = "UI/Advertisements/Advert_Wide_PVP";
    Frames(1);
    ASSERT_EQ(menu->CheckMenuStatus(), BottomMenuController::BottomMenuStatus::Show);
    ASSERT_TRUE(Open());
    EXPECT_EQ(menu->CheckMenuStatus(), BottomMenuController::BottomMenuStatus::Hide);
    EXPECT_EQ(background->lastKnownPath, "");
}

} // namespace
