#include <gtest/gtest.h>

#include "devserver/Server.h"
#include "engine/util/Hash.h"
#include "engine/platform/Zip.h"
#include "devserver/DevserverTestUtil.h"

namespace {

class SessionRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.Write("blueprints/db_A.json", "[1]");
        scratch.Write("blueprints/db_Localization.json", "[\"loc\"]");
        Devserver::ServerOptions options;
        options.dataDir = scratch.Path();
        options.logRequests = false;
        server = std::make_unique<Devserver::Server>(options);
        server->Start();
    }
    DevserverTest::ScratchDir scratch;
    std::unique_ptr<Devserver::Server> server;
};

} // namespace

TEST_F(SessionRoutes, ArchiveAddressesAnnounceTheirMd5AndAnswer304) {
    auto client = DevserverTest::Client(server->Port());
    const struct {
        const char* selector;
        const char* entry;
        const char* absent;
    } cases[] = {{"Default", "blueprints/db_A.json", "blueprints/db_Localization.json"},
                 {"localization_EN", "blueprints/db_Localization.json", "blueprints/db_A.json"}};
    for (const auto& c : cases) {
        auto address = client.Get("/kq_blueprint/get_blueprints_zip_url/", {{"If-Match", c.selector}});
        ASSERT_TRUE(address);
        ASSERT_EQ(address->status, 200) << c.selector;
        const std::string tag = address->get_header_value("ETag");
        const std::string url = address->body;
        ASSERT_EQ(url.rfind(server->Url() + "/blueprints/", 0), 0u) << url;
        auto zip = client.Get(url.substr(server->Url().size()));
        ASSERT_TRUE(zip);
        const std::vector<std::uint8_t> bytes(zip->body.begin(), zip->body.end());
        EXPECT_EQ(Engine::Hash::Md5Hex(bytes), tag);
        auto archive = Engine::Zip::Archive::FromBytes(bytes);
        ASSERT_TRUE(archive);
        EXPECT_TRUE(archive->Contains(c.entry));
        EXPECT_FALSE(archive->Contains(c.absent));
        auto again = client.Get("/kq_blueprint/get_blueprints_zip_url/", {{"If-Match", c.selector}, {"If-None-Match", tag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304) << c.selector;
    }
    auto variant = client.Get("/kq_blueprint/get_blueprints_zip_url/", {{"If-Match", "no_such_variant"}});
    ASSERT_TRUE(variant);
    EXPECT_EQ(variant->body, "none");

    // A restarted server builds the same bytes, so a client's cached archive stays current.
    const std::string before =
        client.Get("/kq_blueprint/get_blueprints_zip_url/", {{"If-Match", "Default"}})->get_header_value("ETag");
    server->Stop();
    server->Start();
    auto restarted = DevserverTest::Client(server->Port());
    EXPECT_EQ(restarted.Get("/kq_blueprint/get_blueprints_zip_url/", {{"If-Match", "Default"}})->get_header_value("ETag"),
              before);
}

TEST_F(SessionRoutes, SavedStateOnlyForTheSessionsOwnPlayer) {
    auto client = DevserverTest::Client(server->Port());
    auto other = client.Get("/kq_multiplayer/multiplayer_game/u1/");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 403);
    auto unsigned_ = client.Post("/kq_multiplayer/set_client_data/", "client_data=%7B%7D", "application/x-www-form-urlencoded");
    ASSERT_TRUE(unsigned_);
    EXPECT_NE(unsigned_->body.find("\"success\":false"), std::string::npos);
}
