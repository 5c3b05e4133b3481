// Sharing a superstar's trainer build: the button is blocked for a window after each share (and
// while no slot holds a trainer), checked again one second after the window, and the message lists
// each trainer with its power.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace TrainerShare {

// Blocked while fewer than blockMin minutes have passed since lastShared (Unix seconds; 0 after a
// trainer change), or when the superstar has no trainer.
bool IsBlocked(long long nowUnix, long long lastShared, int blockMin, bool hasTrainer);
// When the button is evaluated again after a refresh.
inline int RefreshSeconds(int blockMin) {
    return blockMin * 60 + 1;
}
// "<id>:<power>," for each trainer in slot order.
std::string BuildMessage(const std::vector<std::pair<std::string, int>>& trainers);

} // namespace TrainerShare
