// One candidate of the trainer selection list: the superstar, the superstar it trains now, whether
// the player owns it, the loot event that offers it, whether its buffs would act for the superstar
// being trained, its state in the list and the player-side buffs it gives as a trainer now.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/parts/TrainerData.h"
#include "gear/parts/BuffData.h"
#include "ui/lists/ScrollerController.h"

class CharacterItem;

class TrainerTileData : public ScrollerDataBase {
public:
    using Handler = std::function<void(TrainerTileData&)>;

    std::shared_ptr<CharacterItem> wrestler;
    std::shared_ptr<CharacterItem> target_ss;
    bool bPreview = false;
    std::string LootID;
    float fEffectiveness = 1.0f;
    TrainerData::TrainerState state = TrainerData::TrainerState::NoBuff;
    std::optional<std::vector<BuffData>> list;
    std::vector<Handler> onClick;

    // The state from ownership and engagement; the buff list is made on first need. current is
    // the superstar being trained (may be null).
    void UpdateStateAndBuffList(const CharacterItem* current);
    void OnClick();
    bool HasOnClick() const { return !onClick.empty(); }
};
