#include "campaign/screens/SurvivorStoriesController.h"

#include <algorithm>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "menus/dropdown/DropDownControllerScript.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/popups/UIToolTipController.h"

namespace {

using S = SurvivorStoriesController;
using OrvCore::OrvLocalization;

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<S>("OnClickSortReverseButton", &S::OnClickSortReverseButton);
    Register<S>("OnClickFilterButton", &S::OnClickFilterButton);
    Register<S>("Back", &S::Back);
    Register<SurvivorStoriesTileScript>("OnClickTile", &SurvivorStoriesTileScript::OnClickTile);
    Register<SurvivorStoriesTileScript>("OnClickWarning", &SurvivorStoriesTileScript::OnClickWarning);
    return true;
}();

constexpr float kTileHeight = 190.0f;

QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData : nullptr;
}

Engine::GameObject* BuildScreen() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("SurvivorStories", 6);
    Paint(Fill("Background", root->transform()), Engine::Color(0.1f, 0.11f, 0.16f));
    auto* screen = root->AddComponent<SurvivorStoriesController>();
    Engine::Transform* r = root->transform();
    KeyLabel(Box("Title", r, {0, 860}, {900, 80}), "!!NAV_TITLE_SURVIVOR_STORIES", 44);
    screen->countText.Reset(BlankText("Count", r, {380, 760}, {260, 60}, 30));
    Engine::GameObject* sort = Box("SortDropDown", r, {-300, 760}, {360, 80});
    screen->sortDropDown.Reset(sort->AddComponent<DropDownControllerScript>());
    KeyButton("SortReverse", r, {-60, 760}, {90, 80}, "!!SORT_REVERSE", screen, "OnClickSortReverseButton");
    KeyButton("ShowCompleted", r, {130, 760}, {220, 80}, "!!SORT_SHOW_COMPLETED", screen, "OnClickFilterButton");
    screen->listRoot.Reset(Box("List", r, {0, 560}, {1000, 10}));
    Engine::GameObject* divider = Box("Divider", screen->listRoot->transform(), {0, 0}, {960, 40});
    Paint(divider, Engine::Color(0.3f, 0.3f, 0.35f))->raycastTarget = false;
    KeyLabel(divider, "!!SURVIVOR_STORIES_LOCKED", 26);
    screen->goDivider.Reset(divider);
    KeyButton("Back", r, {-420, 860}, {150, 80}, "!!BUTTON_BACK", screen, "Back");
    return root;
}

SurvivorStoriesTileScript* MakeTile(Engine::Transform* parent, LeagueData* league) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("Story_" + league->ID(), parent, {0, 0}, {960, kTileHeight - 10});
    Paint(go, Engine::Color(0.2f, 0.26f, 0.38f));
    auto* tile = go->AddComponent<SurvivorStoriesTileScript>();
    go->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickTile");
    Engine::Transform* t = go->transform();
    tile->nameText.Reset(BlankText("Name", t, {-150, 40}, {600, 60}, 36));
    tile->progressText.Reset(BlankText("Progress", t, {-150, -30}, {300, 50}, 28));
    Engine::GameObject* locked = Fill("Locked", t);
    Paint(locked, Engine::Color(0, 0, 0, 0.5f))->raycastTarget = false;
    tile->lockedGroup.Reset(locked);
    tile->warningButton.Reset(
        KeyButton("Warning", t, {330, -40}, {160, 70}, "!!BUTTON_WARNING", tile, "OnClickWarning")->gameObject());
    tile->rewardPreview.Reset(Box("RewardPreview", t, {330, 30}, {160, 90}));
    tile->checkMark.Reset(Box("Check", t, {430, 60}, {50, 50}));
    Paint(tile->checkMark.Get(), Engine::Color(0.3f, 0.8f, 0.4f))->raycastTarget = false;
    return tile;
}

} // namespace

// ---- a story's tile -------------------------------------------------------------------------------

std::string SurvivorStoriesTileScript::JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            joined += i + 1 == names.size() ? "& " : ", ";
        }
        joined += names[i];
    }
    return joined;
}

bool SurvivorStoriesTileScript::ShowsWarning(bool unlocked, bool complete, int owned, int recommended) {
    return unlocked && !complete && owned < recommended;
}

void SurvivorStoriesTileScript::Populate(LeagueData* story) {
    if (story) {
        league = story;
    }
    if (!league) {
        return;
    }
    QFPVEProgressionData* progress = Progress();
    totalStars = currentStars = 0;
    if (progress) {
        progress->GetLeagueQuestStarsEarnedRate(0, league, totalStars, currentStars, false);
    }
    // The next quest is the first without a record; a story whose quests all have one asks for nothing.
    const QuestData* target = nullptr;
    if (!league->QuestsWithDifficulty.empty()) {
        for (QuestData* quest : league->QuestsWithDifficulty.front()) {
            int stars = -1;
            if (progress) {
                progress->GetQuestStarCount(0, quest, stars);
            }
            if (stars == -1) {
                target = quest;
                break;
            }
        }
    }
    difficulty = target && LeagueDataManager::HasInstance()
                     ? LeagueDataManager::Instance().GetQuestPower(0, league, target, true)
                     : 0;
    unlocked = league->IsLeaguePlayable() && league->Active();
    const QFResourceData* resources =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
    characterNames.clear();
    ownedPower = 0;
    for (const std::string& group : league->LeagueRequirements) {
        const std::string id = CharacterItem::GetLowestCharacterIDOnSSGroup(group);
        if (const CharacterData* row = id.empty() ? nullptr : CharacterDataManager::Instance().GetData(id, true)) {
            characterNames.push_back(row->Name());
        }
        if (auto owned = resources ? resources->GetCharacterBySSGroupID(group) : nullptr) {
            ownedPower += owned->Talent;
        }
    }
    complete = progress && progress->IsLeagueComplete(0, league);
    UIUtils::SetShown(lockedGroup, !unlocked);
    UIUtils::SetText(nameText, league->Name());
    UIUtils::SetText(progressText, std::to_string(currentStars) + " / " + std::to_string(totalStars));
    const bool warn = ShowsWarning(unlocked, complete, ownedPower, difficulty);
    UIUtils::SetShown(warningButton, warn);
    UIUtils::SetShown(rewardPreview, !unlocked || (!complete && !warn));
    UpdateCompleteState();
}

void SurvivorStoriesTileScript::UpdateCompleteState() {
    QFPVEProgressionData* progress = Progress();
    const auto pending = progress ? progress->GetUnlockFeature(SurvivorStoriesController::kClearedKey) : std::nullopt;
    const bool waiting = pending && league && *pending == league->ID();
    UIUtils::SetShown(checkMark, complete && !waiting);
}

void SurvivorStoriesTileScript::OnClickTile() {
    if (!unlocked || !league) {
        return;
    }
    // The campaign opens with the story's league in focus; entering it goes on from there.
    Engine::Journey::Log("stories open " + league->ID());
    ModeSelectPVEController::ProceedToCylinderMap(league, MenuType::PVECylinderMap, 0, true);
}

void SurvivorStoriesTileScript::OnClickWarning() {
    std::string text = OrvLocalization::Get("!!WEAK_WARNING");
    Engine::ReplaceAll(text, "<currName>", JoinNames(characterNames));
    Engine::ReplaceAll(text, "<currPower>", std::to_string(ownedPower));
    Engine::ReplaceAll(text, "<recommendedPower>", std::to_string(difficulty));
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(warningButton.Get(), std::make_shared<UIToolTipController::Config>(), text);
    }
}

// ---- the list -------------------------------------------------------------------------------------

void SurvivorStoriesController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

const char* SurvivorStoriesController::SortName(SortType type) {
    switch (type) {
    case SortType::Name: return "!!SORT_ALPHABETICAL";
    case SortType::Stars: return "!!SORT_STARS";
    case SortType::Difficulty: return "!!SORT_DIFFICULTY";
    case SortType::DateUnlocked: return "!!SORT_DATE_UNLOCKED";
    case SortType::Newest: return "!!SORT_NEWEST";
    }
    return "!!SORT_ALPHABETICAL";
}

bool SurvivorStoriesController::Before(const SurvivorStoriesTileScript& a, const SurvivorStoriesTileScript& b,
                                       SortType type, bool reverse) {
    if (a.unlocked != b.unlocked) {
        return a.unlocked;
    }
    const auto value = [type](const SurvivorStoriesTileScript& t) -> long long {
        switch (type) {
        case SortType::Stars: return t.currentStars;
        case SortType::Difficulty: return t.difficulty;
        case SortType::DateUnlocked: {
            const long long power = t.league && LeagueDataManager::HasInstance()
                                        ? LeagueDataManager::Instance().GetAvarageLeaguePower(0, t.league)
                                        : 0;
            return t.unlocked ? power * 100000 : power;
        }
        case SortType::Newest: return t.league ? t.league->Priority : 0;
        case SortType::Name: return 0;
        }
        return 0;
    };
    int order = 0;
    if (type == SortType::Name) {
        const std::string an = a.league ? a.league->Name() : std::string();
        const std::string bn = b.league ? b.league->Name() : std::string();
        order = an < bn ? -1 : an > bn ? 1 : 0;
    } else {
        const long long av = value(a), bv = value(b);
        order = av < bv ? -1 : av > bv ? 1 : 0;
    }
    // Descending unless reversed.
    return reverse ? order < 0 : order > 0;
}

void SurvivorStoriesController::Setup() {
    mReverseSort = false;
    mFilterCompleted = false;
}

Engine::Routine SurvivorStoriesController::PushRoutine(InfoPtr info) {
    BuildTiles();
    FillDropDown();
    Refresh();
    Engine::Journey::Log("stories tiles " + std::to_string(storyTiles.size()));
    co_await UIScreen::PushRoutine(std::move(info));
}

void SurvivorStoriesController::OnFocus() {
    UIScreen::OnFocus();
    Refresh();
}

void SurvivorStoriesController::BuildTiles() {
    for (const auto& tile : storyTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    storyTiles.clear();
    if (!LeagueDataManager::HasInstance() || !listRoot) {
        return;
    }
    for (LeagueData* league : LeagueDataManager::Instance().GetActiveEvents(false, true, {QuestLineEnum::Character})) {
        if (league) {
            storyTiles.emplace_back(MakeTile(listRoot->transform(), league));
        }
    }
}

void SurvivorStoriesController::FillDropDown() {
    if (!sortDropDown) {
        return;
    }
    sortDropDown->InitDropDown();
    sortDropDown->onClickReturnsIndex = true;
    Engine::Ref<SurvivorStoriesController> self(this);
    sortDropDown->onSelectIndex = [self](int index) {
        if (self) {
            self->OnClickSortType(index);
        }
    };
    sortDropDown->ResetDropDownData();
    static constexpr const char* kKeys[] = {"Name", "Stars", "Difficulty", "DateUnlocked", "Newest"};
    for (int i = 0; i < 5; ++i) {
        sortDropDown->DefineDropDownDataItem(i, kKeys[i], OrvLocalization::Get(SortName(SortType(i))), "",
                                             SortType(i) == mSortType, 0, false, false);
    }
    sortDropDown->UpdateButtonDisplay(false);
}

void SurvivorStoriesController::Refresh() {
    for (const auto& tile : storyTiles) {
        if (tile) {
            tile->Populate(nullptr);
        }
    }
    Arrange();
    // A story cleared since the last visit shows its completed look now, once.
    QFPVEProgressionData* progress = Progress();
    const auto pending = progress ? progress->GetUnlockFeature(kClearedKey) : std::nullopt;
    if (pending) {
        for (const auto& tile : storyTiles) {
            if (tile && tile->league && tile->league->ID() == *pending) {
                progress->RemoveUnlockFeature(kClearedKey, *pending);
                tile->UpdateCompleteState();
                Engine::Journey::Log("stories cleared " + *pending);
                break;
            }
        }
    }
}

void SurvivorStoriesController::Arrange() {
    std::stable_sort(storyTiles.begin(), storyTiles.end(), [](const auto& a, const auto& b) {
        return a && b && Before(*a, *b, mSortType, mReverseSort);
    });
    float y = 0;
    int shown = 0;
    bool dividerPlaced = false, lockedSeen = false;
    for (const auto& tile : storyTiles) {
        if (!tile) {
            continue;
        }
        const bool hidden = mFilterCompleted && tile->complete;
        tile->gameObject()->SetActive(!hidden);
        if (hidden) {
            continue;
        }
        // The divider goes between the playable stories and the first locked one.
        if (!tile->unlocked && !lockedSeen) {
            lockedSeen = true;
            dividerPlaced = shown > 0;
            if (dividerPlaced && goDivider) {
                goDivider->transform()->SetLocalPosition({0, y, 0});
                y -= 60;
            }
        }
        tile->transform()->SetLocalPosition({0, y - kTileHeight * 0.5f, 0});
        y -= kTileHeight;
        ++shown;
    }
    UIUtils::SetShown(goDivider, dividerPlaced);
    int playable = 0;
    for (const auto& tile : storyTiles) {
        playable += tile && tile->unlocked ? 1 : 0;
    }
    UIUtils::SetText(countText, std::to_string(playable) + " / " + std::to_string(storyTiles.size()));
}

void SurvivorStoriesController::OnClickSortType(int index) {
    mSortType = SortType(std::clamp(index, 0, 4));
    Arrange();
}

void SurvivorStoriesController::OnClickSortReverseButton() {
    mReverseSort = !mReverseSort;
    OnClickSortType(int(mSortType));
}

void SurvivorStoriesController::OnClickFilterButton() {
    mFilterCompleted = !mFilterCompleted;
    OnClickSortType(int(mSortType));
    Refresh();
}
