// The settings menu and the credits: volumes read from the store (1 when never stored, 0 is the
// mixer's floor), written only after a move; the social unlink asks only while linked and clears
// the flag whatever the server answered; the legal links open only when set; the version label.
// The credits: the blank lines around the table, the row defaults, the loop in the frame the list
// is clamped, no loop without a forward speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/components/AudioMixer.h"
#include "engine/objects/Methods.h"
#include "engine/platform/Application.h"
#include "engine/platform/PushKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "home/CreditsScreen.h"
#include "home/MoreMenuController.h"
#include "home/widgets/CreditsDataManager.h"
#include "server/HXSettings.h"
#include "session/AgeFeaturesDataManager.h"
#include "session/player/QFPlayerData.h"

namespace {

using namespace MenusTest;

// Opens the menu through the screen stack, as the game does, against a real settings store and
// mixer. Social login and unlinking are static function hooks that a test sets to play the server,
// so the outcome of a test depends on what was set before the menu opened or before the next
// frame.
class SettingsMenu : public MenusFixture {
protected:
    // The store is emptied so that each test starts with volumes that were never stored. The mixer
    // is shared and one test drives it down to its floor, so it is put back to 0 as well.
    void SetUp() override {
        MenusFixture::SetUp();
        Engine::SettingsStore::DeleteAll();
        Engine::AudioMixer::Master().SetFloat("sfxVol", 0);
    }
    // The hooks capture locals of the test by reference and must not outlive it. The address, the
    // support counters and the playing flag are shared too; the base class is torn down last.
    void TearDown() override {
        MoreMenuController::socialLoggedIn = nullptr;
        MoreMenuController::unlinkAccount = nullptr;
        OrvCore::HXSettings::PRIVACY_URL.clear();
        Engine::SupportKit::Reset();
        Engine::Application::SetIsPlaying(true);
        MenusFixture::TearDown();
    }
    // The result is null when the menu did not open, so callers assert on it before use. The extra
    // frames let the opened menu update before it is read.
    MoreMenuController* Open() {
        manager->QueuePush(MoreMenuController::PREFAB_NAME);
        Settle();
        Frames(2);
        return manager->GetScreen<MoreMenuController>();
    }
    // Counts the journey's lines about saved volumes, which makes a second write visible even when
    // it stores the same value.
    std::size_t Saved() const { return JourneyWith("settings volume").size(); }
};

TEST_F(SettingsMenu, VolumesComeFromTheStoreAndAreWrittenOnlyAfterAMove) {
    MoreMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->mSliderSFX->value(), 1.0f) << "never stored: full";
    EXPECT_FLOAT_EQ(menu->mSliderMusic->value(), 1.0f);
    EXPECT_FLOAT_EQ(*Engine::AudioMixer::Master().GetFloat("sfxVol"), 0.0f);
    // This is the step that leaving the menu takes. Called before any slider has moved, it must
    // not turn the default of 1 into a stored value.
    menu->SaveVolumeSettings();
    EXPECT_FALSE(Engine::SettingsStore::HasKey("SFX_Volume")) << "leaving unmoved writes nothing";

    // A slider at 0 goes to -144 in the mixer at once, while the store is written only when the
    // menu closes.
    menu->mSliderSFX->SetValue(0.0f);
    EXPECT_FLOAT_EQ(*Engine::AudioMixer::Master().GetFloat("sfxVol"), -144.0f);
    manager->QueuePop();
    Settle();
    // The fallback of -1 keeps a stored 0 apart from a missing key. The single journey line below
    // shows that the unmoved music volume was not written.
    EXPECT_FLOAT_EQ(Engine::SettingsStore::GetFloat("SFX_Volume", -1), 0.0f);
    EXPECT_EQ(JourneyWith("settings volume"), (std::vector<std::string>{"settings volume sfx saved"}));

    // Opened again: the stored zero, and nothing new written on leaving.
    menu = Open();
    ASSERT_NE(menu, nullptr);
    // Zero is a valid stored value and must not be read as "never stored". Filling the slider from
    // the store must not count as a move either, or leaving would save again.
    EXPECT_FLOAT_EQ(menu->mSliderSFX->value(), 0.0f);
    manager->QueuePop();
    Settle();
    EXPECT_EQ(Saved(), 1u);
}

TEST_F(SettingsMenu, TheUnlinkAsksOnlyWhileLinkedAndClearsTheFlagWhateverTheServerAnswered) {
    bool linked = false;
    MoreMenuController::socialLoggedIn = [&linked] { return linked; };
    std::function<void(bool)> pending;
    // The hook keeps the callback instead of answering, so the test decides when the server
    // replies and with what.
    MoreMenuController::unlinkAccount = [&pending](std::function<void(bool)> done) { pending = std::move(done); };
    MoreMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    player->SaveData.PlayerData->UsingFacebook = true;

    menu->OnFacebookLogoutButtonClicked();
    EXPECT_EQ(popups->currentPopupData(), nullptr) << "not linked: no prompt";

    linked = true;
    // This is the player's yes to the prompt, called directly. The flag is cleared when the reply
    // arrives, so nothing is checked before the callback is run.
    menu->OnLogoutConfirmed();
    ASSERT_TRUE(pending);
    pending(false);
    EXPECT_FALSE(player->SaveData.PlayerData->UsingFacebook) << "a refused unlink still clears the flag";
    // The flag is raised again, since the refused unlink has just cleared it and the accepted one
    // would otherwise prove nothing.
    player->SaveData.PlayerData->UsingFacebook = true;
    menu->OnLogoutConfirmed();
    pending(true);
    EXPECT_FALSE(player->SaveData.PlayerData->UsingFacebook);
}

// The social buttons follow the login, and an underage player sees only the age-gate button.
TEST_F(SettingsMenu, UnderagePlayersSeeTheAgeGateButtonInsteadOfTheSocialOnes) {
    bool linked = false;
    MoreMenuController::socialLoggedIn = [&linked] { return linked; };
    MoreMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    struct Case {
        bool underage, linked, login, logout, ageGate;
    };
    // Being underage outweighs the login: with both set, only the age gate shows. Otherwise
    // exactly one of login and logout is visible.
    for (const Case& c : {Case{false, false, true, false, false}, Case{false, true, false, true, false},
                          Case{true, false, false, false, true}, Case{true, true, false, false, true}}) {
        Engine::SettingsStore::SetInt(AgeFeaturesDataManager::UNDERAGE_PLAY_PREF_KEY, c.underage ? 1 : 0);
        linked = c.linked;
        // The menu reads the age flag and the login while it updates, so a frame has to pass
        // before the buttons follow.
        Frames(1);
        SCOPED_TRACE(testing::Message() << "underage " << c.underage << ", linked " << c.linked);
        EXPECT_EQ(menu->facebookLoginButton->gameObject()->activeSelf(), c.login);
        EXPECT_EQ(menu->facebookLogoutButton->gameObject()->activeSelf(), c.logout);
        EXPECT_EQ(menu->ageGateButton->gameObject()->activeSelf(), c.ageGate);
    }
}

TEST_F(SettingsMenu, LegalLinksOpenOnlyWhenSetAndTheVersionIsTheApplicationsOffAndroid) {
    MoreMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The list of opened addresses grows over the whole run, so the test compares with its length
    // at the start.
    const std::size_t before = Engine::Application::openedURLs().size();
    menu->OnPrivacyPolicyClick();
    EXPECT_EQ(Engine::Application::openedURLs().size(), before) << "no address set";
    OrvCore::HXSettings::PRIVACY_URL = "https://example.org/privacy";
    menu->OnPrivacyPolicyClick();
    ASSERT_EQ(Engine::Application::openedURLs().size(), before + 1);
    EXPECT_EQ(Engine::Application::openedURLs().back(), "https://example.org/privacy");
    EXPECT_EQ(menu->mVersionNo->text(), Engine::Application::version()) << "no manifest here to give figures";
}

TEST_F(SettingsMenu, HelpCarriesThePlayersFieldsAndIsIgnoredInAPreview) {
    // The player's name is read when the menu opens, so the fields are set first and the log
    // capture starts before the opening too.
    Player().ID = "P77";
    Player().MultiplayerPlayerName = "Vella Brant";
    Engine::LogCapture log;
    MoreMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(log.Contains("UpdateUserInfo Name: Vella Brant"));
    EXPECT_EQ(menu->UserName->text(), "Vella Brant");

    menu->OnHelpButtonClicked();
    ASSERT_EQ(Engine::SupportKit::faqsShown(), 1);
    // Each field is a pair of a type mark and a text, so even the level goes out as "1" with the
    // mark "n". For the spend bucket only the mark is checked.
    const Engine::SupportKit::CustomFields& fields = Engine::SupportKit::lastFAQFields();
    using Field = std::pair<std::string, std::string>;
    EXPECT_EQ(fields.at("player_id"), Field("sl", "P77"));
    EXPECT_EQ(fields.at("player_name"), Field("sl", "Vella Brant"));
    EXPECT_EQ(fields.at("player_level"), Field("n", "1"));
    EXPECT_EQ(fields.at("client_version"), Field("sl", Engine::Application::version()));
    EXPECT_EQ(fields.at("spend_bucket").first, "ml");

    Engine::Application::SetIsPlaying(false);
    menu->OnHelpButtonClicked();
    EXPECT_EQ(Engine::SupportKit::faqsShown(), 1) << "an editor preview files no issue";
}

TEST_F(SettingsMenu, ThePanelReachesTheShowAndHideStepsByName) {
    MoreMenuController* menu = Open();
    ASSERT_NE(menu, nullptr);
    // The button is hidden by hand first, so seeing it again proves that the show step ran and
    // found the dismissed warning.
    menu->showWarningButtonObj->SetActive(false);
    Player().DisableWarnings[0] = true;
    // The step is found by its name at run time. Renaming the method would still compile, and this
    // expectation is what would fail.
    EXPECT_TRUE(Engine::Methods::Call(*menu, "MenuShowFunc"));
    EXPECT_TRUE(menu->showWarningButtonObj->activeSelf()) << "a show re-reads the dismissed warnings";

    menu->mSliderSFX->SetValue(0.5f);
    EXPECT_TRUE(Engine::Methods::Call(*menu, "MenuHideFunc"));
    EXPECT_FLOAT_EQ(Engine::SettingsStore::GetFloat("SFX_Volume", -1), 0.5f)
        << "a hide saves the moved volume";
}

// Each test loads its own table into the shared manager, so it is unloaded before the base class
// is torn down.
class Credits : public MenusFixture {
protected:
    void TearDown() override {
        CreditsDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // The table is loaded before the screen is pushed, because the screen builds its list of tiles
    // from it on opening.
    CreditsScreen* Open(const std::string& table) {
        CreditsDataManager::Instance().Unload();
        CreditsDataManager::Instance().Load(std::string(table));
        manager->QueuePush(CreditsScreen::PREFAB_NAME);
        Settle();
        return manager->GetScreen<CreditsScreen>();
    }
};

TEST_F(Credits, BlankLinesFrameTheRowsWhoseDefaultsAreWhiteOnBlackAt30) {
    CreditsScreen* screen = Open(R"([{"ID": "a", "Credit": "Line"}])");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->creditsTileList.size(), 3u);
    // The blank lines are as high as the view, so the credits begin just out of sight below it and
    // leave it completely before the loop.
    const float view = screen->scrollRectTransform->rect().height;
    EXPECT_FLOAT_EQ(screen->creditsTileList.front()->height(), view);
    EXPECT_FLOAT_EQ(screen->creditsTileList.back()->height(), view);
    const CreditsTileData& line = *screen->creditsTileList[1];
    EXPECT_FLOAT_EQ(screen->creditsTileList[1]->height(), 40.0f) << "30 high plus 10 spacing";
    EXPECT_EQ(line.color.r, 1.0f);
    EXPECT_EQ(line.outlineColor.r, 0.0f);
    EXPECT_EQ(line.outlineColor.a, 1.0f);
}

TEST_F(Credits, AnEmptyTableScrollsAndLoopsInTheFrameItIsClampedAndNoSpeedNeverLoops) {
    Engine::LogCapture log;
    CreditsScreen* screen = Open("[]");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Credits.json has no credits lines"));
    ASSERT_EQ(screen->creditsTileList.size(), 2u) << "the two blank lines";
    const float end = screen->scrollerController->myScroller->ScrollSize();
    ASSERT_GT(end, 0.0f);
    // A hundred calls of one second each leave the position where it was, and standing still must
    // not count as reaching the end.
    screen->scrollSpeed = 0;
    for (int i = 0; i < 100; ++i) {
        screen->Scroll(1.0f);
    }
    EXPECT_EQ(screen->loops, 0);
    screen->scrollSpeed = 100;
    // Each call moves 100. The loop stops while one more step would reach the end: with an end at
    // 250 it stops at 200, and the next call is the one that is clamped.
    while (screen->scrollerController->GetScrollerPos() + 100 < end) {
        screen->Scroll(1.0f);
    }
    EXPECT_EQ(screen->loops, 0);
    screen->Scroll(1.0f); // past the end: clamped, so back to the top at once
    EXPECT_EQ(screen->loops, 1);
    EXPECT_FLOAT_EQ(screen->scrollerController->GetScrollerPos(), 0.0f);
}


// The first credit line is told once, when its top comes up through the view's bottom edge (it
// starts a blank view's height and one gap below it), and counts as shown once wholly inside.
TEST_F(Credits, TheFirstLineIsToldOnceWhenItsTopEntersTheViewAndShownOnceWhollyIn) {
    CreditsScreen* screen = Open(R"([{"ID": "a", "Credit": "First"}, {"ID": "b", "Credit": "Second"}])");
    ASSERT_NE(screen, nullptr);
    // Opening the screen may already have moved the list, and the distances below are counted from
    // 0.
    screen->scrollerController->SetScrollerPos(0);
    std::vector<std::string> told;
    const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
        if (line.starts_with("credits first line ")) {
            told.push_back(line);
        }
    });
    screen->scrollSpeed = 100;
    screen->Scroll(0.1f); // 10: the gap below the view is not crossed yet
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(screen->FirstLineShown());
    screen->Scroll(0.15f); // 25: the top is in
    EXPECT_EQ(told, std::vector<std::string>{"credits first line First"});
    EXPECT_FALSE(screen->FirstLineShown()) << "40 high, only 5 of it in view";
    // With 5 of the line in view at 25, its top lies at 20 and its foot at 60, so 65 is the first
    // stop that holds it whole.
    screen->Scroll(0.4f); // 65: wholly in
    EXPECT_TRUE(screen->FirstLineShown());
    screen->Scroll(1.0f);
    EXPECT_EQ(told.size(), 1u) << "told once";
    // The listener writes to a local vector, so it is removed before that vector is gone.
    Engine::Journey::lineLogged().Unsubscribe(listening);
}

} // namespace
