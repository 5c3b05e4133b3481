// Replies with bytes flipped, cut or repeated, for the tests that every mutated reply reaches its
// caller once: a small seeded generator, so a failing text comes back on every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

} // namespace Testing
