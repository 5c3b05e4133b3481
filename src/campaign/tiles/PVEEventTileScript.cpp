#include "campaign/tiles/PVEEventTileScript.h"

#include <utility>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"

void PVEEventTileScript::ClearChapters() {
    for (const auto& chapter : chapters) {
        if (chapter) {
            Engine::Object::Destroy(chapter->gameObject());
        }
    }
    chapters.clear();
    activeRaceTile.Reset();
}

void PVEEventTileScript::SetProgressText() {
    if (!progressText || !tileData || !tileData->League || !PlayerInfoScript::HasInstance()) {
        return;
    }
    int total = 0;
    int completed = 0;
    PlayerInfoScript::Instance()->SaveData.PVEProgressionData.GetLeagueQuestCompletedRate(0, tileData->League,
                                                                                          total, completed);
    progressText->SetText(std::to_string(completed) + " / " + std::to_string(total));
}

void PVEEventTileScript::Populate(std::shared_ptr<CircuitTileCell> cell) {
    tileData = std::move(cell);
    LeagueData* league = TileLeague();
    if (!league) {
        return;
    }
    if (eventNameText) {
        eventNameText->SetText(league->IsBook() ? OrvCore::OrvLocalizedString(league->BookName).localized()
                                                : league->Name());
    }
    SetProgressText();
    ClearChapters();
    if (lockedGroup) {
        lockedGroup->SetActive(false);
    }
    const std::vector<LeagueData*>* book =
        league->IsBook() ? LeagueDataManager::GetLeagueListByBookID(league->BookID) : nullptr;
    if (book && chapterTemplate && chapterGroup) {
        for (LeagueData* chapterLeague : *book) {
            if (!chapterLeague->Active()) {
                continue;
            }
            auto* chapter = Engine::Instantiate(chapterTemplate.Get(), chapterGroup.Get());
            chapter->gameObject()->SetActive(false);
            chapter->Populate(chapterLeague, nullptr, "");
            chapters.emplace_back(chapter);
        }
    }
    const bool fresh = league->IsNew();
    if (progressGroup) {
        progressGroup->SetActive(!fresh);
    }
    if (newBadgeObj) {
        newBadgeObj->SetActive(fresh);
    }
    if (fresh) {
        LeagueDataManager::LogLastSeenTime(league);
    }
    IsExpanded = false;
    SetExpandCollapse(true);
}

void PVEEventTileScript::SetExpandCollapse(bool expand) {
    if ((lockedGroup && lockedGroup->activeSelf()) || IsExpanded == expand) {
        return;
    }
    IsExpanded = expand;
    for (const auto& chapter : chapters) {
        if (chapter) {
            chapter->gameObject()->SetActive(expand);
        }
    }
}

void PVEEventTileScript::OnClickTile() {
    if (lockedGroup && lockedGroup->activeSelf()) {
        return;
    }
    if (!chapters.empty()) {
        SetExpandCollapse(!IsExpanded);
    }
    OnClicked();
}

PVEChapterTileScript* PVEEventTileScript::GetChapter(const std::string& leagueID) const {
    for (const auto& chapter : chapters) {
        if (chapter && chapter->league && chapter->league->ID() == leagueID) {
            return chapter.Get();
        }
    }
    return nullptr;
}

bool PVEEventTileScript::OpenChapter(const LeagueData* league) {
    PVEChapterTileScript* chapter = league ? GetChapter(league->ID()) : nullptr;
    return chapter && chapter->EnterMapIfUnlocked();
}

void PVEEventTileScript::UpdateChapters(const std::string& unlockingID) {
    for (const auto& chapter : chapters) {
        if (!chapter) {
            continue;
        }
        if (chapter->quest) {
            chapter->PopulateQuest(chapter->quest, nullptr, unlockingID);
        } else {
            chapter->Populate(chapter->league, nullptr, unlockingID);
        }
    }
}
