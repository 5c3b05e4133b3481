// The terms popup's body names the terms as a link: on the code-built front end (screens on overlay
// canvases that name the front end's camera) a tap on the link opens the terms page, and a tap on
// the plain words around it opens nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "home/MenusFixture.h"
#include "startup/AgeGateController.h"
#include "ui/screens/UIManager.h"
#include "ui/text/HyperlinkController.h"

namespace {

class LegalPopupLink : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        Engine::Application::openedURLs().clear();
        BuildFrontEnd();
    }
    void TearDown() override {
        Engine::Application::openedURLs().clear();
        MenusFixture::TearDown();
    }
};

} // namespace

TEST_F(LegalPopupLink, ATapOnTheTermsOpensThemAndTheWordsAroundDoNot) {
    LegalPopupViewController::OpenLegalPopup(false, nullptr);
    Settle();
    Frames(10);
    auto* legal = dynamic_cast<LegalPopupViewController*>(manager->TopScreen());
    ASSERT_TRUE(legal);
    HyperlinkController* links = legal->hyperLinkHandler.Get();
    ASSERT_TRUE(links);
    ASSERT_TRUE(links->Ready) << "the screen's canvas has the front end's camera";
    Engine::RichLabel* body = links->label.Get();
    ASSERT_NE(body->text().find("<link="), std::string::npos) << body->text();

    // Walk the label's area and sort its points into on the link and off it (on the label); the
    // canvas is an overlay, so its points are screen pixels and the hit test takes no camera.
    const std::optional<Engine::Vector2> centre = Engine::Testing::ScreenPointOf(body->gameObject());
    ASSERT_TRUE(centre);
    std::optional<Engine::Vector2> onLink, offLink;
    for (float y = centre->y - 200; y <= centre->y + 200 && !(onLink && offLink); y += 4) {
        for (float x = centre->x - 500; x <= centre->x + 500 && !(onLink && offLink); x += 4) {
            const Engine::Vector2 point{x, y};
            if (Engine::TextLinks::FindIntersectingLink(*body, point, nullptr) >= 0) {
                onLink = onLink.value_or(point);
            } else if (Engine::Testing::ObjectAt(point) == body->gameObject()) {
                offLink = offLink.value_or(point);
            }
        }
    }
    ASSERT_TRUE(onLink) << "the link is laid out somewhere on the label";
    ASSERT_TRUE(offLink);

    Engine::Testing::TapAt(*offLink);
    Frames(1);
    EXPECT_TRUE(Engine::Application::openedURLs().empty());
    Engine::Testing::TapAt(*onLink);
    Frames(1);
    EXPECT_EQ(Engine::Application::openedURLs(),
              std::vector<std::string>{"https://help.quillfen.example/terms"});
}
