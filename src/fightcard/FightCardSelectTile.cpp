#include "fightcard/FightCardSelectTile.h"

#include "campaign/tables/LeagueData.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardHubScreen.h"
#include "fightcard/PlayHubStandaloneScreen.h"
#include "ui/screens/ScreenLayout.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<FightCardSelectTile>("OnClick", &FightCardSelectTile::OnClick);
    return true;
}();

} // namespace

FightCardSelectTile* FightCardSelectTile::Create(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("FightCardTile", parent, {0, 0}, {1000, 260});
    auto* tile = go->AddComponent<FightCardSelectTile>();
    Engine::TextLabel* name = nullptr;
    Engine::Button* button = MakeButton("TileButton", go->transform(), {0, 0}, {1000, 260}, "", &name);
    button->onClick.AddPersistentListener(tile, "OnClick");
    tile->val_Name.Reset(name);
    tile->val_Timer.Reset(BlankText("Timer", go->transform(), {300, -90}, {380, 60}, 30));
    tile->val_Desc.Reset(BlankText("Desc", go->transform(), {-200, -90}, {560, 60}, 28));
    tile->joinedObject.Reset(Box("Joined", go->transform(), {440, 90}, {80, 60}));
    return tile;
}

void FightCardSelectTile::Populate(const std::shared_ptr<FightCard>& card) {
    currentFightCard = card;
    mIsEnded = false;
    if (!card) {
        return;
    }
    if (val_Name) {
        val_Name->SetText(card->League ? card->League->Name() : std::string());
    }
    if (joinedObject) {
        joinedObject->SetActive(card->Joined());
    }
    UpdateTimerDisplay();
}

void FightCardSelectTile::Update() {
    if (!mIsEnded) {
        UpdateTimerDisplay();
    }
}

void FightCardSelectTile::UpdateTimerDisplay() {
    if (!currentFightCard || !val_Timer) {
        return;
    }
    const auto remaining = currentFightCard->GetTimeRemaining();
    if (remaining > 0) {
        val_Timer->SetText(OrvCore::RJUtils::DurationToString(remaining));
    } else {
        mIsEnded = true;
        val_Timer->SetText(OrvCore::OrvLocalization::Get("!!ENDED"));
    }
}

void FightCardSelectTile::OnClick() {
    if (!currentFightCard) {
        return;
    }
    OnClicked();
    if (!currentFightCard->Joined()) {
        FightCardHubScreen::RaiseFightCardHub(currentFightCard);
    } else {
        Engine::Journey::Log("fightcard open " + (currentFightCard->League ? currentFightCard->League->ID() : std::string()));
        PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode::FC, currentFightCard);
    }
}

LeagueData* FightCardSelectTile::TileLeague() const { return currentFightCard ? currentFightCard->League : nullptr; }
