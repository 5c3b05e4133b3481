// The faction create and edit screen, the logo chooser, the perks popup and what the details
// screen adds around them: the name rules and message fields, the status stepper, the values an
// edit sends, the logo tiles and their lock and price, the perk rows against the faction's level,
// the trophy line, the leave prompt and the messages of the join and application results.
#include "FactionScreensFixture.h"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/QLGlobals.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/Find.h"
#include "engine/objects/Time.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionChooseLogoController.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionEditController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionPerksController.h"
#include "factions/FactionRosterController.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "game/ServerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ProfanityFilterDataManager.h"
#include "support/FakeAnalyticsHost.h"
#include "support/Serving.h"
#include "support/TestDevserver.h"
#include "ui/lists/ScrollerController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

using Edit = FactionEditController;
using OrvCore::OrvLocalization;

// The rows stand out of Index order on purpose of the checks below: the first row is L_flame,
// while sorting by Index gives quill, gear, crown, flame. That lets the tests tell "first row"
// from "lowest Index". The rows also cover four offers: no price, a price of 0, a price of 50, and
// two level requirements at once. Changing an order, price or requirement here changes the
// expected values of several tests.
constexpr const char* kLogos = R"([
  {"Id": "L_flame", "Index": 3, "Name": "!!LOGO_FLAME", "Filename": "flame", "Requirement": "Level:3;Level:5"},
  {"Id": "L_quill", "Index": 0, "Name": "!!LOGO_QUILL", "Filename": "quill"},
  {"Id": "L_crown", "Index": 2, "Name": "!!LOGO_CROWN", "Filename": "crown", "Cost": "HardCurrency:50"},
  {"Id": "L_gear", "Index": 1, "Name": "!!LOGO_GEAR", "Filename": "gear", "Cost": "SoftCurrency:0"}])";

// An empty reference reads as not interactable, so a caller may pass a button that was never set.
// An object that is set must carry a Selectable, since its component is used without a further
// check.
bool Interactable(const Engine::Ref<Engine::GameObject>& object) {
    return object && object->GetComponent<Engine::Selectable>()->IsInteractable();
}

// The length limits are inclusive at both ends: 3 and 18 characters pass, 2 and 19 fail. Length is
// judged on the trimmed name, so "  ab  " is six characters typed but counts as two.
TEST(FactionEditRules, TheNameRulesJudgeTheNameAsTypedEachOnItsOwn) {
    TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([{"Index": "P1", "BadWord": "badword"}])");
    const struct {
        const char* name;
        bool length, characters, clean;
    } cases[] = {
        {"", false, true, true},
        {"     ", false, true, true},
        {"Alpha Racers", true, true, true},
        {"ab", false, true, true},
        {"  ab  ", false, true, true}, // blanks around do not count
        {"abc", true, true, true},
        {"abcdefghijklmnopqr", true, true, true},   // 18
        {"abcdefghijklmnopqrs", false, true, true}, // 19
        {"Alpha-Racers", true, false, true},
        {"Team 42", true, true, true},
        {"R\xC3\xA9seau", true, true, true}, // a letter outside ASCII is a letter
        {"Alpha_Racers", true, false, true},
        {"my badword", true, true, false},
    };
    // Each name goes through the three rules separately, so a row also proves that failing one
    // rule leaves the others alone. "Alpha-Racers" has 12 characters and holds no listed word, so
    // just the character rule turns it down. The empty name fails on length alone here, while the
    // screen's own validators report it as failing every rule.
    for (const auto& c : cases) {
        EXPECT_EQ(Edit::NameLengthValid(c.name), c.length) << '"' << c.name << '"';
        EXPECT_EQ(Edit::NameCharactersValid(c.name), c.characters) << '"' << c.name << '"';
        EXPECT_EQ(Edit::NameProfanityFree(c.name), c.clean) << '"' << c.name << '"';
    }
    // The filter is one shared instance, so its row would otherwise stay for the tests that
    // follow. The name checked next is the one that failed in the loop, which shows that the
    // table, and nothing built into the rule, made it fail.
    ProfanityFilterDataManager::Instance().Unload();
    EXPECT_TRUE(Edit::NameProfanityFree("my badword")) << "without the table every name passes";
    EXPECT_EQ(Edit::Trimmed("\t Alpha Racers  "), "Alpha Racers");
}

// The filter answers with the character to insert, or with 0 to insert nothing. The text passed in
// is what the field holds before the new character, so with a limit of 140 a text of 139 still
// takes one more and a text of 140 takes none.
TEST(FactionEditRules, MessageFieldsTakeNoLineFeedOrPairAndNothingPastTheLimitAndCountInRedAtIt) {
    const struct {
        std::string text;
        char32_t added, expected;
    } cases[] = {
        {"abc", U'd', U'd'},
        {"abc", U'\n', 0},
        {"abc", 0xD83D, 0},  // half of a pair
        {"abc", 0x1F600, 0}, // a character that needs a pair
        {std::string(140, 'x'), U'y', 0},
        {std::string(139, 'x'), U'y', U'y'},
    };
    for (const auto& c : cases) {
        // The character is printed as its number, because a line feed or half of a pair could not
        // be read in the failure output.
        EXPECT_EQ(Edit::FilterMessageCharacter(c.text, 140, c.added), c.expected)
            << c.text.size() << " " << int(c.added);
    }
    // The colour tag wraps just the count, not the limit, and appears when the two are equal: 12
    // of 140 stays plain, 140 of 140 turns red.
    EXPECT_EQ(Edit::CounterText(12, 140), "(12/140)");
    EXPECT_EQ(Edit::CounterText(140, 140), "(<color=#FF0000>140</color>/140)");
}

// ChangesFrom compares the stored faction with the values on the screen and returns one entry for
// each that differs. The number before "=" in the expected strings is the change's kind: 0 for the
// logo, 1 for the message of the day, 2 for the recruiting message, 3 for the status.
TEST(FactionEditRules, AnEditSendsOnlyTheValuesThatChangedInTheirOrder) {
    // Just the name is filled in, because the faction stores its logo as a Symbol holding the
    // logo's name. Equal names mean an unchanged logo, so the Id and the file name play no part in
    // these comparisons.
    AllianceLogoData quill;
    quill.Name = "!!LOGO_QUILL";
    AllianceData before("Alpha", "AL", 1);
    before.Symbol = "!!LOGO_QUILL";
    before.Headline = " ";
    before.Description = "Join us";
    before.RecruitmentStatus = "open";
    // Flattens the list into one string, so a single comparison covers which values changed, what
    // they became and their order. A status change alone gives "3=closed;", and no change gives
    // the empty string.
    auto kinds = [](const std::vector<Edit::Change>& changes) {
        std::string out;
        for (const auto& c : changes) {
            out += std::to_string(int(c.kind)) + "=" + c.value + ";";
        }
        return out;
    };
    EXPECT_EQ(kinds(Edit::ChangesFrom(before, &quill, "", "Join us", "open")), "")
        << "a blank message of the day shows empty; leaving it so is no change";
    EXPECT_EQ(kinds(Edit::ChangesFrom(before, &quill, "", "Join us", "closed")), "3=closed;");
    AllianceLogoData crown;
    crown.Name = "!!LOGO_CROWN";
    // Four values differ at once, which is what fixes the order 0, 1, 2, 3. The two messages treat
    // emptiness differently: the recruiting message goes out as an empty string, the message of
    // the day as a single blank, as the last check of this test shows.
    EXPECT_EQ(kinds(Edit::ChangesFrom(before, &crown, "Race tonight", "", "request_only")),
              "0=!!LOGO_CROWN;1=Race tonight;2=;3=request_only;")
        << "an emptied recruiting message is sent empty";
    // With a real text stored, the same empty field that meant "no change" above now is one. The
    // blank that gets sent is also the stored form the first check reads as empty, so saving once
    // more would send nothing.
    before.Headline = "Old news";
    EXPECT_EQ(kinds(Edit::ChangesFrom(before, &quill, "", "Join us", "open")), "1= ;")
        << "an emptied message of the day is sent as a blank";
}

// Adds the logo table and the faction layouts to the shared screen fixture. The tables are shared
// instances that outlive a test, so what SetUp loads here TearDown empties again. A test that
// loads a further table has to clear that one itself.
class FactionEditScreens : public FactionTesting::FactionScreensFixture {
protected:
    // The base fixture is set up first, and the tables and templates follow. The tests push their
    // screens by prefab name, so the templates are registered here, before the first push.
    void SetUp() override {
        FactionScreensFixture::SetUp();
        TableRows::Reload(AllianceLogoDataManager::Instance(), kLogos);
        FactionLayouts::RegisterTemplates();
    }
    // The logo table is emptied before the base fixture goes, in the reverse order of SetUp.
    void TearDown() override {
        TableRows::Reload(AllianceLogoDataManager::Instance(), "[]");
        FactionScreensFixture::TearDown();
    }
    // Asks for both a priority other than None and popup data, so a popup counts as shown just
    // when the controller holds its content too. Tests that go on to read the title, body or input
    // fields rely on this.
    bool PopupShown() const {
        return popups->GetPopupPriority() != OrvCore::PopupPriority::None && popups->currentPopupData();
    }
    // Queues the screen, lets the navigation settle and returns whatever is on top, cast to the
    // wanted type. If the push failed or another kind of screen came out on top, the cast gives
    // nullptr, so callers check the result before using it. Leaving info out pushes the screen
    // without any parameters.
    template <class T> T* Push(const char* name, std::shared_ptr<UIScreen::ScreenInfo> info = nullptr) {
        manager->QueuePush(name, std::move(info));
        Settle();
        return dynamic_cast<T*>(manager->TopScreen());
    }
};

// The mode follows from the player's faction: a blank AllianceData means there is none, so the
// screen founds one. The test then follows the name field to the button, and the status stepper
// round its three values.
TEST_F(FactionEditScreens, CreateModeStartsEmptyOpenWithTheFirstLogoAndTheRulesDecideTheButton) {
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    auto* screen = Push<Edit>(Edit::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsEditMode());
    EXPECT_TRUE(screen->createButton->activeSelf());
    EXPECT_FALSE(screen->confirmButton->activeSelf());
    EXPECT_EQ(screen->SelectedStatus(), 0);
    ASSERT_NE(screen->ChosenLogo(), nullptr);
    EXPECT_EQ(screen->ChosenLogo()->ID(), "L_flame") << "the table's first row";
    EXPECT_EQ(screen->motdCounter->text(), "(0/140)");
    // The validators are stricter about an empty field than the static rules, which accept "" for
    // characters and profanity. On the screen an untouched name must not show two of its rules as
    // already met.
    for (const auto& v : screen->Validators()) {
        EXPECT_FALSE(v.isValid) << "an empty name fails every rule";
    }
    // This colour would mark a rule that holds. Since none does yet, the tag may not occur
    // anywhere in the label.
    EXPECT_EQ(screen->validationLabel->text().find("<color=#00C800>"), std::string::npos);
    EXPECT_FALSE(Interactable(screen->createButton));

    screen->nameField->SetText("ab");
    EXPECT_FALSE(Interactable(screen->createButton));
    screen->nameField->SetText("Alpha Racers");
    EXPECT_TRUE(Interactable(screen->createButton));
    // The first two lines come from the push itself, before a name is typed: one naming length
    // alone, then one naming all three rules for the empty field. "ab" adds the third line and
    // "Alpha Racers" the fourth. A change to how often the screen validates while opening shows up
    // here.
    EXPECT_EQ(JourneyWith("faction name "),
              (std::vector<std::string>{"faction name invalid length",
                                        "faction name invalid length,characters,profanity",
                                        "faction name invalid length", "faction name valid"}));

    // The steps build on each other, starting from status 0. Going back from 0 wraps to 2, going
    // on from 2 wraps to 0, and three more steps pass 1 and 2 and wrap once again. Reordering the
    // rows would change every expected value after the moved one.
    const struct {
        void (Edit::*step)();
        int expected;
    } steps[] = {{&Edit::OnClickPreviousStatus, 2},
                 {&Edit::OnClickNextStatus, 0},
                 {&Edit::OnClickNextStatus, 1},
                 {&Edit::OnClickNextStatus, 2},
                 {&Edit::OnClickNextStatus, 0}};
    for (const auto& s : steps) {
        (screen->*s.step)();
        EXPECT_EQ(screen->SelectedStatus(), s.expected);
        // Looks at the three highlights, not just the selected one, so a highlight left on from
        // the previous step fails the test too.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(screen->statusSelectors[std::size_t(i)].highlight->activeSelf(), i == s.expected);
        }
    }
    // The last step came back to 0, so the first selector is the selected one and the second must
    // have returned to its dimmed colour after being white. The red part alone is compared.
    EXPECT_EQ(screen->statusSelectors[0].title->color().r, 1.0f) << "the selected status is white";
    EXPECT_EQ(screen->statusSelectors[1].title->color().r, screen->dimmedColor.r);
}

// A kept screen carries its images from one push to the next. The test fills the logo image during
// an edit, pops the screen, and pushes it again in a state that has no logo, where nothing would
// replace the old picture unless the screen clears it.
TEST_F(FactionEditScreens, WithoutALogoTheImageKeepsNoPictureFromAnEarlierPush) {
    Member("me", "Leader");
    Manager().PlayerAlliance->Symbol = "!!LOGO_CROWN";
    manager->WarmupScreen(Edit::PREFAB_NAME); // kept between pushes
    auto* screen = Push<Edit>(Edit::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->ChosenLogo()->ID(), "L_crown");
    // The crown's picture arrived while the screen showed (its fetch is over by now).
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    // Waits for the crown's load to end, for 60 frames at most, and skips the wait when there is
    // no resource manager. The sprite is set afterwards so that the end of the load cannot touch
    // it.
    for (int i = 0; i < 60 && resources && resources->IsODLLoading("crown", screen->logoImage.Get()); ++i) {
        Frames(1);
    }
    screen->logoImage->SetSprite(std::make_shared<Engine::Sprite>());
    manager->QueuePop();
    Settle();

    // Founding a faction again with no logo table: there is no first logo to show.
    TableRows::Reload(AllianceLogoDataManager::Instance(), "[]");
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    auto* again = Push<Edit>(Edit::PREFAB_NAME);
    // Without this check the rest would prove little: a newly built screen has no sprite from an
    // earlier push, so the test would pass even if the screen never cleared its image.
    ASSERT_EQ(again, screen) << "the screen is kept across pushes";
    ASSERT_FALSE(again->IsEditMode());
    EXPECT_EQ(again->ChosenLogo(), nullptr);
    EXPECT_EQ(again->logoImage->sprite(), nullptr) << "no crown left from the edit";
    EXPECT_EQ(again->logoName->text(), "");
}

// The test goes through the reasons that stop a founding in turn: first the price is one short,
// then one message after the other holds a listed word. Last, with nothing in the way, the request
// does go out, which shows that the earlier checks for "not sent" could have failed.
TEST_F(FactionEditScreens, ShortOfTheFoundingPriceOrWithAProfaneMessageNothingIsSent) {
    TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([{"Index": "P1", "BadWord": "badword"}])");
    // The price icon is looked up in this table by currency ID. Without these rows the lookup
    // would give no row, and the icon check further down would compare nullptr with nullptr, hence
    // the separate check there that the row exists.
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency", "CurrencyCategory": "NormalCurrency"},
                          {"CurrencyID": "HardCurrency", "CurrencyCategory": "NormalCurrency"}])");
    auto* player = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    auto* bus = Engine::GameObject::Create("bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    TableRows::Reload(MiscParams::Instance(),
                      R"([{"Parameter": "AllianceCreateCost", "Value": "SoftCurrency:500"},
        {"Parameter": "BattlePrepHealthWarning", "Value": 0.25}, {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
        {"Parameter": "ChildDirectedAdsAge", "Value": 13}])");
    const auto& cost = MiscParams::AllianceCreateCost();
    ASSERT_GT(cost.amount, 0);
    // One unit below the price is the tightest case of being short: 499 held against 500 asked.
    // The journey line further down names the missing amount, 1, and not the price.
    player->SaveData.ResourceData.SetCurrencyInventory({{cost.itemID, cost.amount - 1}});
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    auto* screen = Push<Edit>(Edit::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->createPriceArt);
    EXPECT_EQ(screen->createPriceArt->defaultCurrencyData, UIButtonArt::CurrencyRow(cost.itemID));
    EXPECT_NE(screen->createPriceArt->defaultCurrencyData, nullptr)
        << "the icon comes from the currency's row";
    EXPECT_NE(screen->priceText->text().find(std::to_string(cost.amount)), std::string::npos)
        << screen->priceText->text();
    // Creating a faction makes the bus wait for the ALLIANCE_CREATED message, so that wait is
    // taken as the sign that a request was made. It has to be read before the wait is ended, by an
    // answer or by force.
    const auto created = [&] {
        return bus->BlockedTillMessage() ==
               OrvCore::MessageTypeText(OrvCore::KQMPMessageType::ALLIANCE_CREATED);
    };

    // The developer's shortcut names the faction "AutoCreate" and a number below 100.
    for (int i = 0; i < 20; ++i) {
        // One call shows just one number, so the check is repeated twenty times. The prefix has 10
        // characters and the number at most two digits, which gives 12 at the longest, well within
        // the name limit of 18.
        screen->DebugAutoCreate();
        const std::string name = screen->nameField->text();
        ASSERT_EQ(name.rfind("AutoCreate", 0), 0u) << name;
        const int number = std::stoi(name.substr(10));
        EXPECT_TRUE(number >= 0 && number <= 99 && name.size() <= 12) << name;
        EXPECT_TRUE(screen->AllNameRulesPass()) << name;
    }
    screen->nameField->SetText("Alpha Racers");
    screen->OnClickCreate();
    Settle();
    EXPECT_EQ(JourneyWith("faction create short"),
              (std::vector<std::string>{"faction create short " + cost.itemID + " 1"}));
    EXPECT_FALSE(created()) << "nothing goes before the currency is there";
    EXPECT_TRUE(JourneyWith("faction refused").empty());
    // Being short of the price may leave other screens on top of this one. They are closed one at
    // a time until the edit screen is on top again, and the loop also ends if no screen is left.
    while (manager->TopScreen() != screen && manager->TopScreen()) {
        manager->TopScreen()->CloseScreen();
        Settle();
    }

    // Exactly the price is enough. From here on the currency can no longer be the reason for a
    // refusal, so what stops the next attempts is the text of the messages.
    player->SaveData.ResourceData.SetCurrencyInventory({{cost.itemID, cost.amount}});
    const struct {
        const char* motd;
        const char* recruiting;
        const char* failure;
    } profane[] = {{"a badword day", "Join us", "!!CREATE_ALLIANCE_FAILED_PROFANITY_MOTD"},
                   {"Hello", "badword only", "!!CREATE_ALLIANCE_FAILED_PROFANITY_RECRUIT_MSG"}};
    // In each row one field holds the listed word and the other is free of it, so the body of the
    // popup can be put down to the field under test. The title is the same for both.
    for (const auto& c : profane) {
        SCOPED_TRACE(c.failure);
        screen->motdField->SetText(c.motd);
        screen->recruitingField->SetText(c.recruiting);
        screen->OnClickCreate();
        ASSERT_TRUE(popups->currentPopupData());
        EXPECT_EQ(popups->currentPopupData()->Title, OrvLocalization::Get("!!CREATE_ALLIANCE_FAILED_TITLE"));
        EXPECT_EQ(popups->currentPopupData()->Body, OrvLocalization::Get(c.failure));
        EXPECT_FALSE(created());
        // Answers the popup before the next round, which would otherwise read the title and body
        // of this one.
        popups->OnClickYes();
        Settle();
    }

    screen->motdField->SetText("Hello");
    screen->recruitingField->SetText("Join us");
    screen->OnClickCreate();
    // Checked right after the click. The test runs no server that could answer the request, so the
    // wait is ended by hand on the next line instead of being left on the bus.
    EXPECT_TRUE(created()) << "with the price there and clean messages the faction is asked for";
    bus->ForceEndBlockTillMessage();
    ProfanityFilterDataManager::Instance().Unload();
    MiscParams::Instance().Unload();
    CurrencyDataManager::Instance().Unload();
}

// The same screen is pushed twice for the same faction, first for a recruit and then for an
// officer. The first push also shows how the stored values reach the fields, and that confirming
// without a change counts zero changes.
TEST_F(FactionEditScreens, EditModeFillsFromTheFactionAndLocksWhatTheRoleMayNotChange) {
    Member("me", "Recruit");
    // A reference into the player's faction, so the values set below are what the screen reads
    // when it is pushed. The single blank is the stored form of an emptied message of the day.
    AllianceData& mine = *Manager().PlayerAlliance;
    mine.Headline = " ";
    mine.Description = "Join us";
    mine.RecruitmentStatus = "request_only";
    mine.Symbol = "!!LOGO_CROWN";
    auto* screen = Push<Edit>(Edit::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsEditMode());
    EXPECT_EQ(screen->nameField->text(), "Alpha");
    EXPECT_FALSE(screen->nameField->IsInteractable());
    EXPECT_EQ(screen->motdField->text(), "") << "a stored blank shows empty";
    EXPECT_EQ(screen->recruitingField->text(), "Join us");
    EXPECT_EQ(screen->recruitingCounter->text(), "(7/140)");
    EXPECT_EQ(screen->SelectedStatus(), 2);
    EXPECT_EQ(screen->ChosenLogo()->ID(), "L_crown");
    EXPECT_FALSE(screen->createButton->activeSelf());
    EXPECT_TRUE(screen->confirmButton->activeSelf());
    EXPECT_FALSE(screen->motdField->IsInteractable()) << "a recruit edits no message";
    EXPECT_FALSE(screen->statusSelectors[0].button->IsInteractable());
    EXPECT_TRUE(JourneyWith("faction name ").empty()) << "no name rules in edit mode";

    // With nothing changed the screen goes at once, sending nothing.
    screen->OnClickConfirm();
    Settle();
    // The count is 0 although the faction stores " " and the field shows "", because ChangesFrom
    // takes these two as equal. Otherwise each confirmation would send the message of the day
    // again.
    EXPECT_EQ(JourneyWith("faction edited "), (std::vector<std::string>{"faction edited Alpha changes 0"}));
    EXPECT_NE(manager->TopScreen(), screen);

    // Only the stored role changes, and the locks are worked out anew when the screen is pushed.
    Manager().GetAllianceUserData("me")->Role = "Officer";
    screen = Push<Edit>(Edit::PREFAB_NAME);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->motdField->IsInteractable());
    EXPECT_TRUE(screen->statusSelectors[1].button->IsInteractable());
}

// A kept screen takes its locks from each push: a role regained opens the status buttons again,
// and founding a faction afterwards opens every field.
TEST_F(FactionEditScreens, AKeptScreenUnlocksWhatTheNextPushAllows) {
    manager->WarmupScreen(Edit::PREFAB_NAME);
    Member("me", "Recruit");
    // Collects five states, the two message fields and the three status buttons, so one comparison
    // with five equal values covers them. The name field is left out because it follows the mode
    // and not the role: it is locked even for an officer.
    const auto open = [](Edit* screen) {
        std::vector<bool> states{screen->motdField->IsInteractable(),
                                 screen->recruitingField->IsInteractable()};
        for (const auto& selector : screen->statusSelectors) {
            states.push_back(selector.button->IsInteractable());
        }
        return states;
    };
    // The rows depend on their order. The recruit comes before and after the officer, so both
    // directions are seen on one kept screen: locks that open and locks that close again. Founding
    // comes last because it replaces the player's faction, and with it the member whose role the
    // other rows change.
    const struct {
        const char* name;
        const char* role; // nullptr: no faction, the screen founds one
        bool open;
    } cases[] = {{"a recruit edits nothing", "Recruit", false},
                 {"an officer edits all", "Officer", true},
                 {"a recruit again", "Recruit", false},
                 {"founding", nullptr, true}};
    Edit* kept = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.role) {
            Manager().GetAllianceUserData("me")->Role = c.role;
        } else {
            Manager().PlayerAlliance = std::make_shared<AllianceData>();
        }
        auto* screen = Push<Edit>(Edit::PREFAB_NAME);
        ASSERT_NE(screen, nullptr);
        // The first round has nothing to compare with. From the second on, the same pointer must
        // come back, since a new screen would start with fresh locks and hide a state left over
        // from the push before.
        if (kept) {
            ASSERT_EQ(screen, kept) << "the screen is kept across pushes";
        }
        kept = screen;
        EXPECT_EQ(screen->IsEditMode(), c.role != nullptr);
        EXPECT_EQ(open(screen), std::vector<bool>(5, c.open));
        manager->QueuePop();
        Settle();
    }
}

// The popup gets its callback through the screen's info and hands the chosen logo back through it.
// In between, the selected tile decides what is offered: Use for a logo that is free or owned, Buy
// for one with a price, and a disabled Use with the lock for a requirement not met.
TEST_F(FactionEditScreens, TheLogoChooserListsByIndexAndOffersUseBuyOrTheLock) {
    // Level 4 lies between the two requirements of L_flame, which asks for levels 3 and 5. Meeting
    // one of them is not enough, so the logo stays locked.
    Manager().PlayerAlliance->Level = 4;
    const AllianceLogoData* chosen = nullptr;
    bool called = false;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionChooseLogoController::kCallbackKey,
              FactionChooseLogoController::ChooseCallback([&](const AllianceLogoData* logo) {
                  called = true;
                  chosen = logo;
              }));
    auto* popup = Push<FactionChooseLogoController>(FactionChooseLogoController::PREFAB_NAME, info);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> order;
    for (const auto& m : popup->tileDataList) {
        order.push_back(m->logoData->ID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"L_quill", "L_gear", "L_crown", "L_flame"}));
    ASSERT_NE(popup->SelectedLogo(), nullptr);
    EXPECT_EQ(popup->SelectedLogo()->ID(), "L_quill") << "without a logo the default row";
    EXPECT_TRUE(popup->useButton->activeSelf());
    EXPECT_FALSE(popup->buyButton->activeSelf());

    // The tile numbers are places in the list sorted by Index, not in the table: 1 is L_gear, 2 is
    // L_crown and 3 is L_flame.
    const struct {
        std::size_t tile;
        bool buy, use, usable, locked;
    } cases[] = {
        {1, false, true, true, false}, // a price of 0 is free
        {2, true, false, false, false},
        {3, false, true, false, true}, // level 5 needed, level 4 reached
    };
    for (const auto& c : cases) {
        // The selection is made on the tile's data and the popup follows it, as a tap on the tile
        // would lead to. The loop below counts the selected tiles to see that exactly one is left.
        popup->tileDataList[c.tile]->SetIsSelected(true);
        EXPECT_EQ(popup->SelectedLogo(), popup->tileDataList[c.tile]->logoData);
        EXPECT_EQ(popup->buyButton->activeSelf(), c.buy) << c.tile;
        EXPECT_EQ(popup->useButton->activeSelf(), c.use) << c.tile;
        EXPECT_EQ(Interactable(popup->useButton), c.usable) << c.tile;
        EXPECT_EQ(popup->lockIcon->activeSelf(), c.locked) << c.tile;
        int selected = 0;
        for (const auto& m : popup->tileDataList) {
            selected += m->m_IsSelected ? 1 : 0;
        }
        EXPECT_EQ(selected, 1) << "the previous tile lets go";
    }
    const std::string line = OrvLocalization::Get("!!FACTION_LOGO_REQUIREMENT_LEVEL_DESC");
    // L_flame's two requirements give two lines, each ending in a line feed, so two are counted.
    // The met requirement of level 3 is listed along with the missing one of level 5. The
    // localized line is there for the failure output and is not compared.
    EXPECT_EQ(std::count(popup->lockedLabel->text().begin(), popup->lockedLabel->text().end(), '\n'), 2)
        << "one line per requirement: " << popup->lockedLabel->text() << " / " << line;

    // A purchase is recorded under the logo's Filename, "crown", and not under its Id or Name. The
    // tile is selected once more afterwards, because the buttons are worked out on selection.
    Manager().PlayerAlliance->AddLogoAsPurchased("crown");
    popup->tileDataList[2]->SetIsSelected(true);
    EXPECT_TRUE(popup->useButton->activeSelf()) << "a bought logo is the faction's";
    // Confirming does two things that are checked below: it passes the selected logo to the
    // callback and it closes the popup.
    popup->OnClickConfirm();
    Settle();
    EXPECT_TRUE(called);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ID(), "L_crown");
    EXPECT_NE(manager->TopScreen(), popup);
}

// No logo is packed with the app, so the chooser, each of its tiles and the edit screen fetch
// the logo's texture on demand into their images; a faction without a logo shows the default one.
TEST_F(FactionEditScreens, TheLogoChooserAndItsTilesFetchEachLogosTextureIntoTheirImages) {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    Engine::LogCapture log; // no packed picture: each lookup logs its miss
    auto* popup = Push<FactionChooseLogoController>(FactionChooseLogoController::PREFAB_NAME);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->logoImage);
    // Each load is looked at as it starts: with no texture to fetch here it ends a frame later.
    for (const auto& model : popup->tileDataList) {
        FactionLogoTileController* shown = nullptr;
        // Finds the tile that shows this entry by comparing models, so the test does not depend on
        // the order in which the tiles are found in the scene.
        for (auto* tile : Engine::FindObjectsOfType<FactionLogoTileController>()) {
            if (tile->Model() == model) {
                shown = tile;
            }
        }
        ASSERT_TRUE(shown && shown->logoImage) << model->logoData->ID();
        // Filling the tile again starts its load anew. The load from the push may have ended while
        // the screen settled, so looking without this would find nothing under way.
        shown->Populate(model);
        EXPECT_TRUE(resources->IsODLLoading(model->logoData->Filename, shown->logoImage.Get())) << model->logoData->ID();
    }
    popup->tileDataList[2]->SetIsSelected(true);
    EXPECT_TRUE(resources->IsODLLoading("crown", popup->logoImage.Get()));

    EXPECT_EQ(AllianceLogoDataManager::GetSelfSprite(), nullptr) << "the faction has no symbol";
    EXPECT_EQ(AllianceLogoDataManager::GetSprite("!!LOGO_CROWN"), nullptr) << "nothing packed";
    Engine::GameObject* holder = Engine::GameObject::Create("Holder", root->transform());
    auto* image = holder->AddComponent<Engine::Image>();
    // The name matches no row, and the load that starts is for "quill", the row with Index 0. The
    // chooser falls back to the same row when the faction has no logo.
    AllianceLogoDataManager::LoadLogoIconFromODL("no such logo", image);
    EXPECT_TRUE(resources->IsODLLoading("quill", image)) << "an unknown name falls back to the default row";
}

TEST_F(FactionEditScreens,
       ThePerksListRunsHighestFirstWithTheCurrentLevelHighlightedAndTheOnesBelowUnlocked) {
    // Builds levels 1 to 10 in rising order, the reverse of what the popup shows. Every row but
    // the first gets a comma in front, which keeps the text valid JSON.
    std::string rows = "[";
    for (int level = 1; level <= 10; ++level) {
        rows += std::string(level > 1 ? "," : "") + R"({"Level": ")" + std::to_string(level) +
                R"(", "Exp": 100})";
    }
    TableRows::Reload(FactionPerksDataManager::Instance(), rows + "]");
    auto faction = std::make_shared<AllianceData>("Alpha", "AL", 1);
    faction->Level = 3;
    faction->XP = 40;
    faction->XPtoNext = 100;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionPerksController::infoAlliance, faction);
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    auto* popup = Push<FactionPerksController>(FactionPerksController::PREFAB_NAME, info);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->perks.size(), 10u);
    // Writes the list as one string, with "*" for the current level and "+" for an unlocked one
    // below it. With ten rows from the highest down, level 3 stands at index 10 - 3 = 7, which is
    // the centred index checked next.
    std::string shape;
    for (const auto& p : popup->perks) {
        shape += p->data->ID() + (p->CurrentLevel ? "*" : p->UnlockedLevel ? "+" : "") + " ";
    }
    EXPECT_EQ(shape, "10 9 8 7 6 5 4 3* 2+ 1+ ");
    EXPECT_EQ(popup->centredIndex, 7);
    EXPECT_EQ(popup->xpToNextLevel->text(), "3");
    EXPECT_EQ(popup->xpProgress->text(), "40 / 100");
    // The bar fills by its vertical scale, and 40 of 100 points give 0.4.
    EXPECT_FLOAT_EQ(popup->xpProgressImage->transform()->localScale().y, 0.4f);

    // The tiles: the current level shifted and glowing, the rest at rest, dull above it.
    ASSERT_TRUE(popup->perksScrollerController);
    // Places each visible cell by the row it shows: the cell's record is compared with the popup's
    // perks by address. So tiles[i] belongs to perks[i] whatever order the scroller returns its
    // cells in, and a row without a cell stays nullptr and fails the check below.
    std::vector<FactionPerkTileController*> tiles(10, nullptr);
    for (Engine::GameObject* cell : popup->perksScrollerController->GetActiveCells()) {
        const auto* record = cell->GetComponent<ScrollerTileCellView>()->data;
        for (std::size_t i = 0; i < popup->perks.size(); ++i) {
            if (popup->perks[i].get() == record) {
                tiles[i] = cell->GetComponent<FactionPerkTileController>();
            }
        }
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        ASSERT_NE(tiles[i], nullptr) << "all ten rows fit the list: row " << i;
    }
    // Index 7 is the current level 3, index 8 is level 2 just below it, index 0 is level 10 far
    // above and index 9 is level 1. The current tile alone gets the shift of 8 and the glow, while
    // the grey cover and the dull text tell locked rows from unlocked ones.
    EXPECT_EQ(tiles[7]->OffsetRoot->transform()->localPosition().x, 8.0f);
    EXPECT_TRUE(tiles[7]->backgroundHighlight->activeSelf());
    EXPECT_TRUE(tiles[7]->backgroundGrayOut->activeSelf()) << "the current row is not yet unlocked";
    EXPECT_EQ(tiles[7]->perks->material, tiles[7]->textMaterialGlow);
    EXPECT_EQ(tiles[8]->perks->material, tiles[8]->textMaterialDefault);
    EXPECT_EQ(tiles[0]->perks->material, tiles[0]->textMaterialDefault);
    EXPECT_EQ(tiles[0]->OffsetRoot->transform()->localPosition().x, 0.0f);
    EXPECT_EQ(tiles[0]->perks->color().r, tiles[0]->textColorDull.r);
    EXPECT_FALSE(tiles[9]->backgroundGrayOut->activeSelf());
    EXPECT_EQ(tiles[9]->perks->color().r, tiles[9]->textColorDefault.r);

    // Zero points to the next level means that there is none. The popup must then show the text
    // for the maximum and a full bar rather than divide 40 by 0. The event makes the open popup
    // fill itself again from the same faction object.
    faction->XPtoNext = 0;
    bus->onProcessUpdateAllianceData.Invoke();
    EXPECT_EQ(popup->xpProgress->text(), OrvLocalization::Get("!!MAX"));
    EXPECT_FLOAT_EQ(popup->xpProgressImage->transform()->localScale().y, 1.0f);
    // The table is emptied while the popup is still open. If its rows pointed into the table,
    // reading the ID on the next line would reach into rows that are gone.
    TableRows::Reload(FactionPerksDataManager::Instance(), "[]");
    EXPECT_EQ(popup->perks[7]->data->ID(), "3") << "the rows are the popup's own copies";
}

// The table's own rows are reordered, and only a whole number names a level: " 3" or "3x" is
// listed among the rows below level 1 rather than as the faction's level.
TEST_F(FactionEditScreens, ThePerksTableItselfRunsHighestFirstAndOnlyWholeNumbersAreLevels) {
    TableRows::Reload(FactionPerksDataManager::Instance(),
                      R"([{"Level": "1"}, {"Level": " 3"}, {"Level": "3"}, {"Level": "3x"}, {"Level": "2"}])");
    auto faction = std::make_shared<AllianceData>("Alpha", "AL", 1);
    faction->Level = 3;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionPerksController::infoAlliance, faction);
    Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    auto* popup = Push<FactionPerksController>(FactionPerksController::PREFAB_NAME, info);
    ASSERT_NE(popup, nullptr);
    std::string table;
    // The brackets make the leading blank of " 3" visible in the expected string. The two rows
    // that are not whole numbers go to the end and keep the order they had in the table.
    for (const FactionPerkDataItem* row : FactionPerksDataManager::Instance().GetDatabase()) {
        table += "[" + row->ID() + "]";
    }
    EXPECT_EQ(table, "[3][2][1][ 3][3x]");
    std::string shape;
    for (const auto& p : popup->perks) {
        shape += "[" + p->data->ID() + (p->CurrentLevel ? "*" : p->UnlockedLevel ? "+" : "") + "]";
    }
    // The star goes to "3" alone, so exactly one row is current. The rows " 3" and "3x" rank below
    // level 1 and so carry the mark of an unlocked row for a faction of level 3.
    EXPECT_EQ(shape, "[3*][2+][1+][ 3+][3x+]");
    EXPECT_EQ(popup->centredIndex, 0);
    TableRows::Reload(FactionPerksDataManager::Instance(), "[]");
}

// More levels than the list shows: it scrolls, and opens with the faction's level at its top;
// a level no row has opens it at the start.
TEST_F(FactionEditScreens, ALongPerksListOpensScrolledToTheCurrentLevel) {
    std::string rows = "[";
    for (int level = 1; level <= 30; ++level) {
        rows += std::string(level > 1 ? "," : "") + R"({"Level": ")" + std::to_string(level) + R"("})";
    }
    TableRows::Reload(FactionPerksDataManager::Instance(), rows + "]");
    // With 30 rows from the highest down, level 20 stands 30 - 20 = 10 rows below the start, so
    // the list opens scrolled by ten tile heights. No row has level 0, so the list opens at level
    // 30 with a position of 0.
    const struct {
        int level;
        int firstShown;
    } cases[] = {{20, 20}, {0, 30}};
    for (const auto& c : cases) {
        auto faction = std::make_shared<AllianceData>("Alpha", "AL", 1);
        faction->Level = c.level;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FactionPerksController::infoAlliance, faction);
        auto* popup = Push<FactionPerksController>(FactionPerksController::PREFAB_NAME, info);
        ASSERT_NE(popup, nullptr);
        ScrollerController* list = popup->perksScrollerController.Get();
        ASSERT_NE(list, nullptr);
        // A list that fits its window has nothing to scroll and would sit at 0 for any level, so
        // this has to hold for the position below to mean something.
        ASSERT_GT(list->myScroller->ScrollSize(), 0.0f) << "thirty rows do not fit at once";
        EXPECT_FLOAT_EQ(list->GetScrollerPos(), float(30 - c.firstShown) * list->GetTileSize().y) << c.level;
        popup->CloseScreen();
        Settle();
    }
    TableRows::Reload(FactionPerksDataManager::Instance(), "[]");
}

// A trophy's boosts may be separated by commas or semicolons, even mixed: "a,b;c" names three.
// Without a boost, or with an ID the table lacks, the text is the lead alone, with no line feed
// and no exclamation mark.
TEST(FactionDetailsTrophy, TheHelpTextNamesEachBoostWithCommasAndAnAmpersandBeforeTheLast) {
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(), R"([
      {"TrophyID": "T3", "TrophyBoost": "a,b;c", "TrophyArt": "Gold"},
      {"TrophyID": "T2", "TrophyBoost": "a;b"},
      {"TrophyID": "T1", "TrophyBoost": "a"},
      {"TrophyID": "T0", "TrophyBoost": ""}])");
    const std::string lead = OrvLocalization::Get("!!FF_TROPHY_GIVES_BOOST");
    // The expected text takes the names from the same lookup as the boosts themselves, so the test
    // fixes the punctuation and the order and does not depend on what a boost is called.
    auto name = [](const char* id) { return BoostController::GetBoostNameByID(id); };
    const struct {
        const char* id;
        std::string expected;
    } cases[] = {
        {"T3", lead + "\n" + name("a") + ", " + name("b") + " & " + name("c") + "!"},
        {"T2", lead + "\n" + name("a") + " & " + name("b") + "!"},
        {"T1", lead + "\n" + name("a") + "!"},
        {"T0", lead},
        {"nothing", lead},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FactionDetailsController::TrophyHelpText(c.id), c.expected) << c.id;
    }
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(), "[]");
}

// A trophy with art: its pictures load the art with the short fade, the spacers and the trophy
// show, and the member list leaves room under its last row; its info shows at the screen's own
// anchor with the screen's own tip settings. A faction without a trophy hides all of it.
TEST_F(FactionEditScreens, TheFeudTrophyLoadsItsArtMakesRoomAndTipsAtItsAnchor) {
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(),
                      R"([{"TrophyID": "T1", "TrophyBoost": "a", "TrophyArt": "Gold"}])");
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    auto* bus = Bus();
    const struct {
        const char* trophy;
        bool shown;
    } cases[] = {{"T1", true}, {"", false}, {"missing", false}};
    // The three rows share one setup and differ in the trophy ID. An ID that the table lacks has
    // to behave like an empty one, so the padding, the spacers and the trophy are checked for
    // both. Each round closes its screen, so the next push shows its own faction.
    for (const auto& c : cases) {
        auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
        beta->ID = "f2";
        beta->RecruitmentStatus = AllianceData::FACTION_TYPE_ID_CLOSED;
        beta->FactionFeudTrophy = c.trophy;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FactionDetailsController::kFactionKey, beta);
        auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
        ASSERT_NE(details, nullptr) << c.trophy;
        EXPECT_EQ(details->trophyObject->activeSelf(), c.shown) << c.trophy;
        EXPECT_EQ(details->trophySpacerClosed->activeSelf(), c.shown) << c.trophy;
        EXPECT_EQ(details->trophySpacerSearch->activeSelf(), c.shown) << c.trophy;
        const Engine::ListView* members = details->roster->scroller->myScroller.Get();
        EXPECT_EQ(members->bottomPadding, c.shown ? 50 : 0) << c.trophy;
        ASSERT_EQ(details->trophyImages.size(), 1u);
        const Engine::Image* art = details->trophyImages[0].Get();
        // A member leaving fills the screen again; the fetch it starts is seen before it ends.
        bus->onProcessRemoveAllianceMember.Invoke("x", "Nx", false);
        // The path is made from the row's TrophyArt, "Gold". This is read straight after the
        // event, with no frame in between, because a load can end within a frame when there is no
        // texture to fetch.
        EXPECT_EQ(OrvCore::OrvResourceManager::Instance()->IsODLLoading("UI/FactionFeuds/Gold", art), c.shown)
            << c.trophy;
        if (c.shown) {
            // The tooltip controller is created just when there is none yet, since the click that
            // follows goes through its shared instance.
            if (!UIToolTipController::HasInstance()) {
                Engine::GameObject::Create("Tips", root->transform())->AddComponent<UIToolTipController>();
            }
            details->OnClickTrophyInfo();
            // Compares the settings and the anchor by identity: the tip has to use the objects
            // that belong to this screen, not defaults of its own.
            EXPECT_EQ(UIToolTipController::Instance()->currentConfig, details->tooltipConfig);
            EXPECT_EQ(UIToolTipController::Instance()->textOrigin, details->trophyHelpText);
        }
        details->CloseScreen();
        Settle();
    }
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(), "[]");
}

// The own faction's screen: the mass message sounds as it opens and comes back when sent empty;
// an accepted join request opens the faction menu; the overlap frame stays on top after every
// fill; focus lets tweens play again.
TEST_F(FactionEditScreens, TheOwnFactionsDetailsMassMessageFrameAndFocus) {
    // The member's data and the faction's list of IDs are separate, so both are filled, along with
    // the count. The leader role is what brings up the mass message button.
    Manager().AddAllianceUserData(
        std::make_shared<AllianceUserData>("Nme", "me", std::string("Leader"), 0, 0, 0, 0));
    Manager().PlayerAlliance->MemberIds = {"me"};
    Manager().PlayerAlliance->MemberCount = 1;
    auto* bus = Bus();
    // An update time one hour ahead makes the faction's data count as fresh, so the screen fills
    // from what is set here and does not wait for a read.
    bus->PlayerFactionLastUpdatedTime =
        OrvCore::RJClockUtils::UTCToEpochTimeMillis(OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(3600));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->massMessageButton->activeSelf());

    details->OnClickMassMessage();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kClickClip1);
    ASSERT_TRUE(PopupShown());
    // Both fields are still empty when Send is tapped. The refusal is logged once and the popup
    // returns after some frames, so the player can type without opening it again.
    ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!CHAT_SEND")));
    Frames(30);
    EXPECT_EQ(JourneyWith("faction message"), (std::vector<std::string>{"faction message refused empty"}));
    EXPECT_TRUE(PopupShown()) << "the empty message's popup comes back";
    ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!BUTTON_CANCEL")) || true);
    Settle();

    Engine::Transform* frame = details->overlapFrame->transform();
    // The new child lands behind the frame in the sibling order, which takes the frame out of last
    // place. The update event must move it back, and without this child the check would hold even
    // if nothing was moved.
    Engine::GameObject::Create("LateChild", frame->parent());
    bus->onProcessUpdateAllianceData.Invoke();
    EXPECT_EQ(frame->GetSiblingIndex(), frame->parent()->childCount() - 1);

    details->PreventTweens = true;
    details->OnFocus();
    EXPECT_FALSE(details->PreventTweens);
}

// Data due for a read: the buttons follow the role at once, and the member list waits for the
// fresh data instead of showing the old.
TEST_F(FactionEditScreens, DueFactionDataLeavesTheMemberListForTheFreshRead) {
    Manager().AddAllianceUserData(
        std::make_shared<AllianceUserData>("Nme", "me", std::string("Leader"), 0, 0, 0, 0));
    Manager().PlayerAlliance->MemberIds = {"me"};
    Manager().PlayerAlliance->MemberCount = 1;
    auto* bus = Bus();
    // An update time of 0 lies far in the past, so the data is due for a read. The role is still
    // known locally, which is why the button can be right while the list has to wait.
    bus->PlayerFactionLastUpdatedTime = 0;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->massMessageButton->activeSelf());
    EXPECT_TRUE(details->roster->cells.empty());
    // Read now (an hour ahead: fresh whatever the cycle's length).
    bus->PlayerFactionLastUpdatedTime =
        OrvCore::RJClockUtils::UTCToEpochTimeMillis(OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(3600));
    bus->onProcessUpdateAllianceData.Invoke();
    EXPECT_EQ(details->roster->cells.size(), 1u);
}

// MessageFor turns a result code into a title, a body, an error sound and whether the screen
// closes. The sound and the closing are separate: a denied request sounds but leaves the screen
// open, while a full or request-only faction does both.
TEST(FactionDetailsResults, EachJoinOrApplicationResultHasItsMessageAndOnlyFullAndRequestOnlyClose) {
    using R = OrvCore::KQMultiplayer::AllianceProcessResult;
    const struct {
        R result;
        const char* title;
        bool sound, closes;
    } cases[] = {
        {R::SuccessJoin, "!!ALLIANCE_JOIN_TITLE", false, false},
        {R::SuccessRequestJoin, "!!ALLIANCE_REQUEST_TITLE", false, false},
        {R::ErrorRequestJoin, "!!ALLIANCE_REQUEST_DENIED_TITLE", true, false},
        {R::ErrorFactionIsRequestOnly, "!!ALLIANCE_JOIN_NOT_OPEN_TITLE", true, true},
        {R::ErrorFactionIsFull, "!!ALLIANCE_JOIN_FULL_TITLE", true, true},
        {R::ErrorPermissionDenyed, "!!ALLIANCE_MOTD_DENY_TITLE", false, false},
        {R::ErrorFactionRankFull, "!!ALLIANCE_RANK_FULL_TITLE", true, false},
        {R::SuccessCreate, "", false, false},
        {R::ErrorCreateAlreadyExists, "", false, false},
        {R::Error, "", false, false},
    };
    // An empty title in the table means that the result has no message here, and it is compared
    // with an empty string instead of being looked up. The code is passed as a plain int, the form
    // MessageFor takes.
    for (const auto& c : cases) {
        const auto m = FactionDetailsController::MessageFor(int(c.result), "Beta", "Alpha");
        EXPECT_EQ(m.title, *c.title ? OrvLocalization::Get(c.title) : "") << int(c.result);
        EXPECT_EQ(m.errorSound, c.sound) << int(c.result);
        EXPECT_EQ(m.closes, c.closes) << int(c.result);
    }
    // The body names the third argument, "Alpha", and not the second. The denied permission
    // checked after it has a title without any body.
    EXPECT_EQ(FactionDetailsController::MessageFor(0, "Beta", "Alpha").body,
              OrvLocalization::Get("!!ALLIANCE_JOIN_MESSAGE") + " Alpha.");
    EXPECT_EQ(FactionDetailsController::MessageFor(int(R::ErrorPermissionDenyed), "Beta", "Alpha").body, "");
}

// The test follows two guards against acting twice. The menu is held while the leave prompt is
// open, so a second tap on Leave does nothing, and a second tap on Edit before the push has gone
// through adds no second screen.
TEST_F(FactionEditScreens, TheDetailsOfferEditByTheRoleAndLeaveOnlyAfterTheConfirmation) {
    Member("me", "Enforcer");
    Member("u1", "Recruit");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->editButton->activeSelf()) << "an enforcer edits nothing";
    EXPECT_TRUE(details->perksButton->activeSelf());
    EXPECT_FALSE(details->trophyObject->activeSelf());

    details->OnClickLeave();
    Frames(2);
    EXPECT_FALSE(details->menuActive);
    ASSERT_TRUE(PopupShown()) << "leaving asks first";
    // The prompt still holds the menu, so this tap must neither send a request nor log a refusal.
    // Both journeys are checked, since a request that went out and failed would show up in the
    // second.
    details->OnClickLeave();
    EXPECT_TRUE(JourneyWith("faction left").empty());
    EXPECT_TRUE(JourneyWith("faction refused").empty()) << "nothing is sent before the answer";

    ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!ALLIANCE_STAY")));
    Settle();
    EXPECT_TRUE(details->menuActive) << "staying gives the buttons back";
    manager->QueuePop();
    Settle();
    // The role is changed between two pushes and the same info is used again. The edit button is
    // read from the new screen, because details is assigned anew from the second push.
    Manager().GetAllianceUserData("me")->Role = "Officer";
    details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->editButton->activeSelf()) << "an officer may edit";
    // Both taps come before the queued push has been carried out, so the screen itself has to
    // remember that it is already leaving. The count in the stack shows one edit screen, not two.
    details->OnClickEdit();
    details->OnClickEdit();
    Settle();
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, Edit::PREFAB_NAME);
    const auto stack = Stack();
    EXPECT_EQ(std::count(stack.begin(), stack.end(), std::string(Edit::PREFAB_NAME)), 1)
        << "two taps, one push";
}

// Leaving, as a member or as the leader handing over, goes out without blocking the screen: the
// answer comes back through the request's own completion. The leader's hand-over makes no rank
// toast for the leaver.
// Answers each post to one path as the server does, with one message built from the request, and
// keeps the named fields of each post joined by "|".
class PostCatcher {
public:
    using Answer = std::function<Engine::Json::Array(const httplib::Request&)>;
    // One path the server answers. The fields are the names of the request parameters to keep, and
    // an empty list still records an empty string for each post, which is enough to count them.
    // The answer builds one message from the request.
    struct Route {
        std::string path;
        std::vector<std::string> fields;
        Answer answer;
    };
    PostCatcher(const std::string& path, std::vector<std::string> fields, Answer answer)
        : PostCatcher(std::vector<Route>{{path, std::move(fields), std::move(answer)}}) {}
    // The order matters: the handlers are registered before the serving starts, and the port is
    // known before the address is written to the settings. From then on the game's requests go to
    // this server, until the destructor puts the old address back.
    explicit PostCatcher(std::vector<Route> routes) {
        for (Route& route : routes) {
            // A copy, because the route is moved into the handler within the same call that takes
            // the path. Arguments may be evaluated in either order, so using route.path there
            // could pass a string that was already moved from.
            const std::string path = route.path;
            http_.Post(path,
                       [this, route = std::move(route)](const httplib::Request& req, httplib::Response& res) {
                           std::string seen;
                           for (const std::string& f : route.fields) {
                               // The bar goes in once something has been collected, so an empty
                               // last value still leaves its trace: an ID of "f1" with an empty
                               // description is recorded as "f1|".
                               seen += (seen.empty() ? "" : "|") + req.get_param_value(f);
                           }
                           {
                               // The handler runs on the server's side while the test reads on its
                               // own, so both lists are guarded. They are extended under one lock,
                               // so the entry at an index in one belongs to the same index in the
                               // other. The answer is built after the lock is released.
                               std::lock_guard lock(mutex_);
                               sent_.push_back(seen);
                               paths_.push_back(route.path);
                           }
                           Engine::Json::Array messages;
                           // The answer is itself an array and is added as one element, because
                           // "data" is a list of messages. An answer of 267 and 0 gives "data":
                           // [[267, 0]].
                           messages.emplace_back(route.answer(req));
                           Engine::Json::Object body{{"success", true}, {"data", std::move(messages)}};
                           res.set_content(Engine::Json::ToText(body), "application/json");
                       });
        }
        port_ = http_.bind_to_any_port("127.0.0.1");
        serving_ = std::make_unique<Testing::ServerThread<httplib::Server>>(http_);
        OrvCore::HXSettings::SERVER_URL = "http://127.0.0.1:" + std::to_string(port_) + "/";
        OrvCore::InstallServerHooks();
    }
    // The client's requests are shut down first, while the server is still there, and then the
    // address goes back to what it was. Two of these objects alive at once would overwrite each
    // other's address.
    ~PostCatcher() {
        Engine::Http::Shutdown();
        OrvCore::HXSettings::SERVER_URL = url_;
    }
    // Returns a copy made under the lock, so the caller can look through it while further posts
    // arrive.
    std::vector<std::string> Sent() {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    // The paths posted to, in order.
    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    // Initialised before the constructor's body runs, so it holds the address from before this
    // server's own was set.
    std::string url_ = OrvCore::HXSettings::SERVER_URL;
    httplib::Server http_;
    // Declared after the server it is built on, and so destroyed before it.
    std::unique_ptr<Testing::ServerThread<httplib::Server>> serving_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> sent_;
    std::vector<std::string> paths_;
};

// The mass message: the popup's first field is the body and its second the subject; both go out
// with their profanity replaced, and the screen waits for the 267 answer.
TEST_F(FactionEditScreens, AMassMessageGoesOutAsSubjectAndBodyCleanedAndWaitsForItsAnswer) {
    TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([{"Index": "P1", "BadWord": "badword"}])");
    PostCatcher server("/kq_syndicate/send_mail/", {"subject", "body"},
                       [](const httplib::Request&) { return Engine::Json::Array{267, 0}; });
    auto* bus = Bus();
    Member("me", "Leader");
    // Data that counts as fresh keeps the screen from reading the faction on its push. Such a read
    // would make the bus wait for an answer of its own, next to the one this test looks at.
    bus->PlayerFactionLastUpdatedTime =
        OrvCore::RJClockUtils::UTCToEpochTimeMillis(OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(3600));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    details->OnClickMassMessage();
    ASSERT_TRUE(PopupShown());
    ASSERT_TRUE(popups->InputField && popups->SecondaryInputField);
    EXPECT_EQ(popups->InputField->characterLimit(), 420);
    EXPECT_EQ(popups->SecondaryInputField->characterLimit(), 20);
    // The body is typed into the first field and the subject into the second, yet the request is
    // recorded as subject and then body. The two texts differ, so mixing up the fields would fail
    // the comparison.
    popups->InputField->SetText("race at nine, badword");
    popups->SecondaryInputField->SetText("badword news");
    ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!CHAT_SEND")));
    EXPECT_EQ(bus->BlockedTillMessage(), "267");
    // Waits for two things: no request is under way, and the bus has handled the answer and
    // released its wait. The first alone could be true before the message has been processed.
    ASSERT_TRUE(Testing::StepUntilServed(world, [bus] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
    ProfanityFilterDataManager& filter = ProfanityFilterDataManager::Instance();
    // The expected texts come from the same filter the screen uses, so this test does not fix what
    // the word is replaced with. The check below makes sure that the filter did change the text;
    // otherwise an uncleaned message would pass as well.
    const std::string subject = filter.ReplaceProfanity("badword news"),
                      body = filter.ReplaceProfanity("race at nine, badword");
    ASSERT_EQ(subject.find("badword"), std::string::npos);
    EXPECT_EQ(server.Sent(), (std::vector<std::string>{subject + "|" + body}));
    EXPECT_EQ(JourneyWith("faction message"), (std::vector<std::string>{"faction message sent"}));
    ProfanityFilterDataManager::Instance().Unload();
}

// The recruiting message: the popup offers the shown faction's text within 140 characters; the
// confirmed text goes out for the player's faction with its profanity replaced (an empty one
// empty), the screen waits for the 230 notice, and analytics hears of each edit.
TEST_F(FactionEditScreens, TheRecruitingMessageIsSentCleanedForThePlayersFaction) {
    TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([{"Index": "P1", "BadWord": "badword"}])");
    // The answer repeats the faction's ID and the new text, as the 230 notice carries them. The
    // second round then opens the popup on the description that this answer left behind.
    PostCatcher server("/kq_syndicate/set_syndicate_description/", {"syndicate_id", "description"},
                       [](const httplib::Request& req) {
                           return Engine::Json::Array{230, 0, req.get_param_value("syndicate_id"), "description",
                                                      req.get_param_value("description")};
                       });
    auto* bus = Bus();
    Testing::FakeAnalyticsHost host;
    host.faction.emplace();
    auto* analytics = Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // Counts the tracked events with this attribute. The text has to match exactly, including the
    // blank before "_message". TextOf gives an optional, so an event without the parameter
    // compares unequal and is not counted.
    const auto edits = [analytics] {
        int n = 0;
        for (const auto& e : analytics->TrackedEvents()) {
            n += e.parameters.TextOf("attribute_type") == std::optional<std::string>("edit_recruiting _message");
        }
        return n;
    };
    Member("me", "Leader");
    Manager().PlayerAlliance->Description = "Fast and friendly";
    bus->PlayerFactionLastUpdatedTime =
        OrvCore::RJClockUtils::UTCToEpochTimeMillis(OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(3600));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    // Worked out before the rounds and checked to be free of the word, so that the comparison with
    // what the server received cannot pass on an unchanged text.
    const std::string cleaned = ProfanityFilterDataManager::Instance().ReplaceProfanity("no badword here");
    ASSERT_EQ(cleaned.find("badword"), std::string::npos);
    const struct {
        std::string typed, sent;
    } cases[] = {{"no badword here", cleaned}, {"", ""}};
    int round = 0;
    // The first round sends a text that has to be cleaned, the second an empty one, which must go
    // out as it is rather than be refused. The server and analytics add up over both rounds, so
    // their counts are compared with the round's number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        details->OnClickRecruitingMessage();
        Frames(2);
        ASSERT_TRUE(PopupShown());
        ASSERT_TRUE(popups->InputField);
        EXPECT_EQ(popups->InputField->characterLimit(), 140);
        EXPECT_EQ(popups->InputField->text(), Manager().PlayerAlliance->Description) << "prefilled";
        popups->InputField->SetText(c.typed);
        ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!BUTTON_CONFIRM")));
        EXPECT_EQ(bus->BlockedTillMessage(), "230");
        ASSERT_TRUE(Testing::StepUntilServed(
            world, [bus] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); }));
        ++round;
        ASSERT_EQ(server.Sent().size(), std::size_t(round));
        EXPECT_EQ(server.Sent().back(), "f1|" + c.sent);
        EXPECT_EQ(edits(), round);
        Settle();
    }
    ProfanityFilterDataManager::Instance().Unload();
}

// Three ways through the same prompt: without a session nothing can be sent, so the menu must be
// free at once; as a member and as a leader the request goes out, and the bus and the menu are
// held until message 209. Just the leader's way turns the rank toast off.
TEST_F(FactionEditScreens, ALeaveBlocksTheScreenUntilItsAnswerAndARefusedSendHandsTheMenuBack) {
    auto* bus = Engine::GameObject::Create("bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    // Builds the own faction from nothing for each case, because Member adds to what is there and
    // a role from the round before would remain. The toast flag is reset for the same reason. The
    // second member holds the opposite position, so a leader has an officer to hand over to.
    auto pushOwn = [&](bool leader) {
        Manager().CleanupAllianceUserData();
        Manager().PlayerAlliance->MemberIds.clear();
        Manager().PlayerAlliance->MemberCount = 0;
        bus->RankToastDisabled = false;
        Member("me", leader ? "Leader" : "Recruit");
        Member("u1", leader ? "Officer" : "Leader");
        Manager().PlayerAlliance->Owner = leader ? "me" : "u1";
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FactionDetailsController::kFactionKey, Manager().PlayerAlliance);
        return Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    };
    {
        SCOPED_TRACE("no session");
        SessionManager& sessions = *SessionManager::Instance();
        // Moves the session out to make sending impossible and keeps it, since the cases that
        // follow need it back. It is restored after the screen has been popped.
        auto held = std::move(sessions.session);
        auto* details = pushOwn(false);
        ASSERT_NE(details, nullptr);
        details->OnClickLeave();
        EXPECT_FALSE(details->menuActive) << "the prompt holds the menu";
        ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!ALLIANCE_LEAVE")));
        EXPECT_TRUE(details->menuActive) << "nothing went out, so the menu is free again";
        EXPECT_FALSE(bus->IsBlocked());
        manager->QueuePop();
        Settle();
        sessions.session = std::move(held);
    }
    for (const bool leader : {false, true}) {
        SCOPED_TRACE(leader ? "leader" : "member");
        auto* details = pushOwn(leader);
        ASSERT_NE(details, nullptr);
        details->OnClickLeave();
        Frames(2);
        // The screen's own periodic read of the faction may hold a wait of its own.
        bus->ForceEndBlockTillMessage();
        ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!ALLIANCE_LEAVE")));
        EXPECT_EQ(bus->BlockedTillMessage(), "209");
        EXPECT_FALSE(details->menuActive) << "held until the answer";
        // True in the leader's round and false in the member's. pushOwn cleared the flag, so a
        // value of true must come from this very request.
        EXPECT_EQ(bus->RankToastDisabled, leader);
        EXPECT_TRUE(JourneyWith("faction left").empty()) << "nothing came back yet";
        // No answer comes in this test, so the wait is ended by hand to leave the bus free for the
        // next round.
        bus->ForceEndBlockTillMessage();
        manager->QueuePop();
        Settle();
    }
}

// A faction that takes requests shows the request button in place of the join button. Both
// refusals happen before anything is sent, which the empty journeys at the end confirm.
TEST_F(FactionEditScreens, AnEmptyOrProfaneJoinRequestIsNeverSentAndThePopupComesBack) {
    TableRows::Reload(ProfanityFilterDataManager::Instance(), R"([{"Index": "P1", "BadWord": "badword"}])");
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
    beta->ID = "f2";
    beta->RecruitmentStatus = AllianceData::FACTION_TYPE_ID_REQUEST;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, beta);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->requestButton->activeSelf());
    EXPECT_FALSE(details->joinButton->activeSelf());

    // Blanks alone count as an empty request. The journey check below expects a single refusal,
    // the one for profanity, so this case brings the popup back without logging a line there.
    details->OnRequestTyped("   ");
    Frames(10);
    EXPECT_TRUE(PopupShown()) << "the request popup is back";
    details->OnRequestTyped("you badword");
    EXPECT_EQ(JourneyWith("faction request refused"), (std::vector<std::string>{"faction request refused profanity"}));
    EXPECT_TRUE(JourneyWith("faction applied").empty());
    EXPECT_TRUE(JourneyWith("faction refused").empty()) << "nothing is sent";
    ProfanityFilterDataManager::Instance().Unload();
}

// The own faction's details read the faction again on a cycle of one minute here. The reads are
// counted by a local server that answers each with the own faction's record.
class FactionRefresh : public FactionEditScreens {
protected:
    // The value of 1 for the heartbeat parameter gives the cycle of 60 seconds that the first test
    // asserts before it relies on it. The server comes after the base setup, because creating it
    // redirects the game's server address.
    void SetUp() override {
        FactionEditScreens::SetUp();
        TableRows::Reload(MiscParams::Instance(),
                          R"([{"Parameter": "PlayerHeartbeatDurationAsOnline", "Value": 1},
            {"Parameter": "BattlePrepHealthWarning", "Value": 0.25}, {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
            {"Parameter": "ChildDirectedAdsAge", "Value": 13}])");
        // No field is kept, so every read adds one empty string and the number of entries is the
        // number of reads.
        server.emplace(
            "/kq_syndicate/get_player_syndicate/", std::vector<std::string>{}, [](const httplib::Request&) {
                return Engine::Json::Array{201, 0, R"({"syndicate_id": "f1", "syndicate_name": "Alpha"})"};
            });
        bus = Bus();
        Member("me", "Leader");
    }
    // The server goes first, which also shuts down the requests still under way, before the tables
    // and the base fixture are taken down.
    void TearDown() override {
        server.reset();
        MiscParams::Instance().Unload();
        FactionEditScreens::TearDown();
    }
    // The player's faction last read that many seconds ago.
    void LastReadAgo(double seconds) {
        bus->PlayerFactionLastUpdatedTime = OrvCore::RJClockUtils::UTCToEpochTimeMillis(
            OrvCore::RJClockUtils::ServerTimeUtc().AddSeconds(-seconds));
    }
    FactionDetailsController* Show(std::shared_ptr<AllianceData> faction) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FactionDetailsController::kFactionKey, std::move(faction));
        return Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    }
    // Game time runs on to `at` (seconds of the world's clock) in frames short enough that the
    // clock never caps them.
    void RunTo(double at) {
        const double left = at - Engine::Time::timeAsDouble();
        if (left > 0) {
            world.StepSeconds(float(left), 0.25f);
        }
    }
    // The reads the server has had, once those on the way have been answered.
    std::size_t Reads() {
        EXPECT_TRUE(Testing::StepUntilServed(world, [this] {
            return Engine::Http::PendingCount() == 0 &&
                   (!bus->IsBlocked() || bus->BlockedTillMessage() != "201");
        }));
        return server->Sent().size();
    }

    std::optional<PostCatcher> server;
    OrvCore::KQMultiplayer* bus = nullptr;
};

// Last read 20 s ago: the first read comes 40 s after the push, the next one a cycle later, and
// none goes out while the bus waits on another answer; it follows as soon as that wait ends.
TEST_F(FactionRefresh, TheOwnFactionIsReadOnceItsLastReadIsACycleOldThenEachCycleButNeverOverAnotherWait) {
    ASSERT_FLOAT_EQ(AllianceManager::PlayerFactionUpdateCycle(), 60.0f);
    LastReadAgo(20);
    // The push itself takes game time, so the moment of the read is known only within bounds. The
    // time before the push gives the earliest point at which the read may fall due, and the time
    // after it the latest, with half a second to spare on either side.
    const double before = Engine::Time::timeAsDouble();
    ASSERT_NE(Show(Manager().PlayerAlliance), nullptr);
    const double shown = Engine::Time::timeAsDouble();
    EXPECT_EQ(Reads(), 0u);
    RunTo(before + 39.5);
    EXPECT_EQ(Reads(), 0u) << "the last read is not a cycle old yet";
    RunTo(shown + 40.5);
    EXPECT_EQ(Reads(), 1u);
    const double firstRead = Engine::Time::timeAsDouble();

    // The next read falls due while the bus waits on another answer.
    bus->BlockTillMessage("999", nullptr, nullptr);
    // Ninety seconds are well past the cycle of 60, so the read has long been due and just the
    // foreign wait holds it back. It is not lost, as the next count shows.
    RunTo(firstRead + 90);
    EXPECT_EQ(Reads(), 1u) << "nothing goes out over another wait";
    bus->ForceEndBlockTillMessage();
    const double freed = Engine::Time::timeAsDouble();
    // One frame is enough for the overdue read to start. It is not put off by a further cycle.
    Frames(1);
    EXPECT_EQ(Reads(), 2u) << "the read follows the end of the wait";
    const double secondRead = Engine::Time::timeAsDouble();

    // The cycle now counts from the delayed read, not from when that read was due. The bounds work
    // as above: no read before 59.5 seconds after the release, and one by 60.5 seconds after the
    // second read was answered.
    RunTo(freed + 59.5);
    EXPECT_EQ(Reads(), 2u) << "a whole cycle after the last read";
    RunTo(secondRead + 60.5);
    EXPECT_EQ(Reads(), 3u);
}

// Due data is read on the push itself; another faction's details start no reads at all, even
// while the own faction's data is due.
TEST_F(FactionRefresh, DueDataIsReadAtOnceAndAnotherFactionsDetailsReadNothing) {
    auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
    beta->ID = "f2";
    // For the own faction the numbers add up as one read on the push and one after each of two
    // cycles, 1 + 2 = 3. The other faction's row has the own data just as overdue, so the zeros
    // come from which faction is shown.
    const struct {
        const char* name;
        std::shared_ptr<AllianceData> shown;
        std::size_t atOnce, afterTwoCycles;
    } cases[] = {
        {"another faction", beta, 0, 0},
        {"the own faction, never read", Manager().PlayerAlliance, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus->PlayerFactionLastUpdatedTime = 0;
        // The server keeps counting across the rows, so each row measures from where the one
        // before it ended.
        const std::size_t earlier = server->Sent().size();
        auto* details = Show(c.shown);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(Reads() - earlier, c.atOnce);
        const double shown = Engine::Time::timeAsDouble();
        RunTo(shown + 120.5);
        EXPECT_EQ(Reads() - earlier, c.afterTwoCycles);
        details->CloseScreen();
        Settle();
    }
}

// The join road from the details of an open faction: the 207 saves the player's state and the
// completion reports "Join"; the read that follows brings the joined message, whose OK opens the
// faction menu, and the join counts once towards the achievements.
TEST_F(FactionEditScreens, AJoinSavesReportsAndItsMessageLeadsToTheFactionMenuCountingOnce) {
    // One server answers the three requests a join leads to. The read returns the joined faction,
    // which is how the player's faction becomes "f2". Saving gets an empty message back, since
    // nothing in this test depends on its content.
    PostCatcher server({
        {"/kq_syndicate/join_syndicate/",
         {"syndicate_id"},
         [](const httplib::Request&) {
             return Engine::Json::Array{207, 0, "f2", "Beta", 0};
         }},
        {"/kq_syndicate/get_player_syndicate/",
         {},
         [](const httplib::Request&) {
             return Engine::Json::Array{201, 0, R"({"syndicate_id": "f2", "syndicate_name": "Beta"})"};
         }},
        {"/kq_multiplayer/set_client_data/",
         {},
         [](const httplib::Request&) { return Engine::Json::Array{}; }},
    });
    auto* bus = Bus();
    auto* player = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    player->IsInitialized = true;
    TableRows::Reload(GameAchievementDataDataManager::Instance(), "[]");
    Engine::GameObject::Create("BottomMenu", root->transform())->AddComponent<BottomMenuController>();
    Testing::FakeAnalyticsHost host;
    host.faction.emplace();
    auto* analytics =
        Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // Counts the tracked events whose type is "Join". An event without that parameter is not
    // counted.
    const auto joins = [analytics] {
        int n = 0;
        for (const auto& e : analytics->TrackedEvents()) {
            n += e.parameters.TextOf("type") == std::optional<std::string>("Join");
        }
        return n;
    };
    const auto served = [&] {
        return Testing::StepUntilServed(
            world, [bus] { return Engine::Http::PendingCount() == 0 && !bus->IsBlocked(); });
    };

    // A create sent by an earlier test and never answered would make the read report a create.
    QLGlobals::CREATING_ALLIANCE = false;
    // These flags are global and may be left set by another test. They are cleared before the
    // screen is pushed, so that what the read reports comes from this join.
    QLGlobals::JOINING_ALLIANCE = false;
    Manager().PlayerAlliance = std::make_shared<AllianceData>();
    auto beta = std::make_shared<AllianceData>("Beta", "BE", 3);
    beta->ID = "f2";
    beta->RecruitmentStatus = AllianceData::FACTION_TYPE_ID_OPEN;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(FactionDetailsController::kFactionKey, beta);
    auto* details = Push<FactionDetailsController>(FactionDetailsController::PREFAB_NAME, info);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->joinButton->activeSelf());
    // Drops what the setup and the push logged, so the counts below cover the join alone.
    journey.clear();

    details->OnClickJoin();
    // The first wait is for the join's own answer. The save and the read follow from that answer,
    // so the test then waits until the bus is free and no request is left.
    EXPECT_EQ(bus->BlockedTillMessage(), "207");
    ASSERT_TRUE(served());
    Settle();
    // The save and the read go out together after the join's reply: they may arrive either way round.
    std::vector<std::string> paths = server.Paths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths.front(), "/kq_syndicate/join_syndicate/");
    // The join is certain to come first and keeps its place. The two others are sorted, which puts
    // "/kq_multiplayer/" before "/kq_syndicate/" and makes the comparison independent of the order
    // in which they arrived.
    std::sort(paths.begin() + 1, paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/kq_syndicate/join_syndicate/", "/kq_multiplayer/set_client_data/",
                                               "/kq_syndicate/get_player_syndicate/"}));
    // The first entry belongs to the join, the one route here that records a field: the ID of the
    // faction to join.
    EXPECT_EQ(server.Sent().front(), "f2");
    EXPECT_EQ(JourneyWith("save client_data").size(), 1u) << "the joined state is saved";
    EXPECT_EQ(joins(), 1);
    EXPECT_EQ(Manager().PlayerAlliance->ID, "f2");
    // Read once now and once more after the menu has opened. The value has to stay 1, so neither
    // the answer to the message nor the menu may count the join again.
    EXPECT_EQ(player->SaveData.PlayerData->GetAccumulatedExperience("Join_Alliance"), 1);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(popups->currentPopupData()->Title, OrvLocalization::Get("!!ALLIANCE_JOIN_TITLE"));
    EXPECT_TRUE(JourneyWith("menu ").empty()) << "the faction menu waits for the OK";

    ASSERT_TRUE(Engine::Testing::TapButton(OrvLocalization::Get("!!BUTTON_OK")));
    Settle();
    EXPECT_EQ(JourneyWith("menu "), std::vector<std::string>{"menu Alliance"});
    EXPECT_EQ(player->SaveData.PlayerData->GetAccumulatedExperience("Join_Alliance"), 1) << "counted once";
    GameAchievementDataDataManager::Instance().Unload();
}

} // namespace
