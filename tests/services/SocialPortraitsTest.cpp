// The social pictures: the portrait cache (most recently used first, a bound of 100, held
// pictures always served, replaced pictures let go), the three downloads at a time, and the
// player's own picture tried again a few times after a growing wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/components/Render.h"
#include "engine/platform/SocialKit.h"
#include "engine/testing/World.h"
#include "services/social/OrvFacebookManager.h"
#include "services/social/OrvFacebookPortraitManager.h"
#include "services/social/QFFacebookManager.h"

namespace {

using OrvCore::OrvFacebookPortraitManager;
using Texture = OrvFacebookPortraitManager::Texture;

class SocialPortraits : public ::testing::Test {
protected:
    SocialPortraits() {
        // Each download waits for the test to answer it.
        OrvFacebookPortraitManager::download = [this](const std::string& url,
                                                      OrvFacebookPortraitManager::PortraitCallback done) {
            pending.push_back({url, std::move(done)});
        };
    }
    ~SocialPortraits() override {
        OrvFacebookPortraitManager::download = nullptr;
        Engine::SocialKit::Reset();
    }
    static Texture Picture(const std::string& name) {
        auto t = std::make_shared<Engine::Texture>();
        t->name = name;
        return t;
    }
    // Answers the oldest download with a picture named after its address, or with the error.
    void Answer(const std::optional<std::string>& error = std::nullopt) {
        ASSERT_FALSE(pending.empty());
        auto [url, done] = std::move(pending.front());
        pending.erase(pending.begin());
        done(error ? nullptr : Picture(url), error);
    }
    // Loads an id and answers its download; what the callback heard.
    std::pair<Texture, std::optional<std::string>> Load(const std::string& id, bool mayDrop = true) {
        std::optional<std::pair<Texture, std::optional<std::string>>> heard;
        portraits().LoadPortrait(
            id, [&](const Texture& t, const std::optional<std::string>& e) { heard.emplace(t, e); }, mayDrop);
        world.Step();
        if (!heard && !pending.empty()) {
            Answer();
            world.Step();
        }
        return heard.value_or(std::pair<Texture, std::optional<std::string>>{});
    }
    static OrvFacebookPortraitManager& portraits() { return *OrvFacebookPortraitManager::Instance(); }

    Engine::Testing::World world;
    std::vector<std::pair<std::string, OrvFacebookPortraitManager::PortraitCallback>> pending;
};

TEST_F(SocialPortraits, TheHundredAndFirstPictureEvictsTheLeastRecentlyUsed) {
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(Load("u" + std::to_string(i)).first) << i;
    }
    // u0 is used again, so u1 is now the least recently used.
    ASSERT_TRUE(Load("u0").first);
    EXPECT_TRUE(pending.empty()) << "a cached picture is not downloaded again";

    struct Case {
        const char* name;
        const char* id;
        bool mayDrop;
        bool served;
        std::optional<std::string> error;
        std::size_t downloads; // downloads asked for by the load
    };
    const Case cases[] = {
        // Full and not allowed to drop: a new id is refused, a held one still served.
        {"new id, no dropping", "u100", false, false, "portrait cache is full", 0},
        {"held id, no dropping", "u50", false, true, std::nullopt, 0},
        {"new id, dropping", "u100", true, true, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        const std::size_t before = pending.size();
        std::optional<std::pair<Texture, std::optional<std::string>>> heard;
        portraits().LoadPortrait(
            c.id, [&](const Texture& t, const std::optional<std::string>& e) { heard.emplace(t, e); }, c.mayDrop);
        world.Step();
        EXPECT_EQ(pending.size() - before, c.downloads) << c.name;
        if (!pending.empty()) {
            Answer();
            world.Step();
        }
        ASSERT_TRUE(heard) << c.name;
        EXPECT_EQ(bool(heard->first), c.served) << c.name;
        EXPECT_EQ(heard->second, c.error) << c.name;
    }
    const std::vector<std::string> ids = portraits().CachedIds();
    ASSERT_EQ(ids.size(), OrvFacebookPortraitManager::PORTRAIT_CACHE_SIZE);
    EXPECT_EQ(ids.front(), "u100");
    EXPECT_EQ(ids[1], "u50");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "u1"), 0) << "the least recently used went";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "u0"), 1);
    EXPECT_EQ(ids.back(), "u2");
}

TEST_F(SocialPortraits, AReplacedOrEvictedPictureIsLetGo) {
    Texture first = Picture("first");
    std::weak_ptr<Engine::Texture> watch = first;
    portraits().CachePortrait("a", std::move(first));
    portraits().CachePortrait("a", Picture("second"));
    EXPECT_TRUE(watch.expired()) << "the replaced picture is still held";
    EXPECT_EQ(portraits().GetCachedPortrait("a")->name, "second");
    EXPECT_EQ(portraits().CachedCount(), 1u);

    std::weak_ptr<Engine::Texture> oldest = portraits().GetCachedPortrait("a");
    for (int i = 0; i < 100; ++i) {
        portraits().CachePortrait("b" + std::to_string(i), Picture("b"));
    }
    EXPECT_TRUE(oldest.expired());
    portraits().ClearPortraitCache();
    EXPECT_EQ(portraits().CachedCount(), 0u);
}

TEST_F(SocialPortraits, AtMostThreeDownloadsRunAndAFailureIsToldAndNotCached) {
    std::vector<std::optional<std::string>> errors;
    for (const char* id : {"a", "b", "c", "d"}) {
        portraits().LoadPortrait(
            id, [&](const Texture&, const std::optional<std::string>& e) { errors.push_back(e); }, true);
    }
    world.Step();
    world.Step();
    EXPECT_EQ(pending.size(), 3u) << "the fourth waits for a free place";
    EXPECT_EQ(portraits().LoadCount(), 3);
    Answer(std::string("404"));
    world.Step();
    world.Step();
    EXPECT_EQ(pending.size(), 3u) << "the fourth took the free place";
    while (!pending.empty()) {
        Answer();
        world.Step();
    }
    world.Step();
    EXPECT_EQ(portraits().LoadCount(), 0);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], std::optional<std::string>("404"));
    EXPECT_EQ(portraits().CachedCount(), 3u);
    EXPECT_EQ(portraits().GetCachedPortrait("a"), nullptr);

    // An empty id is answered at once with nothing; a cancelled download never answers.
    bool emptyHeard = false;
    portraits().LoadPortrait("", [&](const Texture& t, const std::optional<std::string>& e) {
        emptyHeard = !t && !e;
    }, true);
    EXPECT_TRUE(emptyHeard);
    bool cancelledHeard = false;
    portraits().LoadPortrait("z", [&](const Texture&, const std::optional<std::string>&) { cancelledHeard = true; },
                             true);
    world.Step();
    portraits().CancelLoad();
    world.Step();
    EXPECT_EQ(portraits().LoadCount(), 0);
    if (!pending.empty()) {
        Answer();
    }
    world.Step();
    EXPECT_FALSE(cancelledHeard);
}

TEST_F(SocialPortraits, TheOwnPictureIsTriedAgainAFewTimesWithGrowingWaits) {
    Engine::SocialKit::Config kit;
    kit.loggedIn = true;
    kit.userId = "555";
    kit.pictureUrl = "https://pictures.example/555.png";
    Engine::SocialKit::Configure(kit);
    auto* social = OrvCore::OrvFacebookManager::Instance();
    social->Init(nullptr);
    world.StepSeconds(1);
    ASSERT_TRUE(social->IsLoggedIn());
    // Every download fails: the first try, then PICTURE_RETRIES more after growing waits.
    std::vector<int> askedAt;
    for (int tenth = 0; tenth < 400; ++tenth) {
        while (!pending.empty()) {
            askedAt.push_back(tenth);
            Answer(std::string("unreachable"));
        }
        world.StepSeconds(0.1f);
    }
    ASSERT_EQ(askedAt.size(), std::size_t(1 + OrvCore::OrvFacebookManager::PICTURE_RETRIES));
    for (std::size_t i = 2; i < askedAt.size(); ++i) {
        EXPECT_GT(askedAt[i] - askedAt[i - 1], askedAt[i - 1] - askedAt[i - 2]) << "the waits grow";
    }
    EXPECT_GE(askedAt[1] - askedAt[0], 15) << "not asked again at once";
    EXPECT_EQ(social->GetMyPortrait(), nullptr);
}

// The player's own portrait as the game holds it: asked for at a social login, kept until a new
// one arrives, a failure logged and the held one kept.
TEST_F(SocialPortraits, ThePlayersPortraitIsHeldUntilANewOneArrives) {
    Engine::SocialKit::Config kit;
    kit.loggedIn = true;
    kit.userId = "555";
    Engine::SocialKit::Configure(kit);
    QFFacebookManager* social = QFFacebookManager::Instance();
    ASSERT_NE(social, nullptr);
    social->OrvFacebookManager::Init(nullptr);
    world.StepSeconds(1);
    pending.clear(); // the kit's own small picture is not what this holds

    social->OnFacebookLogin();
    EXPECT_TRUE(social->LoadingFacebookPortrait);
    world.Step();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_NE(pending[0].first.find("555/picture?type=large"), std::string::npos) << pending[0].first;
    Answer();
    world.Step();
    EXPECT_FALSE(social->LoadingFacebookPortrait);
    const Texture first = social->FacebookPortrait;
    ASSERT_NE(first, nullptr);

    portraits().ClearPortraitCache();
    social->OnFacebookLogin();
    world.Step();
    ASSERT_EQ(pending.size(), 1u);
    Answer(std::string("unreachable"));
    world.Step();
    EXPECT_EQ(social->FacebookPortrait, first);
    EXPECT_FALSE(social->LoadingFacebookPortrait);
}

} // namespace
