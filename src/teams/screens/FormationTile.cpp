/*
 * Draws one formation as a tile and keeps its rating, lock, badge and colours in step with the
 * data. Populate is the entry point: it stores the formation ID, loadout and override team, places
 * the dots, then runs the smaller setters, which read those stored values. GetTeamInfo is the one
 * place that decides which team is rated and coloured. Start and OnDestroy bracket a subscription
 * that refreshes the badge, and a tap reports the formation and marks it as seen.
 */
#include "teams/screens/FormationTile.h"

#include "characters/CharacterItem.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "teams/court/SportsCharacterTeam.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "teams/screens/TeamRatings.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/ColorizeImageAdjuster.h"

namespace {

// Null both before the player singleton exists and while it holds no player data. The save object
// keeps ownership, so callers must not delete the pointer.
QFPlayerData* PlayerData() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

} // namespace

void FormationRectTransformExtensions::SetNormalizedPosition(Engine::RectTransform* rect,
                                                            Engine::Vector2 normalizedPosition) {
    if (!rect) {
        return;
    }
    auto* parent = dynamic_cast<Engine::RectTransform*>(rect->parent());
    const Engine::Rect area = parent ? parent->rect() : Engine::Rect();
    // Both anchors sit at (0, 0), so the anchored position is a plain offset in the parent's
    // units. In a 400 by 300 parent, (0.25, 0.5) becomes (100, 150). The offset is computed once
    // and does not follow a later resize of the parent.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetAnchoredPosition({normalizedPosition.x * area.width, normalizedPosition.y * area.height});
}

// A null character is a valid input and means an open slot: the plus replaces the portrait and the
// background turns black.
void FormationTilePlayerDot::PopulateDot(const CharacterData* characterData) {
    UIUtils::SetShown(img_Portrait, characterData != nullptr);
    UIUtils::SetShown(plus, characterData == nullptr);
    if (!characterData) {
        if (img_Background) {
            img_Background->SetColor(Engine::Color(0, 0, 0));
        }
        return;
    }
    if (img_Background) {
        img_Background->SetColor(characterData->GetCharacterClassColor());
    }
    if (img_Portrait && characterData->SSGroup() && OrvCore::OrvResourceManager::HasInstance()) {
        // A character of the row names the portrait's path among the on-demand UI art.
        const std::shared_ptr<CharacterItem> shown = CharacterItem::Create();
        shown->Populate(characterData->ID(), 0);
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            shown->PortraitTextureODL(), img_Portrait.Get(), {}, {}, false, true, {}, 0.25f, true);
    }
}

void FormationTile::Populate(const FormationData* formation, const FormationLayoutData* layout, int slotMax,
                             const FormationLoadoutItem* loadout, bool isSelected, bool isLocked,
                             std::shared_ptr<SportsCharacterTeam> overrideTeam) {
    formationID_ = formation ? formation->ID() : std::string();
    UIUtils::SetText(val_FormationName, formation ? formation->LocalizedName() : std::string());
    // Only the pointer is kept. UpdateValidity and GetTeamInfo dereference it later, so the
    // loadout must outlive the tile's use of it or be replaced by another Populate.
    loadout_ = loadout;
    // The dots are created once, so the slotMax of that first call is the upper limit for later
    // layouts too.
    if (PlayerDot.empty() && MapSlate && PlayerDotPrefab) {
        for (auto* dot : UIUtils::InstantiateChildren<FormationTilePlayerDot>(MapSlate.Get(), PlayerDotPrefab.Get(),
                                                                              slotMax)) {
            PlayerDot.emplace_back(dot);
        }
    }
    const auto characters = loadout ? loadout->GetCharacterDatas(false) : std::vector<const CharacterData*>();
    const int slotCount = layout ? layout->SlotCount() : 0;
    for (std::size_t k = 0; k < PlayerDot.size(); ++k) {
        FormationTilePlayerDot* dot = PlayerDot[k].Get();
        if (!dot) {
            continue;
        }
        // Surplus dots are hidden, not destroyed: with five dots and a layout of three slots, dots
        // 3 and 4 go inactive. Without a layout the count is 0 and every dot is skipped, which is
        // why layout can be dereferenced below.
        const bool shown = int(k) < slotCount;
        dot->gameObject()->SetActive(shown);
        if (!shown) {
            continue;
        }
        if (const FormationSlotData* slot = layout->GetSlot(int(k))) {
            FormationRectTransformExtensions::SetNormalizedPosition(
                dynamic_cast<Engine::RectTransform*>(dot->transform()), {slot->c.x, slot->c.y});
        }
        // A character list shorter than the layout leaves the remaining slots open.
        dot->PopulateDot(k < characters.size() ? characters[k] : nullptr);
    }
    // The override team has to be stored before UpdateValidity and Colorize, as both ask
    // GetTeamInfo for the team.
    overrideTeam_ = std::move(overrideTeam);
    SetOVRComparison(-1, -1);
    SetSelected(isSelected);
    SetLocked(isLocked, isLocked ? FormationDataManager::GetUnlockRequirement(formationID_) : std::string());
    UpdateValidity();
    Colorize();
}

void FormationTile::UpdateValidity() {
    // A single null member makes the team incomplete and brings up the setup prompt, even when an
    // override team is present. No loadout, or one with no entries, counts as complete; if there
    // is then no team either, the rating reads 0.
    bool complete = true;
    if (loadout_) {
        for (const CharacterData* character : loadout_->GetCharacterDatas(false)) {
            complete = complete && character != nullptr;
        }
    }
    if (complete) {
        const std::shared_ptr<SportsCharacterTeam> team = GetTeamInfo();
        if (team) {
            // The boosts are worked out without an opponent, and before OverallRating is read for
            // the label.
            SportsCharacterTeam::PopulateBoosts(team.get(), nullptr);
        }
        const int rating = team ? team->OverallRating : 0;
        UIUtils::SetText(val_Info, OrvCore::OrvLocalization::Get("!!OVR") + " " + std::to_string(rating));
    } else {
        UIUtils::SetText(val_Info, OrvCore::OrvLocalization::Get("!!FORMATION_TAP_TO_SETUP"));
    }
}

// Equal ratings hide both arrows. 82 against 79 shows the buff arrow, 79 against 82 the debuff
// arrow. Only compareOVR treats -1 as "no comparison".
void FormationTile::SetOVRComparison(int teamOVR, int compareOVR) {
    UIUtils::SetShown(arrow_Buff, compareOVR != -1 && teamOVR > compareOVR);
    UIUtils::SetShown(arrow_Debuff, compareOVR != -1 && teamOVR < compareOVR);
}

void FormationTile::SetSelected(bool isSelected) { UIUtils::SetShown(SelectFrame, isSelected); }

bool FormationTile::IsSelected() const { return SelectFrame && SelectFrame->activeSelf(); }

void FormationTile::SetLocked(bool isLocked, const std::string& requirement) {
    UIUtils::SetShown(LockedRoot, isLocked);
    UIUtils::SetText(val_LockReq, requirement);
    if (isLocked) {
        UIUtils::SetText(val_Info, std::string());
    }
}

// The override wins even when a loadout is set. It is returned as the same shared object Populate
// received, so PopulateBoosts works on that object and not on a copy.
std::shared_ptr<SportsCharacterTeam> FormationTile::GetTeamInfo() const {
    if (overrideTeam_) {
        return overrideTeam_;
    }
    return loadout_ ? TeamRatings::PlayerTeam(*loadout_) : nullptr;
}

void FormationTile::PopulateTeamBoostsComparison(SportsCharacterTeam* opponentTeam, int comparisonOVR) {
    const std::shared_ptr<SportsCharacterTeam> team = GetTeamInfo();
    if (!team) {
        return;
    }
    SportsCharacterTeam::PopulateBoosts(team.get(), opponentTeam);
    SetOVRComparison(team->OverallRating, comparisonOVR);
}

void FormationTile::Colorize() {
    // Without a loadout the team would be the player's, with the favourite team as its record.
    const std::shared_ptr<SportsCharacterTeam> info = GetTeamInfo();
    const QFPlayerData* player = PlayerData();
    // The favourite category stands in only when there is no team at all. A team whose TeamData is
    // null leaves the accents as they were.
    const CharacterCategoryData* team =
        info ? info->TeamData : (player ? player->FavoriteCharacterCategory() : nullptr);
    if (!team) {
        return;
    }
    if (team->HasColor(0) && colorizeA) {
        colorizeA->Colorize(team->GetColor(0));
    }
    if (team->HasColor(1) && colorizeB) {
        colorizeB->Colorize(team->GetColor(1));
    }
}

// The change callback runs first, then the formation is marked as seen and saved. The save happens
// on a tap even if no callback is set.
void FormationTile::OnClickTile() {
    if (OnActionChangeFormation && !formationID_.empty()) {
        OnActionChangeFormation(formationID_);
    }
    if (QFPlayerData* player = PlayerData()) {
        player->SetFormationNotNew(formationID_);
        PlayerInfoScript::Instance()->SaveQF();
    }
}

void FormationTile::RefreshNewBadge() {
    if (formationID_.empty()) {
        return;
    }
    const QFPlayerData* player = PlayerData();
    UIUtils::SetShown(newBadge, player && player->IsFormationNew(formationID_));
}

// The count itself is ignored: a change only signals that the badge should be read again from the
// player data.
void FormationTile::OnFormationsCount(int) { RefreshNewBadge(); }

void FormationTile::Start() {
    subscribed_ = true;
    StackCountManager::Instance().SubscribeToChanged(int(StackCountType::Stack_Formations), this,
                                                     &FormationTile::OnFormationsCount);
}

void FormationTile::OnDestroy() {
    // The subscription refers to this tile by raw pointer, so it must be removed before the tile
    // is gone. The flag keeps a tile that was destroyed before Start from unsubscribing.
    if (subscribed_) {
        subscribed_ = false;
        StackCountManager::Instance().UnsubscribeFromChanged(int(StackCountType::Stack_Formations), this,
                                                             &FormationTile::OnFormationsCount);
    }
}
