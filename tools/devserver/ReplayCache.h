// Replies kept by request nonce. A retried request (the client resends the identical form,
// "unique_nonce" included) gets the reply it got the first time, so a retried purchase or draw
// never charges twice. The kept reply answers only the same player, path and form: the nonce
// reused on anything else is a conflict for the route to refuse. Replies live in the store, so a
// restarted server still knows them.
#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace Devserver {

class Store;

class ReplayCache {
public:
    explicit ReplayCache(Store& store) : store_(store) {}
    ReplayCache(const ReplayCache&) = delete;
    ReplayCache& operator=(const ReplayCache&) = delete;

    enum class Outcome {
        Answered, // a new nonce: `answer` ran and its reply is kept
        Replayed, // the same request again: the kept reply
        Conflict, // the nonce was used by another player, path or form; `reply` is left empty
    };

    // Gives the reply for a request with a nonce. Requests with the same nonce are answered one
    // after the other, so two copies in flight at once still run `answer` once. When `answer`
    // throws, nothing is kept.
    Outcome Answer(std::string_view nonce, std::string_view player, std::string_view path,
                   const std::map<std::string, std::string>& form, const std::function<std::string()>& answer,
                   std::string& reply);

    // The reply to a signed form on every state-changing route: the form's "unique_nonce" seen
    // before on the same request gives the kept reply; seen on another request, conflict()'s
    // refusal; new, answer()'s reply, kept. A form without a nonce is answered as it comes.
    std::string ReplyTo(const std::map<std::string, std::string>& form, std::string_view player,
                        std::string_view path, const std::function<std::string()>& answer,
                        const std::function<std::string()>& conflict);

private:
    Store& store_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::set<std::string, std::less<>> inFlight_;
};

} // namespace Devserver
