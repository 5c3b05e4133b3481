// The device file's game service and social login, the device identifier, and the marketing
// service's variables file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Files.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/platform/MarketingKit.h"
#include "engine/platform/SocialKit.h"
#include "engine/testing/World.h"

namespace {

namespace GS = Engine::GameServicePlatform;

// Gives each test its own world and data folder, and clears the device, game service, social login
// and marketing state that is shared through static functions.
class DeviceKits : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so world still exists during
    // these resets.
    ~DeviceKits() override {
        Engine::Device::Reset();
        GS::Reset();
        Engine::SocialKit::Reset();
        Engine::MarketingKit::Reset();
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when the path is returned. A second call with the same name replaces the earlier text.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = world.persistentPath() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    Engine::Testing::World world;
};

} // namespace

TEST_F(DeviceKits, TheDeviceFileConfiguresTheGameServiceAndTheSocialLogin) {
    // loads is the expected result of LoadProfile, and the members after it are the state expected
    // once it has returned, whether it succeeded or not.
    const struct {
        const char* name;
        const char* file;
        bool loads;
        bool available;
        bool signedIn;
        GS::Dialogue dialogue;
        bool socialLogin;
    } cases[] = {
        {"no members: neither", R"({"deviceModel": "Pixel"})", true, false, false, GS::Dialogue::Accepts,
         false},
        {"a game service, signed in", R"({"gameService": {"signedIn": true, "id": "g-1", "name": "Ann"}})",
         true, true, true, GS::Dialogue::Accepts, false},
        {"a dialogue that declines", R"({"gameService": {"dialogue": "declines"}})", true, true, false,
         GS::Dialogue::Declines, false},
        {"one that never answers", R"({"gameService": {"dialogue": "never", "answerSeconds": 2}})", true,
         true, false, GS::Dialogue::NeverAnswers, false},
        {"a social login", R"({"social": {"loggedIn": true, "id": "555", "profile": {"name": "Ann"}}})", true,
         false, false, GS::Dialogue::Accepts, true},
        // Whatever is wrong leaves everything as it was.
        {"an unknown dialogue", R"({"gameService": {"dialogue": "maybe"}})", false, false, false,
         GS::Dialogue::Accepts, false},
        {"a flag that is text", R"({"gameService": {"signedIn": "yes"}})", false, false, false,
         GS::Dialogue::Accepts, false},
        {"a member of the wrong kind", R"({"social": true})", false, false, false, GS::Dialogue::Accepts,
         false},
    };
    for (const auto& c : cases) {
        // Without these resets a case would start from what the one before it loaded. The failing
        // cases could then show a service or login left over from an earlier row and not the
        // defaults they expect.
        Engine::Device::Reset();
        GS::Reset();
        Engine::SocialKit::Reset();
        EXPECT_EQ(Engine::Device::LoadProfile(Write("device.json", c.file)), c.loads) << c.name;
        EXPECT_EQ(GS::Current().available, c.available) << c.name;
        EXPECT_EQ(GS::Current().signedIn, c.signedIn) << c.name;
        EXPECT_EQ(GS::Current().dialogue, c.dialogue) << c.name;
        EXPECT_EQ(Engine::SocialKit::Current().loggedIn, c.socialLogin) << c.name;
    }
    // The last case was reset and then failed to load, so this is the default model and not the
    // one the first case gave.
    EXPECT_EQ(Engine::Device::Current().deviceModel, "Quillfen Desktop");
}

// The culture as the locale variables name it, and the country as the device file gives it.
TEST_F(DeviceKits, TheCultureComesFromTheLocaleAndTheCountryFromTheDeviceFile) {
    // The part after the dot is dropped and an underscore becomes a dash, so "de_AT.UTF-8" gives
    // "de-AT". The locales C and POSIX name no language and give the invariant culture, with "iv"
    // as its two letters and an empty name.
    const struct {
        const char* locale;
        const char* twoLetters;
        const char* name;
    } cases[] = {
        {"de_AT.UTF-8", "de", "de-AT"}, {"en_GB", "en", "en-GB"}, {"fr.UTF-8", "fr", "fr"},
        {"pt-BR", "pt", "pt-BR"},       {"C.UTF-8", "iv", ""},    {"POSIX", "iv", ""},
    };
    const char* saved = std::getenv("LC_ALL");
    // The text is copied because the pointer from getenv may no longer be good after setenv. The
    // optional also keeps a variable that was not set apart from one set to nothing.
    const std::optional<std::string> kept = saved ? std::optional<std::string>(saved) : std::nullopt;
    Engine::DeviceLanguage::ClearOverride();
    for (const auto& c : cases) {
        // LC_ALL takes precedence over the other locale variables, so setting it alone decides the
        // culture whatever the machine uses.
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(Engine::DeviceLanguage::CultureTwoLetterName(), c.twoLetters) << c.locale;
        EXPECT_EQ(Engine::DeviceLanguage::CultureName(), c.name) << c.locale;
    }
    if (kept) {
        setenv("LC_ALL", kept->c_str(), 1);
    } else {
        // A variable that was absent is removed again and not left empty, so later tests see the
        // environment as it was.
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(Engine::Device::Current().country, "") << "left to the locale's region";
    ASSERT_TRUE(Engine::Device::LoadProfile(Write("device.json", R"({"country": "DE"})")));
    EXPECT_EQ(Engine::Device::Current().country, "DE");
    // Loading a second file replaces the country of the first, so "DE" does not linger.
    ASSERT_TRUE(Engine::Device::LoadProfile(Write("device.json", R"({"country": ""})")));
    EXPECT_EQ(Engine::Device::Current().country, "") << "a platform that names no country";
}

TEST_F(DeviceKits, TheSignInDialogueAnswersLaterOnTheMainThread) {
    // An answer of nullopt means that the callback is not called at all, which differs from being
    // told Declined or Failed.
    const struct {
        GS::Dialogue dialogue;
        std::optional<GS::Answer> answer;
        bool signedIn;
    } cases[] = {
        {GS::Dialogue::Accepts, GS::Answer::SignedIn, true},
        {GS::Dialogue::Declines, GS::Answer::Declined, false},
        {GS::Dialogue::Fails, GS::Answer::Failed, false},
        {GS::Dialogue::NeverAnswers, std::nullopt, false},
    };
    for (const auto& c : cases) {
        GS::Config config;
        config.available = true;
        config.playerId = "g-1";
        config.dialogue = c.dialogue;
        // The steps below fall on either side of this delay: after 0.9 seconds nothing may have
        // been heard, and after 1.1 seconds the answer is due.
        config.answerSeconds = 1.0;
        GS::Configure(config);
        GS::MakeActive();
        // Declared inside the loop so that no answer carries over from the case before. The
        // callback refers to it, so an answer has to arrive before the iteration ends, which the
        // 1.1 seconds of steps allow for.
        std::optional<GS::Answer> heard;
        GS::RequestSignIn([&](GS::Answer a) { heard = a; });
        world.StepSeconds(0.9f);
        EXPECT_FALSE(heard);
        world.StepSeconds(0.2f);
        EXPECT_EQ(heard, c.answer);
        EXPECT_EQ(GS::IsSignedIn(), c.signedIn);
        // The identifier is configured in every case but is given out only once the player is
        // signed in.
        EXPECT_EQ(GS::PlayerId(), c.signedIn ? "g-1" : "");
    }
    // A device without the service fails every request, without a dialogue.
    GS::Reset();
    // The reset has taken away the availability set by the last case. One step is then enough to
    // hear the failure, with no delay to wait out.
    GS::MakeActive();
    std::optional<GS::Answer> heard;
    GS::RequestSignIn([&](GS::Answer a) { heard = a; });
    world.Step();
    EXPECT_EQ(heard, GS::Answer::Failed);
    EXPECT_EQ(GS::DialoguesShown(), 0);
}

TEST_F(DeviceKits, TheDeviceIdentifierIsMadeOnceForAFolder) {
    const std::string first = Engine::Device::UniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(Engine::Device::UniqueIdentifier(), first);
    // The identifier is kept as the bare text of this file in the data folder, which is how it can
    // outlast the process.
    EXPECT_EQ(Engine::Files::ReadAllText(world.persistentPath() + "/device_id"), first);
    // A kept identifier that is not one is made again.
    Write("device_id", "../../etc");
    // The file was changed between two calls, so a new value here shows that the file is consulted
    // again and not just a copy in memory. The text in it is 9 characters long where an identifier
    // has 32.
    const std::string remade = Engine::Device::UniqueIdentifier();
    EXPECT_NE(remade, first);
    EXPECT_EQ(remade.size(), 32u);
    // The device file's own identifier wins.
    Engine::Device::LoadProfile(Write("device.json", R"({"uniqueIdentifier": "abc"})"));
    // The profile's value is used as given: "abc" is accepted although it does not have the 32
    // characters of a made one.
    EXPECT_EQ(Engine::Device::UniqueIdentifier(), "abc");
}

TEST_F(DeviceKits, TheVariablesFileGivesThePlayersValuesOnceTheServiceHasDeliveredThem) {
    // Values are kept as text, so the number 16 becomes "16", and the spaces and empty entries of
    // FeatureGate stay as written. A nested object is left out without failing the load.
    ASSERT_TRUE(Engine::MarketingKit::LoadVariablesFile(
        Write("segmentation.json", R"({"FeatureGate": " a , a ,,", "AgeGate": 16, "Nested": {"x": 1}})")));
    EXPECT_EQ(Engine::MarketingKit::Current().values.at("FeatureGate"), " a , a ,,");
    EXPECT_EQ(Engine::MarketingKit::Current().values.at("AgeGate"), "16");
    EXPECT_FALSE(Engine::MarketingKit::Current().values.contains("Nested"));
    // A file whose top level is a list is refused although it is valid JSON, and so is a missing
    // file. Neither touches the values loaded before, so FeatureGate and AgeGate make up the count
    // of 2.
    EXPECT_FALSE(Engine::MarketingKit::LoadVariablesFile(Write("bad.json", "[1, 2]")));
    EXPECT_FALSE(Engine::MarketingKit::LoadVariablesFile(world.persistentPath() + "/missing.json"));
    EXPECT_EQ(Engine::MarketingKit::Current().values.size(), 2u);

    Engine::MarketingKit::DefineText("FeatureGate", "None");
    // The file already holds a value for FeatureGate, but until the service has begun and
    // delivered it, the defined default is what counts. A name that was never defined and is not
    // in the file gives nullopt.
    EXPECT_EQ(Engine::MarketingKit::ValueOf("FeatureGate"), "None");
    EXPECT_EQ(Engine::MarketingKit::ValueOf("Unknown"), std::nullopt);
    bool begun = false;
    int changed = 0;
    // Both callbacks are set before Begin so that they hear the first delivery.
    Engine::MarketingKit::OnBegun([&](bool success) { begun = success; });
    Engine::MarketingKit::OnChanged([&] { ++changed; });
    Engine::MarketingKit::Begin("P1", {});
    world.StepSeconds(0.2f);
    EXPECT_TRUE(begun);
    // The delivery is reported once as a whole, and it moves FeatureGate from "None" to the text
    // of the file.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Engine::MarketingKit::ValueOf("FeatureGate"), " a , a ,,");
    // A refresh with nothing new reports no change.
    Engine::MarketingKit::RequestRefresh(nullptr);
    // Waits as long as the first delivery was given, so a second change report would have had time
    // to arrive.
    world.StepSeconds(0.2f);
    EXPECT_EQ(changed, 1);
}
