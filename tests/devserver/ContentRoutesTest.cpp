/*
 * Checks over HTTP how the devserver hands out its content: entity tags and conditional requests,
 * the version file that names the server's own address, and a fault set on a single bundle. Each
 * test starts its own server and asks it through a plain client, while faults are set directly on
 * the server object.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include "devserver/ContentRoutes.h"
#include "support/TestDevserver.h"

namespace {

TEST(ContentRoutes, RepliesCarryAnETagAndAMatchingRequestGets304) {
    Testing::TestDevserver server;
    httplib::Client client("127.0.0.1", server.Port());
    auto first = client.Get("/content/odl/1001/Android/Android");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    const std::string etag = first->get_header_value("ETag");
    EXPECT_EQ(etag, Devserver::ContentETag(first->body));

    // A match may be the weak W/ form, one entry of a list, or the star, which fits whatever tag
    // the content has. A tag that differs gets the full reply again.
    struct Case {
        std::string ifNoneMatch;
        int status;
    } cases[] = {
        {etag, 304}, {"W/" + etag, 304}, {"\"other\", " + etag, 304}, {"*", 304}, {"\"other\"", 200}};
    for (const auto& c : cases) {
        auto reply = client.Get("/content/odl/1001/Android/Android", {{"If-None-Match", c.ifNoneMatch}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status) << c.ifNoneMatch;
        EXPECT_EQ(reply->body.empty(), c.status == 304) << c.ifNoneMatch;
    }
}

TEST(ContentRoutes, TheVersionFilePointsBackAtThisServer) {
    Testing::TestDevserver server;
    httplib::Client client("127.0.0.1", server.Port());
    auto reply = client.Get("/content/qf_ODL_version.json");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->body.find("\"http://127.0.0.1:" + std::to_string(server.Port()) + "/content/odl/\""),
              std::string::npos)
        << reply->body;
    // The file's placeholder must be replaced with the address, port included, before it is sent.
    EXPECT_EQ(reply->body.find("${origin}"), std::string::npos);
}

TEST(ContentRoutes, AFailedBundleAnswers503UntilCleared) {
    Testing::TestDevserver server;
    httplib::Client client("127.0.0.1", server.Port());
    server.Faults().Fail("/content/odb/1001/Android/odb/fontassets/ja", -1);
    // Asking twice shows that a fault set with -1 is not used up by the first request.
    for (int i = 0; i < 2; ++i) {
        auto reply = client.Get("/content/odb/1001/Android/odb/fontassets/ja");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 503);
    }
    auto other = client.Get("/content/odb/1001/Android/Android");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200) << "other bundles are served";
    server.Faults().Clear();
    auto again = client.Get("/content/odb/1001/Android/odb/fontassets/ja");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
}

} // namespace
