// The terms popup's acceptance on the code-built front end: the box must be ticked before the
// accept button works, ticking is reported, accepting stores the accepted version and saves, and the
// opener's callback runs as the popup goes. Also the age question's back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "home/MenusFixture.h"
#include "startup/AgeGateController.h"
#include "support/FakeAnalyticsHost.h"
#include "ui/screens/UIManager.h"

namespace {

class LegalPopupAccept : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        savedVersion = MiscParams::ToSVersion();
        MiscParams::SetToSVersion(7);
        BuildFrontEnd();
    }
    void TearDown() override {
        MiscParams::SetToSVersion(savedVersion);
        MenusFixture::TearDown();
        // The analytics of this run must not carry into the next test.
        QFAnalyticsManager::ResetClassState();
    }
    std::vector<std::string> TermsActions(const QFAnalyticsManager& analytics) const {
        std::vector<std::string> actions;
        for (const auto& event : analytics.TrackedEvents()) {
            if (event.name == "terms_of_service") {
                actions.push_back(event.parameters.at("action").As<std::string>());
            }
        }
        return actions;
    }
    int savedVersion = 0;
};

} // namespace

TEST_F(LegalPopupAccept, TickingEnablesAcceptWhichStoresTheVersionSavesAndCallsBackOnClose) {
    Testing::FakeAnalyticsHost host;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    player->IsInitialized = true; // a loaded state is written back
    std::vector<std::string> saves;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.rfind("save client_data ", 0) == 0) {
            saves.push_back(line);
        }
    });

    int calls = 0;
    LegalPopupViewController::OpenLegalPopup(false, [&] { ++calls; });
    Settle();
    Frames(10);
    auto* legal = dynamic_cast<LegalPopupViewController*>(manager->TopScreen());
    ASSERT_TRUE(legal);
    ASSERT_TRUE(legal->acceptButtonArt);
    EXPECT_FALSE(legal->acceptButtonArt->interactable()) << "off until the box is ticked";

    // Accepting before the box is ticked does nothing.
    legal->OnTapAccept();
    Settle();
    EXPECT_EQ(manager->TopScreen(), legal);
    EXPECT_TRUE(saves.empty());

    legal->OnTapCheckmark();
    Frames(1);
    EXPECT_TRUE(legal->acceptButtonArt->interactable());
    legal->OnTapCheckmark(); // unticking is not reported
    Frames(1);
    EXPECT_FALSE(legal->acceptButtonArt->interactable());
    EXPECT_EQ(TermsActions(*analytics), std::vector<std::string>{"check"});

    legal->OnTapCheckmark();
    Frames(1);
    legal->OnTapAccept();
    int stored = 0;
    ASSERT_TRUE(Player().GetExperience("ToS_Version", stored));
    EXPECT_EQ(stored, 7) << "the version accepted";
    EXPECT_EQ(saves.size(), 1u) << "the state is saved once";
    EXPECT_EQ(TermsActions(*analytics), (std::vector<std::string>{"check", "check", "accept"}));
    Settle();
    Frames(10);
    EXPECT_NE(manager->TopScreen(), legal);
    EXPECT_EQ(calls, 1) << "the opener's callback runs once, as the popup goes";
    Engine::Journey::lineLogged().Unsubscribe(token);
}

// The first-run age question cannot be dismissed by the back key; offered with a close button, it
// can.
TEST_F(LegalPopupAccept, TheAgeQuestionIgnoresBackWithoutACloseButton) {
    for (const bool closable : {false, true}) {
        AgeGateController::ShowAgeGatePopup(closable);
        Settle();
        Frames(30);
        auto* gate = dynamic_cast<AgeGateController*>(manager->TopScreen());
        ASSERT_TRUE(gate) << closable;
        gate->Back();
        Settle();
        Frames(30);
        EXPECT_EQ(manager->TopScreen() == gate, !closable) << "closable: " << closable;
        if (!closable) {
            gate->CloseScreen();
            Settle();
            Frames(30);
        }
    }
}
