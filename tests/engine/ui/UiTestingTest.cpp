#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/util/Log.h"
#include "engine/components/Camera.h"
#include "engine/components/Render.h"
#include "engine/objects/Transform.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/ScrollRect.h"

using namespace Engine;
using namespace UiTest;

namespace {

class UiScreens : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        AddText(MakeBox("title", root(), {0, 800}, {600, 100}), "Welcome", 40);
        play = MakeButton("play", {0, 0}, "<b>Play</b>");
        GameObject* faded = MakeRect("faded", root(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        faded->AddComponent<CanvasGroup>()->SetAlpha(0);
        quit = MakeButton("quit", {0, -300}, "Quit", faded->transform());
        // A list whose second entry lies outside its masked viewport.
        GameObject* viewport = MakeBox("viewport", root(), {0, -600}, {400, 100});
        viewport->AddComponent<RectMask2D>();
        AddText(MakeBox("row1", viewport->transform(), {0, 0}, {400, 100}), "Row one");
        AddText(MakeBox("row2", viewport->transform(), {0, -150}, {400, 100}), "Row two");
        GameObject* hidden = MakeBox("hidden", root(), {0, 600}, {400, 100});
        AddText(hidden, "Hidden");
        hidden->SetActive(false);
    }

    GameObject* MakeButton(const std::string& name, Vector2 at, const std::string& label,
                           Transform* parent = nullptr) {
        GameObject* go = MakeBox(name, parent ? parent : root(), at, {300, 100});
        AddImage(go, Color(0.2f, 0.4f, 0.8f));
        auto* button = go->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        auto* text = MakeRect(name + " label", go->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})
                         ->AddComponent<RichLabel>();
        text->SetText(label);
        text->raycastTarget = false;
        return go;
    }

    GameObject* play = nullptr;
    GameObject* quit = nullptr;
    std::vector<std::string> clicks;
};

// Width and height from a PNG file's header, or (0, 0) when it is not a PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(signature, signature + 8, header) ||
        std::string(header + 12, header + 16) != "IHDR") {
        return {0, 0};
    }
    auto be32 = [&](int at) {
        return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
               std::uint32_t(header[at + 2]) << 8 | std::uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

} // namespace

TEST_F(UiScreens, VisibleTextsLeaveOutFadedMaskedAndInactiveLabels) {
    EXPECT_EQ(Testing::VisibleTexts(), (std::vector<std::string>{"Welcome", "Play", "Row one"}));
}

TEST_F(UiScreens, ButtonsAreFoundAndTappedByTheirLabels) {
    EXPECT_EQ(Testing::FindButtonByLabel("Play"), play->GetComponent<Button>());
    EXPECT_EQ(Testing::FindButtonByLabel("Quit"), nullptr); // faded out
    EXPECT_TRUE(Testing::TapButton("Play"));
    EXPECT_FALSE(Testing::TapButton("Quit"));
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(UiScreens, ATapOnACoveredObjectTapsNothing) {
    GameObject* popup = MakeRect("popup", root(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddImage(popup, Color(0, 0, 0, 0.6f));
    LogCapture log;
    EXPECT_FALSE(Testing::Tap(play));
    EXPECT_TRUE(log.Contains("would hit popup"));
    EXPECT_TRUE(clicks.empty());
    Object::DestroyImmediate(popup);
    EXPECT_TRUE(Testing::Tap(play));
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(UiScreens, TheScreenCaptureIsAPngOfTheScreenSize) {
    namespace fs = std::filesystem;
    std::string dir = world.persistentPath();
    std::string one = (fs::path(dir) / "canvas.png").string();
    std::string all = (fs::path(dir) / "screen.png").string();
    GameObject* ring = MakeBox("ring", root(), {0, 400}, {200, 200});
    Image* fill = AddImage(ring, Color::red());
    fill->SetSprite(Sprite::Create("UI_Ring", {200, 200}));
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.3f);
    ASSERT_TRUE(ScreenCapture::CaptureCanvas(canvas, one));
    EXPECT_EQ(PngSize(one), std::make_pair(std::uint32_t(1000), std::uint32_t(2000)));
    Screen::SetResolution(720, 1280);
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(all));
    EXPECT_EQ(PngSize(all), std::make_pair(std::uint32_t(720), std::uint32_t(1280)));

    LogCapture log;
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot((fs::path(dir) / "no such folder" / "x.png").string()));
    EXPECT_TRUE(log.Contains("cannot write"));
}

TEST_F(UiScreens, GroupsFadeAndMasksClipWhatTheyHold) {
    Text* row2 = GameObject::Find("row2")->GetComponent<Text>();
    std::vector<DrawItem> items = CollectGraphics(canvas);
    auto itemOf = [&](const Graphic* g) {
        for (const auto& item : items) {
            if (item.graphic == g) {
                return item;
            }
        }
        return DrawItem{};
    };
    DrawItem masked = itemOf(row2);
    ASSERT_TRUE(masked.hasClip);
    EXPECT_EQ(masked.clip, Engine::Rect(300, 350, 400, 100));
    EXPECT_FLOAT_EQ(itemOf(quit->GetComponent<Image>()).groupAlpha, 0);
    EXPECT_FLOAT_EQ(quit->GetComponent<Image>()->DisplayedColor().a, 0);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(quit), 0);
    EXPECT_EQ(itemOf(play->GetComponent<Image>()).graphic, play->GetComponent<Image>());
    // Hits respect the mask too: the part of row two outside the viewport is not hit.
    row2->raycastTarget = true;
    EXPECT_EQ(Testing::ObjectAt({500, 1000 - 750}), nullptr);
}

namespace {

// The columns of a picture that hold bright (text) pixels in a band of rows.
struct Ink {
    int minX = -1, maxX = -1;
    float centre() const { return 0.5f * float(minX + maxX + 1); }
};

Ink InkIn(const std::string& png, int top, int bottom) {
    Ink ink;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int width = cairo_image_surface_get_width(surface);
    for (int y = top; data && y < bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if (((row[x] >> 16) & 0xFF) > 128) {
                ink.minX = ink.minX < 0 ? x : std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
            }
        }
    }
    cairo_surface_destroy(surface);
    return ink;
}

class UiPictures : public UiFixture {};

} // namespace

TEST_F(UiPictures, TextIsDrawnWhereTheLayoutMeasuredItAndClippedToItsRectangle) {
    namespace fs = std::filesystem;
    // A 600 x 100 label in the middle of the 1000 x 2000 screen: x 200..800, rows 950..1050.
    struct Case {
        const char* text;
        TextAnchor alignment;
        float width;
        float minX, maxX; // where the ink must lie
        float centre;     // where its middle must be (< 0: not checked)
    };
    const Case cases[] = {
        {"CENTRED TITLE", TextAnchor::MiddleCenter, 600, 200, 800, 500},
        {"MMMMMMMMMM", TextAnchor::MiddleCenter, 600, 200, 800, 500},
        {"iiiiiiiiii", TextAnchor::MiddleCenter, 600, 200, 800, 500},
        {"LEFT", TextAnchor::MiddleLeft, 600, 200, 200 + 4 * 20, -1},
        {"RIGHT", TextAnchor::MiddleRight, 600, 800 - 5 * 20, 800, -1},
        // Twenty glyphs (400 wide) in a 200 wide label: clipped to x 400..600.
        {"WWWWWWWWWWWWWWWWWWWW", TextAnchor::MiddleCenter, 200, 400, 600, 500},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* label = AddText(MakeBox("label", root(), {0, 0}, {c.width, 100}), c.text, 40);
        label->alignment = c.alignment;
        label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        std::string png = (fs::path(world.persistentPath()) / ("label" + std::to_string(n++) + ".png")).string();
        ASSERT_TRUE(ScreenCapture::CaptureCanvas(canvas, png));
        Ink ink = InkIn(png, 940, 1060);
        ASSERT_GE(ink.minX, 0) << c.text;
        EXPECT_GE(float(ink.minX), c.minX - 1) << c.text;
        EXPECT_LE(float(ink.maxX), c.maxX + 1) << c.text;
        if (c.centre >= 0) {
            EXPECT_NEAR(ink.centre(), c.centre, 4) << c.text;
        }
        Object::DestroyImmediate(label->gameObject());
    }
}

// A picture shows what the player would see and nothing more: an image is filled with its colour
// times the colour its picture mostly shows, with no sprite or texture name written on it, and
// the texts it drew are handed back in drawing order.
TEST_F(UiPictures, ImagesAreFilledWithTheirPicturesColourAndNoNameIsWrittenOnThem) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        Vector2 at;
        Color color;   // the image's own colour
        Color picture; // the colour its sprite mostly shows
        bool raw;      // a raw image with a texture name instead
        Color expected;
    };
    const Case cases[] = {
        {"button", {0, 600}, Color(0.2f, 0.4f, 0.8f), Color::white(), false, Color(0.2f, 0.4f, 0.8f)},
        {"coin", {0, 200}, Color(1, 0.5f, 1), Color(0.5f, 0.8f, 0.2f), false, Color(0.5f, 0.4f, 0.2f)},
        {"raw", {0, -200}, Color(0.1f, 0.7f, 0.3f), Color::white(), true, Color(0.1f, 0.7f, 0.3f)},
    };
    for (const Case& c : cases) {
        GameObject* box = MakeBox(c.name, root(), c.at, {300, 200});
        if (c.raw) {
            auto* raw = box->AddComponent<RawImage>();
            raw->SetColor(c.color);
            raw->texture = "UI/Backgrounds/SomeTexture";
        } else {
            auto sprite = Sprite::Create("UI_Button", {64, 64});
            sprite->color = c.picture;
            AddImage(box, c.color)->SetSprite(std::move(sprite));
        }
    }
    AddText(MakeBox("shown", root(), {0, -600}, {600, 100}), "Shown", 40);
    GameObject* gone = MakeBox("gone", root(), {0, -800}, {600, 100});
    AddText(gone, "Gone", 40);
    gone->SetActive(false);

    const std::string png = (fs::path(world.persistentPath()) / "images.png").string();
    std::vector<std::string> texts = {"left over"};
    ASSERT_TRUE(ScreenCapture::CaptureCanvas(canvas, png, &texts));
    EXPECT_EQ(texts, std::vector<std::string>{"Shown"});

    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (const Case& c : cases) {
        // Every pixel of the box (x 350..650, 200 rows around its centre; y grows downwards).
        const int top = 1000 - int(c.at.y) - 100;
        int wrong = 0;
        for (int y = top + 1; y < top + 199; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 351; x < 649; ++x) {
                const auto channel = [&](int shift, float want) {
                    return std::abs(int((row[x] >> shift) & 0xFF) - int(std::lround(want * 255))) <= 1;
                };
                wrong +=
                    channel(16, c.expected.r) && channel(8, c.expected.g) && channel(0, c.expected.b) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
    cairo_surface_destroy(surface);
}

// A picture's list of texts names only texts it draws: in a scrolled list, the row inside the
// viewport and the row cut by its edge are listed, the row scrolled wholly out of it is not, nor is
// a label placed off the screen.
TEST_F(UiPictures, TheTextListNamesOnlyLabelsThatShowInsideTheirMaskAndTheScreen) {
    namespace fs = std::filesystem;
    // A scroll view's viewport clips what it holds, with a mask on it or without one.
    for (const bool masked : {true, false}) {
        SCOPED_TRACE(masked ? "masked viewport" : "plain viewport");
        GameObject* view = MakeBox("scroll", root(), {0, 0}, {600, 300});
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* viewport = MakeBox("viewport", view->transform(), {0, 0}, {600, 300});
        if (masked) {
            viewport->AddComponent<RectMask2D>();
        }
        GameObject* content = MakeBox("content", viewport->transform(), {0, 0}, {600, 900});
        scroll->SetViewport(dynamic_cast<RectTransform*>(viewport->transform()));
        scroll->SetContent(dynamic_cast<RectTransform*>(content->transform()));
        // The viewport spans y -150..150 in the content's frame.
        AddText(MakeBox("inside", content->transform(), {0, 0}, {600, 100}), "Inside", 40);
        AddText(MakeBox("cut", content->transform(), {0, 150}, {600, 100}), "Cut", 40);
        AddText(MakeBox("outside", content->transform(), {0, -350}, {600, 100}), "Outside", 40)
            ->SetColor(Color::white());
        GameObject* offscreen = MakeBox("offscreen", root(), {0, 1200}, {600, 100});
        AddText(offscreen, "Off screen", 40);

        const std::string png = (fs::path(world.persistentPath()) / "clipped.png").string();
        std::vector<std::string> texts;
        ASSERT_TRUE(ScreenCapture::CaptureCanvas(canvas, png, &texts));
        EXPECT_EQ(texts, (std::vector<std::string>{"Inside", "Cut"}));
        // Nothing of the row outside is drawn: no ink below the viewport, where it lies.
        EXPECT_EQ(InkIn(png, 1000 + 150 + 10, 1000 + 450).minX, -1);

        // Scrolled so that the last row comes into view and the first leaves it.
        content->transform()->SetLocalPosition({0, 350, 0});
        ASSERT_TRUE(ScreenCapture::CaptureCanvas(canvas, png, &texts));
        EXPECT_EQ(texts, (std::vector<std::string>{"Outside"}));
        Object::DestroyImmediate(view);
        Object::DestroyImmediate(offscreen);
    }
}

// Flat world sprites seen by the pictures' world camera: each in its sprite's colour times its tint,
// the nearer over the farther; one without a sprite is not drawn.
TEST_F(UiPictures, WorldSpritesShowTheirColourNearerOnesOverFartherOnes) {
    namespace fs = std::filesystem;
    GameObject* eye = GameObject::Create("WorldCamera");
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    auto quad = [](const char* name, Vector3 at, Vector2 size, Color spriteColor, Color tint, bool withSprite) {
        auto* q = GameObject::Create(name)->AddComponent<SpriteQuad>();
        q->transform()->SetPosition(at);
        q->size = size;
        q->color = tint;
        if (withSprite) {
            q->sprite = Sprite::Create(name, {64, 64});
            q->sprite->color = spriteColor;
        }
        return q;
    };
    quad("Far", {0, 0, 5}, {4, 4}, Color(0.8f, 0.2f, 0.2f), Color::white(), true);
    quad("Near", {1, 0, 0}, {2, 2}, Color(0.2f, 0.8f, 0.4f), Color(1, 1, 0.5f), true);
    quad("Bare", {-1.5f, 0, -1}, {1, 1}, Color::white(), Color(0.1f, 0.1f, 0.9f), false);
    ScreenCapture::SetWorldCamera(camera);
    const std::string png = (fs::path(world.persistentPath()) / "world.png").string();
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(png));
    ScreenCapture::SetWorldCamera(nullptr);

    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int height = cairo_image_surface_get_height(surface);
    const struct {
        Vector3 at;
        Color expected;
    } samples[] = {{{1, -0.6f, 0}, Color(0.2f, 0.8f, 0.2f)},
                   {{-1.6f, 1.6f, 0}, Color(0.8f, 0.2f, 0.2f)},
                   {{-1.5f, -0.3f, 0}, Color(0.8f, 0.2f, 0.2f)}};
    for (const auto& s : samples) {
        const Vector3 p = camera->WorldToScreenPoint(s.at);
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + (height - int(p.y)) * stride);
        const std::uint32_t pixel = row[int(p.x)];
        const auto near = [&](int shift, float want) {
            return std::abs(int((pixel >> shift) & 0xFF) - int(std::lround(want * 255))) <= 1;
        };
        EXPECT_TRUE(near(16, s.expected.r) && near(8, s.expected.g) && near(0, s.expected.b))
            << s.at.x << "," << s.at.y << ": " << std::hex << pixel;
    }
    cairo_surface_destroy(surface);
}

// An image that names what it shows gets the name written across it, and listed, unless a shown
// label of its tile already reads that name (in any case); an unnamed or invisible image writes
// nothing. The tile ends below the list that holds several named images.
TEST_F(UiPictures, AnImageNamesWhatItShowsWhereItsTileHasNoSuchLabel) {
    namespace fs = std::filesystem;
    const auto tile = [&](const char* name, Vector2 at) {
        GameObject* box = MakeBox(name, root(), at, {300, 300});
        // The icon sits three levels under its tile, as a reward inside a day's tile does.
        GameObject* frame = MakeBox("Frame", box->transform(), {0, 0}, {280, 280});
        GameObject* holder = MakeBox("Holder", frame->transform(), {0, 20}, {220, 220});
        Image* icon = AddImage(MakeBox("Icon", holder->transform(), {0, 0}, {200, 200}), Color(0.3f, 0.7f, 0.3f));
        icon->SetSprite(Sprite::Create("UI_Icon_Gems", {64, 64}));
        return std::make_pair(box, icon);
    };
    tile("bare", {-300, 600}).second->standInName = "Gem Pack";
    auto [labelled, coins] = tile("labelled", {300, 600});
    coins->standInName = "Coins";
    AddText(MakeBox("Name", labelled->transform(), {0, -120}, {280, 50}), "COINS", 30);
    tile("unnamed", {-300, 0});
    auto [hidden, ghost] = tile("hidden", {300, 0});
    ghost->standInName = "Ghost";
    ghost->SetColor(Color(1, 1, 1, 0));
    // A label of the same name elsewhere on the screen does not name this tile's icon.
    tile("far", {0, -600}).second->standInName = "Rook Tamsin";
    AddText(MakeBox("elsewhere", root(), {0, -900}, {600, 80}), "Rook Tamsin", 30);

    const std::string png = (fs::path(world.persistentPath()) / "named.png").string();
    std::vector<std::string> texts;
    ASSERT_TRUE(ScreenCapture::CaptureCanvas(canvas, png, &texts));
    EXPECT_EQ(texts, (std::vector<std::string>{"Gem Pack", "COINS", "Rook Tamsin", "Rook Tamsin"}));
}

// A world sprite writes its object's name, which its view sets to what it shows, not the sprite's
// own name; an object without a name writes nothing.
TEST_F(UiPictures, WorldSpritesWriteTheirObjectsNameNotTheSpritesName) {
    namespace fs = std::filesystem;
    GameObject* eye = GameObject::Create("WorldCamera");
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    const auto quad = [](const char* object, const char* sprite, float x) {
        auto* q = GameObject::Create(object)->AddComponent<SpriteQuad>();
        q->transform()->SetPosition({x, 0, 0});
        q->size = {2, 2};
        q->sprite = Sprite::Create(sprite, {64, 64});
        q->sprite->color = Color(0.8f, 0.6f, 0.2f);
    };
    quad("Headquarters", "BLD_HQ_01", -2);
    quad("", "City_BG_Far", 2);
    ScreenCapture::SetWorldCamera(camera);
    const std::string png = (fs::path(world.persistentPath()) / "world-names.png").string();
    std::vector<std::string> texts;
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(png, &texts));
    ScreenCapture::SetWorldCamera(nullptr);
    EXPECT_EQ(texts, std::vector<std::string>{"Headquarters"});
}
