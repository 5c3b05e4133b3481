#include "roster/stats/StatsPanelController.h"

#include <algorithm>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

namespace {

std::shared_ptr<CharacterItem> SelectedSuperstar() {
    QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrentCharacter() : nullptr;
}

void Join(std::string& text, const std::string& name) {
    if (!text.empty()) {
        text += " / ";
    }
    text += name;
}

} // namespace

std::string StatsPanelController::HealthText(int current, int maximum) {
    return current == maximum ? std::to_string(current) : std::to_string(current) + " / " + std::to_string(maximum);
}

void StatsPanelController::PopulateWrestlerStats() {
    std::shared_ptr<CharacterItem> character = SelectedSuperstar();
    if (waitingRoutine_ && character == waiting_) {
        return;
    }
    if (waitingRoutine_) {
        StopRoutine(waitingRoutine_);
        waitingRoutine_ = {};
    }
    waiting_ = character;
    waitingRoutine_ = StartRoutine([this, character]() { return ShowNextFrame(character); }, "ShowWrestler");
    UpdateMovesStack();
}

Engine::Routine StatsPanelController::ShowNextFrame(std::shared_ptr<CharacterItem> character) {
    co_await Engine::NextFrame{};
    PopulateWrestlerStatsImplementation(character);
    waiting_ = nullptr;
    waitingRoutine_ = {};
}

void StatsPanelController::PopulateWrestlerStatsImplementation(const std::shared_ptr<CharacterItem>& character) {
    mCurrentWrestler = character;
    if (!character) {
        return;
    }
    const CharacterData* row = character->Form;
    const std::string name = row ? row->Name() : character->ID;
    UIUtils::SetText(WrestlerName, name);
    RefreshHealth();
    UIUtils::SetText(WrestlerLevel, std::to_string(character->Level) + "/" + std::to_string(character->MaxLevel()));
    UIUtils::SetText(TalentValue, std::to_string(character->GetPower()));

    std::string era;
    std::string colour;
    if (row) {
        for (const CharacterCategoryData* category : row->Categories()) {
            if (!category) {
                continue;
            }
            if (category->Category() == Link_Category::Era) {
                Join(era, category->Name());
            } else if (category->Category() == Link_Category::Color) {
                Join(colour, category->Name());
            }
        }
    }
    const std::string title = row ? row->Title() : std::string();
    UIUtils::SetText(mTextName, name);
    UIUtils::SetText(mTextDetailName, name);
    UIUtils::SetText(mTextSubTitle, title);
    UIUtils::SetText(mTextDetailSubTitle, title);
    UIUtils::SetText(mTextBio, row && !row->Bio().empty() ? OrvCore::OrvLocalization::Get(row->Bio()) : std::string());
    UIUtils::SetText(mTextClass, colour);
    UIUtils::SetText(mTextEra, era);

    if (mButtonSell) {
        const QFResourceData* resources = Economy::Resources();
        mButtonSell->SetInteractable(resources && resources->Characters.size() > 1);
    }
}

void StatsPanelController::RefreshHealth() {
    if (!mCurrentWrestler) {
        return;
    }
    const int current = mCurrentWrestler->CalculateCurrentHP();
    const int maximum = mCurrentWrestler->GetStat(0);
    if (mHealthBar) {
        mHealthBar->SetFillAmount(maximum > 0 ? std::clamp(float(current) / float(maximum), 0.0f, 1.0f) : 0.0f);
    }
    UIUtils::SetText(HealthValue, HealthText(current, maximum));
    UIUtils::SetShown(HealthButtonGroup, current < maximum && !mCurrentWrestler->CalculateIsInjured());
    const QFResourceData* resources = Economy::Resources();
    const int packs = resources ? resources->HealthPack() : 0;
    if (mHealButton) {
        mHealButton->SetInteractable(packs >= 1);
    }
    UIUtils::SetText(HealthPackCountText, "x" + std::to_string(packs));
}

void StatsPanelController::UpdateMovesStack() {
    const QFResourceData* resources = Economy::Resources();
    const int posters = resources ? resources->GetTotalPosterCount() : 0;
    UIUtils::SetShown(mPosterStackForMoves, posters >= 1);
    if (posters >= 1) {
        UIUtils::SetText(mTextPosterStackForMoves, std::to_string(posters));
    }
}

void StatsPanelController::PlayShowTween() {
    if (ShowTween && !ShowTween->AnyTweenPlaying()) {
        ShowTween->Play();
    }
}

void StatsPanelController::Update() {
    if (!mCurrentWrestler) {
        mCurrentWrestler = SelectedSuperstar();
    }
    RefreshHealth();
}
