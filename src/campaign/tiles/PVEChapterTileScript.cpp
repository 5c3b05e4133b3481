#include "campaign/tiles/PVEChapterTileScript.h"

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"

void PVEChapterTileScript::ShowLocked(bool unlocked) {
    if (unlockedGroupObj) {
        unlockedGroupObj->SetActive(unlocked);
    }
    if (lockedGroupObj) {
        lockedGroupObj->SetActive(!unlocked);
    }
}

void PVEChapterTileScript::Populate(LeagueData* chapterLeague, const StarProgress*,
                                    const std::string& unlockingID) {
    league = chapterLeague;
    quest = nullptr;
    if (!league) {
        return;
    }
    if (chapterNameText) {
        chapterNameText->SetText(league->Name());
    }
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    const bool unlocked =
        progress && progress->IsLeagueUnlocked(ModeSelectPVEController::BookDifficulty(league), league);
    // A league about to play its unlock animation keeps its locked look until then.
    ShowLocked(unlocked && league->ID() != unlockingID);
}

void PVEChapterTileScript::PopulateQuest(QuestData* chapterQuest, const StarProgress*,
                                         const std::string& unlockingID) {
    quest = chapterQuest;
    league = quest ? quest->League() : nullptr;
    if (!quest) {
        return;
    }
    const std::string name = OrvCore::OrvLocalizedString(quest->LevelName()).localized();
    gameObject()->name = name;
    if (chapterNameText) {
        chapterNameText->SetText(name);
    }
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    const bool unlocked =
        progress && progress->IsQuestUnlocked(ModeSelectPVEController::BookDifficulty(league), quest);
    (void)unlockingID;
    ShowLocked(unlocked);
}

QuestData* PVEChapterTileScript::QuestToEnter() const {
    if (quest || !league) {
        return quest;
    }
    // Not the player's current campaign quest, which may be of another league.
    QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress();
    return progress ? progress->FindFurthestQuest(league) : nullptr;
}

bool PVEChapterTileScript::EnterMapIfUnlocked() {
    if (lockedGroupObj && lockedGroupObj->activeSelf()) {
        return false;
    }
    QuestData* target = QuestToEnter();
    ModeSelectPVEController::OpenPreRace(target);
    return target != nullptr;
}
