/*
 * Keeps one reply per nonce in the store and hands it out again instead of running the request's
 * handler a second time. ReplyTo takes the nonce out of the form and passes the work to Answer,
 * which first reserves the nonce in inFlight_, then looks for a stored record under "replay:" plus
 * the nonce. The record holds player, path, form digest and reply, and the first three must match
 * before the reply is given. The reservation lasts until Answer leaves, so a waiting copy of the
 * request finds the finished record.
 */
#include "devserver/ReplayCache.h"

#include "devserver/Store.h"

#include "engine/util/Hash.h"
#include "engine/util/Json.h"

#include <cstdio>

namespace Devserver {

namespace {

// A digest of the form's entries; lengths first, so that no two forms give the same text.
std::string FormDigest(const std::map<std::string, std::string>& form) {
    // The form {"a": "bc"} becomes "1:a2:bc". The map keeps its names sorted, so the order in
    // which fields arrived does not change the digest.
    std::string text;
    for (const auto& [name, value] : form) {
        text += std::to_string(name.size()) + ':' + name + std::to_string(value.size()) + ':' + value;
    }
    return Engine::Hash::HmacSha256Hex("devserver replay", text);
}

std::string Field(const Engine::Json::Object& record, std::string_view name) {
    const auto* value = record.if_contains(name);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

} // namespace

ReplayCache::Outcome ReplayCache::Answer(std::string_view nonce, std::string_view player, std::string_view path,
                                         const std::map<std::string, std::string>& form,
                                         const std::function<std::string()>& answer, std::string& reply) {
    reply.clear();
    {
        // The mutex is held only while the nonce is reserved, so requests with other nonces run
        // their handlers side by side.
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return inFlight_.find(nonce) == inFlight_.end(); });
        inFlight_.emplace(nonce);
    }
    // Frees the nonce on every way out, a throwing handler included; otherwise later requests with
    // that nonce would wait forever. All waiters share one condition variable, hence notify_all.
    struct Release {
        ReplayCache& cache;
        std::string_view nonce;
        ~Release() {
            {
                std::lock_guard lock(cache.mutex_);
                cache.inFlight_.erase(cache.inFlight_.find(nonce));
            }
            cache.done_.notify_all();
        }
    } release{*this, nonce};

    const std::string key = "replay:" + std::string(nonce);
    const std::string digest = FormDigest(form);
    if (const auto kept = store_.Get(key)) {
        const auto record = Engine::Json::TryParse(*kept);
        // An unreadable record still proves the nonce was used, so the handler is not run again.
        if (!record || !record->is_object()) {
            return Outcome::Conflict;
        }
        const auto& fields = record->as_object();
        if (Field(fields, "player") != player || Field(fields, "path") != path || Field(fields, "form") != digest) {
            return Outcome::Conflict;
        }
        reply = Field(fields, "reply");
        return Outcome::Replayed;
    }

    // A throw here skips the Put below, so a retry runs the handler afresh.
    reply = answer();
    Engine::Json::Object record;
    record["player"] = player;
    record["path"] = path;
    record["form"] = digest;
    record["reply"] = reply;
    store_.Put(key, Engine::Json::Write(record));
    return Outcome::Answered;
}

std::string ReplayCache::ReplyTo(const std::map<std::string, std::string>& form, std::string_view player,
                                 std::string_view path, const std::function<std::string()>& answer,
                                 const std::function<std::string()>& conflict) {
    const auto nonce = form.find("unique_nonce");
    if (nonce == form.end()) {
        return answer();
    }
    std::string reply;
    if (Answer(nonce->second, player, path, form, answer, reply) == Outcome::Conflict) {
        std::fprintf(stderr, "devserver: %.*s refused: nonce already used for another request\n",
                     int(path.size()), path.data());
        return conflict();
    }
    return reply;
}

} // namespace Devserver
