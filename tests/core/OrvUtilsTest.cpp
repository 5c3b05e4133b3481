/*
 * Covers the general helpers: random picks, hashing and text conversion, object creation by type,
 * XML value reading, scene queries, a web size request and image fitting. Random tests queue
 * forced draws and then call the helper, so exact results at both ends of the draw can be checked.
 * Object creation depends on the type registry being filled first, and the web test runs its own
 * local server that must be listening before the requests start. Elsewhere the tests are mostly
 * tables of inputs with expected results, including null, empty and malformed ones.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/OrvCSUtils.h"
#include "core/OrvRandom.h"
#include "core/OrvUtils.h"
#include "core/XmlBypass.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "support/Serving.h"

using OrvCore::OrvRandom;

// Forced draws are global state, so leftovers are cleared on both sides of each test; otherwise an
// unused value would decide a draw in the next one.
class OrvRandomTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::ClearForcedValues(); }
    void TearDown() override { Engine::Random::ClearForcedValues(); }
    static void Force(std::vector<float> r) { Engine::Random::ForceNextValues(std::move(r)); }
};

// Picking an element reads list[GetRandomIndex(size)]: the index must stay below the count for
// every count, wide ones included, and for the highest draws.
TEST_F(OrvRandomTest, RandomIndexStaysBelowTheCount) {
    // 65'535 and 65'536 straddle the 16-bit limit. 16'777'217 is the first whole number a float
    // cannot hold, and 2'147'483'647 rounds up to 2'147'483'648 as a float, so scaling in float
    // precision could reach the count itself.
    const int counts[] = {1, 2, 5, 65'535, 65'536, 100'000, 16'777'217, 2'147'483'647};
    // 0.99999994f is the largest float below 1; 1.0f itself is also a legal draw.
    const float draws[] = {0.0f, 0.5f, 0.99999994f, 1.0f};
    for (int count : counts) {
        for (float r : draws) {
            Force({r});
            int index = OrvRandom::GetRandomIndex(count);
            EXPECT_GE(index, 0) << count << " r=" << r;
            EXPECT_LT(index, count) << count << " r=" << r;
        }
        Force({1.0f});
        EXPECT_EQ(OrvRandom::GetRandomIndex(count), count - 1) << count;
    }
    std::vector<int> list(70'000, 7);
    // A draw of 1 picks index 69'999, the last one, and the true argument removes that element
    // from the list.
    Force({1.0f});
    EXPECT_EQ(OrvRandom::GetRandomElement(list, true), 7);
    EXPECT_EQ(list.size(), 69'999u);
}

TEST_F(OrvRandomTest, RangesAtBothEndsOfTheDraw) {
    struct Case {
        float r;
        int min, max, value, index5, index1;
    };
    // r = 1 is a possible draw: it must still give max (not max + 1) and the last index.
    const Case cases[] = {
        {0.0f, 0, 9, 0, 0, 0}, {1.0f, 0, 9, 9, 4, 0},    {0.5f, 0, 9, 5, 2, 0},
        {1.0f, 3, 3, 3, 4, 0}, {1.0f, -5, -1, -1, 4, 0},
    };
    for (const auto& c : cases) {
        // One forced value is used up per draw, so the three calls below need three copies. For r
        // = 0.5 the ten values from 0 to 9 give 5, and five indexes give 2.5, cut to 2.
        Force({c.r, c.r, c.r});
        EXPECT_EQ(OrvRandom::GetValue(c.min, c.max), c.value) << c.r;
        EXPECT_EQ(OrvRandom::GetRandomIndex(5), c.index5) << c.r;
        EXPECT_EQ(OrvRandom::GetRandomIndex(1), c.index1) << c.r;
    }
    // The float overload reaches both of its bounds exactly.
    Force({0.0f, 1.0f});
    EXPECT_EQ(OrvRandom::GetValue(2.0f, 4.0f), 2.0f);
    EXPECT_EQ(OrvRandom::GetValue(2.0f, 4.0f), 4.0f);

    // The forced values are used up by now, so these are real draws and only the bounds can be
    // checked.
    for (int i = 0; i < 1000; ++i) {
        int v = OrvRandom::GetValue(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
    }
}

TEST_F(OrvRandomTest, RandomElement) {
    std::vector<std::string> empty;
    // An empty list gives a default-constructed element, even when removal is requested.
    EXPECT_EQ(OrvRandom::GetRandomElement(empty, true), "");
    std::vector<std::string> list{"a", "b", "c"};
    Force({1.0f});
    EXPECT_EQ(OrvRandom::GetRandomElement(list, true), "c");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    Force({0.0f});
    EXPECT_EQ(OrvRandom::GetRandomElement(list, false), "a");
    EXPECT_EQ(list.size(), 2u);
}

TEST(RandomUtils, SeededRanges) {
    Engine::RandomStream random(3);
    for (int i = 0; i < 500; ++i) {
        // The integer range excludes its upper bound, so 2 to 5 gives 2, 3 or 4; the float range
        // below may reach its upper bound.
        int v = RandomUtils::Range(random, 2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        float f = RandomUtils::Range(random, 1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    // Equal bounds return the bound, although the upper one is normally excluded; reversed bounds
    // throw.
    EXPECT_EQ(RandomUtils::Range(random, 4, 4), 4);
    EXPECT_THROW(RandomUtils::Range(random, 5, 4), std::out_of_range);
}

TEST(OrvCSUtils, PlatformAnswersOffAndroid) {
    for (const char* key : {"support_obb", "anything"}) {
        EXPECT_FALSE(OrvCSUtils::GetManifestKeyBool(key));
        EXPECT_EQ(OrvCSUtils::GetManifestKeyString(key), "");
        EXPECT_EQ(OrvCSUtils::GetManifestKeyInt(key), 0);
    }
    EXPECT_FALSE(OrvCSUtils::IsPushNotificationsEnabled());
    EXPECT_FALSE(OrvCSUtils::IsMusicPlaying());
    EXPECT_EQ(OrvCSUtils::GetLanguageCode(), "en");
}

TEST(OrvCSUtils, Md5AndText) {
    EXPECT_EQ(OrvCSUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(OrvCSUtils::Md5Sum(std::vector<std::uint8_t>{'a', 'b', 'c'}),
              "900150983cd24fb0d6963f7d28e17f72");
    // The string overload hashes the UTF-8 bytes of the text, so both forms must give the same
    // digest.
    EXPECT_EQ(OrvCSUtils::Md5Sum("abc"), OrvCSUtils::Md5Sum(OrvCSUtils::StringToUTF8("abc")));

    // The text is "h" and one accented letter that takes two bytes, which makes three bytes in
    // all.
    std::vector<std::uint8_t> bytes = OrvCSUtils::StringToUTF8("h\xC3\xA9");
    EXPECT_EQ(bytes.size(), 3u); // no byte-order mark
    EXPECT_EQ(OrvCSUtils::UTF8ToString(bytes), "h\xC3\xA9");
    // 0xFF cannot occur in UTF-8 and becomes the replacement character, the bytes EF BF BD. The
    // literal is split before "b" because that letter would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(OrvCSUtils::UTF8ToString({'a', 0xFF, 'b'}), "a\xEF\xBF\xBD"
                                                          "b");
}

TEST(OrvCSUtils, GetFirstWord) {
    struct Case {
        // Leading separators are skipped, and so are those between the word and the rest: ",
        // hello, big world" gives "hello" and "big world". Text without a word leaves an empty
        // rest, while null text leaves a null one.
        std::optional<std::string> text;
        std::optional<std::string> word, rest;
    };
    const Case cases[] = {
        {", hello, big world", "hello", "big world"},
        {"one", "one", ""},
        {"", std::nullopt, ""},
        {" ,, ", std::nullopt, ""},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The start value appears in no expected result, so the check fails if the function leaves
        // rest untouched.
        std::optional<std::string> rest = "unset";
        EXPECT_EQ(OrvCSUtils::GetFirstWord(c.text, rest, " ,"), c.word);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(OrvCSUtils, LockIsReleasedWhenTheFunctionThrows) {
    int seen = 0;
    EXPECT_THROW(OrvCSUtils::LockAndCallFunction([](const std::any&) { throw std::runtime_error("x"); }, {}),
                 std::runtime_error);
    // The second call comes from another thread, because a lock still held by this one might let
    // its own thread in again. If the exception had left the lock held, the join would not return.
    std::thread other([&] {
        OrvCSUtils::LockAndCallFunction([&](const std::any& p) { seen = std::any_cast<int>(p); }, 4);
    });
    other.join();
    EXPECT_EQ(seen, 4);
    OrvCSUtils::LockAndCallFunction(nullptr, 1); // nothing
}

namespace CSUtilsTest {
struct Reward {
    virtual ~Reward() = default;
    int amount = 5;
};
// The amount differs from the base class's 5, so a result of 50 proves that the derived
// constructor ran.
struct GemReward : Reward {
    GemReward() { amount = 50; }
};
struct Unregistered {};
} // namespace CSUtilsTest

TEST(OrvCSUtils, CreateObjectsByTypeAndName) {
    // Registration must come before the lookups below. It also names the base class, through which
    // the typed lookup returns the object.
    Engine::TypeRegistry::Register<CSUtilsTest::GemReward, CSUtilsTest::Reward>();

    // The name is written with a dot where C++ has the scope operator.
    auto gem = OrvCSUtils::CreateObjectByTypeName<CSUtilsTest::Reward>("CSUtilsTest.GemReward");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->amount, 50);
    auto untyped = OrvCSUtils::CreateObjectByTypeName("CSUtilsTest.GemReward");
    ASSERT_TRUE(untyped);
    // The untyped result has to be cast back to the concrete class before its members can be read.
    EXPECT_EQ(static_cast<CSUtilsTest::GemReward*>(untyped.get())->amount, 50);
    EXPECT_EQ(OrvCSUtils::CreateObjectByTypeName("CSUtilsTest.RubyReward"), nullptr);
    EXPECT_EQ(OrvCSUtils::CreateObjectByTypeName<CSUtilsTest::Reward>("CSUtilsTest.RubyReward"), nullptr);

    EXPECT_EQ(OrvCSUtils::CreateObjectByType(nullptr), nullptr);
    // A string can be created although this test registers no such type, and it starts out empty.
    auto text = OrvCSUtils::CreateObjectByType(&typeid(std::string));
    ASSERT_TRUE(text);
    EXPECT_EQ(*static_cast<std::string*>(text.get()), "");
    auto made = OrvCSUtils::CreateObjectByType(&typeid(CSUtilsTest::GemReward));
    ASSERT_TRUE(made);
    // The earlier object is still alive, so different pointers show that a new one was made.
    EXPECT_NE(made, untyped);
    EXPECT_EQ(static_cast<CSUtilsTest::GemReward*>(made.get())->amount, 50);

    Engine::LogCapture log;
    // A type missing from the registry gives null and logs one error, whereas a null type above is
    // expected to give just null.
    EXPECT_EQ(OrvCSUtils::CreateObjectByType(&typeid(CSUtilsTest::Unregistered)), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
}

TEST(XmlBypass, ValuesFromInnerText) {
    struct Case {
        const char* text;
        int asInt;     // default 9
        float asFloat; // default 9
        int asBool;    // 1 true, 0 false, -1 the default
    };
    // A boolean is read as a word in either case or as a whole number, where nonzero is true, so
    // "-3" is true. "1.5" is no whole number and 99999999999 does not fit an int, so both fall
    // back to the default as int and boolean but still parse as float.
    const Case cases[] = {
        {"YES", 9, 9, 1},    {"yes", 9, 9, 1},
        {"True", 9, 9, 1},   {"no", 9, 9, 0},
        {"FALSE", 9, 9, 0},  {"2", 2, 2, 1},
        {"0", 0, 0, 0},      {"-3", -3, -3, 1},
        {" 12 ", 12, 12, 1}, {"maybe", 9, 9, -1},
        {"abc", 9, 9, -1},   {"1.5", 9, 1.5f, -1},
        {"", 9, 9, -1},      {"99999999999", 9, 99999999999.0f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto doc = XmlBypass::ParseString(std::string("<v>") + c.text + "</v>");
        Engine::Xml::Node node = doc->Root();
        EXPECT_EQ(XmlBypass::GetString(node, "d"), c.text);
        EXPECT_EQ(XmlBypass::GetInt(node, 9), c.asInt);
        EXPECT_FLOAT_EQ(XmlBypass::GetFloat(node, 9.0f), c.asFloat);
        // Reading with both defaults separates a parsed value from a fallback: a parsed one is the
        // same twice, a fallback follows the default.
        EXPECT_EQ(XmlBypass::GetBoolean(node, true), c.asBool == -1 ? true : c.asBool == 1);
        EXPECT_EQ(XmlBypass::GetBoolean(node, false), c.asBool == -1 ? false : c.asBool == 1);
    }
    // An empty handle reads as "0", not as the default (except for the text itself).
    Engine::Xml::Node none;
    EXPECT_EQ(XmlBypass::GetString(none, "d"), "d");
    EXPECT_EQ(XmlBypass::GetInt(none, 9), 0);
    EXPECT_EQ(XmlBypass::GetFloat(none, 9.0f), 0.0f);
    EXPECT_FALSE(XmlBypass::GetBoolean(none, true));
}

TEST(XmlBypass, AttributesAndDocuments) {
    auto doc = XmlBypass::ParseString(R"(<r scale="2.5" bad="x"><a>1</a><b>text <i>and</i> more</b></r>)");
    Engine::Xml::Node root = doc->Root();
    EXPECT_FLOAT_EQ(XmlBypass::GetFloat(root.Attribute("scale")), 2.5f);
    EXPECT_FLOAT_EQ(XmlBypass::GetFloat(root.Attribute("bad"), 4.0f), 4.0f);
    // A missing attribute is an empty handle and reads as 0, while "bad" exists but does not parse
    // and so gives the default of 4.
    EXPECT_FLOAT_EQ(XmlBypass::GetFloat(root.Attribute("missing"), 4.0f), 0.0f);
    // The inner text joins the text of nested elements, with the tags left out.
    EXPECT_EQ(XmlBypass::GetString(root.Children().at(1), ""), "text and more");

    EXPECT_THROW(XmlBypass::ParseString("<r><a></r>"), XmlException);
    EXPECT_THROW(XmlBypass::ParseString(""), XmlException);
}

TEST(OrvUtils, LayersScalesAndCameras) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("root");
    auto* child = Engine::GameObject::Create("child", root->transform());
    // The child is inactive so that the layer change is shown to reach inactive children as well.
    child->SetActive(false);
    OrvCore::OrvUtils::SetLayerRecursive(root, 7);
    EXPECT_EQ(child->layer, 7);
    OrvCore::OrvUtils::SetLayerRecursive(nullptr, 7);

    root->transform()->SetLocalScale({2, 3, 1});
    child->transform()->SetLocalScale({0.5f, 2, 4});
    // Scales are multiplied per axis up the parents: 2 * 0.5 = 1, 3 * 2 = 6 and 1 * 4 = 4. A null
    // transform counts as unscaled.
    EXPECT_EQ(OrvCore::OrvUtils::GetScale(child->transform()), Engine::Vector3(1, 6, 4));
    EXPECT_EQ(OrvCore::OrvUtils::GetScale(nullptr), Engine::Vector3(1, 1, 1));

    auto* sees4 = Engine::GameObject::Create("a")->AddComponent<Engine::Camera>();
    sees4->cullingMask = 1 << 4;
    auto* sees5 = Engine::GameObject::Create("b")->AddComponent<Engine::Camera>();
    sees5->cullingMask = 1 << 5;
    // The list holds a null and an object that is no camera, and the search has to pass over both.
    std::vector<Engine::Object*> list{nullptr, root, sees4, sees5};
    EXPECT_EQ(OrvCore::OrvUtils::FindCameraForLayer(37, &list), sees5); // bit 37 mod 32
    EXPECT_EQ(OrvCore::OrvUtils::FindCameraForLayer(4, &list), sees4);
    EXPECT_EQ(OrvCore::OrvUtils::FindCameraForLayer(6, &list), nullptr);
    // A null list finds nothing although a camera for layer 4 exists; leaving the argument out, as
    // below, searches the cameras of the world.
    EXPECT_EQ(OrvCore::OrvUtils::FindCameraForLayer(4, nullptr), nullptr);
    EXPECT_EQ(OrvCore::OrvUtils::FindCameraForLayer(5), sees5);
}

TEST(OrvUtils, WebFileSizeFromAHeadRequest) {
    httplib::Server server;
    // The server library answers HEAD requests through its GET handlers, so no separate handler is
    // needed.
    server.Get("/sized", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("0123456789", "text/plain");
    });
    server.Get("/nolength", [](const httplib::Request&, httplib::Response& res) {
        // A chunked answer carries no Content-Length, so the size cannot be told even though the
        // request succeeds.
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            sink.write("abc", 3);
            sink.done();
            return true;
        });
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        // The error page has a length of its own, which must not be reported as the size of the
        // file.
        res.set_content("not here", "text/plain");
    });
    // The system picks a free port, and binding happens before the serving thread starts so that
    // the number is known for the address.
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    ::Testing::ServerThread serving(server);
    std::string base = "http://127.0.0.1:" + std::to_string(port);

    // The size starts at -1 before each request, so a 0 after a failure shows that the function
    // wrote it.
    int size = -1;
    EXPECT_TRUE(OrvCore::OrvUtils::GetWebFileSize(base + "/sized", size));
    EXPECT_EQ(size, 10);

    size = -1;
    EXPECT_FALSE(OrvCore::OrvUtils::GetWebFileSize(base + "/missing", size));
    EXPECT_EQ(size, 0);

    size = -1;
    EXPECT_FALSE(OrvCore::OrvUtils::GetWebFileSize(base + "/nolength", size));
    EXPECT_EQ(size, 0);

    // Stopping the server here lets the last request meet a port where nothing answers.
    serving.Stop();

    size = -1;
    EXPECT_FALSE(OrvCore::OrvUtils::GetWebFileSize(base + "/sized", size)); // nobody listens
    EXPECT_EQ(size, 0);
}

TEST(OrvUtils, FixImageAspectFitsTheSpriteInsideTheRect) {
    Engine::Testing::World world;
    auto* go = Engine::GameObject::Create("image");
    go->AddComponent<Engine::RectTransform>();
    auto* image = go->AddComponent<Engine::Image>();
    auto wide = Engine::Sprite::Create("wide", {200, 100});
    struct Case {
        std::optional<bool> fitToWidth;
        float width, height;
    };
    // The sprite is twice as wide as high. Fitting it to the width of 50 gives a height of 25;
    // fitting it to the height of 50 gives a width of 100, wider than the rect. Without a
    // preference the result is the one that stays inside.
    const Case cases[] = {{std::nullopt, 50, 25}, {false, 100, 50}, {true, 50, 25}};
    for (const auto& c : cases) {
        OrvCore::OrvUtils::FixImageAspect(image, wide, Engine::Rect(0, 0, 50, 50), c.fitToWidth);
        Engine::Rect r = image->rectTransform()->rect();
        EXPECT_FLOAT_EQ(r.width, c.width);
        EXPECT_FLOAT_EQ(r.height, c.height);
    }
    // A tall sprite without a preference is fitted to the height; a missing sprite changes nothing.
    image->SetSprite(Engine::Sprite::Create("tall", {100, 200}));
    // This overload uses the sprite already set on the image: 100 by 200 in a rect of 80 by 80
    // gives a height of 80 and a width of 40.
    OrvCore::OrvUtils::FixImageAspect(image, Engine::Rect(0, 0, 80, 80), std::nullopt);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, 40);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().height, 80);
    OrvCore::OrvUtils::FixImageAspect(image, nullptr, Engine::Rect(0, 0, 10, 10), std::nullopt);
    EXPECT_FLOAT_EQ(image->rectTransform()->rect().width, 40);
}
