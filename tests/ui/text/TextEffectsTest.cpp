/*
 * Checks the visual text effects and the chat input field. The two outlines are called directly on
 * a hand-made glyph quad and compared vertex by vertex, with no scene. The slant, the texture
 * scroll and the submit field run on the UI fixture, where results depend on the number of frames
 * stepped. The slant is read from the label's mesh and the scroll from the shared material.
 */
#include <gtest/gtest.h>

#include "ui/UiPartsTesting.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFixture.h"
#include "ui/text/OrvRGlyph_Italicize.h"
#include "ui/text/OrvTextOutline.h"
#include "ui/text/OutlineDynamic.h"
#include "ui/text/RGlyphTextureOffsetAnimator.h"
#include "engine/components/Render.h"
#include "ui/input/SubmitInputFieldRGX.h"

using namespace Engine;

namespace {

// A glyph quad as two triangles (bottom-left, top-left, top-right; top-right, bottom-right,
// bottom-left), with texture coordinates from uvMin to uvMax.
std::vector<UIVertex> Quad(Vector2 min, Vector2 size, Vector2 uvMin, Vector2 uvMax) {
    auto v = [](float x, float y, float u, float w) {
        UIVertex out;
        out.position = {x, y, 0};
        out.uv0 = {u, w};
        return out;
    };
    const Vector2 max = min + size;
    const UIVertex bl = v(min.x, min.y, uvMin.x, uvMin.y), tl = v(min.x, max.y, uvMin.x, uvMax.y),
                   tr = v(max.x, max.y, uvMax.x, uvMax.y), br = v(max.x, min.y, uvMax.x, uvMin.y);
    return {bl, tl, tr, tr, br, bl};
}

TEST(OutlineDynamic, DrawsFourCopiesInTheEffectColourBehindTheGraphic) {
    OutlineDynamic outline;
    outline.effectColor = Color(1, 0, 0, 0.5f);
    outline.effectDistance = {2, -3};
    std::vector<UIVertex> mesh = Quad({10, 20}, {20, 30}, {0, 0}, {1, 1});
    // Taken before the first corner's alpha is lowered, so it holds the untouched colours and
    // positions to compare with.
    const std::vector<UIVertex> original = mesh;
    mesh[0].color.a = 128; // a half-transparent corner makes its copies fainter
    outline.ModifyMesh(mesh);
    ASSERT_EQ(mesh.size(), original.size() * 5);
    // These are the four sign combinations of the distance, in the order the copies are written.
    // Copy n fills vertices n x 6 to n x 6 + 5, so a change of order in the effect fails here even
    // if the picture looks the same.
    const Vector2 offsets[] = {{2, -3}, {2, 3}, {-2, -3}, {-2, 3}};
    for (int copy = 0; copy < 4; ++copy) {
        for (std::size_t i = 0; i < original.size(); ++i) {
            const UIVertex& v = mesh[std::size_t(copy) * original.size() + i];
            EXPECT_FLOAT_EQ(v.position.x, original[i].position.x + offsets[copy].x);
            EXPECT_FLOAT_EQ(v.position.y, original[i].position.y + offsets[copy].y);
            EXPECT_EQ(v.color.r, 255);
            EXPECT_EQ(v.color.g, 0);
            // An effect alpha of 0.5 is 128 of 255. Scaled by the first corner's own 128 it
            // becomes 128 x 128 / 255 = 64, while the opaque corners keep 128.
            EXPECT_EQ(v.color.a, i == 0 ? 64 : 128);
        }
    }
    // The graphic itself comes last, unchanged but for the test's own alpha.
    EXPECT_FLOAT_EQ(mesh[original.size() * 4 + 1].position.x, original[1].position.x);
    EXPECT_EQ(mesh[original.size() * 4 + 1].color, original[1].color);
}

TEST(OrvTextOutline, GrowsEachGlyphAndWidensItsTextureInProportion) {
    OrvTextOutline outline;
    outline.m_size = 3;
    outline.m_glowColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
    std::vector<UIVertex> mesh = Quad({10, 20}, {20, 30}, {0.5f, 0.25f}, {0.7f, 0.55f});
    mesh.push_back(mesh[0]); // a trailing incomplete triangle goes
    outline.ModifyMesh(mesh);
    // Seven vertices went in, two whole triangles and one left over.
    ASSERT_EQ(mesh.size(), 6u);

    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minU = 1e9f, maxU = -1e9f;
    for (const UIVertex& v : mesh) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        minU = std::min(minU, v.uv0.x), maxU = std::max(maxU, v.uv0.x);
        // The effect's settings travel in spare vertex fields: the glow's alpha in the position's
        // z, its red and blue in the normal's x and z.
        EXPECT_FLOAT_EQ(v.position.z, 0.4f);
        EXPECT_FLOAT_EQ(v.normal.x, 0.1f);
        EXPECT_FLOAT_EQ(v.normal.z, 0.3f);
        // The glyph's rectangle before the effect, on every vertex.
        EXPECT_FLOAT_EQ(v.tangent.x, 0.5f);
        EXPECT_FLOAT_EQ(v.tangent.y, 0.25f);
        EXPECT_FLOAT_EQ(v.tangent.z, 0.7f);
        EXPECT_FLOAT_EQ(v.tangent.w, 0.55f);
        // 3 units of 20 across 0.2 of texture: 0.03; 3 of 30 up 0.3: 0.03.
        EXPECT_NEAR(v.uv1.x, 0.03f, 1e-5f);
        EXPECT_NEAR(v.uv1.y, 0.03f, 1e-5f);
    }
    // The size of 3 is added on both sides, so 20 becomes 26 and 30 becomes 36.
    EXPECT_FLOAT_EQ(maxX - minX, 26);
    EXPECT_FLOAT_EQ(maxY - minY, 36);
    // The texture range grows by the same share on each side: 0.5 - 0.03 = 0.47 and 0.7 + 0.03 =
    // 0.73.
    EXPECT_NEAR(minU, 0.47f, 1e-5f);
    EXPECT_NEAR(maxU, 0.73f, 1e-5f);
}

} // namespace

namespace {

class SubmitField : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* go = UiTest::MakeBox("chat field", root(), {0, 0}, {400, 60});
        UiTest::AddImage(go);
        field = go->AddComponent<SubmitInputFieldRGX>();
        Text* label = UiTest::AddText(UiTest::MakeRect("text", go->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "");
        // The text is stretched over the whole field, and with its raycast target off it does not
        // take the tap meant for the field.
        label->raycastTarget = false;
        field->textComponent.Reset(label);
        GameObject* send = UiTest::MakeBox("send", root(), {0, -200}, {200, 80});
        UiTest::AddImage(send);
        // The button starts switched off, so finding it on at the end of the test shows that the
        // field turned it on.
        send->AddComponent<Button>()->SetInteractable(false);
        field->submitButton.Reset(send);
        field->onKeyboardDone().Subscribe([this] { ++submits; });
    }
    SubmitInputFieldRGX* field = nullptr;
    int submits = 0;
};

TEST_F(SubmitField, ReturnSubmitsOnceWhenHeldAndNeverWithoutText) {
    struct Case {
        const char* text;
        KeyCode key;
        int submits;
    };
    const Case cases[] = {
        {"hello", KeyCode::Return, 1},
        {"hello", KeyCode::KeypadEnter, 1},
        {"", KeyCode::Return, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        submits = 0;
        // The field sits in the middle of the 1000 x 2000 screen, so this tap focuses it. Each
        // case taps again and does not rely on focus left over from the one before.
        Testing::TapAt({500, 1000});
        Frame();
        ASSERT_TRUE(field->isFocused());
        field->SetText(c.text);
        Input::PressKey(c.key);
        // The key stays down for four frames: a field that submitted on every held frame would
        // count 4 instead of 1.
        Frame(4);
        Input::ReleaseKey(c.key);
        // A frame with the key up separates this press from the next case's.
        Frame();
        EXPECT_EQ(submits, c.submits);
    }
    // Without an on-screen keyboard the send button is on.
    EXPECT_TRUE(field->submitButton->GetComponent<Button>()->interactable());
}

} // namespace

namespace {

class Italic : public UiTest::UiFixture {
protected:
    UiParts::Languages languages;
};

TEST_F(Italic, TopEdgesMoveByTheAmountTimesTheFontSizeOnlyWhenSomethingChanged) {
    auto* label = UiTest::MakeBox("Name", root(), {0, 0}, {600, 100})->AddComponent<RGlyph::OrvRichGlyphLabel>();
    label->SetFontSize(40);
    label->SetText("Ab");
    // The layout is forced now so that its unslanted vertices can be kept before the effect is
    // added.
    label->ForceMeshUpdate();
    const TextInfo plain = label->textInfo(); // the layout before any slant
    auto* slant = label->gameObject()->AddComponent<OrvRGlyph_Italicize>();
    slant->italicAmt = 0.2f;
    Frame();
    const TextInfo slanted = label->textInfo();
    ASSERT_GT(plain.characterCount, 0);
    for (int i = 0; i < plain.characterCount; ++i) {
        const auto& ch = plain.characterInfo[std::size_t(i)];
        if (!ch.isVisible) {
            continue;
        }
        // A character finds its quad through the mesh of its material and its first vertex. The
        // four corners follow in the order bottom-left, top-left, top-right, bottom-right, and the
        // top two move by 0.2 x 40 = 8.
        const auto& before = plain.meshInfo[std::size_t(ch.materialReferenceIndex)].vertices;
        const auto& after = slanted.meshInfo[std::size_t(ch.materialReferenceIndex)].vertices;
        const std::size_t v = std::size_t(ch.vertexIndex);
        EXPECT_FLOAT_EQ(after[v].x, before[v].x);         // bottom-left stays
        EXPECT_FLOAT_EQ(after[v + 1].x, before[v + 1].x + 8); // top-left
        EXPECT_FLOAT_EQ(after[v + 2].x, before[v + 2].x + 8); // top-right
        EXPECT_FLOAT_EQ(after[v + 3].x, before[v + 3].x);     // bottom-right stays
    }
    // Nothing changed: a fresh layout is left as it is.
    label->ForceMeshUpdate();
    Frame();
    // The top-left corner tells the cases apart: a slant applied again would put it 8 to the right
    // of the plain layout.
    const auto& ch = plain.characterInfo[0];
    EXPECT_FLOAT_EQ(label->textInfo().meshInfo[0].vertices[std::size_t(ch.vertexIndex) + 1].x,
                    plain.meshInfo[0].vertices[std::size_t(ch.vertexIndex) + 1].x);
}

class TextureScroll : public UiTest::UiFixture {};

TEST_F(TextureScroll, TheSharedFaceTextureScrollsAndLoopsForEveryLabelOfTheMaterial) {
    auto label = [&](const char* name) {
        auto* l = UiTest::MakeBox(name, root(), {0, 0}, {300, 60})->AddComponent<RGlyph::OrvRichGlyphLabel>();
        // Both labels name the same shared material, so an offset set on it applies to both.
        l->fontSharedMaterial = "Scrolling_Face";
        return l;
    };
    RGlyph::OrvRichGlyphLabel* first = label("First");
    label("Second");
    auto* scroll = first->gameObject()->AddComponent<RGlyphTextureOffsetAnimator>();
    scroll->fromValue = {0, 0};
    scroll->toValue = {1, -2};
    scroll->animTime = 1;
    const auto material = Material::Shared("Scrolling_Face");
    // The animator already holds the label's material here, before any frame has run. As it is the
    // same object, the offsets read below are the ones it writes.
    ASSERT_EQ(scroll->RGlyphMaterial, material);
    auto offset = [&] { return material->GetTextureOffset(RGlyphTextureOffsetAnimator::kFaceTexture); };
    // Thirty frames are half of the one-second run, so {0, 0} to {1, -2} stands at {0.5, -1}. The
    // tolerances cover about one frame of movement, 1/60 in x and 2/60 in y.
    Frame(30); // half way
    EXPECT_NEAR(offset().x, 0.5f, 0.02f);
    EXPECT_NEAR(offset().y, -1.0f, 0.04f);
    Frame(31); // past the end: back at the start
    EXPECT_NEAR(offset().x, 0.0f, 0.02f);

    scroll->useAnimCurve = true;
    scroll->animCurve = AnimationCurve::Linear(0, 1, 1, 0); // runs backwards
    // The restart applies the first value without waiting for a frame: the curve is 1 at time 0,
    // which gives the x of toValue.
    scroll->StartOffsetAnimation();
    EXPECT_NEAR(offset().x, 1.0f, 1e-5f);
}

} // namespace
