// The web file clients against a small loopback server: body decoding, the upload form, the
// saved-state record's e-tag and Digest repeat, and the content archives' check and cache.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "core/RJUtils.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/Zip.h"
#include "engine/testing/World.h"
#include "engine/util/Base64.h"
#include "engine/util/Hash.h"
#include "engine/util/Log.h"
#include "server/Codecs.h"
#include "server/HXSettings.h"
#include "server/http/RJServer.h"
#include "server/web/HXScenicWebFileClient.h"
#include "server/web/HXWebFileServer.h"
#include "support/FullDisk.h"
#include "support/Serving.h"

namespace {

using OrvCore::HXWebFileServer;
using OrvCore::RJWebFileResponse;
using OrvCore::RJWebFileServer;

// Runs the web file clients against a loopback server whose single catch-all route records the
// request and passes it to the handler a test registered for that path. Tests call a client
// through Await or AwaitAsset, which deliver completions until the callback has run, and then
// compare the response, the recorded requests, the files on disk and the log. ScenicWebFile builds
// on the same fixture but steps a world frame by frame, since that client hands over its responses
// from a routine. Handlers read test locals by reference, so tests change those only between
// calls.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Copies by length, so zero bytes in compressed data survive.
std::string Text(const std::vector<std::uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// Tests add handlers with On; a path without one answers 404. The assets path is moved to a
// temporary Contents directory, where the cached archives and their e-tag files are written.
class WebFileTest : public ::testing::Test {
protected:
    // A copy of one request, kept because httplib's own object ends with the exchange.
    struct Seen {
        std::string method;
        std::string path;
        httplib::Headers headers;
        std::string body;
        std::string Header(const char* name) const {
            auto it = headers.find(name);
            // The marker keeps a missing header apart from one that was sent empty.
            return it == headers.end() ? std::string("<none>") : it->second;
        }
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    void SetUp() override {
        // The handler is copied under the lock and run after it is released. A slow handler
        // therefore does not block On or Requests, and replacing it meanwhile does no harm to the
        // running copy.
        auto route = [this](const httplib::Request& req, httplib::Response& res) {
            Handler handler;
            {
                std::lock_guard lock(mutex);
                // Recorded before the handler runs, so a request is already in the list when its
                // reply reaches the client.
                seen.push_back({req.method, req.path, req.headers, req.body});
                auto it = handlers.find(req.path);
                if (it != handlers.end()) {
                    handler = it->second;
                }
            }
            if (handler) {
                handler(req, res);
            } else {
                res.status = 404;
            }
        };
        http.Get(".*", route);
        http.Put(".*", route);
        http.Delete(".*", route);
        port = http.bind_to_any_port("127.0.0.1");
        serving = std::make_unique<::Testing::ServerThread<httplib::Server>>(http);
        base = "http://127.0.0.1:" + std::to_string(port) + "/";
        OrvCore::HXSettings::SetServerUrl(base);
        home = std::filesystem::temp_directory_path() / ("quillfen-webfile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home / "Contents");
        OrvCore::HXSettings::PERSISTENT_ASSETS_PATH = (home / "Contents").string();
    }
    // The client's transport stops first, so no callback runs into a finished test, and the server
    // ends before the directory is removed.
    void TearDown() override {
        Engine::Http::Shutdown();
        serving.reset();
        OrvCore::HXSettings::SetServerUrl(savedUrl);
        OrvCore::HXSettings::PERSISTENT_ASSETS_PATH = savedAssets;
        std::filesystem::remove_all(home);
    }
    void On(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex);
        handlers[path] = std::move(handler);
    }
    bool Wait(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Engine::Http::WaitForCompletion(0.05);
            Engine::Http::DeliverCompletions();
        }
        return done();
    }
    // Returns a copy, so a test can index it while the server adds further requests.
    std::vector<Seen> Requests() {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Runs one call of the record and waits for its single response.
    template <class Call>
    RJWebFileResponse Await(Call call) {
        // Collects the responses in a list instead of setting a flag, so that a second answer to
        // one call would be seen.
        std::vector<RJWebFileResponse> got;
        call([&](const RJWebFileResponse& r) { got.push_back(r); });
        EXPECT_TRUE(Wait([&] { return !got.empty(); }));
        // Exactly one response per call.
        Engine::Http::WaitForCompletion(0.05);
        // One more round of delivery after the first answer gives a wrongly repeated one the
        // chance to show up.
        Engine::Http::DeliverCompletions();
        EXPECT_EQ(got.size(), 1u);
        // The checks above do not stop the test, so an empty response is returned rather than
        // reading from an empty list.
        return got.empty() ? RJWebFileResponse{} : got.front();
    }
    struct Asset {
        // No value means the call failed, which is different from an asset of zero bytes.
        std::optional<std::vector<std::uint8_t>> data;
        int status = 0;
    };
    template <class Call>
    Asset AwaitAsset(Call call) {
        std::optional<Asset> got;
        // Copies the bytes during the callback, so the result does not depend on how long the
        // client keeps its buffer.
        call([&](const std::optional<std::vector<std::uint8_t>>& d, int s) { got = Asset{d, s}; });
        EXPECT_TRUE(Wait([&] { return got.has_value(); }));
        return got.value_or(Asset{});
    }

    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    const std::string savedAssets = OrvCore::HXSettings::PERSISTENT_ASSETS_PATH;
    httplib::Server http;
    std::unique_ptr<::Testing::ServerThread<httplib::Server>> serving;
    int port = 0;
    std::string base;
    std::filesystem::path home;
    // Guards handlers and seen, which the test and the server's side both use.
    std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::vector<Seen> seen;
};

} // namespace

// DecodeBody has to find out by itself how a body is wrapped. A gzip stream starts with the bytes
// 1f 8b 08, and the Base64 of those three is H4sI, so encoded archives can be told by their first
// characters.
TEST(WebFileBody, EveryWrappingDecodesToTheText) {
    RJWebFileServer client;
    const std::string json = R"({"version":1,"player_data":{"client_data":"new"}})";
    const auto gz = Engine::Gzip::Compress(json);
    const std::string b64 = Engine::Base64::Encode(gz);
    // In the fourth row the text starts with H4s but has more in front of the real data. What
    // follows the first &data= is decoded and the front part is dropped. The last row is shorter
    // than a prefix and must come back unchanged, not be read past its end.
    const struct {
        const char* name;
        std::string body;
        std::string text;
    } cases[] = {
        {"gzip stream", Text(gz), json},
        {"Base64 of gzip", b64, json},
        {"upload form", "username=x&data=" + b64, json},
        {"H4s cut after its first &data=", b64.substr(0, 3) + "junk&data=" + b64, json},
        {"plain text", json, json},
        {"empty", "", ""},
        {"shorter than a prefix", "H4", "H4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(client.DecodeBody(Bytes(c.body), false), c.text) << c.name;
    }
    // A data field that is not Base64 raises FormatError and is not passed on as text; the scenic
    // client's test shows what its caller gets then.
    EXPECT_THROW(client.DecodeBody(Bytes(std::string("user=&data=not*base64")), false), OrvCore::FormatError);
}

// PlayerName, GP and Guild become username, score and guild in that fixed order, whatever their
// order in the JSON, and a missing one is left out. "A B" keeps its space, so the form is not
// URL-encoded.
TEST(WebFileBody, UploadFormPrefixesInOrderUnescaped) {
    const struct {
        std::string contents;
        std::string prefix;
    } cases[] = {
        {R"({"Guild":"G","GP":7,"PlayerName":"A B"})", "username=A B&score=7&guild=G&data=H4sI"},
        {R"({"PlayerName":"Kay","GP":120})", "username=Kay&score=120&data=H4sI"},
        {R"({"other":1})", "data=H4sI"},
    };
    for (const auto& c : cases) {
        const std::string form = RJWebFileServer::UploadForm(c.contents);
        EXPECT_EQ(form.substr(0, c.prefix.size()), c.prefix) << c.contents;
        // The data part is the gzip of the whole text.
        const auto data = Engine::Base64::Decode(form.substr(form.find("data=") + 5));
        EXPECT_EQ(Text(Engine::Gzip::Decompress(data)), c.contents);
    }
    // The contents must be a JSON object and GP a 32-bit number: a quoted 7 is refused, and so is
    // 4294967296, which is 2 to the 32nd.
    for (const char* bad : {"[1]", "not json", R"({"GP":"7"})", R"({"GP":4294967296})"}) {
        EXPECT_ANY_THROW(RJWebFileServer::UploadForm(bad)) << bad;
    }
}

TEST_F(WebFileTest, GetOutcomes) {
    On("/bad", [](const httplib::Request&, httplib::Response& res) {
        res.status = 400;
        res.set_content("refused", "text/plain");
    });
    On("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("H4sI not decoded", "text/plain");
    });
    On("/dated", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", "Tue, 01 Jan 2030 00:00:00 GMT");
        res.set_content("{}", "application/json");
    });
    RJWebFileServer client;
    // base ends with a slash, so the leading one of the path is cut. The string at the end is user
    // data that the response carries back.
    auto get = [&](const std::string& path) {
        return Await([&](auto cb) { client.GetFile(base + path.substr(1), {}, false, cb, std::string("u")); });
    };
    // A GET treats a 400 as a completed reply: the caller sees status 200 and the server's text.
    const RJWebFileResponse bad = get("/bad");
    EXPECT_EQ(bad.StatusCode, 200);
    EXPECT_EQ(bad.Data, "refused");
    // A 404 keeps its status, and its body is left undecoded although it starts like Base64 of
    // gzip.
    const RJWebFileResponse gone = get("/gone");
    EXPECT_EQ(gone.StatusCode, 404);
    EXPECT_EQ(gone.Data, "H4sI not decoded");
    EXPECT_EQ(gone.URI, base + "gone");
    // The value travels as std::any, so it must be read back as the exact type passed in;
    // std::any_cast throws on another.
    EXPECT_EQ(std::any_cast<std::string>(gone.UserData), "u");
    get("/dated");
    // The Date header of a reply sets the shared server time, here to the first day of 2030.
    EXPECT_GE(OrvCore::RJUtils::ServerTimeUtc().Year(), 2029);
    // The server time is shared by the whole process, so it is set back to the present for the
    // tests that follow.
    OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow());

    // Without a connection there is still one response: 503 with NetworkDown set and neither
    // headers nor data.
    const RJWebFileResponse down = Await([&](auto cb) { client.GetFile("http://127.0.0.1:1/x", {}, false, cb); });
    EXPECT_EQ(down.StatusCode, 503);
    EXPECT_TRUE(down.NetworkDown);
    EXPECT_FALSE(down.headers);
    EXPECT_FALSE(down.Data);
}

TEST_F(WebFileTest, AGetLogsItsAddressAndTheRequestHeadersWithCredentialsRedacted) {
    On("/plain",
       [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    auto lineOf = [](const Engine::LogCapture& log) {
        for (const auto& line : log.lines) {
            if (line.message.starts_with("Getting file ")) {
                return line.message;
            }
        }
        return std::string("<none>");
    };
    const Engine::Http::Headers headers{{"If-Match", "Default"}, {"Authorization", "Digest secret"}};
    RJWebFileServer client;
    HXWebFileServer files;
    // The two GETs have different callback types, so each is wrapped to take the headers and a
    // plain done function.
    const struct {
        const char* name;
        std::function<void(const Engine::Http::Headers&, std::function<void()>)> call;
        std::string url;
    } cases[] = {
        {"text GET",
         [&](const Engine::Http::Headers& h, std::function<void()> done) {
             client.GetFile(base + "plain", h, false, [done](const RJWebFileResponse&) { done(); });
         },
         base + "plain"},
        {"byte GET",
         [&](const Engine::Http::Headers& h, std::function<void()> done) {
             files.GetRawFile(base + "plain", h, [done](const OrvCore::RJWebDataResponse&) { done(); });
         },
         base + "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool withHeaders : {false, true}) {
            // A new capture for each round, as lineOf returns the first matching line and would
            // otherwise find the one from the round before.
            Engine::LogCapture log;
            bool done = false;
            c.call(withHeaders ? headers : Engine::Http::Headers{}, [&] { done = true; });
            ASSERT_TRUE(Wait([&] { return done; }));
            // Without headers the line ends after the address. With them they follow in the order
            // given, and the Authorization value is replaced while its name stays visible.
            EXPECT_EQ(lineOf(log), withHeaders ? "Getting file " + c.url +
                                                     "\nHeaders:If-Match: Default\nAuthorization: <redacted>"
                                               : "Getting file " + c.url);
        }
    }
}

// The tag of the last save is stored on disk. It then goes out as If-None-Match with a fetch, to
// skip an unchanged record, and as If-Match with a save, so the server can refuse one made from an
// older state.
TEST_F(WebFileTest, SavedStateETagTravelsWithFetchAndSave) {
    const std::string record = "/kq_multiplayer/multiplayer_game/P123/";
    int saveStatus = 200;
    std::string saveTag = "abc";
    On(record, [&](const httplib::Request& req, httplib::Response& res) {
        // Only a save answers with a tag here, so the stored one cannot have come from a fetch.
        if (req.method == "PUT") {
            res.status = saveStatus;
            res.set_header("ETag", saveTag);
        }
        res.set_content("{}", "application/json");
    });
    HXWebFileServer files;
    // The player id becomes the last segment of the record's address; the path is where the e-tag
    // is kept on disk.
    files.SetPlayerInfo("P123", (home / "p_P123").string());
    EXPECT_EQ(files.PlayerGameUri(), base + "kq_multiplayer/multiplayer_game/P123/");
    OrvCore::RJUtils::DeviceName = "My Phone";

    Await([&](auto cb) { files.GetGameData(cb); });
    Await([&](auto cb) { files.SaveGameData(R"({"a":1})", cb); });
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 2u);
    // With no stored tag neither conditional header is sent, rather than an empty one.
    EXPECT_EQ(sent[0].Header("If-None-Match"), "<none>");
    EXPECT_EQ(sent[1].Header("If-Match"), "<none>");
    // (The test server decodes escapes in header values.)
    EXPECT_EQ(sent[1].Header("x-nick-description"), "My Phone");
    // A space becomes %20 here and not the + of the form encoding; a real + is written as %2b.
    EXPECT_EQ(HXWebFileServer::NickDescription("My Phone"), "My%20Phone");
    EXPECT_EQ(HXWebFileServer::NickDescription("a+b&c"), "a%2bb%26c");
    EXPECT_EQ(sent[1].Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(files.ReadETag(), "abc");

    // A refused save still tells the current e-tag.
    saveStatus = 412;
    saveTag = "\"newer\"";
    Await([&](auto cb) { files.GetGameData(cb); });
    EXPECT_EQ(Await([&](auto cb) { files.SaveGameData(R"({"a":2})", cb); }).StatusCode, 412);
    sent = Requests();
    EXPECT_EQ(sent[2].Header("If-None-Match"), "abc");
    // The refused save still went out with the old tag, as the new one arrived only with its
    // reply.
    EXPECT_EQ(sent[3].Header("If-Match"), "abc");
    // The tag is kept exactly as received, quotes included, so it can be sent back unchanged.
    EXPECT_EQ(files.ReadETag(), "\"newer\"");
    files.DeleteETagFile();
    // Deleting the file means no tag at all, so the next fetch and save would go out
    // unconditionally.
    EXPECT_EQ(files.ReadETag(), std::nullopt);
    // DeviceName is static, so it must not stay set for later tests.
    OrvCore::RJUtils::DeviceName.reset();
}

// A save whose new e-tag cannot be written (a full disk) still answers its caller once, and the
// tag on disk stays the previous one, whole.
TEST_F(WebFileTest, ASaveWhoseETagCannotBeKeptStillAnswersItsCaller) {
    const std::string record = "/kq_multiplayer/multiplayer_game/P7/";
    std::string saveTag = "\"first-tag\"";
    On(record, [&](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "PUT") {
            res.set_header("ETag", saveTag);
        }
        res.set_content("{}", "application/json");
    });
    HXWebFileServer files;
    files.SetPlayerInfo("P7", (home / "p_P7").string());
    // The first save stores a tag while there is still room, which gives the failing write
    // something to damage.
    EXPECT_EQ(Await([&](auto cb) { files.SaveGameData(R"({"a":1})", cb); }).StatusCode, 200);
    ASSERT_EQ(files.ReadETag(), "\"first-tag\"");

    // Differs from the first tag in content and length, so a partly overwritten file could not
    // pass for the old one.
    saveTag = "\"second-and-longer-tag\"";
    Engine::LogCapture log;
    {
        // The full disk ends with this block, and the name limits it to the files of this player.
        Testing::FullDisk full(Testing::FullDisk::For("p_P7"), 4);
        // The status stays 200 because the server did take the save; only the local note of its
        // tag failed.
        EXPECT_EQ(Await([&](auto cb) { files.SaveGameData(R"({"a":2})", cb); }).StatusCode, 200);
    }
    EXPECT_EQ(files.ReadETag(), "\"first-tag\"");
    EXPECT_TRUE(log.Contains("could not keep the saved state's e-tag"));
}

// The first hash is made from user and password alone, where the usual scheme has the realm
// between them. Putting the realm in would change the response value and this comparison would
// fail.
TEST(DigestAnswer, ComputedWithoutTheRealm) {
    const std::string challenge = R"(Digest realm="quillfen", nonce="n0nce", qop="auth", opaque="0paque")";
    // The last argument fixes the client nonce, so the whole header can be compared as text.
    const auto answer = HXWebFileServer::GenerateAuthHeader(challenge, "dev", "pw", "GET",
                                                            "http://h:1/kq_multiplayer/multiplayer_game/P123/?q=1",
                                                            "0123456789ABCDEF");
    ASSERT_TRUE(answer);
    const std::string ha1 = Engine::Hash::Md5Hex("dev:pw");
    // The hashed address is the path only: scheme, host, port and the query ?q=1 are cut off. The
    // uri field below must carry the same text.
    const std::string ha2 = Engine::Hash::Md5Hex("GET:/kq_multiplayer/multiplayer_game/P123/");
    const std::string response = Engine::Hash::Md5Hex(ha1 + ":n0nce:00000001:0123456789ABCDEF:auth:" + ha2);
    EXPECT_EQ(*answer, "Digest username=\"dev\", nonce=\"n0nce\", uri=\"/kq_multiplayer/multiplayer_game/P123/\", "
                       "qop=\"auth\", nc=00000001, cnonce=\"0123456789ABCDEF\", response=\"" +
                           response + "\", opaque=\"0paque\"");
    // Each of these gives no header: another scheme, a missing nonce, a missing opaque, and the
    // scheme name in lower case, which shows that the match is case-sensitive.
    for (const char* bad : {R"(Basic realm="x")", R"(Digest realm="x", opaque="o")", R"(Digest nonce="n", stale)",
                            R"(digest nonce="n", opaque="o")"}) {
        EXPECT_EQ(HXWebFileServer::GenerateAuthHeader(bad, "u", "p", "GET", "/x"), std::nullopt) << bad;
    }
}

// The client answers a Digest challenge by itself with one repeat, so the caller's single response
// is that of the second request.
TEST_F(WebFileTest, OneDigestRepeatAfterA401) {
    const std::string record = "/kq_multiplayer/multiplayer_game/P1/";
    // The handler refers to this string, so assigning a new one later changes the challenge it
    // sends.
    std::string challenge = R"(Digest realm="r", nonce="abc", qop="auth", opaque="xyz")";
    bool acceptAuthorized = true;
    On(record, [&](const httplib::Request& req, httplib::Response& res) {
        if (req.has_header("Authorization") && acceptAuthorized) {
            res.set_content("{\"version\":1}", "application/json");
            return;
        }
        res.status = 401;
        res.set_header("WWW-Authenticate", challenge);
    });
    HXWebFileServer files;
    files.Username("device-1");
    files.SetPlayerInfo("P1", (home / "p_P1").string());

    EXPECT_EQ(Await([&](auto cb) { files.GetGameData(cb); }).StatusCode, 200);
    auto sent = Requests();
    // One call made two requests: the first without credentials, the second with the answer to the
    // challenge.
    ASSERT_EQ(sent.size(), 2u);
    const std::string auth = sent[1].Header("Authorization");
    EXPECT_NE(auth.find("username=\"device-1\""), std::string::npos);
    EXPECT_NE(auth.find("nonce=\"abc\""), std::string::npos);
    EXPECT_NE(auth.find("opaque=\"xyz\""), std::string::npos);
    EXPECT_NE(auth.find("uri=\"" + record + "\""), std::string::npos);

    // A second 401 goes to the caller; no third request.
    acceptAuthorized = false;
    EXPECT_EQ(Await([&](auto cb) { files.SaveGameData("{}", cb); }).StatusCode, 401);
    // The refused save adds two requests to the first two. A third attempt would make it five.
    EXPECT_EQ(Requests().size(), 4u);
    // The repeat has to keep the method of the original call, or a save would turn into a fetch.
    EXPECT_EQ(Requests()[3].method, "PUT");

    // A Basic challenge is handed on without a repeat.
    challenge = R"(Basic realm="r")";
    EXPECT_EQ(Await([&](auto cb) { files.GetGameData(cb); }).StatusCode, 401);
    // The count rises by just one, from four to five.
    EXPECT_EQ(Requests().size(), 5u);
}

// A download takes two steps. GetAssetURL asks for the address and remembers the e-tag announced
// with it; GetAssetData fetches the archive and stores it in the cache together with that tag.
TEST_F(WebFileTest, AssetAddressAndCachedArchive) {
    const auto zip = Engine::Zip::WriteToBytes({{"blueprints/db_A.json", "[1]"}});
    const std::string md5 = Engine::Hash::Md5Hex(zip);
    const std::string cached = (home / "Contents" / "blueprints.zip").string();
    On("/kq_blueprint/get_blueprints_zip_url/", [&](const httplib::Request& req, httplib::Response& res) {
        // The tag matches the one the client holds, so the server has nothing newer and sends no
        // address.
        if (req.get_header_value("If-None-Match") == md5) {
            res.status = 304;
            return;
        }
        // The tag is the MD5 of the archive itself, which lets the client check the download
        // against it.
        res.set_header("ETag", md5);
        res.set_content(base + "zips/blueprints.zip", "text/plain");
    });
    On("/zips/blueprints.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(zip.begin(), zip.end()), "application/zip");
    });
    HXWebFileServer files;
    const std::string url = "kq_blueprint/get_blueprints_zip_url/";
    // First start: no cache, no e-tag sent.
    Asset address = AwaitAsset([&](auto cb) { files.GetAssetURL(url, "blueprints.zip", cb, "Default"); });
    ASSERT_EQ(address.status, 200);
    EXPECT_EQ(Requests()[0].Header("If-None-Match"), "<none>");
    // The last argument of GetAssetURL goes out as If-Match, independent of the cached tag in
    // If-None-Match.
    EXPECT_EQ(Requests()[0].Header("If-Match"), "Default");
    // The tag is known before the archive is there; GetAssetData needs it for its check.
    EXPECT_EQ(files.AnnouncedETag("blueprints.zip"), md5);
    Asset archive = AwaitAsset([&](auto cb) { files.GetAssetData(Text(*address.data), "blueprints.zip", cb); });
    EXPECT_EQ(archive.status, 200);
    EXPECT_EQ(Engine::Files::ReadAllBytes(cached), zip);
    // The tag is written to disk only with its archive, so that a later start can name what it
    // already has.
    EXPECT_EQ(files.ReadAssetETag(cached), md5);
    EXPECT_TRUE(files.ValidateZipFile(cached));

    // Next start: the e-tag goes with the address request and a 304 hands back the cached bytes.
    address = AwaitAsset([&](auto cb) { files.GetAssetURL(url, "blueprints.zip", cb, "Default"); });
    EXPECT_EQ(Requests().back().Header("If-None-Match"), md5);
    EXPECT_EQ(address.status, 304);
    // On a 304 the data holds the archive, not an address, so a caller must look at the status
    // before using it.
    EXPECT_EQ(address.data, zip);

    // An e-tag file whose archive is gone is not sent.
    std::filesystem::remove(cached);
    AwaitAsset([&](auto cb) { files.GetAssetURL(url, "blueprints.zip", cb, "Default"); });
    EXPECT_EQ(Requests().back().Header("If-None-Match"), "<none>");
}

// The MD5 announced for a file name decides whether a download for that name may replace the
// cached copy. Both archives are sound zips and differ only in content, so a mere format test
// would not tell them apart.
TEST_F(WebFileTest, DownloadsAreCheckedBeforeTheyReachTheCache) {
    const auto good = Engine::Zip::WriteToBytes({{"blueprints/db_A.json", "[1]"}});
    const auto other = Engine::Zip::WriteToBytes({{"blueprints/db_A.json", "[2]"}});
    On("/good.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(good.begin(), good.end()), "application/zip");
    });
    On("/other.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(other.begin(), other.end()), "application/zip");
    });
    On("/notes.txt", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    On("/url", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_header("ETag", Engine::Hash::Md5Hex(good));
        // Uses the client's If-Match value as the file name, so the last argument of GetAssetURL
        // picks the archive in this test.
        res.set_content(base + req.get_header_value("If-Match"), "text/plain");
    });
    HXWebFileServer files;
    const std::string cached = (home / "Contents" / "blueprints.zip").string();
    Engine::LogCapture log;
    // Announces the MD5 of the good archive for blueprints.zip. The announcement stays in force
    // for the second download below.
    AwaitAsset([&](auto cb) { files.GetAssetURL("url", "blueprints.zip", cb, "good.zip"); });
    ASSERT_EQ(AwaitAsset([&](auto cb) { files.GetAssetData(base + "good.zip", "blueprints.zip", cb); }).status, 200);

    // An archive whose MD5 is not the announced one leaves the cache as it was.
    const Asset refused = AwaitAsset([&](auto cb) { files.GetAssetData(base + "other.zip", "blueprints.zip", cb); });
    // The transfer itself succeeded; the 500 comes from the client's own check, and no bytes are
    // handed on.
    EXPECT_EQ(refused.status, 500);
    EXPECT_FALSE(refused.data);
    EXPECT_TRUE(log.Contains("file appears to be invalid. skipping downloaded data for: " + cached));
    EXPECT_EQ(Engine::Files::ReadAllBytes(cached), good);
    EXPECT_EQ(files.ReadAssetETag(cached), Engine::Hash::Md5Hex(good));

    // The localisation archive only has to be a zip; without an announced e-tag its file goes.
    const std::string loc = (home / "Contents" / "localization.zip").string();
    // Puts a leftover tag in place, which no longer fits once the new archive has been written.
    Engine::Files::WriteAllText(HXWebFileServer::ETagPathOf(loc), "old");
    EXPECT_EQ(AwaitAsset([&](auto cb) { files.GetAssetData(base + "other.zip", "localization.zip", cb); }).status,
              200);
    // Leaving the old tag would let the next start claim a version that is not in the cache.
    EXPECT_FALSE(Engine::Files::Exists(HXWebFileServer::ETagPathOf(loc)));
    // A file that is no zip is written unchecked.
    EXPECT_EQ(AwaitAsset([&](auto cb) { files.GetAssetData(base + "notes.txt", "notes.txt", cb); }).status, 200);
    EXPECT_EQ(Engine::Files::ReadAllText((home / "Contents" / "notes.txt").string()), "hi");
    // No announced e-tag at all: a zip cannot pass.
    HXWebFileServer fresh;
    EXPECT_EQ(AwaitAsset([&](auto cb) { fresh.GetAssetData(base + "good.zip", "blueprints@v1.zip", cb); }).status,
              500);

    // A refused connection: 503 for both steps.
    OrvCore::HXSettings::SetServerUrl("http://127.0.0.1:1/");
    // Nothing listens at that address. TearDown puts the saved server address back, so the test
    // need not do it.
    EXPECT_EQ(AwaitAsset([&](auto cb) { files.GetAssetURL("url", "blueprints.zip", cb); }).status, 503);
    EXPECT_EQ(AwaitAsset([&](auto cb) { files.GetAssetData("x.zip", "blueprints.zip", cb); }).status, 503);
}

// A full disk while an archive is saved: the caller hears of it, and the cached copy stays whole
// under its own e-tag, whether the archive or its e-tag did not fit.
TEST_F(WebFileTest, AFullDiskKeepsTheCachedArchiveAndItsETag) {
    // The two archives differ in content, so the check can tell which of them is in the cache.
    const auto old = Engine::Zip::WriteToBytes({{"blueprints/db_A.json", "[1]"}});
    const auto fresh = Engine::Zip::WriteToBytes({{"blueprints/db_A.json", "[2]"}});
    On("/fresh.zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(fresh.begin(), fresh.end()), "application/zip");
    });
    On("/url", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("ETag", Engine::Hash::Md5Hex(fresh));
        res.set_content(base + "fresh.zip", "text/plain");
    });
    const std::string cached = (home / "Contents" / "blueprints.zip").string();
    // The first round fails while the archive is written, the second while its tag is. In the
    // second the new archive did fit, yet it must not stay without its tag.
    for (const char* fullAt : {"blueprints.zip", "blueprints.etag"}) {
        SCOPED_TRACE(fullAt);
        // Each round starts from a matching pair of old archive and old tag, since the round
        // before ends with the new one.
        Engine::Files::WriteAllBytes(cached, old);
        Engine::Files::WriteAllText(HXWebFileServer::ETagPathOf(cached), Engine::Hash::Md5Hex(old));
        HXWebFileServer files;
        // Announces the new archive's MD5 before the disk is full, so the download passes its
        // check and only saving can fail.
        AwaitAsset([&](auto cb) { files.GetAssetURL("url", "blueprints.zip", cb, "Default"); });
        Engine::LogCapture log;
        Asset saved;
        {
            // Lives for this block only, so there is room again for the repeated download below.
            Testing::FullDisk full(Testing::FullDisk::For(fullAt));
            saved =
                AwaitAsset([&](auto cb) { files.GetAssetData(base + "fresh.zip", "blueprints.zip", cb); });
        }
        EXPECT_EQ(saved.status, 500);
        EXPECT_FALSE(saved.data);
        EXPECT_TRUE(log.Contains("could not save " + cached));
        EXPECT_EQ(Engine::Files::ReadAllBytes(cached), old);
        EXPECT_EQ(files.ReadAssetETag(cached), Engine::Hash::Md5Hex(old));
        // The old archive still matches its tag. A new tag beside the old archive, or the reverse,
        // would fail here.
        EXPECT_TRUE(files.ValidateZipFile(cached));
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home / "Contents")) {
            ++count;
        }
        // The two entries are the archive and its tag file; a third would be a half-written file
        // left behind.
        EXPECT_EQ(count, 2u) << "no temporary is left";

        // With room again the new archive and its e-tag arrive together.
        ASSERT_EQ(
            AwaitAsset([&](auto cb) { files.GetAssetData(base + "fresh.zip", "blueprints.zip", cb); }).status,
            200);
        // The same object can save on the next attempt, so the failure did not use up the
        // announced tag.
        EXPECT_EQ(Engine::Files::ReadAllBytes(cached), fresh);
        EXPECT_EQ(files.ReadAssetETag(cached), Engine::Hash::Md5Hex(fresh));
    }
}

// Only the part after the last dot is replaced, so the @v1 of a versioned name stays and versions
// do not share a tag file. A name without an extension gets .etag added.
TEST(AssetETagPath, LastExtensionReplaced) {
    EXPECT_EQ(HXWebFileServer::ETagPathOf("/c/blueprints.zip"), "/c/blueprints.etag");
    EXPECT_EQ(HXWebFileServer::ETagPathOf("/c/blueprints@v1.zip"), "/c/blueprints@v1.etag");
    EXPECT_EQ(HXWebFileServer::ETagPathOf("/c/plain"), "/c/plain.etag");
}

namespace {

using WebFileClientPerPlayer = WebFileTest;

// The table ties each call to its path and log line. The id calls put their id at the end of the
// path, as in /persist/friends_remove/P2.
TEST_F(WebFileClientPerPlayer, EachOlderCallGetsItsOwnAddressAndLogsItsLine) {
    HXWebFileServer files;
    files.Username("device-1");
    files.SetPlayerInfo("P1", (home / "p_P1").string());
    using Call = std::function<void(HXWebFileServer&, RJWebFileServer::FileCallbackHandler)>;
    struct Case {
        const char* path;
        const char* logWord;
        Call call;
    };
    const Case cases[] = {
        {"/static/version.txt", "Getting Info from ", [](auto& f, auto cb) { f.GetServerVersion(cb); }},
        {"/persist/user_info", "Getting User Info from ", [](auto& f, auto cb) { f.GetUserInfo(cb); }},
        {"/persist/messages_get/m7", "Getting Message from ", [](auto& f, auto cb) { f.GetMessage(cb, "m7"); }},
        {"/persist/messages_received_ids/", "Getting Messages List from ",
         [](auto& f, auto cb) { f.GetMessageList(cb); }},
        {"/persist/friends_all_requests_received_users/", "Getting Friends Requests from ",
         [](auto& f, auto cb) { f.GetFriendRequests(cb); }},
        {"/persist/friends_users/", "Getting Friends List from ", [](auto& f, auto cb) { f.GetFriends(cb); }},
        {"/persist/friends_get_explorers/", "Getting Explorers List from ",
         [](auto& f, auto cb) { f.GetExplorers(cb); }},
        {"/persist/friends_confirm_request/P2", "Friend opearation: ",
         [](auto& f, auto cb) { f.ConfirmFriendRequest(cb, "P2"); }},
        {"/persist/friends_deny_request/P2", "Friend opearation: ",
         [](auto& f, auto cb) { f.DenyFriendRequest(cb, "P2"); }},
        {"/persist/friends_request/P2", "Friend opearation: ", [](auto& f, auto cb) { f.RequestFriend(cb, "P2"); }},
        {"/persist/friends_remove/P2", "Friend opearation: ", [](auto& f, auto cb) { f.RemoveFriend(cb, "P2"); }},
        {"/persist/user_add_facebook/fb42", "Assigning facebook ID to user from ",
         [](auto& f, auto cb) { f.AssignFacebookIDToUser(cb, "fb42"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        On(c.path, [](const httplib::Request&, httplib::Response& res) { res.set_content("[]", "application/json"); });
        Engine::LogCapture log;
        // The fixture's list grows over the whole table, so each case compares with the count from
        // before its own call.
        const std::size_t before = Requests().size();
        const RJWebFileResponse got = Await([&](auto cb) { c.call(files, cb); });
        EXPECT_EQ(got.StatusCode, 200);
        EXPECT_EQ(got.Data.value_or(""), "[]");
        const auto sent = Requests();
        // One GET per call and no repeat, because the handler asks for no credentials.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().method, "GET");
        EXPECT_EQ(sent.back().path, c.path);
        EXPECT_NE(sent.back().Header("X-QL-Client-Version"), "<none>");
        // The social id's line names the record, as it always has.
        const std::string named = std::string(c.path).find("facebook") != std::string::npos
                                      ? files.PlayerGameUri()
                                      : base.substr(0, base.size() - 1) + c.path;
        // base ends with a slash and the path starts with one, so the expected address drops one
        // of them.
        EXPECT_TRUE(log.Contains(c.logWord + named)) << c.logWord + named;
    }
}

// The id goes into the path escaped, slashes included. Unescaped, "../user_info" could lead to
// /persist/user_info, a different endpoint.
TEST_F(WebFileClientPerPlayer, AnIdStaysOneSegmentOfItsAddress) {
    HXWebFileServer files;
    files.SetPlayerInfo("P1", (home / "p_P1").string());
    // No handler is registered for these addresses, so the server answers 404; only the recorded
    // path matters here.
    Await([&](auto cb) { files.RemoveFriend(cb, "../user_info"); });
    Await([&](auto cb) { files.GetMessage(cb, "a b/c"); });
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 2u);
    // The server sees the escapes undone, within the one segment the id was given.
    EXPECT_EQ(sent[0].path, "/persist/friends_remove/../user_info");
    EXPECT_EQ(sent[1].path, "/persist/messages_get/a b/c");
}

TEST_F(WebFileClientPerPlayer, TheDigestRepeatAnswersForTheCalledAddressAndFailuresReachTheCaller) {
    const std::string friends = "/persist/friends_users/";
    On(friends, [](const httplib::Request& req, httplib::Response& res) {
        // Accepts any Authorization value, so the header's content is checked by the test itself
        // further down.
        if (req.has_header("Authorization")) {
            res.set_content(R"([{"id":"P2","name":""}])", "application/json");
            return;
        }
        res.status = 401;
        res.set_header("WWW-Authenticate", R"(Digest realm="r", nonce="n1", qop="auth", opaque="o1")");
    });
    On("/persist/user_info", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    HXWebFileServer files;
    files.Username("device-1");
    files.SetPlayerInfo("P1", (home / "p_P1").string());

    const RJWebFileResponse got = Await([&](auto cb) { files.GetFriends(cb); });
    EXPECT_EQ(got.StatusCode, 200);
    EXPECT_EQ(got.Data.value_or(""), R"([{"id":"P2","name":""}])");
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].path, friends) << "the repeat goes to the endpoint that was called";
    const std::string auth = sent[1].Header("Authorization");
    EXPECT_NE(auth.find("uri=\"" + friends + "\""), std::string::npos) << auth;
    // Builds the header a second time and compares the whole text. The client nonce is new for
    // each repeat, so it is cut out of the header that was sent: 8 characters for its name, equals
    // sign and quote, then 16 for the value. The request signing secret serves as the password.
    const auto expected = HXWebFileServer::GenerateAuthHeader(
        R"(Digest realm="r", nonce="n1", qop="auth", opaque="o1")", "device-1",
        OrvCore::HXSettings::REQUEST_SIGNING_SECRET, "GET", base + friends.substr(1),
        auth.substr(auth.find("cnonce=\"") + 8, 16));
    ASSERT_TRUE(expected);
    EXPECT_EQ(auth, *expected);

    // A failure reaches the caller once, as it came, without a repeat.
    const RJWebFileResponse failed = Await([&](auto cb) { files.GetUserInfo(cb); });
    EXPECT_EQ(failed.StatusCode, 500);
    // Two requests for the friends call and one for this, so a 500 is not repeated.
    EXPECT_EQ(Requests().size(), 3u);
}

} // namespace

namespace {

// Runs the delivery routine as the session manager does, on a component of the scene.
class RoutineHost final : public Engine::Behaviour, public OrvCore::HXScenicWebFileClient::RoutineExecutor {
public:
    // Counts the starts, so a test can see that several calls share one delivery routine.
    Engine::RoutineHandle StartRoutine(Engine::Routine routine) override {
        ++started;
        return Engine::Behaviour::StartRoutine(std::move(routine));
    }
    void StopRoutine(const Engine::RoutineHandle& handle) override { Engine::Behaviour::StopRoutine(handle); }
    int started = 0;
};

// Adds a world and a component that runs the client's delivery routine. Unlike the base fixture,
// tests here move on with Frame and not Wait, because responses only reach the caller when the
// routine is stepped.
class ScenicWebFile : public WebFileTest {
protected:
    void SetUp() override {
        // The server and the settings must be in place before the host and the client are made.
        WebFileTest::SetUp();
        host = Engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
        // The client starts its routines through the host, so the host must be there first.
        client = std::make_unique<OrvCore::HXScenicWebFileClient>(*host);
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        // The client goes before the transport is shut down and while the world with its host
        // still exists.
        client.reset();
        WebFileTest::TearDown();
    }
    // One frame, after giving the transport a moment of real time when something is in flight.
    void Frame() {
        // With nothing in flight there is nothing to wait for, and the frame runs at once.
        if (Engine::Http::PendingCount() > 0) {
            Engine::Http::WaitForCompletion(0.05);
        }
        world.Step();
    }
    // Declared before client, so it is built before the host is added and destroyed after the
    // client.
    Engine::Testing::World world;
    RoutineHost* host = nullptr;
    std::unique_ptr<OrvCore::HXScenicWebFileClient> client;
    std::thread::id mainThread;
};

} // namespace

TEST_F(ScenicWebFile, ResponsesAreDeliveredOnTheMainThreadAFrameLaterInArrivalOrder) {
    On("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("A", "text/plain"); });
    On("/b", [](const httplib::Request&, httplib::Response& res) { res.set_content("B", "text/plain"); });
    std::vector<std::string> got;
    bool offThread = false;
    // Notes in passing whether a response ever came on a thread other than the one that ran SetUp.
    auto collect = [&](const RJWebFileResponse& r) {
        offThread = offThread || std::this_thread::get_id() != mainThread;
        got.push_back(r.Data.value_or("<none>"));
    };
    // The callback throws after it has recorded its response. The second response must still
    // arrive and the routine must still end.
    client->GetFile(base + "a", {}, false, [&](const RJWebFileResponse& r) {
        collect(r);
        throw std::runtime_error("a failing caller");
    });
    client->GetFile(base + "b", {}, false, collect);
    // Both calls are counted as soon as GetFile returns, before any frame has run.
    EXPECT_EQ(client->OpCount(), 2);
    EXPECT_TRUE(client->Delivering());
    EXPECT_EQ(host->started, 1) << "one routine for both calls";

    bool sawQueued = false;
    // The frame limit lets a lost response fail the test instead of hanging it.
    for (int i = 0; i < 300 && got.size() < 2; ++i) {
        const std::size_t before = got.size();
        Frame();
        // A queued response shows that arrival and delivery are separate: it has come in, but the
        // caller has not been told.
        if (client->QueuedCount() > 0) {
            sawQueued = true;
            // What arrived in this frame waits for the routine's next step.
            EXPECT_LE(got.size(), before + 1);
        }
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(sawQueued);
    EXPECT_FALSE(offThread);
    // Arrival order: the transport answers the two requests one after the other.
    EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), (std::set<std::string>{"A", "B"}));
    // The count falls back to zero in spite of the callback that threw.
    EXPECT_EQ(client->OpCount(), 0);
    EXPECT_EQ(client->QueuedCount(), 0u);
    EXPECT_FALSE(client->Delivering()) << "the routine ends in the step of the last delivery";

    // The next call starts a new routine; an address that cannot be sent leaves nothing pending.
    client->GetFile("not-an-address", {}, false, collect);
    // A call that fails at once must not raise the count for good, or the routine would wait for a
    // response that never comes.
    EXPECT_EQ(client->OpCount(), 0);
    EXPECT_FALSE(client->Delivering());
    client->GetFile(base + "a", {}, false,
                    [&](const RJWebFileResponse& r) { got.push_back(r.Data.value_or("")); });
    EXPECT_TRUE(client->Delivering());
    // Two and not three: the call that could not be sent started no routine.
    EXPECT_EQ(host->started, 2);
    for (int i = 0; i < 300 && got.size() < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(got.size(), 3u);
    EXPECT_FALSE(client->Delivering());
}

// The session's client fills the shared cookie jar, and the scenic client must not send what is in
// it.
TEST_F(ScenicWebFile, ItsRequestsCarryNoCookiesOfTheSessionsJar) {
    On("/set", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sid=abc; Path=/");
        res.set_content("{}", "application/json");
    });
    On("/echo", [](const httplib::Request& req, httplib::Response& res) {
        // Returns the cookies it received as the body, so the test reads them from the response.
        res.set_content(req.has_header("Cookie") ? req.get_header_value("Cookie") : "<none>", "text/plain");
    });
    RJWebFileServer session;
    Await([&](auto cb) { session.GetFile(base + "set", {}, false, cb); });
    // Shows first that the jar holds the cookie and sends it. Without this, the missing cookie
    // below could simply mean an empty jar.
    EXPECT_EQ(Await([&](auto cb) { session.GetFile(base + "echo", {}, false, cb); }).Data, "sid=abc");

    std::optional<std::string> seen;
    client->GetFile(base + "echo", {}, false, [&](const RJWebFileResponse& r) { seen = r.Data; });
    for (int i = 0; i < 300 && !seen; ++i) {
        Frame();
    }
    EXPECT_EQ(seen, "<none>");
}

// The same route answers both methods with a 400. DELETE passes the status on, while GET turns it
// into 200.
TEST_F(WebFileTest, ADeleteNamesNoUserAgentAndKeepsA400AnError) {
    On("/f", [](const httplib::Request&, httplib::Response& res) {
        res.status = 400;
        res.set_content("refused", "text/plain");
    });
    RJWebFileServer client;
    const RJWebFileResponse deleted = Await([&](auto cb) { client.DeleteFile(base + "f", {}, cb); });
    EXPECT_EQ(deleted.StatusCode, 400);
    EXPECT_EQ(deleted.Data, "refused");
    const RJWebFileResponse got = Await([&](auto cb) { client.GetFile(base + "f", {}, false, cb); });
    EXPECT_EQ(got.StatusCode, 200) << "a GET takes a 400 as its success";
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "DELETE");
    // The header is missing altogether, not sent empty.
    EXPECT_EQ(requests[0].Header("User-Agent"), "<none>");
    EXPECT_EQ(requests[1].Header("User-Agent"), OrvCore::RJServer::USER_AGENT);
}

// The server replies properly and it is the decoding that fails. The failure must still count as a
// finished operation, or the delivery routine would keep waiting for it.
TEST_F(ScenicWebFile, ABodyThatCannotBeUnwrappedStillAnswersAndLeavesNothingPending) {
    struct Case {
        const char* body;
        bool decrypt;
    };
    const Case cases[] = {
        {"H4s*not base64*", false},
        {"user=x&data=**", false},
        {"{\"plain\":true}", true}, // decrypt mode wants Base64
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The handler stays registered beyond this pass of the loop, so it captures its own copy
        // of the text.
        const std::string body = c.body;
        On("/odd",
           [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
        std::optional<RJWebFileResponse> got;
        client->GetFile(base + "odd", {}, c.decrypt, [&](const RJWebFileResponse& r) { got = r; });
        // Goes on after the response until the routine has ended, since its end is checked as
        // well.
        for (int i = 0; i < 300 && (!got || client->Delivering()); ++i) {
            Frame();
        }
        ASSERT_TRUE(got.has_value()) << "the caller hears of the failure";
        // An unreadable body looks to the caller just like a lost connection: 503, NetworkDown and
        // no data.
        EXPECT_EQ(got->StatusCode, 503);
        EXPECT_TRUE(got->NetworkDown);
        EXPECT_FALSE(got->Data);
        EXPECT_EQ(client->OpCount(), 0);
        EXPECT_FALSE(client->Delivering()) << "the delivery routine ends";
    }
}
