/*
 * Counts the share window in 64-bit seconds, since blockMin times 60 is widened first, and joins
 * the message by plain concatenation.
 */
#include "roster/trainers/TrainerShare.h"

namespace TrainerShare {

bool IsBlocked(long long nowUnix, long long lastShared, int blockMin, bool hasTrainer) {
    // With blockMin 5, 299 seconds after a share still block and 300 do not.
    return !hasTrainer || nowUnix - lastShared < static_cast<long long>(blockMin) * 60;
}

std::string BuildMessage(const std::vector<std::pair<std::string, int>>& trainers) {
    std::string out;
    for (const auto& [id, power] : trainers) {
        out += id + ":" + std::to_string(power) + ",";
    }
    return out;
}

} // namespace TrainerShare
