// The reveal of a pull's rewards. For now it tells each reward in the order it would reveal them
// (each superstar's rewards together) and is over at once, so the detail screen that started it
// refreshes straight away.
#pragma once
#include <memory>
#include <vector>

class RewardEntry;
struct GachaEventStatus;

class GachaSequenceController {
public:
    // Starts the reveal of the rewards, already in reveal order, of a pull of packCount.
    static void Show(const std::vector<std::shared_ptr<RewardEntry>>& entries, int packCount, const GachaEventStatus* status);
    static bool GachaSequenceActive() { return active; }

private:
    static inline bool active = false;
};
