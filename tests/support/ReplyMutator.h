// Replies with bytes flipped, cut or repeated, for the tests that every mutated reply reaches its
// caller once: a small seeded generator, so a failing text comes back on every run.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "server/requests/Multiplayer.h"

namespace Testing {

class ReplyMutator {
public:
    explicit ReplyMutator(std::uint32_t seed) : state_(seed) {}

    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }

    // One of the seeds with one to four edits.
    std::string Mutate(const std::vector<std::string>& seeds) {
        static const char alphabet[] = "[]{}\",:0123456789-.etrunlsfa\\ ";
        std::string text = seeds[Next() % seeds.size()];
        for (int edits = 1 + int(Next() % 4); edits > 0; --edits) {
            const std::size_t at = Next() % text.size();
            switch (Next() % 3) {
            case 0:
                text[at] = alphabet[Next() % (sizeof alphabet - 1)];
                break;
            case 1:
                text.erase(at, 1 + Next() % 3);
                break;
            default:
                text.insert(at, text.substr(at, 1 + Next() % 8));
                break;
            }
            if (text.empty()) {
                text = "{}";
            }
        }
        return text;
    }

private:
    std::uint32_t state_;
};

// Hands rounds mutated replies to the reply handler, each followed by process() (the bus's queue
// run), and fails the test when one does not reach its caller exactly once. With mixedStatus the
// status is 200 or 400 by the generator, else 200. Answers how many of them parsed as a record.
template <class Process>
int DeliverMutatedReplies(const std::vector<std::string>& seeds, int rounds, std::uint32_t seed, bool mixedStatus,
                          Process process) {
    ReplyMutator mutator(seed);
    int parsed = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string text = mutator.Mutate(seeds);
        auto value = Engine::Json::TryParse(text);
        if (!value || !value->is_object()) {
            continue;
        }
        ++parsed;
        int calls = 0;
        auto handler = Multiplayer::Multiplayer::GetMessageHandler([&](bool, const Engine::Json::Object*) { ++calls; });
        handler(&value->as_object(), !mixedStatus || mutator.Next() % 2 ? 200 : 400);
        process();
        if (calls != 1) {
            ADD_FAILURE() << calls << " calls for " << text;
            break;
        }
    }
    return parsed;
}

} // namespace Testing
