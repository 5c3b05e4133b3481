/*
 * Keeps a list of fault rules and turns it, request by request, into a plan of what to do to that
 * request. The adders funnel into Add; Take matches a path against the list and counts the used
 * rules down; Sleep carries out a planned delay. One mutex guards all the state, and one condition
 * variable serves both the requests waiting in Sleep and a test waiting in WaitForSleepers.
 */
#include "devserver/Faults.h"

#include <algorithm>
#include <utility>

namespace Devserver {

void Faults::Fail(std::string_view pathPrefix, int count, int status, std::string body) {
    Add({Kind::Fail, std::string(pathPrefix), count, std::chrono::milliseconds(0), status, std::move(body)});
}

void Faults::Cut(std::string_view pathPrefix, int count) {
    Add({Kind::Cut, std::string(pathPrefix), count});
}

void Faults::Delay(std::chrono::milliseconds delay, std::string_view pathPrefix, int count) {
    Add({Kind::Delay, std::string(pathPrefix), count, delay});
}

void Faults::Drop(std::string_view pathPrefix, int count) {
    Add({Kind::Drop, std::string(pathPrefix), count});
}

void Faults::Corrupt(std::string_view pathPrefix, int count) {
    Add({Kind::Corrupt, std::string(pathPrefix), count});
}

void Faults::Clear() {
    {
        std::lock_guard lock(mutex_);
        rules_.clear();
        ++generation_;
    }
    wake_.notify_all();
}

void Faults::Add(Rule rule) {
    if (rule.remaining == 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

// The oldest matching rule wins, so rules of one kind are used up in the order they were added.
// The pointer leads into rules_: call with mutex_ held and let go of it before the vector changes.
Faults::Rule* Faults::Find(Kind kind, std::string_view path) {
    for (Rule& rule : rules_) {
        if (rule.kind == kind && rule.remaining != 0 && path.starts_with(rule.prefix)) {
            return &rule;
        }
    }
    return nullptr;
}

Faults::Plan Faults::Take(std::string_view path) {
    std::lock_guard lock(mutex_);
    Plan plan;
    auto use = [](Rule* rule) {
        if (rule->remaining > 0) {
            --rule->remaining;
        }
    };
    if (Rule* rule = Find(Kind::Delay, path)) {
        plan.delay = rule->delay;
        use(rule);
    }
    if (Rule* rule = Find(Kind::Drop, path)) {
        plan.drop = true;
        use(rule);
    } else {
        if (Rule* fail = Find(Kind::Fail, path)) {
            plan.fail = true;
            plan.status = fail->status;
            plan.body = fail->body;
            use(fail);
        } else if (Rule* cut = Find(Kind::Cut, path)) {
            plan.cut = true;
            use(cut);
        }
        if (Rule* corrupt = Find(Kind::Corrupt, path)) {
            plan.corrupt = true;
            use(corrupt);
        }
    }
    // Erased at the end because the pointers from Find must stay valid until here. A negative
    // count is not counted down, so it stays.
    std::erase_if(rules_, [](const Rule& rule) { return rule.remaining == 0; });
    return plan;
}

void Faults::Sleep(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    // A later Clear() changes the number and ends this wait, while a sleeper that starts
    // afterwards waits normally. The notify below is for WaitForSleepers, as the count has just
    // risen.
    const unsigned generation = generation_;
    ++sleepers_;
    wake_.notify_all();
    wake_.wait_for(lock, delay, [&] { return cancelled_ || generation_ != generation; });
    --sleepers_;
}

bool Faults::WaitForSleepers(int count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return wake_.wait_for(lock, limit, [&] { return sleepers_ >= count; });
}

void Faults::CancelDelays(bool cancel) {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = cancel;
    }
    wake_.notify_all();
}

} // namespace Devserver
