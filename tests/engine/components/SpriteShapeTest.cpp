// Touch areas fitted to a sprite's outline: the triangulation and what a ray reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/components/SpriteShape.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"

namespace {

using namespace Engine;

float TriangleArea(const std::vector<Vector2>& p, const std::vector<int>& t) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 a = p[std::size_t(t[i])], b = p[std::size_t(t[i + 1])], c = p[std::size_t(t[i + 2])];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

TEST(SpriteShape, TriangulationCoversThePolygonExactly) {
    struct Case {
        std::string name;
        std::vector<Vector2> points;
        float area;
        std::size_t triangles;
    };
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4, 2},
        {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4, 2},
        // An L: a fan from its first corner would cover the notch.
        {"concave L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 5, 4},
        {"house", {{0, 0}, {4, 0}, {4, 3}, {2, 5}, {0, 3}}, 16, 3},
        {"too few points", {{0, 0}, {1, 0}}, 0, 0},
        {"all on one line", {{0, 0}, {1, 0}, {2, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<int> t = TriangulatePolygon(c.points);
        EXPECT_EQ(t.size(), c.triangles * 3) << c.name;
        EXPECT_NEAR(TriangleArea(c.points, t), c.area, 1e-4f) << c.name;
    }
}

class SpriteTouchArea : public ::testing::Test {
protected:
    Testing::World world;

    // A 2 x 2 quad at the origin facing a camera on -z, showing a 100 px picture.
    SpriteQuad* Quad(std::vector<Vector2> outline) {
        auto* quad = GameObject::Create("Picture")->AddComponent<SpriteQuad>();
        quad->size = {2, 2};
        quad->sprite = Sprite::Create("Shop", {100, 100});
        quad->sprite->outline = std::move(outline);
        return quad;
    }

    static bool Reaches(float x, float y) {
        RayHit hit;
        return Physics::CastRay({x, y, -10}, {0, 0, 1}, Physics::kUnlimited, Physics::kAllLayers,
                                TriggerFilter::Ignore, hit) &&
               hit.collider->gameObject()->name == "Picture";
    }
};

TEST_F(SpriteTouchArea, TapsFollowTheOutlineNotTheQuad) {
    // A house: the top corners of the quad lie outside the roof.
    SpriteQuad* quad = Quad({{0, 0}, {100, 0}, {100, 60}, {50, 100}, {0, 60}});
    AddSpriteShapeCollider(*quad);
    EXPECT_TRUE(Reaches(0, 0));
    EXPECT_TRUE(Reaches(0, 0.9f));      // just under the ridge
    EXPECT_TRUE(Reaches(-0.9f, -0.9f)); // a footing corner
    EXPECT_FALSE(Reaches(-0.9f, 0.9f)); // beside the roof
    EXPECT_FALSE(Reaches(0.9f, 0.9f));
}

TEST_F(SpriteTouchArea, APictureWithoutOutlineTakesItsWholeRectAndTheObjectsPose) {
    SpriteQuad* quad = Quad({});
    quad->transform()->SetPosition({5, 0, 0});
    quad->transform()->SetLocalScale({2, 2, 1});
    AddSpriteShapeCollider(*quad);
    EXPECT_TRUE(Reaches(5 + 1.9f, 1.9f));
    EXPECT_FALSE(Reaches(5 + 2.1f, 0));
    EXPECT_FALSE(Reaches(0, 0));
}

} // namespace
