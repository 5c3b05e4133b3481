// The server client on its own: the form, the signature, the status mapping, the reply envelope,
// the error codes, the health monitor, the version file, the settings and the certificate check.
#include <gtest/gtest.h>
#include <openssl/hmac.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/platform/WebRequest.h"
#include "engine/util/Log.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/OrvHttpHealthMonitor.h"
#include "server/ServerVersionInfo.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace {

using OrvCore::RJServer;

// Checks the server client piece by piece with no server started: forms, status outcomes, version
// files and certificate chains go in as literals, and the results are compared with literals.
// Signatures are compared with HandSignature, a second computation of the same value. Much of the
// client is reached through static functions, but HXSettings and OrvHttpHealthMonitor keep static
// state that outlives a test. The tests that change it therefore save, reset or reload it and put
// it back at the end, or the next test in the process would start from their values.
TEST(FormEncoding, ValuesAreEscapedKeysAreNot) {
    struct Case {
        Engine::Json::Object form;
        const char* body;
    };
    // A space becomes + and other escaped bytes take lower-case hex, so "A b/c" goes out as
    // A+b%2fc. Escaping works on bytes: the two UTF-8 bytes c3 a9 give two escapes. The characters
    // * - _ . ~ ( ) pass unchanged. The key "a b" keeps its space, so a caller has to pick keys
    // that need no escaping. Numbers are written in decimal with their sign.
    const Case cases[] = {
        {{{"name", "A b/c"}}, "name=A+b%2fc"},
        {{{"name", "\xc3\xa9"}}, "name=%c3%a9"},
        {{{"name", "x*y-z_.~()"}}, "name=x*y-z_.~()"},
        {{{"k", "@&;:<>=?'/\\!#%+$,{}|^[]\"`"}},
         "k=%40%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%22%60"},
        {{{"k", "\x7f\n"}}, "k=%7f%0a"},
        {{{"a b", "1"}, {"n", 42}, {"z", -7}}, "a b=1&n=42&z=-7"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RJServer::EncodePostData(c.form), c.body);
    }
}

// The signature of a known form, made here step by step with OpenSSL directly.
std::string HandSignature(const std::string& signedText, const std::string& secret) {
    // HMAC-SHA256 yields 32 bytes, which fill this buffer exactly; size comes back as 32.
    unsigned char mac[32];
    unsigned int size = 0;
    HMAC(EVP_sha256(), secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(signedText.data()),
         signedText.size(), mac, &size);
    // Base64 of 32 bytes takes 44 characters, and EVP_EncodeBlock adds a terminating NUL, so 45 of
    // the 64 bytes are used.
    unsigned char b64[64];
    // The returned length leaves out the NUL, so n is 44 and the string built from it ends with
    // the padding.
    const int n = EVP_EncodeBlock(b64, mac, int(size));
    std::string out(reinterpret_cast<char*>(b64), std::size_t(n));
    for (char& c : out) {
        // Swaps in the URL-safe Base64 alphabet. The = padding is left in place, which is why a
        // signature is expected to end with one.
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    }
    return out;
}

// The signed text is each key followed directly by its value, with no separators, in sorted key
// order: book_id, difficulty, league_id, unique_nonce. The fields are set in another order here,
// so a signature over insertion order would fail. The nonce argument comes last and has no key.
TEST(RequestSigning, SortedConcatenationThenNonce) {
    Engine::Json::Object form;
    form["league_id"] = "L1";
    form["difficulty"] = 3;
    form["book_id"] = "b k";
    // SignDictionary adds unique_nonce to the form it is given. The same form must then be posted,
    // because the signature covers that field.
    const std::string signature = HXServer::SignDictionary(form, "N0", "secret");
    // The value is made during signing, so the expected text can only be built by reading it back
    // from the form.
    const std::string uuid(form.at("unique_nonce").as_string());
    ASSERT_EQ(uuid.size(), 36u);
    EXPECT_EQ(signature, HandSignature("book_idb kdifficulty3league_idL1unique_nonce" + uuid + "N0", "secret"));
    // 32 bytes are ten full groups of three and a rest of two: 11 groups of four characters, 44 in
    // all, with one = at the end.
    EXPECT_EQ(signature.size(), 44u);
    EXPECT_EQ(signature.back(), '=');
    // Before a login the string ends with the last value.
    EXPECT_EQ(HXServer::ComputeSignature(form, "", "secret"),
              HandSignature("book_idb kdifficulty3league_idL1unique_nonce" + uuid, "secret"));
}

// MapOutcome turns the HTTP status, the reason for a missing reply and the body into three
// answers: the text handed on, the status the caller is told, and whether the body is to be kept
// as an error file.
TEST(StatusMapping, EveryOutcomeIsOnePair) {
    using Engine::Http::NoReply;
    struct Case {
        long status;
        NoReply noReply;
        const char* body;
        std::string text;
        int mapped;
        bool errorFile;
    };
    // Failures other than the 400 hand on this fixed JSON in place of their own body, so a caller
    // can parse a failure in the same way as a reply.
    const std::string canned = RJServer::NETWORK_ERROR_JSON;
    // A 204 is reported as 200. 500 and 401 keep their number but lose their body, and of the rows
    // here only the 500 asks for an error file. With status 0 the noReply reason decides: 503
    // while awaiting, 408 at completion, 306 when the request was not a web one. The difference
    // counts later, since a blocking operation repeats itself on 503 but not on 408.
    const Case cases[] = {
        {200, NoReply::None, "{\"a\":1}", "{\"a\":1}", 200, false},
        {204, NoReply::None, "", "", 200, false},
        // A refusal is handed on as a completed reply, so that its messages are dispatched.
        {400, NoReply::None, "{\"success\":false}", "{\"success\":false}", 200, false},
        {500, NoReply::None, "<html>", canned, 500, true},
        {401, NoReply::None, "", canned, 401, false},
        {0, NoReply::WhileAwaiting, "", canned, 503, false},
        {0, NoReply::AtCompletion, "", canned, 408, false},
        {0, NoReply::NotWeb, "", canned, 306, false},
    };
    for (const Case& c : cases) {
        Engine::Http::Response r;
        r.status = c.status;
        r.noReply = c.noReply;
        r.body = c.body;
        const auto outcome = RJServer::MapOutcome(r);
        EXPECT_EQ(outcome.text, c.text) << c.status;
        EXPECT_EQ(outcome.status, c.mapped) << c.status;
        EXPECT_EQ(outcome.writeErrorFile, c.errorFile) << c.status;
    }
}

// A 400 counts as success because the server did answer. Of these statuses 503 alone asks for a
// retry; 408 is a failure that is not repeated.
TEST(StatusMapping, BlockingOperationSucceedsOnACompletedReply) {
    struct Case {
        int status;
        bool succeeded;
        bool retry;
    };
    for (const Case& c : {Case{200, true, false}, Case{100, true, false}, Case{400, true, false},
                          Case{503, false, true}, Case{408, false, false}}) {
        RJServer engine;
        // The answers rest on the status of the last completion alone.
        struct Probe : OrvCore::RJServerOpGetJson {
            using RJServerOpGetJson::RJServerOpGetJson;
            // Puts the operation into the state after one finished attempt without sending a
            // request. numTries is 1, so the retry answer holds for a first attempt.
            void Set(int s) {
                statusCode = s;
                completed = true;
                numTries = 1;
            }
        };
        Probe probe(&engine, "u", nullptr);
        probe.Set(c.status);
        EXPECT_EQ(probe.Succeeded(), c.succeeded) << c.status;
        EXPECT_EQ(probe.ShouldAutoRetry(), c.retry) << c.status;
    }
}

// An empty optional means that no code could be read, which is not the same as code 0. A JSON null
// does read as 0.
TEST(ErrorCodes, OnlyThirtyTwoBitIntegersAreRead) {
    struct Case {
        const char* json;
        std::optional<int> code;
    };
    // Quoted integers and whole doubles such as -40.0 are accepted, 1.5 is not. Both ends of the
    // int range pass and -2147483649, one below it, does not. The large values guard against a
    // plain cast: 4294967296 is 2 to the 32nd and would be cut down to 0, and 18446744073709551615
    // would become -1, both of which look like real codes.
    const Case cases[] = {
        {"0", 0},           {"-40", -40},          {"\"-2090\"", -2090}, {"null", 0},
        {"-40.0", -40},     {"2147483647", 2147483647}, {"-2147483648", INT_MIN},
        {"4294967296", {}}, {"-2147483649", {}},   {"1.5", {}},          {"\"abc\"", {}},
        {"1e300", {}},      {"[1]", {}},           {"true", {}},         {"18446744073709551615", {}},
    };
    for (const Case& c : cases) {
        const auto v = Engine::Json::Parse(c.json);
        EXPECT_EQ(OrvCore::KQMultiplayer::ReadErrorCode(&v), c.code) << c.json;
    }
}

// UpdateStatus reports a status and Update acts on it, raising the prompt through the
// showUnauthorized hook. The second 401 arrives while the prompt is still up, so it belongs to the
// same episode and shown stays at 1.
TEST(HealthMonitor, OneDisconnectPerEpisodeAndAVanishedPromptComesBack) {
    int shown = 0;
    bool showing = false;
    // The monitor is static, so it is reset first in case an earlier test left a status behind.
    OrvHttpHealthMonitor::Reset();
    // The prompt as the indicator shows it: once while one is up.
    OrvHttpHealthMonitor::showUnauthorized = [&](bool) {
        // False tells the monitor that no new prompt was raised; shown counts only the calls that
        // did raise one.
        if (showing) {
            return false;
        }
        showing = true;
        ++shown;
        return true;
    };
    OrvHttpHealthMonitor::UpdateStatus(401);
    OrvHttpHealthMonitor::Update();
    OrvHttpHealthMonitor::UpdateStatus(401);
    OrvHttpHealthMonitor::Update();
    EXPECT_EQ(shown, 1);
    // Gone without a button press: the session is of no use, so the prompt is raised again.
    showing = false;
    // No new 401 is reported before this call, so the monitor has to remember the open episode by
    // itself.
    OrvHttpHealthMonitor::Update();
    EXPECT_EQ(shown, 2);
    // Once disabled, the monitor ignores a 401 and its health stays at disabled.
    OrvHttpHealthMonitor::Disable();
    OrvHttpHealthMonitor::UpdateStatus(401);
    EXPECT_EQ(OrvHttpHealthMonitor::Health(), OrvHttpHealthMonitor::HealthMonitoring::disabled);
    // The hook captures this test's locals by reference, so it must be cleared before they go out
    // of scope.
    OrvHttpHealthMonitor::showUnauthorized = nullptr;
    OrvHttpHealthMonitor::Reset();
}

// A client is given the entry whose version is not above its own. 1.6 finds 1.5 and gets A, which
// names no expiry. 1.3 finds 1.2, which expired in 2020, and gets no address, although the newer
// 1.5 is still valid. 2.0 is the file's current version and needs no legacy server.
TEST(VersionFile, LegacyServerChoice) {
    const auto file = Engine::Json::Parse(R"({"android_version": "2.0", "android_url": "store",
        "legacy_versions": [{"version": "1.2", "url": "B", "expiry": "2020-01-01"},
                            {"version": "1.5", "url": "A"},
                            {"version": "1.4", "url": "C", "expiry": "2019-13-01"},
                            {"version": "x", "url": "D"}, {"version": "1.1", "url": ""}]})");
    const auto info = ServerVersionInfo::ReadJson(&file.as_object());
    ASSERT_TRUE(info && info->legacyVersionInfo);
    // Two of the five entries are kept, 1.2 and 1.5. A bad entry is dropped by itself and does not
    // spoil the file: 1.4 has a thirteenth month and "x" is not a version.
    EXPECT_EQ(info->legacyVersionInfo->size(), 2u);
    // The date is passed in, so the expiry result does not depend on the day the test runs.
    const Engine::DateTime now(2024, 1, 1, Engine::DateTimeKind::Utc);
    struct Case {
        const char* client;
        const char* url;
    };
    for (const Case& c : {Case{"1.6", "A"}, Case{"1.3", ""}, Case{"1.1", ""}, Case{"2.0", ""}}) {
        EXPECT_EQ(info->getLegacyServerUrl(*AppVersion::Parse(c.client), now), c.url) << c.client;
    }
    // A null object gives an empty result, so a caller can pass on a failed parse without a check
    // of its own.
    EXPECT_FALSE(ServerVersionInfo::ReadJson(nullptr));
}

// The store id is read from an update page of either iOS store host, and from no other page; a
// file without a usable version serves from 1.0.
TEST(VersionFile, StoreIdAndDefaultVersion) {
    struct Case {
        const char* url;
        std::optional<std::string> id;
    };
    // The id is the run of digits after /id in the path. The last address does contain "id=", but
    // in its query and on another host, so it yields no id.
    for (const Case& c : {Case{"https://apps.apple.com/us/app/game/id123456", "123456"},
                          Case{"https://itunes.apple.com/app/id987", "987"},
                          Case{"https://play.example.com/store/apps/details?id=org.game", std::nullopt}}) {
        // The unreadable version "bad" does not make ReadJson fail; the server version falls back
        // to 1.0. The store address is given through android_url in each case, including the Apple
        // ones.
        const auto file = Engine::Json::Parse(std::string(R"({"android_version": "bad", "android_url": ")") +
                                              c.url + "\"}");
        const auto info = ServerVersionInfo::ReadJson(&file.as_object());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->iOSAppStoreID, c.id) << c.url;
        EXPECT_EQ(info->serverVersion.ToString(), "1.0");
    }
}

// The packed settings may be addressed as a URL (as inside an app package); a missing patching
// limit is 10.
TEST(ServerSettings, SettingsAddressedAsAUrlAreReadAndTheLimitDefaults) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two test runs on one machine out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("quillfen-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before Reload opens it.
    std::ofstream(dir / "server_settings.json")
        << R"({"server_url": "https://game.example.org/", "request_signing_secret": "s3"})";
    std::ofstream(dir / "global_settings.json") << R"({"save_interval": 45})";
    // A value other than the default is put in first. The file written above does not name the
    // limit, so a 10 afterwards can only come from the default.
    OrvCore::HXSettings::PATCHING_FILE_LIMIT = 3;
    Engine::LogCapture log;
    EXPECT_TRUE(OrvCore::HXSettings::Reload("file://" + dir.string()));
    EXPECT_TRUE(log.Contains("Entering HXSettings Init()"));
    EXPECT_EQ(OrvCore::HXSettings::SERVER_URL, "https://game.example.org/");
    EXPECT_EQ(OrvCore::HXSettings::SAVE_INTERVAL, 45);
    EXPECT_EQ(OrvCore::HXSettings::PATCHING_FILE_LIMIT, 10);
    // Read once: a second start-up read keeps what the first read and what was switched since.
    OrvCore::HXSettings::SetServerUrl("https://legacy.example.org/");
    // Init returns true without reading, as settings are already loaded. The legacy address set
    // just before would be overwritten by data/settings if it did read.
    EXPECT_TRUE(OrvCore::HXSettings::Init((fs::path(QUILLFEN_SOURCE_DIR) / "data/settings").string()));
    EXPECT_EQ(OrvCore::HXSettings::SERVER_URL, "https://legacy.example.org/");
    // An address that cannot be read fails the start-up rather than leaving values unset silently,
    // and a failed read is not taken as done.
    EXPECT_FALSE(OrvCore::HXSettings::Reload("file://" + (dir / "missing").string()));
    // The failed Reload also withdrew the mark of a finished read, so this Init really tries the
    // address and fails, where the earlier Init returned true at once.
    EXPECT_FALSE(OrvCore::HXSettings::Init("file://" + (dir / "missing").string()));
    // Loads the source tree's settings again, because later tests use the same static values.
    OrvCore::HXSettings::Reload((fs::path(QUILLFEN_SOURCE_DIR) / "data/settings").string());
    fs::remove_all(dir);
}

// SetServerUrl derives both names. The domain is lower-cased and loses its port; the subdomain is
// what stands before the last two labels, so a.b.Example.org:8443 gives a.b. An IPv4 address has
// four labels too but no subdomain.
TEST(ServerSettings, DomainAndSubdomain) {
    const std::string saved = OrvCore::HXSettings::SERVER_URL;
    struct Case {
        const char* url;
        const char* domain;
        std::optional<std::string> sub;
    };
    for (const Case& c : {Case{"https://game.example.org/api/", "game.example.org", "game"},
                          Case{"https://a.b.Example.org:8443/", "a.b.example.org", "a.b"},
                          Case{"https://example.org/", "example.org", std::nullopt},
                          Case{"http://127.0.0.1:5000/", "127.0.0.1", std::nullopt}}) {
        OrvCore::HXSettings::SetServerUrl(c.url);
        EXPECT_EQ(OrvCore::HXSettings::SERVER_DOMAIN_NAME, c.domain) << c.url;
        EXPECT_EQ(OrvCore::HXSettings::SERVER_SUBDOMAIN_NAME(), c.sub) << c.url;
    }
    // Setting the saved address also brings back the names derived from it.
    OrvCore::HXSettings::SetServerUrl(saved);
}

TEST(ServerSettings, OverridingTheServerMovesAVersionFileUnderIt) {
    const std::string saved = OrvCore::HXSettings::SERVER_URL;
    const auto savedVersion = OrvCore::HXSettings::VERSION_URL;
    struct Case {
        const char* version;
        const char* moved;
    };
    // The first version address starts with the old server address and that part is replaced. The
    // second lies on another host and stays. The override is given without a final slash and gets
    // one, so that version.json can follow it directly.
    for (const Case& c : {Case{"http://a.example/version.json", "http://b.example/version.json"},
                          Case{"http://cdn.example/version.json", "http://cdn.example/version.json"}}) {
        // The round before left b.example as the server, so the starting address is set again each
        // time.
        OrvCore::HXSettings::SetServerUrl("http://a.example/");
        OrvCore::HXSettings::VERSION_URL = c.version;
        OrvCore::HXSettings::DebugOverrideServerUrl("http://b.example");
        EXPECT_EQ(OrvCore::HXSettings::VERSION_URL, c.moved);
        EXPECT_EQ(OrvCore::HXSettings::SERVER_URL, "http://b.example/");
        EXPECT_EQ(OrvCore::HXSettings::SERVER_DOMAIN_NAME, "b.example");
    }
    OrvCore::HXSettings::VERSION_URL = savedVersion;
    OrvCore::HXSettings::SetServerUrl(saved);
}

TEST(CertificateCheck, PinningIsDecidedByTheHost) {
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const auto savedPins = OrvCore::HXSettings::PINNED_CERTIFICATES;
    const std::string savedCa = OrvCore::HXSettings::CA_CERTIFICATE_CN;
    OrvCore::HXSettings::SetServerUrl("https://game.example.org/");
    // One pin matches the server's own key and the other the key of the certificate authority.
    OrvCore::HXSettings::PINNED_CERTIFICATES = {{"LEAFKEY", "CAKEY"}};
    OrvCore::HXSettings::CA_CERTIFICATE_CN = "CN=Pinned Root";
    using Engine::Http::Certificate;
    struct Case {
        const char* host;
        bool policyOk;
        std::vector<Certificate> chain;
        bool accepted;
    };
    const Certificate leaf{"CN=game.example.org", "LEAFKEY"};
    const Certificate other{"CN=game.example.org", "OTHER"};
    // The subject only has to contain the configured CN=Pinned Root, since it carries O=X as well.
    // fakeCa has the same subject with another key, so the name alone cannot be enough.
    const Certificate pinnedCa{"CN=Pinned Root, O=X", "CAKEY"};
    const Certificate fakeCa{"CN=Pinned Root, O=X", "FAKE"};
    // On the game host a pinned leaf key is enough, and so is a pinned authority key under the
    // configured name. A false authority in the chain gets it refused even with the real one
    // behind it. A failed platform policy refuses in either case. A host outside the game domain
    // is judged by the policy alone.
    const Case cases[] = {
        {"game.example.org", true, {leaf}, true},
        {"game.example.org", true, {other, pinnedCa}, true},
        {"game.example.org", true, {other, fakeCa, pinnedCa}, false},
        {"game.example.org", false, {leaf}, false},
        {"cdn.game.example.org", true, {other}, false}, // a subdomain of the game host is pinned too
        {"content.example.net", true, {other}, true},
        {"content.example.net", false, {other}, false},
        {"game.example.org", true, {}, false},
    };
    for (const Case& c : cases) {
        Engine::Http::CertificateCheckInput input{c.host, c.policyOk, c.chain};
        EXPECT_EQ(OrvCore::KQMultiplayer::ValidateServerCertificate(input), c.accepted) << c.host;
    }
    // With no pins configured the game host is refused, even for a leaf that was accepted a moment
    // ago. Missing settings thus close the connection rather than turn the check off.
    OrvCore::HXSettings::PINNED_CERTIFICATES.clear();
    Engine::Http::CertificateCheckInput pinnedOnly{"game.example.org", true, {leaf}};
    EXPECT_FALSE(OrvCore::KQMultiplayer::ValidateServerCertificate(pinnedOnly));
    OrvCore::HXSettings::SetServerUrl(savedUrl);
    OrvCore::HXSettings::PINNED_CERTIFICATES = savedPins;
    OrvCore::HXSettings::CA_CERTIFICATE_CN = savedCa;
}

} // namespace
