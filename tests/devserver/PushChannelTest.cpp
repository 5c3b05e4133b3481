// The push channel end to end in this process, without timing: the devserver's hub and the
// client's long-poll service, with each poll made, read by the hub and taken by the client as
// separate steps. A member reads the faction's state as of a token and subscribes to the
// faction's channel since it while the accept's update is published at every point of that
// road, the poll out or not, connected before or not, its answer taken twice: the update
// arrives once, and so does the player's own message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devserver/PushHub.h"
#include "engine/platform/PubSub.h"

namespace {

using namespace std::chrono_literals;
using Engine::PubSub::LongPollService;

class Member {
public:
    explicit Member(Devserver::PushHub& hub) : hub_(hub) {
        service.SetHandlers([this](const Engine::PubSub::Message& m) { got.push_back(m.channel + " " + m.text); },
                            nullptr);
    }
    // The hub answers the poll as GET /dev/push would, at once.
    std::string Read(const LongPollService::PollStart& poll) {
        std::set<std::string> channels;
        for (std::size_t at = 0; at <= poll.channels.size();) {
            const std::size_t comma = std::min(poll.channels.find(',', at), poll.channels.size());
            if (comma > at) {
                channels.insert(poll.channels.substr(at, comma - at));
            }
            at = comma + 1;
        }
        auto [entries, next] = hub_.Read(channels, std::stoll(poll.token), 0ms);
        return Devserver::PushAnswer(entries, next);
    }
    void Poll() {
        const auto poll = service.StartPoll();
        service.TakeAnswer(poll, Read(poll));
    }
    std::size_t Count(const std::string& line) const { return std::size_t(std::count(got.begin(), got.end(), line)); }

    LongPollService service{"http://127.0.0.1:9", "token"};
    std::vector<std::string> got;

private:
    Devserver::PushHub& hub_;
};

TEST(PushChannel, AMessagePublishedInTheSame100NsAsAConnectOrAStateReadIsNewerThanIt) {
    // A clock that stands still: connect, state token and publish all fall in one tick.
    Devserver::PushHub hub([] { return std::int64_t(17'000'000'000'000'000); });
    const auto [none, connected] = hub.Read({"faction-1"}, 0, 0ms);
    EXPECT_TRUE(none.empty());
    const std::int64_t state = hub.Now();
    const std::int64_t published = hub.Publish("faction-1", "update");
    EXPECT_GT(published, connected);
    EXPECT_GT(published, state);
    const auto [found, next] = hub.Read({"faction-1"}, connected, 0ms);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(next, published);
}

TEST(PushChannel, ABusyChannelKeepsItsOwnHistoryWithoutPushingAQuietOnesOut) {
    Devserver::PushHub hub;
    const std::int64_t start = hub.Now();
    hub.Publish("faction-1", "update");
    for (std::size_t i = 0; i < Devserver::PushHub::kKeptPerChannel + 5; ++i) {
        hub.Publish("ChatGlobal_en1", "line " + std::to_string(i));
    }
    EXPECT_EQ(hub.Read({"faction-1"}, start, 0ms).first.size(), 1u);
    EXPECT_EQ(hub.Read({"ChatGlobal_en1"}, start, 0ms).first.size(), Devserver::PushHub::kKeptPerChannel);
}

TEST(PushChannel, TheAcceptsUpdateArrivesOnceWhereverItIsPublishedOnTheSubscriptionsRoad) {
    // The member's steps: read the faction's state (its token), subscribe to the faction's
    // channel since it, and poll, with the poll made before or after the subscription, its
    // answer read by the hub and taken apart, and taken a second time (a repeated poll).
    enum Step { State, Subscribe, Start, Read, Take, Replay, Start2, Read2, Take2 };
    const std::vector<std::vector<Step>> roads = {
        {State, Subscribe, Start, Read, Take, Replay, Start2, Read2, Take2},
        {State, Start, Subscribe, Read, Take, Replay, Start2, Read2, Take2},
        {Start, State, Read, Subscribe, Take, Replay, Start2, Read2, Take2},
        {Start, Read, State, Take, Replay, Subscribe, Start2, Read2, Take2},
    };
    for (bool connectedBefore : {true, false}) {
        for (std::size_t road = 0; road < roads.size(); ++road) {
            const auto& steps = roads[road];
            // The accept is published after the state was read (before it, the state has it).
            const std::size_t stateAt = std::size_t(std::find(steps.begin(), steps.end(), State) - steps.begin());
            for (std::size_t publishAt = stateAt + 1; publishAt <= steps.size(); ++publishAt) {
                for (int copies : {1, 2}) {
                    SCOPED_TRACE("road " + std::to_string(road) + ", published before step " + std::to_string(publishAt) +
                                 (connectedBefore ? ", connected" : ", not connected") +
                                 (copies == 2 ? ", answer taken twice" : ""));
                    Devserver::PushHub hub;
                    Member b(hub);
                    b.service.Subscribe("user_P2");
                    if (connectedBefore) {
                        b.Poll();
                    }
                    hub.Publish("user_P2", "own");
                    std::int64_t token = 0;
                    std::optional<LongPollService::PollStart> poll;
                    std::string answer;
                    auto publish = [&] { hub.Publish("faction-1", "accept P1 Character_2 1/1"); };
                    for (std::size_t i = 0; i < steps.size(); ++i) {
                        if (i == publishAt) {
                            publish();
                        }
                        switch (steps[i]) {
                        case State:
                            token = hub.Now();
                            break;
                        case Subscribe:
                            b.service.SubscribeSince("faction-1", token);
                            break;
                        case Start:
                        case Start2:
                            poll = b.service.StartPoll();
                            break;
                        case Read:
                        case Read2:
                            answer = b.Read(*poll);
                            break;
                        case Take:
                        case Take2:
                            for (int n = 0; n < (steps[i] == Take ? copies : 1); ++n) {
                                b.service.TakeAnswer(*poll, answer);
                            }
                            break;
                        case Replay:
                            b.service.TakeAnswer(*poll, answer);
                            break;
                        }
                    }
                    if (publishAt == steps.size()) {
                        publish();
                    }
                    // The polls that follow pick up what is left.
                    b.Poll();
                    b.Poll();
                    EXPECT_EQ(b.Count("faction-1 accept P1 Character_2 1/1"), 1u);
                    EXPECT_EQ(b.Count("user_P2 own"), connectedBefore ? 1u : 0u)
                        << "a message before the first connect is not the player's to get";
                    EXPECT_EQ(b.got.size(), connectedBefore ? 2u : 1u);
                }
            }
        }
    }
}

TEST(PushChannel, ASubscriptionSinceAnOldTokenReplaysNoOtherChannelsHistory) {
    Devserver::PushHub hub;
    hub.Publish("user_P2", "before the connect");
    Member b(hub);
    b.service.SubscribeSince("faction-1", 1);
    b.service.Subscribe("user_P2");
    hub.Publish("faction-1", "update");
    b.Poll();
    b.Poll();
    hub.Publish("user_P2", "own");
    b.Poll();
    EXPECT_EQ(b.got, (std::vector<std::string>{"faction-1 update", "user_P2 own"}));
}

TEST(PushChannel, AChannelJoinedWhileAPollWithoutItIsOutMissesNothingPublishedMeanwhile) {
    Devserver::PushHub hub;
    Member b(hub);
    b.service.Subscribe("user_P2");
    b.Poll();
    const auto out = b.service.StartPoll();
    b.service.Subscribe("Chatfaction-1");
    hub.Publish("Chatfaction-1", "hello");
    hub.Publish("user_P2", "own");
    // The poll out carries the player's channel alone; its answer moves the cursor past "hello".
    b.service.TakeAnswer(out, b.Read(out));
    b.Poll();
    b.Poll();
    EXPECT_EQ(b.got, (std::vector<std::string>{"user_P2 own", "Chatfaction-1 hello"}));
}

} // namespace
