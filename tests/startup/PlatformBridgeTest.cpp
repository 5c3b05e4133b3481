/*
 * Tests the links between the game and the device: deep links that arrive from outside, and calls
 * to Java that go out through a replaceable bridge. Links queue until the platform is declared
 * ready, then go to a subscriber or are lost. For Java, a fake bridge logs each call as text and
 * answers from a table, so tests compare exact call sequences. The plug-in keeps its state in
 * statics, which its fixture resets around each test.
 */
#include "StartupTesting.h"

#include "core/OrvAndroidPlugin.h"
#include "core/OrvCSUtils.h"
#include "core/OrvPlatform.h"
#include "engine/platform/Application.h"
#include "engine/util/Log.h"
#include "social/QFLocalNotificationManager.h"

using namespace StartupTesting;
namespace Platform = Engine::Platform;

namespace {

class DeepLinks : public StartupWorld {
protected:
    Orv::OrvPlatform& Bridge() {
        // The component is made on first use and then kept, so the queue and the subscribers
        // belong to one object for the whole test.
        if (!platform_) {
            platform_ = Engine::GameObject::Create("OrvPlatform")->AddComponent<Orv::OrvPlatform>();
        }
        return *platform_;
    }
    std::vector<std::string> Pending() {
        std::vector<std::string> out;
        // A null list is reported here as an empty one; a test that needs to tell them apart asks
        // the platform directly.
        if (auto* list = Bridge().PendingDeepLinkRequests()) {
            for (const auto& uri : *list) {
                out.push_back(uri.OriginalString());
            }
        }
        return out;
    }

private:
    Orv::OrvPlatform* platform_ = nullptr;
};

TEST_F(DeepLinks, EarlyLinksWaitForAReadySubscriber) {
    Bridge().HandleNativeOpenUrl("quillfen://pvp/tournament?id=7");
    Bridge().HandleNativeOpenUrl("quillfen://store");
    EXPECT_EQ(Pending(), (std::vector<std::string>{"quillfen://pvp/tournament?id=7", "quillfen://store"}));

    std::vector<std::string> delivered;
    const auto token = Bridge().SubscribeDeepLinkRequested([&](const Engine::Uri& uri) {
        delivered.push_back(uri.Scheme() + "|" + uri.Host() + "|" + uri.Path() + "|" + uri.Query());
    });
    EXPECT_TRUE(delivered.empty()) << "subscribing alone does not deliver";
    Bridge().SetReadyForDeepLinks();
    EXPECT_EQ(delivered, (std::vector<std::string>{"quillfen|pvp|/tournament|id=7", "quillfen|store||"}));
    // Delivery discards the queue itself, so the links cannot be handed out a second time.
    EXPECT_EQ(Bridge().PendingDeepLinkRequests(), nullptr);

    Bridge().HandleNativeOpenUrl("quillfen://inbox");
    EXPECT_EQ(delivered.size(), 3u) << "with a subscriber, a link goes straight to it";

    Bridge().UnsubscribeDeepLinkRequested(token);
    Bridge().HandleNativeOpenUrl("quillfen://roster");
    EXPECT_EQ(delivered.size(), 3u) << "once ready, links that find nobody are lost";
}

TEST_F(DeepLinks, ReadyWithoutSubscriberDropsThePendingLinks) {
    Bridge().HandleNativeOpenUrl("quillfen://map");
    Bridge().SetReadyForDeepLinks();
    int delivered = 0;
    Bridge().SubscribeDeepLinkRequested([&](const Engine::Uri&) { ++delivered; });
    // A second call finds nothing to deliver, because the first one emptied the queue even though
    // nobody was listening.
    Bridge().SetReadyForDeepLinks();
    EXPECT_EQ(delivered, 0);
}

TEST_F(DeepLinks, BadLinksAreWarnedOnceAndAFailingSubscriberStaysInside) {
    int delivered = 0;
    Bridge().SubscribeDeepLinkRequested([&](const Engine::Uri& uri) {
        if (uri.Host() == "boom") {
            throw std::runtime_error("subscriber failed");
        }
        // Counted after the throw, so a link that makes the subscriber fail does not add to the
        // total.
        ++delivered;
    });
    Bridge().SetReadyForDeepLinks();
    // The faults differ: no scheme at all, an empty scheme, a space in the host, a scheme that
    // starts with a digit, and a port that is not a number.
    for (const char* text : {"not a uri", "://missing-scheme", "quillfen://has space", "1quillfen://x",
                             "quillfen://host:port/"}) {
        SCOPED_TRACE(text);
        // A fresh capture for each text makes the expected count of one warning apply to that link
        // alone.
        Engine::LogCapture log;
        EXPECT_NO_THROW(Bridge().HandleNativeOpenUrl(text));
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
        EXPECT_TRUE(log.Contains(std::string("Failed to handle deep link uri [") + text + "]"));
        EXPECT_TRUE(log.Contains(std::string("### Deeplink ###   Deeplink Received!!  [") + text + "]"));
    }
    EXPECT_EQ(delivered, 0);
    EXPECT_NO_THROW(Bridge().HandleNativeOpenUrl("quillfen://boom")) << "a failing subscriber stays inside";
    // A valid link after the failure still arrives, so the exception neither removed the
    // subscriber nor stopped later deliveries. It is the single delivery counted.
    Bridge().HandleNativeOpenUrl("https://example.org:8080/a/b?c=d#e");
    EXPECT_EQ(delivered, 1);
}

TEST_F(DeepLinks, LocalPushNotificationsAreSwitchedOn) {
    Orv::OrvPlatform::EnableLocalPushNotification();
    ASSERT_TRUE(QFLocalNotificationManager::HasInstance());
    EXPECT_TRUE(QFLocalNotificationManager::Instance()->notificationsEnabled);
}

// Records every Java call and answers from a table.
class FakeJava : public Platform::JavaBridge {
public:
    // Static calls are logged as "class.method(args)", field reads as "class#field" and calls on
    // an object as "obj<id>.method(args)".
    std::vector<std::string> calls;
    // Looked up by method name alone, whatever the class. A method with no entry gets a default
    // value, which stands for an empty answer.
    std::map<std::string, Platform::JavaValue> answers;

    Platform::JavaValue CallStatic(const std::string& cls, const std::string& method,
                                   const std::vector<Platform::JavaValue>& args) override {
        calls.push_back(cls + "." + method + Args(args));
        // The instance is always object 7 and a static field always gives object 1, so
        // "obj7.SetContext(obj1)" in the log reads as the activity being handed to the plug-in's
        // instance.
        if (method == "instance") {
            return Platform::JavaObject{7};
        }
        auto it = answers.find(method);
        return it == answers.end() ? Platform::JavaValue{} : it->second;
    }
    Platform::JavaValue GetStaticField(const std::string& cls, const std::string& field) override {
        calls.push_back(cls + "#" + field);
        return Platform::JavaObject{1};
    }
    Platform::JavaValue Call(const Platform::JavaObject& target, const std::string& method,
                             const std::vector<Platform::JavaValue>& args) override {
        calls.push_back("obj" + std::to_string(target.id) + "." + method + Args(args));
        return {};
    }

private:
    static std::string Args(const std::vector<Platform::JavaValue>& args) {
        std::string out = "(";
        for (const auto& a : args) {
            // The opening bracket is already one character, so a length above 1 means an argument
            // has been written and a comma is due.
            if (out.size() > 1) {
                out += ",";
            }
            // Strings and object handles are written out; a value of another type adds no text.
            if (auto* s = std::get_if<std::string>(&a)) {
                out += *s;
            } else if (auto* o = std::get_if<Platform::JavaObject>(&a)) {
                out += "obj" + std::to_string(o->id);
            }
        }
        return out + ")";
    }
};

class AndroidPlugin : public StartupWorld {
protected:
    // Pending requests and the binding of the utility class are static, so they are cleared on
    // both sides of a test. The check that binding happens once depends on starting unbound.
    AndroidPlugin() { OrvAndroidPlugin::ResetForTests(); }
    ~AndroidPlugin() override { OrvAndroidPlugin::ResetForTests(); }
    std::shared_ptr<FakeJava> InstallJava() {
        auto java = std::make_shared<FakeJava>();
        Platform::SetJavaBridge(java);
        // The bridge is shared with the caller, so a test can change the answers and read the log
        // while it is installed.
        return java;
    }
};

TEST_F(AndroidPlugin, OffAndroidEveryCallGivesItsEmptyAnswer) {
    bool called = false;
    const std::map<std::string, std::string> post{{"a", "1"}};
    // No bridge is installed in this test. The request is refused, and the checks at the end
    // confirm that its callback was neither called nor left pending.
    EXPECT_FALSE(OrvAndroidPlugin::HttpRequest(
        "https://example.org", [&](const std::string&) { called = true; }, &post));
    EXPECT_EQ(OrvAndroidPlugin::GetManifestVersionName(), "");
    EXPECT_EQ(OrvAndroidPlugin::GetManifestVersionCode(), 0);
    EXPECT_EQ(OrvAndroidPlugin::VersionLabel(), Engine::Application::version())
        << "the application's own version, not \"0.\"";
    EXPECT_EQ(OrvAndroidPlugin::GetManifestKey("k"), "");
    EXPECT_EQ(OrvAndroidPlugin::GetManifestKeyString("k"), "");
    EXPECT_FALSE(OrvAndroidPlugin::GetManifestKeyBool("k"));
    EXPECT_EQ(OrvAndroidPlugin::GetManifestKeyInt("k"), 0);
    EXPECT_EQ(OrvAndroidPlugin::GetManifestKeyFloat("k"), 0.0f);
    EXPECT_EQ(OrvAndroidPlugin::ReadPrivateFileData(std::string("save.dat")), std::nullopt);
    EXPECT_NO_THROW(OrvAndroidPlugin::SavePrivateFileData(std::string("a"), std::string("b")));
    EXPECT_NO_THROW(OrvAndroidPlugin::DebugLog(std::string("line")));
    EXPECT_NO_THROW(OrvAndroidPlugin::ConfirmQuit());
    EXPECT_FALSE(OrvAndroidPlugin::IsMusicPlaying());
    EXPECT_EQ(OrvAndroidPlugin::PendingRequests(), 0u);
    EXPECT_FALSE(called);
}

TEST_F(AndroidPlugin, HttpRequestHandsTheFormToJavaAndEachReplyToItsOwnCaller) {
    auto java = InstallJava();
    std::vector<std::string> first, second;
    const std::map<std::string, std::string> post{{"id", "42"}, {"name", "kart"}};
    ASSERT_TRUE(OrvAndroidPlugin::HttpRequest(
        "https://example.org/a", [&](const std::string& r) { first.push_back(r); }, &post));
    ASSERT_TRUE(OrvAndroidPlugin::HttpRequest("https://example.org/b",
                                              [&](const std::string& r) { second.push_back(r); }));
    // Each request fetches the instance, sets the context and clears the form before adding
    // fields. The clearing matters because both requests share object 7: without it the second,
    // which posts nothing, would send the first one's fields. The fields follow the map's key
    // order, so id comes before name.
    EXPECT_EQ(java->calls, (std::vector<std::string>{
                               "com.brindlework.androidplugin.OrvHttpRequest.instance()",
                               "com.quillfen.engine.QuillfenPlayer#currentActivity",
                               "obj7.SetContext(obj1)",
                               "obj7.ClearPostData()",
                               "obj7.AddPostData(id,42)",
                               "obj7.AddPostData(name,kart)",
                               "obj7.HttpRequest(https://example.org/a)",
                               "com.brindlework.androidplugin.OrvHttpRequest.instance()",
                               "com.quillfen.engine.QuillfenPlayer#currentActivity",
                               "obj7.SetContext(obj1)",
                               "obj7.ClearPostData()",
                               "obj7.HttpRequest(https://example.org/b)",
                           }));

    // Java answers by method name on the plug-in's object.
    auto* plugin = Engine::GameObject::Create("OrvAndroidPlugin")->AddComponent<OrvAndroidPlugin>();
    // A reply carries nothing that names its request, so replies are matched by order: the oldest
    // pending caller gets the first one.
    plugin->gameObject()->SendMessage("HttpResponse", std::string("{\"a\":1}"));
    plugin->gameObject()->SendMessage("HttpResponse", std::string("{\"b\":2}"));
    // Nothing is pending any more, so this extra reply has to be ignored without reaching either
    // caller.
    plugin->HttpResponse("late");
    EXPECT_EQ(first, std::vector<std::string>{"{\"a\":1}"});
    EXPECT_EQ(second, std::vector<std::string>{"{\"b\":2}"});
    EXPECT_EQ(OrvAndroidPlugin::PendingRequests(), 0u);
}

TEST_F(AndroidPlugin, UtilityCallsBindOnceAndPassTheirArguments) {
    auto java = InstallJava();
    java->answers["GetManifestVersionName"] = std::string("5.6.7");
    java->answers["GetManifestVersionCode"] = 1234;
    java->answers["GetManifestKeyBool"] = true;
    java->answers["GetManifestKeyFloat"] = 2.5f;
    java->answers["ReadPrivateFileData"] = std::string("saved");
    Engine::LogCapture log;
    EXPECT_EQ(OrvAndroidPlugin::GetManifestVersionName(), "5.6.7");
    EXPECT_EQ(OrvAndroidPlugin::GetManifestVersionCode(), 1234);
    EXPECT_EQ(OrvAndroidPlugin::VersionLabel(), "1234.5.6.7") << "the code first, then the name";
    EXPECT_TRUE(OrvAndroidPlugin::GetManifestKeyBool("support_obb"));
    EXPECT_TRUE(log.Contains("Orv ANDROID PLUGIN: GetManifestKeyBool True"));
    EXPECT_EQ(OrvAndroidPlugin::GetManifestKeyFloat("scale"), 2.5f);
    EXPECT_EQ(OrvAndroidPlugin::GetManifestKeyInt("missing"), 0)
        << "an answer of another type reads as empty";
    // The general utilities read the manifest through the plug-in (the expansion-file check asks
    // "support_obb" so).
    java->answers["GetManifestKeyString"] = std::string("store-a");
    EXPECT_TRUE(OrvCSUtils::GetManifestKeyBool("support_obb"));
    EXPECT_EQ(OrvCSUtils::GetManifestKeyString("channel"), "store-a");
    EXPECT_EQ(OrvCSUtils::GetManifestKeyFloat("scale"), 2.5f);
    // The last logged call shows that the general utility went through the plug-in to Java and did
    // not answer by itself.
    EXPECT_EQ(java->calls.back(), "com.brindlework.androidplugin.OrvUtils.GetManifestKeyFloat(scale)");
    EXPECT_EQ(OrvAndroidPlugin::ReadPrivateFileData(std::string("save.dat")), "saved");
    OrvAndroidPlugin::SavePrivateFileData(std::nullopt, std::string("data"));
    OrvAndroidPlugin::SavePrivateFileData(std::string("f"), std::string("data"));
    OrvAndroidPlugin::DebugLog(std::nullopt);
    OrvAndroidPlugin::ConfirmQuit();
    EXPECT_EQ(std::count(java->calls.begin(), java->calls.end(),
                         "com.brindlework.androidplugin.OrvUtils.SetContext(obj1)"),
              1)
        << "the utility class is bound on the first call only";
    // The whole text is compared, so this counts the call that had both a name and data.
    EXPECT_EQ(std::count(java->calls.begin(), java->calls.end(),
                         "com.brindlework.androidplugin.OrvUtils.SavePrivateFileData(f,data)"),
              1);
    // Confirming a quit reaches Java under another method name, and being last in the log shows
    // that nothing follows it.
    EXPECT_EQ(java->calls.back(), "com.brindlework.androidplugin.OrvUtils.MinimizeOnQuit()");

    // With its entry removed, the fake gives a default value, which the plug-in has to treat as a
    // file that was not found.
    java->answers.erase("ReadPrivateFileData");
    try {
        OrvAndroidPlugin::ReadPrivateFileData(std::string("unknown.dat"));
        ADD_FAILURE() << "an unknown file raises";
    } catch (const FileNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Not found");
    }
    // The answer is still missing at this point, yet nothing is raised: a read without a file name
    // gives an empty result instead of an error.
    EXPECT_EQ(OrvAndroidPlugin::ReadPrivateFileData(std::nullopt), std::nullopt);
}

} // namespace
