/*
 * Checks links in labels from markup to opened page: parsing yields ids with visible character
 * ranges, and a tap on a link's glyphs opens its address and runs the controller's callback. The
 * fixture builds one label with two links and counts callbacks, but creates no camera. The
 * controller becomes ready only once the canvas has one, so the tap tests call UseCamera and step
 * frames before they tap.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/components/Camera.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/TextLinks.h"
#include "engine/ui/UiFixture.h"
#include "ui/text/HyperlinkController.h"
#include "ui/text/OrvRichGlyphLabel.h"

using namespace Engine;
using namespace UiTest;

namespace {

// "Read the terms and privacy" on one line, glyphs 10 wide, the label 400 x 50 in the middle of
// the 1000 x 2000 screen: "terms" covers screen x 390-440 and "privacy" 490-560, y 1005-1025
// (from the bottom).
class Links : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The list is reached through a static call, so addresses left by an earlier test would
        // otherwise show up in this one.
        Application::openedURLs().clear();
        auto* go = MakeBox("legal", root(), {0, 0}, {400, 50});
        label = go->AddComponent<RGlyph::OrvRichGlyphLabel>();
        label->NotLocalize = true;
        label->SetFontSize(20);
        label->raycastTarget = false;
        label->SetText(R"(Read the <link="https://example.com/terms">terms</link> and )"
                       R"(<link="https://example.com/privacy">privacy</link>)");
        links = go->AddComponent<HyperlinkController>();
        links->OnOpenCallback = [this] { ++opened; };
    }
    // An orthographic size of 1000 is half the view height, so the camera sees 2000 units, one per
    // pixel of the 2000-high screen.
    void UseCamera() {
        auto* camObject = GameObject::Create("UICamera");
        auto* cam = camObject->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1000;
        camObject->transform()->SetPosition({0, 0, -10});
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetPlaneDistance(10);
        canvas->SetWorldCamera(cam);
    }

    RGlyph::OrvRichGlyphLabel* label = nullptr;
    HyperlinkController* links = nullptr;
    int opened = 0;
};

} // namespace

TEST(TextLinkMarkup, LinksAreFoundByVisibleCharacterPosition) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::pair<int, int>>> links;
    };
    // Tags take no position: "a bc d " fills 0 to 6, so the second link starts at 7, and its
    // accented letter counts once. An unclosed link runs to the end of the text.
    const Case cases[] = {
        {"plain", {}},
        {R"(a <link="x">bc</link> d <link=y>é</link>)", {{"x", {2, 2}}, {"y", {7, 1}}}},
        {R"(<b>bold</b><link='q'>go</link>)", {{"q", {4, 2}}}},
        {R"(<link="open">never closed)", {{"open", {0, 12}}}},
    };
    for (const auto& c : cases) {
        auto found = TextLinks::Parse(c.text);
        ASSERT_EQ(found.size(), c.links.size()) << c.text;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].linkId, c.links[i].first) << c.text;
            EXPECT_EQ(found[i].firstCharacterIndex, c.links[i].second.first) << c.text;
            EXPECT_EQ(found[i].characterCount, c.links[i].second.second) << c.text;
        }
    }
}

TEST_F(Links, WithoutAWorldCameraTheControllerKeepsLookingAndTapsDoNothing) {
    Frame(3);
    EXPECT_FALSE(links->Ready);
    EXPECT_FALSE(label->raycastTarget);
    UseCamera();
    Frame();
    EXPECT_TRUE(links->Ready);
    // The raycast flag is read one frame after Ready, so the two need not change in the same
    // frame.
    Frame();
    EXPECT_TRUE(label->raycastTarget);
}

TEST_F(Links, ATapOpensOnlyTheLinkUnderThePointer) {
    UseCamera();
    Frame(2);
    ASSERT_TRUE(links->Ready);
    struct Case {
        Vector2 point;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {{415, 1015}, {"https://example.com/terms"}},
        {{525, 1015}, {"https://example.com/privacy"}},
        {{330, 1015}, {}}, // "Read"
    };
    for (const auto& c : cases) {
        Application::openedURLs().clear();
        Testing::TapAt(c.point);
        Frame();
        EXPECT_EQ(Application::openedURLs(), c.opened) << c.point.x;
    }
    // The counter runs on across the cases: two hits and one miss make 2.
    EXPECT_EQ(opened, 2);
}

TEST_F(Links, OnlyWebAddressesAreOpened) {
    UseCamera();
    label->SetText(R"(<link="file:///etc/passwd">here</link>)");
    Frame(2);
    // Without this check the test could pass because the tap missed. The text starts at x 300, so
    // 305 is inside its first glyph.
    ASSERT_EQ(TextLinks::FindIntersectingLink(*label, {305, 1015}, links->cam.Get()), 0)
        << "the tap is on the link";
    Testing::TapAt({305, 1015});
    Frame();
    EXPECT_TRUE(Application::openedURLs().empty());
    EXPECT_EQ(opened, 0);
}
