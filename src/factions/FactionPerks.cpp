/*
 * Fills the perks popup from the perk table and one faction, and keeps the header up to date while
 * it is open. A push hands the faction to Populate, which fills the header, turns the table rows
 * into list records and gives them to the recycling list, whose cells call back into the tile's
 * Populate. Setup subscribes to the message bus and stores a matching remover, which OnDestroy
 * runs. The header and the rows both read alliance_data, so it has to be set before either is
 * built.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "factions/AllianceData.h"
#include "factions/FactionPerksController.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "ui/lists/ScrollerController.h"

namespace {

void Show(const Engine::Ref<Engine::GameObject>& part, bool on) {
    if (part) {
        part->SetActive(on);
    }
}

} // namespace

// A cell may have shown another level before, so each state is written both ways: what the last
// record switched on must be switched off here. A null record, which a failed cast in the callback
// also gives, leaves the cell as it was.
void FactionPerkTileController::Populate(const FactionPerkData* model) {
    if (!model || !model->data) {
        return;
    }
    const bool current = model->CurrentLevel;
    if (factionLevel) {
        factionLevel->SetText(model->data->ID());
    }
    if (perks) {
        perks->SetText(OrvCore::OrvLocalization::Get(model->data->Description));
    }
    Show(backgroundHighlight, current);
    Show(backgroundDefault, !current);
    Show(backgroundGrayOut, !model->UnlockedLevel);
    // The current level is tested first because it does not count as unlocked. With the faction at
    // level 5, row 5 takes the highlight colour, row 4 the default and row 6 the dull one.
    const Engine::Color color = current                ? textColorHighlight
                                : model->UnlockedLevel ? textColorDefault
                                                       : textColorDull;
    if (factionLevel) {
        factionLevel->SetColor(color);
    }
    if (perks) {
        perks->SetColor(color);
    }
    if (perks) {
        perks->material = current ? textMaterialGlow : textMaterialDefault;
    }
    if (OffsetRoot) {
        Engine::Vector3 at = OffsetRoot->transform()->localPosition();
        // x is set outright, not added to, so filling a cell again does not push it further out.
        at.x = current ? 8.0f : 0.0f;
        OffsetRoot->transform()->SetLocalPosition(at);
    }
}

void FactionPerksController::Setup() {
    // A filled list means the handlers are already in place; subscribing again would run them
    // twice.
    if (!unsubscribe_.empty() || !OrvCore::KQMultiplayer::HasInstance()) {
        return;
    }
    auto* bus = OrvCore::KQMultiplayer::Instance();
    Engine::Ref<FactionPerksController> self(this);
    const auto updated = bus->onProcessUpdateAllianceData.Subscribe([self] {
        if (self) {
            self->RefreshHeader();
        }
    });
    const auto accepted =
        bus->onProcessAllianceJoinRequestAccepted.Subscribe([](const std::string&, const std::string&) {
            if (BottomMenuController::HasInstance()) {
                BottomMenuController::Instance()->OnClickAllianceMenu();
            }
        });
    unsubscribe_.push_back([bus, updated, accepted] {
        bus->onProcessUpdateAllianceData.Unsubscribe(updated);
        bus->onProcessAllianceJoinRequestAccepted.Unsubscribe(accepted);
    });
}

void FactionPerksController::OnDestroy() {
    // The stored removers hold a plain pointer to the bus, so they run only while it exists; the
    // list is emptied either way.
    if (OrvCore::KQMultiplayer::HasInstance()) {
        for (auto& off : unsubscribe_) {
            off();
        }
    }
    unsubscribe_.clear();
    PopupContentScreen::OnDestroy();
}

Engine::Routine FactionPerksController::PushRoutine(InfoPtr info) {
    std::shared_ptr<AllianceData> faction;
    if (info && info->KeyExists(infoAlliance)) {
        faction = info->TryGet<std::shared_ptr<AllianceData>>(infoAlliance);
    }
    Populate(std::move(faction));
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionPerksController::Populate(std::shared_ptr<AllianceData> faction) {
    if (titleLabel) {
        titleLabel->SetText(OrvCore::OrvLocalization::Get("!!NAV_TITLE_FACTION_PERKS"));
    }
    if (xpToNextLevel) {
        xpToNextLevel->SetText("");
    }
    if (xpProgress) {
        xpProgress->SetText("");
    }
    // The labels were blanked first because RefreshHeader returns at once without a faction, which
    // would leave old text standing.
    alliance_data = std::move(faction);
    RefreshHeader();
    FactionPerksDataManager& table = FactionPerksDataManager::Instance();
    table.SortByLevelDescending();
    const std::vector<FactionPerkDataItem*>& rows = table.GetDatabase();
    const int level = alliance_data ? alliance_data->Level : 0;
    perks.clear();
    centredIndex = -1;
    ScrollerController::Records records;
    for (const FactionPerkDataItem* row : rows) {
        const int rowLevel = FactionPerksDataManager::LevelOf(*row);
        // The index is where this row is about to be added. With rows 7, 6, 5, 4 and a faction at
        // level 5, two records precede the match, so it becomes 2; later rows of the same level do
        // not replace it.
        if (rowLevel == level && centredIndex < 0) {
            centredIndex = int(perks.size());
        }
        auto model = std::make_shared<FactionPerkData>();
        model->data = std::make_shared<const FactionPerkDataItem>(*row);
        model->CurrentLevel = rowLevel == level;
        model->UnlockedLevel = rowLevel < level;
        // A recycled cell is filled again from the record it shows now.
        model->DataPopulateCallback = [](ScrollerTileCellView* view, ScrollerDataBase* record,
                                         Engine::GameObject*) {
            if (auto* tile = view ? view->GetComponent<FactionPerkTileController>() : nullptr) {
                tile->Populate(dynamic_cast<const FactionPerkData*>(record));
            }
        };
        perks.push_back(model);
        records.push_back(model);
    }
    if (perksScrollerController) {
        perksScrollerController->SetData(std::move(records));
        perksScrollerController->Reset();
        // The list is given the same record object that went into records; perks still owns it
        // after records is moved away.
        perksScrollerController->CenteringCell(centredIndex >= 0 ? perks[std::size_t(centredIndex)].get()
                                                                 : nullptr);
    }
}

void FactionPerksController::RefreshHeader() {
    if (!alliance_data) {
        return;
    }
    if (xpToNextLevel) {
        xpToNextLevel->SetText(std::to_string(alliance_data->Level));
    }
    if (xpProgress) {
        xpProgress->SetText(
            FactionPerksDataManager::GetFactionExpStrings(alliance_data->XP, alliance_data->XPtoNext));
    }
    if (xpProgressImage) {
        Engine::Vector3 scale = xpProgressImage->transform()->localScale();
        // The bar grows along y; x and z keep their scale.
        scale.y = FactionPerksDataManager::GetFactionExpPercent(alliance_data->XP, alliance_data->XPtoNext);
        xpProgressImage->transform()->SetLocalScale(scale);
    }
}
