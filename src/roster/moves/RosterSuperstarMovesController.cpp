#include "roster/moves/RosterSuperstarMovesController.h"

#include <algorithm>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "city/CityUpsellPopup.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "roster/moves/MoveUpgradeFlow.h"
#include "ui/input/InputLock.h"

namespace {

// The input lock of the presentation, given back however the presentation ends.
class HeldInputLock {
public:
    HeldInputLock() { InputLock::Lock(); }
    HeldInputLock(const HeldInputLock&) = delete;
    HeldInputLock& operator=(const HeldInputLock&) = delete;
    ~HeldInputLock() { Release(); }
    void Release() {
        if (held_) {
            held_ = false;
            InputLock::Unlock();
        }
    }

private:
    bool held_ = true;
};

} // namespace

RosterSuperstarMovesController::UpsellHook& RosterSuperstarMovesController::Upsell() {
    static UpsellHook hook = [](const std::string& currency, int amount, std::function<void()> bought) {
        CityUpsellPopup::RaiseUpsellPopup(currency, amount, std::move(bought), nullptr, false);
    };
    return hook;
}

RosterSuperstarMovesController::SendHook& RosterSuperstarMovesController::Send() {
    static SendHook hook = &MoveUpgradeFlow::Send;
    return hook;
}

void RosterSuperstarMovesController::Populate(UIScreen::InfoPtr info) {
    auto wrestler = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoWrestler) : nullptr;
    if (wrestler != mWrestler) {
        selectedAbilityTile = -1;
    }
    if (!wrestler) {
        Engine::Debug::LogError("ERROR: Tab doesn't receive Valid Wrestler Data");
        return;
    }
    mWrestler = std::move(wrestler);
    Rebuild();
}

void RosterSuperstarMovesController::Rebuild() {
    const std::string remembered = selectedAbilityTile >= 0 &&
                                           selectedAbilityTile < int(allMoveTiles.size()) &&
                                           allMoveTiles[std::size_t(selectedAbilityTile)].ability
                                       ? allMoveTiles[std::size_t(selectedAbilityTile)].ability->AbilityID
                                       : std::string();
    selectedAbilityTile = -1;
    allMoveTiles.clear();
    const MoveLists::TabRows rows = MoveLists::BuildTab(mWrestler, MiscParams::AbilityRevealRarityMax());
    for (const MoveLists::TabRow& tabRow : rows.All()) {
        Row row;
        row.ability = tabRow.ability;
        row.unlocked = tabRow.unlocked;
        row.ability_unlock_rarity = tabRow.unlockRarity;
        row.block = MoveUpgradeBlock::Build(*tabRow.ability, *mWrestler, tabRow.unlocked);
        if (!remembered.empty() && selectedAbilityTile < 0 && tabRow.unlocked &&
            tabRow.ability->AbilityID == remembered) {
            selectedAbilityTile = int(allMoveTiles.size());
        }
        allMoveTiles.push_back(std::move(row));
    }
}

void RosterSuperstarMovesController::ClearMoveTileLists() {
    allMoveTiles.clear();
}

bool RosterSuperstarMovesController::IsUpgradePresentation() const {
    return std::any_of(allMoveTiles.begin(), allMoveTiles.end(),
                       [](const Row& row) { return row.inUpgradePresentation; });
}

void RosterSuperstarMovesController::OnFocus() {
    UITabScreen::OnFocus();
    if (!reClickUpgradeMoveOnFocus) {
        return;
    }
    reClickUpgradeMoveOnFocus = false;
    if (selectedAbilityTile < 0 || selectedAbilityTile >= int(allMoveTiles.size()) || !mWrestler) {
        return;
    }
    // The balances changed with the purchase.
    allMoveTiles[std::size_t(selectedAbilityTile)].block.CheckRequirements(*mWrestler);
    OnClickUpgradeMove(selectedAbilityTile);
}

void RosterSuperstarMovesController::OnClickUpgradeMove(int index) {
    if (index < 0 || index >= int(allMoveTiles.size()) || !mWrestler) {
        return;
    }
    const Row& row = allMoveTiles[std::size_t(index)];
    switch (row.block.Click()) {
    case MoveUpgradeClick::Upsell:
        selectedAbilityTile = index;
        if (const auto& upsell = Upsell()) {
            Engine::Ref<RosterSuperstarMovesController> self(this);
            upsell(row.block.priceCurrency, row.block.priceAmount, [self] {
                if (self) {
                    self->ReClickUpgradeMoveOnFocus();
                }
            });
        }
        break;
    case MoveUpgradeClick::Send:
        UpgradeAbility(index);
        break;
    case MoveUpgradeClick::Nothing:
        break;
    }
}

void RosterSuperstarMovesController::UpgradeAbility(int index) {
    Row& row = allMoveTiles[std::size_t(index)];
    row.refreshUpgrade = true;
    Engine::Ref<RosterSuperstarMovesController> self(this);
    const std::string id = row.ability ? row.ability->AbilityID : std::string();
    auto done = [self, index, id](bool success) {
        // The row is found again by its move: the list may have been rebuilt meanwhile.
        if (self && index < int(self->allMoveTiles.size()) &&
            self->allMoveTiles[std::size_t(index)].ability &&
            self->allMoveTiles[std::size_t(index)].ability->AbilityID == id) {
            self->AbilityRefreshCallback(index, success);
        }
    };
    if (const auto& send = Send()) {
        send(mWrestler, row.ability, std::move(done));
    }
}

void RosterSuperstarMovesController::AbilityRefreshCallback(int index, bool success) {
    if (!success || index < 0 || index >= int(allMoveTiles.size()) ||
        !allMoveTiles[std::size_t(index)].refreshUpgrade) {
        return;
    }
    StartRoutine(UpgradeMoveSequence(index), "UpgradeMoveSequence");
}

Engine::Routine RosterSuperstarMovesController::UpgradeMoveSequence(int index) {
    allMoveTiles[std::size_t(index)].inUpgradePresentation = true;
    const std::size_t tokens = allMoveTiles[std::size_t(index)].block.tokens.size();
    HeldInputLock lock;
    for (std::size_t i = 0; i < tokens; ++i) {
        co_await Engine::WaitForSeconds{kTokenSeconds / float(tokens)};
    }
    co_await Engine::WaitForSeconds{kStepSeconds};
    co_await Engine::WaitForSeconds{kStepSeconds};
    lock.Release();
    co_await Engine::WaitForSeconds{kBannerSeconds};
    if (index < int(allMoveTiles.size())) {
        allMoveTiles[std::size_t(index)].inUpgradePresentation = false;
    }
    if (onUpgradeShown) {
        onUpgradeShown();
    } else {
        Rebuild();
    }
}
