/*
 * Fills the buff list once, then picks the state by precedence: a preview first, then an
 * engagement, and last whether a buff was found.
 */
#include "roster/trainers/TrainerTileData.h"

#include "characters/CharacterItem.h"
#include "crew/trainers/TrainerDataManager.h"

void TrainerTileData::UpdateStateAndBuffList(const CharacterItem* current) {
    using S = TrainerData::TrainerState;
    state = S::NoBuff;
    if (!list) {
        std::optional<std::vector<BuffData>> now;
        if (TrainerDataManager::HasInstance()) {
            now = TrainerDataManager::Instance().GetActiveBuffAsTrainer(wrestler.get(), true);
        }
        // A missing result is stored as an empty list. That keeps the lookup from being repeated
        // and lets the last line read the list without a check.
        list = TrainerDataManager::GetFilteredBuff(now ? &*now : nullptr, TrainerData::TrainerType::User)
                   .value_or(std::vector<BuffData>());
    }
    if (bPreview) {
        state = S::NotAvailable;
        return;
    }
    if (wrestler && !wrestler->TraineeID().empty()) {
        // With no current superstar, an engaged trainer counts as InTrain.
        state = current && wrestler->TraineeID() == current->ID ? S::Set : S::InTrain;
        return;
    }
    state = list->empty() ? S::NoBuff : S::Available;
}

void TrainerTileData::OnClick() {
    // A handler may change the list of handlers.
    const auto handlers = onClick;
    for (const auto& handler : handlers) {
        if (handler) {
            handler(*this);
        }
    }
}
