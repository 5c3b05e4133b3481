// Faults the devserver injects on request, so that tests can see how the client copes with a
// failing server. Each rule applies to requests whose path starts with a prefix ("" matches every
// path) and lasts for a number of replies; a negative count lasts until Clear().
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Devserver {

class Faults {
public:
    // What the server does to one request.
    struct Plan {
        std::chrono::milliseconds delay{0};
        bool fail = false;    // answer `status` instead of routing
        int status = 503;
        std::string body;     // of a failure; empty for the server's own error page
        bool drop = false;    // close the connection without a reply
        bool cut = false;     // serve the request, then close the connection instead of replying
        bool corrupt = false; // scramble the reply body (same length)
    };

    // The next `count` replies under `pathPrefix` are 503 Service Unavailable, or the given
    // status, with the given body (a refusal's message list) or an error page.
    void Fail(std::string_view pathPrefix, int count = 1, int status = 503, std::string body = {});
    // The next `count` requests under `pathPrefix` are served (what they change, changes) but
    // their replies are lost: the connection closes instead.
    void Cut(std::string_view pathPrefix, int count = 1);
    // Replies under `pathPrefix` wait `delay` first, for `count` replies (negative: until cleared).
    void Delay(std::chrono::milliseconds delay, std::string_view pathPrefix = "", int count = -1);
    // The next `count` requests under `pathPrefix` get their connection closed without a reply.
    void Drop(std::string_view pathPrefix, int count = 1);
    // The next `count` replies under `pathPrefix` carry a scrambled body.
    void Corrupt(std::string_view pathPrefix, int count = 1);
    // Removes every rule and wakes any request waiting out a delay.
    void Clear();

    // Decides the faults for one request and uses up one reply of each rule applied. A drop wins
    // over a failure, a failure over a cut, and a dropped request uses up no corruption.
    Plan Take(std::string_view path);
    // Waits out a delay; returns early when Clear() is called or while delays are cancelled.
    void Sleep(std::chrono::milliseconds delay);
    // While set, delays end at once; the server sets it while it stops so that Stop() never
    // waits for an injected delay.
    void CancelDelays(bool cancel);
    // Waits until at least `count` requests are waiting out a delay; false when the time runs out
    // first (tests wait for a request to reach its delay).
    bool WaitForSleepers(int count, std::chrono::milliseconds limit);

private:
    enum class Kind { Fail, Delay, Drop, Cut, Corrupt };
    struct Rule {
        Kind kind;
        std::string prefix;
        int remaining;
        std::chrono::milliseconds delay{0};
        int status = 503;
        std::string body{};
    };

    void Add(Rule rule);
    Rule* Find(Kind kind, std::string_view path);

    std::mutex mutex_;
    std::condition_variable wake_;
    unsigned generation_ = 0; // bumped by Clear() so sleepers notice
    bool cancelled_ = false;
    int sleepers_ = 0;
    std::vector<Rule> rules_;
};

} // namespace Devserver
