/*
 * Checks the general helpers for text, colours, numbers, time, scene search, instantiation, meshes
 * and debug shapes. The text tests are mostly tables of input and expected output, with unit names
 * taken from the localisation lookup. Tests that touch objects open a Testing::World first, build
 * a small hierarchy, and call Step() where deferred work such as destruction or the shake routine
 * has to run. Registered templates, cached shaders and sorting layers are reached through static
 * calls, so these tests use names of their own, and the template test unregisters at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ReaderErrors.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/components/Physics.h"
#include "engine/util/Random.h"
#include "engine/components/Render.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"

using OrvCore::ScenicUtils;

// Units are whatever the localisation table says (the key itself while no table is loaded).
namespace {
std::string L(const char* key) {
    return OrvCore::OrvLocalization::Get(std::string(key));
}
// Fetched once, when the program's globals are set up and before the first test runs.
const std::string K = L("!!NUM_ABBREV_THOUSAND"), M = L("!!NUM_ABBREV_MILLION"),
                  B = L("!!NUM_ABBREV_BILLION");
} // namespace

// Values keep three significant digits at most and lose trailing zeros: 1005 is 1.005 thousand,
// cut to 1.00 and shown as 1, while 12345 is cut to 12.3.
TEST(ScenicUtils, FormatTruncateLargeNum) {
    struct Case {
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1" + K},
        {1005, "1" + K},
        {1050, "1.05" + K},
        {1200, "1.2" + K},
        {1999, "1.99" + K}, // cut off, never carried
        {10500, "10.5" + K},
        {12345, "12.3" + K},
        {100999, "100" + K},
        {123456, "123" + K},
        {1000000, "1" + M},
        {999999999, "999" + M},
        {2147483647, "2.14" + B},
        {1000000000000.0, "1"},
        {-1500, "-1.5" + K},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScenicUtils::FormatTruncateLargeNum(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(ScenicUtils::FormatTruncateLargeNum(2147483647), "2.14" + B);
    // The smallest int is written as a subtraction because its positive counterpart does not fit
    // an int. Its sign cannot simply be flipped in int arithmetic, which makes it the edge case of
    // this overload.
    EXPECT_EQ(ScenicUtils::FormatTruncateLargeNum(-2147483647 - 1), "-2.14" + B);
}

// Units with a zero count are left out and the rest are joined by one space, so 3601 has no
// minutes part. Zero and negative times give an empty text.
TEST(ScenicUtils, FormatSecondsToHMS) {
    const std::string d = L("!!DAY_SHORT"), h = L("!!HOUR_SHORT"), m = L("!!MINUTE_SHORT"),
                      s = L("!!SECOND_SHORT");
    struct Case {
        int seconds;
        std::string expected;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of every unit; 172799 is one second short of two days
    // and shows the largest count the smaller units reach.
    const Case cases[] = {
        {0, ""},
        {-5, ""},
        {59, "59" + s},
        {3600, "1" + h},
        {3601, "1" + h + " 1" + s},
        {86400, "1" + d},
        {90061, "1" + d + " 1" + h + " 1" + m + " 1" + s},
        {172799, "1" + d + " 23" + h + " 59" + m + " 59" + s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScenicUtils::FormatSecondsToHMS(c.seconds), c.expected) << c.seconds;
    }
}

TEST(ScenicUtils, FormatPriceFraction) {
    EXPECT_EQ(ScenicUtils::FormatPriceFraction(5, 5), "5<alpha=#80><size=80%> / 5</size></color>");
    // When the first number exceeds the second it gets an alpha tag of its own. An equal or
    // smaller first number stays plain.
    EXPECT_EQ(ScenicUtils::FormatPriceFraction(6, 5),
              "<alpha=#C0>6</color><alpha=#80><size=80%> / 5</size></color>");
    // Just the second number is shortened; the first stays written out in full.
    EXPECT_EQ(ScenicUtils::FormatPriceFraction(1500, 12345),
              "1500<alpha=#80><size=80%> / 12.3" + K + "</size></color>");
}

TEST(ScenicUtils, AmountAndResourceTexts) {
    // The last flag puts the dollar sign in front, and zero then reads "$0". Without it, zero or
    // less reads "Nil", as the next case shows with -3.
    EXPECT_EQ(ScenicUtils::FormatAmountToStringWithCommas(0, false, true), "$0");
    EXPECT_EQ(ScenicUtils::FormatAmountToStringWithCommas(-3, false, false), "Nil");
    // The middle flag asks for two decimals. Without it the value is rounded to a whole number, so
    // 12345.5 becomes 12,346.
    EXPECT_EQ(ScenicUtils::FormatAmountToStringWithCommas(12345.5f, true, true), "$12,345.50");
    EXPECT_EQ(ScenicUtils::FormatAmountToStringWithCommas(12345.5f, false, false), "12,346");
    // From the millions on, two decimals are shown even though the flag is off.
    EXPECT_EQ(ScenicUtils::FormatAmountToStringWithCommas(2500000, false, true), "$2.50 M");

    EXPECT_EQ(ScenicUtils::FormatResourceAmountToString(0), "Nil");
    // Below a million the number is written as it is, without group separators.
    EXPECT_EQ(ScenicUtils::FormatResourceAmountToString(999999), "999999");
    EXPECT_EQ(ScenicUtils::FormatResourceAmountToString(1234567), "1.23 M");
    // This formatter rounds: 2.147 billion becomes 2.15, where FormatTruncateLargeNum cuts the
    // same number to 2.14.
    EXPECT_EQ(ScenicUtils::FormatResourceAmountToString(2147483647), "2.15 B");
    // The literals with a decimal point go to the floating-point form, which keeps the fraction
    // and treats 0.0 like the integer 0.
    EXPECT_EQ(ScenicUtils::FormatResourceAmountToString(12.5), "12.5");
    EXPECT_EQ(ScenicUtils::FormatResourceAmountToString(0.0), "Nil");
}

// A last word with fewer visible characters than min is tied to the word before it, so it cannot
// end up alone on a line. With min 3, "a" takes "world" along, while a final "world" is long
// enough to be left as it is. A single word has no neighbour and stays unchanged.
TEST(ScenicUtils, PreventSmallWordLineBreaks) {
    struct Case {
        std::string input;
        int min;
        std::string expected;
    };
    // The doubled backslash in the last case puts a backslash and an n into the text, not a line
    // break. Those two do not count, which leaves "x" as one visible character and makes the word
    // short.
    const Case cases[] = {
        {"", 3, ""},
        {"word", 3, "word"},
        {"hello world a", 3, "hello <nobr>world a</nobr>"},
        {"hello world a b", 3, "hello world <nobr>a b</nobr>"},
        {"hello world", 3, "hello world"},
        {"a b", 3, "<nobr>a b</nobr>"},
        // Words made only of tags are passed over; tags do not count as visible characters.
        {"hello world <b>a</b> <i></i>", 3, "hello <nobr>world <b>a</b></nobr> <i></i>"},
        {"long words \\nx", 3, "long <nobr>words \\nx</nobr>"}, // an escape pair is no visible text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScenicUtils::PreventSmallWordLineBreaks(c.input, c.min), c.expected) << c.input;
    }
}

TEST(ScenicUtils, ColoursFromText) {
    struct Case {
        const char* text;
        Engine::Color expected;
    };
    // Digits are read in the order red, green, blue, alpha, in either letter case. Six digits
    // leave alpha at 1, and eight set it: 80 in hex is 128, so alpha is 128 / 255.
    const Case hex[] = {
        {"FF", {1, 1, 1, 1}},
        {"000000", {0, 0, 0, 1}},
        {"00000000", {0, 0, 0, 0}},
        {"ff000080", {1, 0, 0, 128 / 255.0f}},
        {"1FCCDDFF", {0x1F / 255.0f, 0xCC / 255.0f, 0xDD / 255.0f, 1}},
        {"1FCCDD", {0x1F / 255.0f, 0xCC / 255.0f, 0xDD / 255.0f, 1}},
        {"1FCCDDFF99", {0x1F / 255.0f, 0xCC / 255.0f, 0xDD / 255.0f, 1}}, // only the first 8
    };
    for (const auto& c : hex) {
        EXPECT_EQ(ScenicUtils::ColorFromHex(c.text), c.expected) << c.text;
    }
    EXPECT_THROW(ScenicUtils::ColorFromHex("GG"), OrvCore::FormatException);

    // Here the channels are decimal numbers from 0 to 255 in brackets, with spaces allowed. Alpha
    // is optional and defaults to 1, an empty text gives opaque black, and 51 / 255 = 0.2 shows
    // the scaling.
    const Case orv[] = {
        {"", {0, 0, 0, 1}},
        {"[255, 0, 0]", {1, 0, 0, 1}},
        {"[255,0,0,128]", {1, 0, 0, 128 / 255.0f}},
        {"[ 51 , 102 , 153 ]", {0.2f, 0.4f, 0.6f, 1}},
        {"[127.5, 0, 0]", {0.5f, 0, 0, 1}}, // "." whatever the machine's locale
    };
    for (const auto& c : orv) {
        Engine::Color got = ScenicUtils::ColorFromOrvString(c.text);
        // Dividing by 255 rarely lands on the decimal written in the table, so the channels are
        // compared with a small tolerance.
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.text;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.text;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.text;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.text;
    }
    // The two kinds of bad input raise different exceptions: a part that is no number is a format
    // error, while too few parts is an out-of-range access. Callers have to expect both.
    EXPECT_THROW(ScenicUtils::ColorFromOrvString("[1, x, 3]"), OrvCore::FormatException);
    EXPECT_THROW(ScenicUtils::ColorFromOrvString("[1, 2]"), std::out_of_range);
}

TEST(ScenicUtils, NumbersAndGeometry) {
    // Halves go to the even neighbour, so 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(ScenicUtils::RoundToDecimalPlaces(2.5f, 0), 2.0f);
    EXPECT_EQ(ScenicUtils::RoundToDecimalPlaces(3.5f, 0), 4.0f);
    EXPECT_NEAR(ScenicUtils::RoundToDecimalPlaces(1.2345f, 2), 1.23f, 1e-6f);
    // The step comes first. 12.5 / 5 = 2.5 goes to the even 2 and gives 10, and 17.5 / 5 = 3.5
    // goes to 4 and gives 20.
    EXPECT_EQ(ScenicUtils::Snap(5, 12.5f), 10.0f);
    EXPECT_EQ(ScenicUtils::Snap(5, 17.5f), 20.0f);
    EXPECT_TRUE(ScenicUtils::IsBetween(3, 3, 5));
    EXPECT_FALSE(ScenicUtils::IsBetween(5.1f, 3.0f, 5.0f));
    EXPECT_TRUE(ScenicUtils::PointIsInsideSphere({0, 2, 0}, {0, 0, 0}, 2)); // the surface counts
    // The offset (3, 4, 0) has length 5, exactly the range, and still counts as inside.
    EXPECT_TRUE(ScenicUtils::InRange(5, {3, 4, 0}, {0, 0, 0}));
    // The path lengths add up before the division: (5 + 10) / 5 = 3. A single point has no length
    // and gives 0.
    EXPECT_FLOAT_EQ(ScenicUtils::CalculateTimeOverDistance({{0, 0, 0}, {3, 4, 0}, {3, 4, 10}}, 5), 3.0f);
    EXPECT_EQ(ScenicUtils::CalculateTimeOverDistance(std::vector<Engine::Vector3>{{1, 1, 1}}, 5), 0.0f);
    // The middle point pulls the curve without lying on it: at 0.5 the weights are 1/4, 1/2 and
    // 1/4, so y is 0.5 x 2 = 1.
    EXPECT_EQ(ScenicUtils::QuadraticCurveLerp({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f),
              Engine::Vector3(1, 1, 0));
    // Built from centre and full size, so the box reaches from (-1, -2, -3) to (1, 2, 3). The
    // closest point clamps each axis on its own: 5 to 1, -5 to -2, and 1 stays.
    Engine::Bounds box({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(ScenicUtils::ClosestPointOnBounds({5, -5, 1}, box), Engine::Vector3(1, -2, 1));
    // The forced values are used up in the order x, y, z: 0 picks the minimum -1, 1 the maximum 2,
    // and 0.5 the middle 0. They have to be set right before the call, or another draw would take
    // them.
    Engine::Random::ForceNextValues({0.0f, 1.0f, 0.5f});
    EXPECT_EQ(ScenicUtils::RandomPointInsideBounds(box), Engine::Vector3(-1, 2, 0));
    // The factor is clamped to 0..1, so -1 gives the start and 3 gives the end instead of running
    // past them.
    EXPECT_EQ(ScenicUtils::Lerp(10.0, 20.0, -1), 10.0);
    EXPECT_EQ(ScenicUtils::Lerp(10.0, 20.0, 0.25f), 12.5);
    EXPECT_EQ(ScenicUtils::Lerp(10.0, 20.0, 3), 20.0);
    auto bell = ScenicUtils::CreateAnimationBellCurve(2);
    // The argument is the curve's full length: the peak lies halfway, at 1, and the curve is back
    // at 0 at 2.
    EXPECT_FLOAT_EQ(bell.Evaluate(1), 1.0f);
    EXPECT_FLOAT_EQ(bell.Evaluate(2), 0.0f);
    EXPECT_FALSE(ScenicUtils::IsAndroidOrIPhonePlatform());
}

TEST(ScenicUtils, UnixTime) {
    // One day plus 3661 seconds, which is one hour, one minute and one second. Passing false gives
    // a UTC value.
    Engine::DateTime t = ScenicUtils::UnixTimeStampToDateTime(86400 + 3661, false);
    EXPECT_EQ(t, Engine::DateTime(1970, 1, 2, 1, 1, 1, Engine::DateTimeKind::Utc));
    EXPECT_EQ(t.Kind(), Engine::DateTimeKind::Utc);
    // The round trip uses the other flag value, so the way back has to undo whatever zone handling
    // the way out applied.
    EXPECT_EQ(ScenicUtils::DateTimeToUnixTimeStamp(ScenicUtils::UnixTimeStampToDateTime(1700000000, true)),
              1700000000);
    double now = ScenicUtils::GetCurrentTimeStamp();
    // The clock differs from run to run, so just a lower bound can be checked. It also shows the
    // unit is seconds counted from 1970.
    EXPECT_GT(now, 1.6e9);
}

TEST(ScenicUtils, DiagnosticText) {
    // The heading and every entry end with a line break, the last entry included. Lists show the
    // index in the brackets, other collections the element itself.
    EXPECT_EQ(ScenicUtils::ListToString(std::vector<int>{4, 5}, "list"), "list:\n[0] 4\n[1] 5\n");
    EXPECT_EQ(ScenicUtils::CollectionToString(std::vector<std::string>{"a"}, "c"), "c:\n[a]\n");
    EXPECT_EQ(ScenicUtils::DictionaryToString(std::map<std::string, float>{{"k", 1.5f}}, "d"),
              "d:\n{ k, 1.5 }\n");
    // The first argument is the length and the second the value to fill in.
    EXPECT_EQ(ScenicUtils::CreatePopulatedArray(3, 7), (std::vector<int>{7, 7, 7}));
}

TEST(ScenicUtils, HierarchySearchIncludesInactiveObjects) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("root");
    auto* a = Engine::GameObject::Create("panel_a", root->transform());
    auto* hidden = Engine::GameObject::Create("target", a->transform());
    hidden->tag = "Player";
    hidden->layer = 3;
    // Switches off the parent only: the object below keeps its own active flag but is inactive in
    // the hierarchy. It was created before the second "target" and comes first in the tree walk.
    a->SetActive(false);
    auto* b = Engine::GameObject::Create("target", root->transform());

    EXPECT_EQ(ScenicUtils::FindChildRecursive(root, "target"), hidden); // depth first, parents first
    EXPECT_EQ(ScenicUtils::FindChildRecursive(root, "root"), root);
    EXPECT_EQ(ScenicUtils::FindChildRecursive(root, "none"), nullptr);
    EXPECT_EQ(ScenicUtils::FindChildRecursive<Engine::Transform>(root, "target"), hidden->transform());
    // Matches any part of a name, so "targ" finds both targets, the inactive one too.
    EXPECT_EQ(ScenicUtils::FindChildrenContains(root, "_a").size(), 1u);
    EXPECT_EQ(ScenicUtils::FindChildrenContains(root, "targ").size(), 2u);
    EXPECT_EQ(ScenicUtils::FindChildrenWithTag(root, "Player"), std::vector<Engine::GameObject*>{hidden});

    ScenicUtils::SetLayerRecursive(root, 5);
    EXPECT_EQ(hidden->layer, 5);
    EXPECT_EQ(b->layer, 5);

    // Finds the second target although the tree search above returned the first one. The two
    // searches can give different objects for one name.
    EXPECT_EQ(ScenicUtils::FindGameObject("target"), b); // the global search sees active objects
    try {
        // A missing object is reported by an exception and not by null. FAIL() on the next line is
        // reached if nothing was thrown.
        ScenicUtils::FindGameObject("ghost");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not find a GameObject named ghost.");
    }
    try {
        // The second argument extends the search to the children, which is also why the message
        // mentions them. The object itself exists, so it is the component that is missing.
        ScenicUtils::FindGameObject<Engine::Camera>("root", true);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(
            e.what(),
            "Could not find a Component of type Camera on GameObject root or in any of its children.");
    }
}

TEST(ScenicUtils, InstantiationHelpers) {
    Engine::Testing::World world;
    Engine::Resources::RegisterTemplate("Test/Thing", [] {
        auto* t = Engine::GameObject::Create("Thing");
        t->transform()->SetLocalScale({2, 2, 2});
        return t;
    });
    auto* parent = Engine::GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    auto* tmpl = Engine::Resources::Load("Test/Thing");

    auto* copy =
        ScenicUtils::InstantiateAsChild(tmpl, parent->transform(), {1, 2, 3}, Engine::Quaternion::identity());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->transform()->localPosition(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform()->localScale(), Engine::Vector3(2, 2, 2));
    // Without a template a fresh object with a fixed name is created, so the result can be used
    // without a null check.
    auto* empty = ScenicUtils::InstantiateAsChild(nullptr, parent->transform());
    EXPECT_EQ(empty->name, "Empty GameObject");
    EXPECT_EQ(empty->transform()->localPosition(), Engine::Vector3(0, 0, 0));

    auto* first = ScenicUtils::InstantiateWithUniqueID(tmpl, "unit");
    auto* second = ScenicUtils::InstantiateWithUniqueID(tmpl, "unit");
    // Skips the five characters of "unit_". The counter may have been advanced elsewhere, so the
    // numbers are compared with each other and not with fixed values.
    int n1 = std::stoi(first->name.substr(5)), n2 = std::stoi(second->name.substr(5));
    EXPECT_EQ(first->name.substr(0, 5), "unit_");
    EXPECT_EQ(n2, n1 + 1);

    std::vector<Engine::Ref<Engine::GameObject>> list{first, second};
    // Needed after the Step below, when the raw pointer may no longer be followed.
    Engine::Ref<Engine::GameObject> ref(first);
    // Empties the list and deactivates the objects at once, while the destruction waits for the
    // end of the frame. That is why activeSelf() can still be read here.
    ScenicUtils::ClearGameObjectList(list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(first->activeSelf());
    world.Step();
    EXPECT_FALSE(ref);
    // Registered templates are not tied to the local world, so they are removed by hand to keep
    // them from later tests.
    Engine::Resources::UnregisterAll();
}

TEST(ScenicUtils, EulerAnglesInvertTheEngineRotation) {
    // Includes angles past 180 and a value just below a full turn, where the angles returned may
    // differ from those put in.
    const Engine::Vector3 angles[] = {{10, 20, 30}, {0, 90, 0}, {45, 0, 0}, {350, 200, 5}};
    for (auto e : angles) {
        Engine::Quaternion q = Engine::Quaternion::Euler(e);
        Engine::Quaternion back = Engine::Quaternion::Euler(ScenicUtils::EulerAngles(q));
        // Several angle triples describe one rotation, so the rotations are compared instead of
        // the angles. A dot product of 1 or -1 means the same turn, since q and -q are equal as
        // rotations.
        float dot = q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

namespace {
// An empty component whose one job is to run routines, since StartRoutine needs a behaviour on an
// object.
struct Host : Engine::Behaviour {};
} // namespace

TEST(ScenicUtils, ShakeMovesThenRestoresTheProperty) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("shaken");
    auto* host = go->AddComponent<Host>();
    go->transform()->SetLocalPosition({1, 2, 3});
    // The callback below writes here through a reference, so the vector has to outlive the
    // routine.
    std::vector<Engine::Vector3> written;
    host->StartRoutine(ScenicUtils::ShakeRoutine(go->transform(), OrvCore::TransformProperty::LOCAL_POSITION,
                                                 1.0f, 4, 1.0f, true,
                                                 [&](Engine::Vector3 v) { written.push_back(v); }));
    // More frames than the four the shake asks for, so the routine is sure to have ended when the
    // results are read.
    world.Step(10);
    EXPECT_EQ(written.size(), 4u); // about `frames` frames
    EXPECT_NE(written[0], Engine::Vector3(1, 2, 3));
    // The shake works on offsets from the value found at the start, and writes that value back at
    // its end.
    EXPECT_EQ(go->transform()->localPosition(), Engine::Vector3(1, 2, 3));

    // No strength: no shake step, the base value is written back at once.
    written.clear();
    // No frame is stepped before the checks, so they see just what StartRoutine itself brought
    // about.
    host->StartRoutine(ScenicUtils::ShakeRoutine(go->transform(), OrvCore::TransformProperty::LOCAL_SCALE,
                                                 0.0f, 5, 1.0f, false,
                                                 [&](Engine::Vector3 v) { written.push_back(v); }));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(go->transform()->localScale(), Engine::Vector3(1, 1, 1));
}

namespace {
// Compares the two corners instead of centre and size, so a failure names the side of the box that
// is off.
void ExpectBox(const Engine::Bounds& b, Engine::Vector3 min, Engine::Vector3 max) {
    EXPECT_NEAR(b.min().x, min.x, 1e-4f);
    EXPECT_NEAR(b.min().y, min.y, 1e-4f);
    EXPECT_NEAR(b.min().z, min.z, 1e-4f);
    EXPECT_NEAR(b.max().x, max.x, 1e-4f);
    EXPECT_NEAR(b.max().y, max.y, 1e-4f);
    EXPECT_NEAR(b.max().z, max.z, 1e-4f);
}

Engine::GameObject* Primitive(Engine::PrimitiveType type, Engine::GameObject* parent,
                              Engine::Vector3 position) {
    Engine::GameObject* go = Engine::CreatePrimitive(type);
    // Passing false keeps the local pose instead of the world pose. The position is set after
    // attaching, so it counts from the parent.
    go->transform()->SetParent(parent ? parent->transform() : nullptr, false);
    go->transform()->SetLocalPosition(position);
    return go;
}
} // namespace

TEST(ScenicUtils, MeshesAndVertexColoursCoverTheWholeHierarchy) {
    Engine::Testing::World world;
    auto* root = Primitive(Engine::PrimitiveType::Cube, nullptr, {});
    auto* hidden = Primitive(Engine::PrimitiveType::Quad, root, {});
    hidden->SetActive(false);
    auto* other = Primitive(Engine::PrimitiveType::Cube, nullptr, {}); // shares the cube mesh
    // Kept before any recolouring, to show later that the colours went to the root's own copy of
    // the mesh and not to the one other cubes use.
    auto sharedCube = other->GetComponent<Engine::MeshFilter>()->sharedMesh;

    EXPECT_EQ(ScenicUtils::GetMeshes(root, false).size(), 1u);
    auto meshes = ScenicUtils::GetMeshes(root, true);
    ASSERT_EQ(meshes.size(), 2u);
    // Parents come before children, so index 0 is the root's cube and index 1 the quad. The mesh
    // handed out is the one the filter now holds.
    EXPECT_EQ(meshes[1], hidden->GetComponent<Engine::MeshFilter>()->sharedMesh);
    EXPECT_EQ(ScenicUtils::GetMeshes(nullptr, true).size(), 0u);

    // Before any colour is set every vertex reads as opaque white; the meshes keep no colours.
    auto colours = ScenicUtils::GetVerticeColors(root);
    ASSERT_EQ(colours.size(), 2u);
    for (const auto& mesh : meshes) {
        EXPECT_EQ(colours[mesh], std::vector<Engine::Color32>(std::size_t(mesh->vertexCount()),
                                                              Engine::Color32{255, 255, 255, 255}));
        // Reading must not write: the white is made up for the answer, and the mesh still has no
        // colour array.
        EXPECT_TRUE(mesh->colors32().empty());
    }

    const Engine::Color32 red{255, 0, 0, 255};
    // The last argument includes inactive objects. The meshes fetched earlier show the new colour,
    // so the setter works on those same meshes and does not make further copies.
    ScenicUtils::SetVerticeColors(root, red, true);
    for (const auto& mesh : meshes) {
        EXPECT_EQ(mesh->colors32(), std::vector<Engine::Color32>(std::size_t(mesh->vertexCount()), red));
    }
    EXPECT_TRUE(sharedCube->colors32().empty()); // another cube is not recoloured
    EXPECT_EQ(ScenicUtils::GetVerticeColors(root)[meshes[0]][0], red);

    // A whole array replaces the colours; one of the wrong length is refused.
    std::vector<Engine::Color32> ramp;
    // A different red for each vertex, so an array stored in another order would be noticed.
    for (int i = 0; i < meshes[1]->vertexCount(); ++i) {
        ramp.push_back({std::uint8_t(i), 0, 0, 255});
    }
    ScenicUtils::SetVerticeColors(meshes[1], ramp);
    EXPECT_EQ(meshes[1]->colors32(), ramp);
    Engine::LogCapture log;
    // One colour for a mesh with more vertices. The earlier ramp has to stay complete, not partly
    // overwritten.
    ScenicUtils::SetVerticeColors(meshes[1], std::vector<Engine::Color32>{red});
    EXPECT_EQ(meshes[1]->colors32(), ramp);
    ScenicUtils::SetVerticeColors(std::shared_ptr<Engine::Mesh>(), red); // nothing
}

TEST(ScenicUtils, SortingLayersAndCachedShaders) {
    Engine::Testing::World world;
    // The layer is defined first, because the checks below read its name back from the renderers.
    Engine::SortingLayer::Define("ScenicTest Overlay");
    auto* root = Primitive(Engine::PrimitiveType::Cube, nullptr, {});
    auto* hidden = Primitive(Engine::PrimitiveType::Cube, root, {});
    hidden->SetActive(false);
    auto* bare = Engine::GameObject::Create("bare", root->transform());

    ScenicUtils::SetSortingLayer(hidden, "ScenicTest Overlay");
    EXPECT_EQ(hidden->GetComponent<Engine::Renderer>()->sortingLayerName(), "ScenicTest Overlay");
    // The plain form changes one object, so the parent of the treated one is still on "Default".
    EXPECT_EQ(root->GetComponent<Engine::Renderer>()->sortingLayerName(), "Default");
    ScenicUtils::SetSortingLayer(bare, "ScenicTest Overlay"); // no renderer: nothing
    ScenicUtils::SetSortingLayer(nullptr, "ScenicTest Overlay");

    ScenicUtils::SetSortingLayerRecursive(root, "ScenicTest Overlay");
    EXPECT_EQ(root->GetComponent<Engine::Renderer>()->sortingLayerName(), "ScenicTest Overlay");
    // The hidden child got the overlay layer from the direct call above, so seeing it there would
    // prove nothing. Going back to "Default" shows that the recursive form reaches inactive
    // children.
    ScenicUtils::SetSortingLayerRecursive(root, "Default");
    EXPECT_EQ(hidden->GetComponent<Engine::Renderer>()->sortingLayerName(), "Default");

    EXPECT_EQ(ScenicUtils::GetShader("Transparent/VertexLit"), Engine::Shader::Find("Transparent/VertexLit"));
    // A shader missing at the first request stays missing: the empty answer is cached.
    EXPECT_EQ(ScenicUtils::GetShader("ScenicTest/Late"), nullptr);
    // Registering the shader now makes Shader::Find succeed while GetShader still answers null.
    // Code that needs a shader has to register it before the first request for that name.
    auto late = Engine::Shader::Register("ScenicTest/Late");
    EXPECT_EQ(Engine::Shader::Find("ScenicTest/Late"), late);
    EXPECT_EQ(ScenicUtils::GetShader("ScenicTest/Late"), nullptr);
    // A found shader is kept too.
    auto early = Engine::Shader::Register("ScenicTest/Early");
    EXPECT_EQ(ScenicUtils::GetShader("ScenicTest/Early"), early);
}

TEST(ScenicUtils, DebugShapesAndLines) {
    Engine::Testing::World world;
    auto* parent = Engine::GameObject::Create("parent");
    // A layer other than 0 and an offset position, to show that the shape takes over the layer and
    // that its position counts from the parent.
    parent->layer = 8;
    parent->transform()->SetPosition({0, 100, 0});
    const Engine::Color tint{0.2f, 0.4f, 0.6f, 0.5f};

    auto* shape = ScenicUtils::CreateDebugPrimitive(Engine::PrimitiveType::Sphere, "probe", tint,
                                                    parent->transform(), {1, 2, 3}, {4, 4, 4});
    EXPECT_EQ(shape->name, "probe");
    EXPECT_EQ(shape->transform()->parent(), parent->transform());
    EXPECT_EQ(shape->layer, 8);
    EXPECT_EQ(shape->transform()->localPosition(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(shape->transform()->localScale(), Engine::Vector3(4, 4, 4));
    // The collider stays on the object but is switched off, so a debug shape takes no part in
    // physics.
    EXPECT_FALSE(shape->GetComponent<Engine::Collider>()->enabled());
    auto material = shape->GetComponent<Engine::Renderer>()->sharedMaterial();
    ASSERT_TRUE(material && material->shader);
    EXPECT_EQ(material->shader->name, "Transparent/VertexLit");
    EXPECT_EQ(material->GetColor("_Color"), tint);
    EXPECT_EQ(material->GetColor("_Emission"), tint);
    // Checked along with the value, so the zero is known to have been set and not to stand for an
    // absent property.
    EXPECT_TRUE(material->HasProperty("_Shininess"));
    EXPECT_EQ(material->GetFloat("_Shininess"), 0.0f);

    auto* loose = ScenicUtils::CreateDebugPrimitive(Engine::PrimitiveType::Cube, "loose", tint, nullptr,
                                                    {5, 0, 0}, {1, 1, 1});
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_EQ(loose->layer, 0);
    // A material shared between shapes would let the colour of one change the others.
    EXPECT_NE(loose->GetComponent<Engine::Renderer>()->sharedMaterial(), material); // a new one each

    Engine::SortingLayer::Define("ScenicTest Lines");
    const std::vector<Engine::Vector3> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    auto* lineObject = ScenicUtils::CreateLineRenderer("path", tint, points, 0.1f, "ScenicTest Lines");
    auto* line = lineObject->GetComponent<Engine::LineRenderer>();
    ASSERT_TRUE(line);
    EXPECT_EQ(lineObject->name, "path");
    EXPECT_EQ(line->positions(), points);
    EXPECT_EQ(line->startWidth, 0.1f);
    EXPECT_EQ(line->endWidth, 0.1f);
    EXPECT_EQ(line->sortingLayerName(), "ScenicTest Lines");
    EXPECT_EQ(line->sharedMaterial()->GetColor("_Emission"), tint);

    // Taken while the three objects are alive; after the destruction the raw pointers say nothing.
    Engine::Ref<Engine::GameObject> shapeRef(shape), looseRef(loose), lineRef(lineObject);
    // The helper's list still holds this shape, so the clearing below has to cope with an entry
    // that is already destroyed.
    Engine::Object::DestroyImmediate(loose); // already gone: skipped
    ScenicUtils::ClearDebugPrimitives();
    world.Step();
    EXPECT_FALSE(shapeRef);
    EXPECT_TRUE(lineRef);                // lines are not debug shapes
    ScenicUtils::ClearDebugPrimitives(); // the list is empty now
}

TEST(ScenicUtils, TotalBoundsTakeTheActiveHierarchyOnly) {
    Engine::Testing::World world;
    auto* root = Primitive(Engine::PrimitiveType::Cube, nullptr, {});
    // A sphere of diameter 1, doubled and placed at x 5, covers 4 to 6 in x and -1 to 1 in y and
    // z. It sets the largest x and the depth of the total box.
    auto* ball = Primitive(Engine::PrimitiveType::Sphere, root, {5, 0, 0});
    ball->transform()->SetLocalScale({2, 2, 2});
    // A disabled renderer and collider of an active object still count.
    auto* dimmed = Primitive(Engine::PrimitiveType::Cube, root, {0, 10, 0});
    // Disabled components still count towards the box: this cube at y 10 reaches up to 10.5, which
    // is the maximum expected below.
    dimmed->GetComponent<Engine::Renderer>()->SetEnabled(false);
    dimmed->GetComponent<Engine::Collider>()->SetEnabled(false);
    // Inactive objects do not, nor do active children below them.
    auto* hidden = Primitive(Engine::PrimitiveType::Plane, root, {-50, 0, 0});
    hidden->SetActive(false);
    // Active in itself but below an inactive object. If it were counted, the minimum y would drop
    // to about -40.
    Primitive(Engine::PrimitiveType::Capsule, hidden, {0, -40, 0});

    ExpectBox(ScenicUtils::CalculateTotalRenderBounds(root), {-0.5f, -1, -1}, {6, 10.5f, 1});
    ExpectBox(ScenicUtils::CalculateTotalColliderBounds(root), {-0.5f, -1, -1}, {6, 10.5f, 1});
    // Meshes are measured in their own local spaces (the plane's 10 x 10 is not there).
    ExpectBox(ScenicUtils::CalculateTotalMeshBounds(root), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});

    // Nothing to measure: an object without renderers, an inactive root, no root.
    auto* empty = Engine::GameObject::Create("empty");
    // Having nothing to measure raises an exception, because an empty box at the origin could be
    // taken for a real result.
    EXPECT_THROW(ScenicUtils::CalculateTotalRenderBounds(empty), std::out_of_range);
    EXPECT_THROW(ScenicUtils::CalculateTotalColliderBounds(empty), std::out_of_range);
    EXPECT_THROW(ScenicUtils::CalculateTotalMeshBounds(empty), std::out_of_range);
    // This object has a renderer, but as an inactive root it leaves no active hierarchy to
    // measure.
    EXPECT_THROW(ScenicUtils::CalculateTotalRenderBounds(hidden), std::out_of_range);
    EXPECT_THROW(ScenicUtils::CalculateTotalMeshBounds(nullptr), std::out_of_range);
}
