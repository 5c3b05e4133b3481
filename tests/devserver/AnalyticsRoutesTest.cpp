// The analytics sink: each posted batch's events are stored with the player and endpoint and read
// back in arrival order; a malformed batch is refused whole; the address echo.
#include "DevserverTestUtil.h"

namespace {

TEST(AnalyticsRoutes, BatchesAreStoredAndReadBackInArrivalOrder) {
    Testing::TestDevserver server;
    auto client = DevserverTest::Client(server.Port());
    // The first batch holds two events and the second one. The second leaves out attributes and
    // metrics, which must read back as empty objects.
    const char* batches[] = {
        R"({"endpoint_id": "e1", "endpoint": {"user": {"user_id": "P1"}},
            "events": {"session_starts": {"timestamp": "t1", "attributes": {"a": "x"}, "metrics": {"m": 1}},
                       "qte": {"timestamp": "t2", "attributes": {}, "metrics": {}}}})",
        R"({"endpoint_id": "e2", "endpoint": {"user": {"user_id": "P2"}}, "events": {"play_ends": {"timestamp": "t3"}}})",
    };
    for (const char* batch : batches) {
        auto res = client.Post("/dev/analytics/events", batch, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 202);
    }
    auto res = client.Get("/dev/analytics");
    ASSERT_TRUE(res);
    const Engine::Json::Value doc = Engine::Json::Parse(res->body);
    const auto& events = doc.at("events").as_array();
    ASSERT_EQ(events.size(), 3u);
    // The whole text is compared, so key order counts too. The player comes from the nested
    // endpoint.user.user_id.
    EXPECT_EQ(Engine::Json::Write(events[0]),
              R"({"player":"P1","endpoint":"e1","name":"session_starts","attributes":{"a":"x"},"metrics":{"m":1},"timestamp":"t1"})");
    // Order within a batch is kept as well: "qte" stays after "session_starts", though sorting by
    // name would put it first.
    EXPECT_EQ(events[1].at("name").as_string(), "qte");
    EXPECT_EQ(Engine::Json::Write(events[2]),
              R"({"player":"P2","endpoint":"e2","name":"play_ends","attributes":{},"metrics":{},"timestamp":"t3"})");
}

TEST(AnalyticsRoutes, AMalformedBatchIsRefusedWhole) {
    Testing::TestDevserver server;
    auto client = DevserverTest::Client(server.Port());
    // The last body pairs a well-formed event "a" with a number for "b", so it shows that one bad
    // event also keeps out the good one before it.
    for (const char* body : {"not json", R"({"events": {}})", R"({"endpoint": {}, "events": {"a": {}, "b": 5}})"}) {
        SCOPED_TRACE(body);
        auto res = client.Post("/dev/analytics/events", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
    // Read once after all three posts: a single event kept from any of them would fail here.
    EXPECT_TRUE(server.Store().AnalyticsEvents().empty());
    auto ip = client.Get("/dev/ip");
    ASSERT_TRUE(ip);
    // The client connects over loopback, and the echoed address ends in a newline.
    EXPECT_EQ(ip->body, "127.0.0.1\n");
}

} // namespace
