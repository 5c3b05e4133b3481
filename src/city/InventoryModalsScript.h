// The item detail modals of the inventory, in a recording form: each call is kept (the last calls,
// for the screens that open them to be checked) and logged, and no modal opens yet.
#pragma once
#include <memory>
#include <string>
#include <vector>

class CurrencyData;
class RewardEntry;

class InventoryModalsScript {
public:
    struct Shown {
        std::string kind; // "loot" or "reward"
        std::string itemID;
        int amount = 0;
        bool noButtons = false;
        bool bonus = false;
        std::string bonusDesc;
    };

    static void ShowLoot(const CurrencyData* loot, int amount, bool no_buttons, bool bonus,
                         const std::string& bonus_desc);
    static void ShowReward(const std::shared_ptr<RewardEntry>& entry, bool no_buttons);

    // The calls made so far in this run, oldest first (the latest few only).
    static const std::vector<Shown>& Recorded();
    static void ClearRecorded();
};
