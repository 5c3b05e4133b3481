/*
 * Drives the language popup from its list of toggles to the reload of the game. The fixture
 * registers a small hand-built layout under the name "language", pushes it through the screen
 * manager and keeps the screen that results. The tests pick a toggle by its label, press OK and
 * answer the prompt by tapping its button. What they check is the current language, the stored
 * setting and a static count of reloads; that count outlives a test, so it is compared with its
 * value at the start.
 */
#include <filesystem>

#include "core/data/Language.h"
#include "core/data/LanguageCode.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/ScreenCapture.h"
#include "home/SwitchLanguageScreen.h"
#include "session/SessionManager.h"
#include "ui/UiPartsTesting.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/text/OrvRichGlyphLabel.h"

using namespace ScreensTest;
using OrvCore::PopupPriority;

namespace {

// The language popup with a toggle list of EN, JA and KO, KO excluded by the layout.
class LanguageScreen : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The language is static and one of the tests leaves it at JA, so it is set back before
        // the popup is built and selects its current entry.
        Language::SwitchLanguage(LanguageCode::EN);
        world.AddScene("AppReloadScene", nullptr);
        Engine::GameObject::Create("SessionManager")->AddComponent<SessionManager>()->session =
            std::make_unique<Session>();
        // Registered as a function, so a later push builds a fresh screen; the last test relies on
        // this after destroying the first one.
        Engine::Resources::RegisterTemplate("Test/language", [] {
            Engine::GameObject* root = ScreenLayout::ScreenRoot("SwitchLanguage");
            Engine::GameObject* frameRoot = ScreenLayout::Fill("FrameRoot", root->transform());
            Engine::GameObject* content = ScreenLayout::Box("Content", root->transform(), {0, 0}, {800, 900});
            Engine::GameObject* list =
                ScreenLayout::Box("Toggles", content->transform(), {0, 100}, {700, 600});
            auto* group = list->AddComponent<Engine::ToggleGroup>();
            Engine::GameObject* tmpl = ScreenLayout::Box("Toggle", content->transform(), {0, 0}, {600, 120});
            ScreenLayout::Paint(tmpl, Engine::Color(0.3f, 0.3f, 0.4f));
            auto* toggle = tmpl->AddComponent<Engine::Toggle>();
            auto* label = ScreenLayout::Box("Name", tmpl->transform(), {0, 0}, {580, 100})
                              ->AddComponent<RGlyph::OrvRichGlyphLabel>();
            label->SetFontSize(40);
            // The template is switched off and sits beside the list, not in it, so a search
            // through the group's children finds the real entries and not this one.
            tmpl->SetActive(false);
            auto* screen = root->AddComponent<SwitchLanguageScreen>();
            screen->frameRoot.Reset(frameRoot);
            screen->contentRoot.Reset(content);
            screen->TglGroup.Reset(group);
            screen->TglTemplate.Reset(toggle);
            screen->excludedLanguages = {"KO"};
            return root;
        });
        UIPrefabs::Paths["language"] = "Test/language";
        manager->QueuePush("language");
        // The push has to finish before the screen can be looked up.
        Settle();
        screen = manager->GetScreen<SwitchLanguageScreen>();
        ASSERT_NE(screen, nullptr);
    }
    // Gives the title of the popup on show. An empty text means that there is no prompt, either
    // because nothing has priority or because there is no data.
    std::string Shown() const {
        auto data = popups->currentPopupData();
        return popups->GetPopupPriority() == PopupPriority::None || !data ? "" : data->Title;
    }
    // Finds the toggle by the language's display name, since that is what the label holds. A code
    // with no toggle changes nothing and raises no error here.
    void Select(const std::string& code) {
        for (auto* toggle : screen->TglGroup->GetComponentsInChildren<Engine::Toggle>()) {
            if (toggle->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>()->text() ==
                Language::GetLanguageName(code)) {
                toggle->SetIsOn(true);
            }
        }
    }
    std::string Selected() const {
        Engine::Toggle* on = screen->TglGroup->GetFirstActiveToggle();
        return on ? on->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>()->text() : "";
    }

    UiParts::Languages languages;
    SwitchLanguageScreen* screen = nullptr;
};

TEST_F(LanguageScreen, OffersTheLanguagesNotExcludedWithTheCurrentOneSelected) {
    std::vector<std::string> codes;
    for (const auto& [label, code] : screen->LoadedLanguages) {
        EXPECT_EQ(label, Language::GetLanguageName(code));
        codes.push_back(code);
    }
    // KO is known to the game but excluded by the layout, so two of the three languages are left.
    EXPECT_EQ(codes, (std::vector<std::string>{"EN", "JA"}));
    EXPECT_EQ(Selected(), Language::GetLanguageName("EN"));
    const auto file = (std::filesystem::path(world.persistentPath()) / "language.png").string();
    ASSERT_TRUE(Engine::ScreenCapture::CaptureScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

TEST_F(LanguageScreen, TheCurrentLanguageClosesWithoutAPrompt) {
    const int reloadsBefore = Session::ReloadGameCalls;
    screen->OnClickOK();
    Settle();
    EXPECT_EQ(Shown(), "");
    // A null screen is the proof that OK closed the popup. With the empty title before it, this
    // shows that it closed without asking.
    EXPECT_EQ(manager->GetScreen<SwitchLanguageScreen>(), nullptr);
    EXPECT_EQ(Session::ReloadGameCalls, reloadsBefore);
}

TEST_F(LanguageScreen, AnotherLanguageIsConfirmedStoredAndReloadsTheGame) {
    const int reloadsBefore = Session::ReloadGameCalls;
    Select("JA");
    screen->OnClickOK();
    EXPECT_EQ(Shown(), "!!LANGUAGE_TITLE");
    ASSERT_TRUE(Engine::Testing::TapButton("!!NO"));
    // NO leaves the popup open and undoes the choice, which is why JA has to be selected again
    // below.
    EXPECT_EQ(Selected(), Language::GetLanguageName("EN")); // the list is back on the current one
    EXPECT_EQ(Language::currentLanguage(), LanguageCode::EN);

    Select("JA");
    screen->OnClickOK();
    ASSERT_TRUE(Engine::Testing::TapButton("!!YES"));
    EXPECT_EQ(Language::currentLanguage(), LanguageCode::JA);
    EXPECT_EQ(Engine::SettingsStore::GetString(Language::kSavedLanguageKey), "JA");
    // Compared with exactly one more, so that a second reload from the same answer would fail as
    // well.
    EXPECT_EQ(Session::ReloadGameCalls, reloadsBefore + 1);
}

// A screen gone while its prompt shows (its object destroyed) leaves the answer with nobody to
// reach: the language, the stored choice and the game stay as they are.
TEST_F(LanguageScreen, AnAnswerAfterTheScreenHasGoneReachesNobody) {
    const int reloadsBefore = Session::ReloadGameCalls;
    // Both answers go through the same path. The first uses the screen made by SetUp; the second
    // finds none, as the first pass destroyed it, and pushes a new one.
    for (const char* answer : {"!!YES", "!!NO"}) {
        if (!screen) {
            manager->QueuePush("language");
            Settle();
            screen = manager->GetScreen<SwitchLanguageScreen>();
            ASSERT_NE(screen, nullptr);
        }
        Select("JA");
        screen->OnClickOK();
        ASSERT_EQ(Shown(), "!!LANGUAGE_TITLE");
        // The prompt stays open while its screen goes. The pointer is cleared and a frame is run
        // before the answer, so that the destruction is complete when the button is tapped.
        Engine::Object::Destroy(screen->gameObject());
        screen = nullptr;
        world.Step(1);
        ASSERT_TRUE(Engine::Testing::TapButton(answer)) << answer;
        Settle();
        EXPECT_EQ(Language::currentLanguage(), LanguageCode::EN) << answer;
        // Checked as "not JA", because the key may hold nothing at all when no choice was stored.
        EXPECT_NE(Engine::SettingsStore::GetString(Language::kSavedLanguageKey), "JA") << answer;
        EXPECT_EQ(Session::ReloadGameCalls, reloadsBefore) << answer;
    }
}

} // namespace
