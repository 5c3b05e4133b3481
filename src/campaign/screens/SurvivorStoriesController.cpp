/*
 * Shows the survivor stories as a scrolling list of tiles with sorting, a filter and reward
 * previews, plus a second screen for the progress of one story. Both screens are built in code as
 * templates, and their buttons reach the handlers through method names registered during static
 * initialization. On push the list makes its tiles; Refresh then updates stars, visibility, tile
 * contents and layout in that order, because sorting and placing read the values that Populate
 * stored in the tiles. One-time unlock records in the player's save hold back a story's completed
 * look until its tween is played.
 */
#include "campaign/screens/SurvivorStoriesController.h"

#include <algorithm>

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/components/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Unicode.h"
#include "engine/util/Log.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/ScrollRectHelpers.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/popups/UIToolTipController.h"

namespace {

using S = SurvivorStoriesController;
using OrvCore::OrvLocalization;

// Initializing this constant is what performs the registration; its value is not read. Each string
// has to match the one handed to KeyButton or AddPersistentListener for the same type, so renaming
// a handler means changing both places. "Back" and "OnClickRewardPreview" appear more than once
// because each is registered per type.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<S>("OnClickSortReverseButton", &S::OnClickSortReverseButton);
    Register<S>("OnClickFilterButton", &S::OnClickFilterButton);
    Register<S>("Back", &S::Back);
    Register<SurvivorStoriesTileScript>("OnClickTile", &SurvivorStoriesTileScript::OnClickTile);
    Register<SurvivorStoriesTileScript>("OnClickWarning", &SurvivorStoriesTileScript::OnClickWarning);
    Register<SurvivorStoriesTileScript>("OnClickRewardPreview", &SurvivorStoriesTileScript::OnClickRewardPreview);
    Register<SurvivorStoryProgressController>("OnClickRewardPreview",
                                              &SurvivorStoryProgressController::OnClickRewardPreview);
    Register<SurvivorStoryProgressController>("Back", &SurvivorStoryProgressController::Back);
    return true;
}();

// The distance from one row to the next, not the height of the drawn tile: MakeTile takes 10 off,
// so a tile is 180 high and 10 stays free between neighbours.
constexpr float kTileHeight = 190.0f;

// Null when there is no player instance; callers test for that and then treat the story as
// unplayed and not complete. Otherwise it points into the live save data, so removing a record
// through it changes the player's progress.
QFPVEProgressionData* Progress() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData : nullptr;
}

// Height of the scroll window and also the least height of its content. The window's centre is at
// 420 - 510 = -90, so it reaches from 420, just below the controls, down to -600.
constexpr float kViewportHeight = 1020.0f;
// Portrait places per tile. If a story requires more characters than this, the further ones get no
// picture, but their names still go into the warning.
constexpr int kPortraitCount = 3;

// Called on push and again on focus, so the list's backdrop is set anew when the player comes back
// to it.
void SetBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("UI/Backgrounds/BG_Battle");
    }
}

OrvCore::OrvResourceManager* Loader() {
    return OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
}

// Builds the fixed parts and wires them into the controller. No story tile is made here:
// BuildTiles adds them under listRoot later. The divider is a child of the same list but is not in
// storyTiles, so it survives when the tiles are rebuilt.
Engine::GameObject* BuildScreen() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("SurvivorStories", 6);
    Paint(Fill("Background", root->transform()), Engine::Color(0.1f, 0.11f, 0.16f));
    auto* screen = root->AddComponent<SurvivorStoriesController>();
    Engine::Transform* r = root->transform();
    // Everything under the title strip (its bottom at 600): the title, the controls, the list.
    KeyLabel(Box("Title", r, {0, 560}, {900, 60}), "!!NAV_TITLE_SURVIVOR_STORIES", 44);
    screen->countText.Reset(BlankText("Count", r, {380, 470}, {260, 60}, 30));
    Engine::GameObject* sort = Box("SortDropDown", r, {-300, 470}, {360, 80});
    screen->sortDropDown.Reset(sort->AddComponent<DropDownControllerScript>());
    Engine::Button* reverse =
        KeyButton("SortReverse", r, {-60, 470}, {90, 80}, "!!SORT_REVERSE", screen, "OnClickSortReverseButton");
    Engine::GameObject* arrow = Box("SortArrow", reverse->transform(), {30, 0}, {20, 40});
    Paint(arrow, Engine::Color(0.9f, 0.9f, 0.9f, 0.8f), "UI_SortArrow")->raycastTarget = false;
    screen->sortArrow.Reset(arrow);
    Engine::Button* filter =
        KeyButton("ShowCompleted", r, {130, 470}, {220, 80}, "!!SORT_SHOW_COMPLETED", screen, "OnClickFilterButton");
    Engine::GameObject* selected = Box("Selected", filter->transform(), {0, -36}, {200, 8});
    Paint(selected, Engine::Color(1.0f, 0.85f, 0.2f))->raycastTarget = false;
    screen->filterSelected.Reset(selected);
    // The list scrolls inside a window below the controls; its content grows with the tiles.
    Engine::GameObject* viewport = Box("Viewport", r, {0, 420 - kViewportHeight * 0.5f}, {1000, kViewportHeight});
    Engine::GameObject* list = Box("List", viewport->transform(), {0, 0}, {1000, kViewportHeight});
    auto* content = list->GetComponent<Engine::RectTransform>();
    // Anchors and pivot sit at the top edge, so y = 0 is the top of the list and rows go down into
    // negative y, which Arrange counts on. When the height changes, the bottom edge moves and the
    // top stays in place.
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->SetViewport(viewport->GetComponent<Engine::RectTransform>());
    scroll->SetContent(content);
    scroll->horizontal = false;
    screen->scrollView.Reset(scroll);
    screen->listRoot.Reset(list);
    Engine::GameObject* divider = Box("Divider", list->transform(), {0, 0}, {960, 40});
    Paint(divider, Engine::Color(0.3f, 0.3f, 0.35f))->raycastTarget = false;
    screen->dividerText.Reset(BlankText("DividerText", divider->transform(), {0, 0}, {960, 40}, 26));
    screen->goDivider.Reset(divider);
    KeyButton("Back", r, {-420, 860}, {150, 80}, "!!BUTTON_BACK", screen, "Back");
    return root;
}

// Makes the tile's parts and connects its buttons, but fills in no state; that is left to
// Populate. The league must not be null, since its ID goes into the object's name at once;
// BuildTiles skips cells without one.
SurvivorStoriesTileScript* MakeTile(Engine::Transform* parent, LeagueData* league) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("Story_" + league->ID(), parent, {0, 0}, {960, kTileHeight - 10});
    Paint(go, Engine::Color(0.2f, 0.26f, 0.38f));
    auto* tile = go->AddComponent<SurvivorStoriesTileScript>();
    go->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickTile");
    Engine::Transform* t = go->transform();
    for (int i = 0; i < kPortraitCount; ++i) {
        Engine::Image* portrait =
            ArtImage("Portrait" + std::to_string(i), t, {-420.0f + 70.0f * float(i), 0}, {64, 120});
        portrait->raycastTarget = false;
        tile->portraits.emplace_back(portrait);
    }
    tile->nameText.Reset(BlankText("Name", t, {-30, 40}, {420, 60}, 34));
    tile->progressText.Reset(BlankText("Progress", t, {-30, -30}, {300, 50}, 28));
    Engine::GameObject* unlocked = Box("Unlocked", t, {150, 60}, {80, 40});
    tile->unlockedGroup.Reset(unlocked);
    // Placed inside the unlocked group, so hiding that group hides the badge too, whatever its own
    // state.
    Engine::GameObject* fresh = Box("New", unlocked->transform(), {0, 0}, {80, 40});
    Paint(fresh, Engine::Color(0.9f, 0.3f, 0.2f))->raycastTarget = false;
    KeyLabel(fresh, "!!NEW", 22);
    tile->newLabel.Reset(fresh);
    Engine::GameObject* locked = Fill("Locked", t);
    Paint(locked, Engine::Color(0, 0, 0, 0.5f))->raycastTarget = false;
    tile->lockedGroup.Reset(locked);
    tile->warningButton.Reset(
        KeyButton("Warning", t, {330, -40}, {160, 70}, "!!BUTTON_WARNING", tile, "OnClickWarning")->gameObject());
    Engine::GameObject* preview = Box("RewardPreview", t, {330, 30}, {160, 90});
    preview->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickRewardPreview");
    tile->rewardPreview.Reset(preview);
    tile->checkMark.Reset(Box("Check", t, {430, 60}, {50, 50}));
    Paint(tile->checkMark.Get(), Engine::Color(0.3f, 0.8f, 0.4f))->raycastTarget = false;
    Engine::GameObject* done = Box("Complete", t, {330, -40}, {200, 50});
    KeyLabel(done, "!!STORY_COMPLETE", 26);
    tile->completeLabel.Reset(done);
    // The completed look: the check mark fades in.
    tile->completeTween.Reset(Fade(tile->checkMark.Get(), t, "CompleteTween", true, 0.6f, false));
    return tile;
}

} // namespace

// ---- a story's reward ----------------------------------------------------------------------------

const std::vector<std::shared_ptr<RewardEntry>>* SurvivorStoryReward::Drops(const LeagueData* league) {
    // The reward of a story is what its last quest is guaranteed to drop. A missing league, a
    // league without quests, a null last quest and an empty drop list all give null, so a caller
    // that gets a pointer may take front() without checking the size.
    if (!league || league->Quests.empty() || !league->Quests.back()) {
        return nullptr;
    }
    const auto* drops = league->Quests.back()->GuaranteedDrops();
    return drops && !drops->empty() ? drops : nullptr;
}

void SurvivorStoryReward::FillPreview(Engine::GameObject* anchor, const LeagueData* league) {
    if (!anchor) {
        return;
    }
    // Destroyed at once, so a refill in the same frame never shows the old tiles beside the new.
    for (int i = anchor->transform()->childCount() - 1; i >= 0; --i) {
        // Counting down matters because each child leaves the parent at once: going upwards, the
        // later children would shift and every second one would be passed over.
        Engine::Object::DestroyImmediate(anchor->transform()->GetChild(i)->gameObject());
    }
    const auto* drops = Drops(league);
    // Since one branch is a temporary, the conditional yields a copy of the vector, and the
    // range-for keeps that copy alive for the whole loop. Without drops the loop runs over an
    // empty vector and the anchor simply stays empty.
    for (const auto& reward : drops ? *drops : std::vector<std::shared_ptr<RewardEntry>>{}) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(anchor->transform())) {
            tile->Populate(reward, ItemNumberOrientation::Below);
            // An item tile is larger than the story's reward place.
            UIUtils::FitToParent(tile->transform());
        }
    }
}

void SurvivorStoryReward::ShowPreviewTooltip(Engine::GameObject* anchor, const LeagueData* league) {
    const auto* drops = Drops(league);
    const RewardEntry* first = drops ? drops->front().get() : nullptr;
    // Only the first drop is considered, and only if it carries a weapon. With any link of the
    // chain missing, the tap ends in a warning in the log; the league may itself be null there,
    // hence the guarded ID.
    WeaponData* part = first && first->ItemRewarded ? first->ItemRewarded->Weapon : nullptr;
    if (!part) {
        Engine::Debug::LogWarning("survivor story " + (league ? league->ID() : std::string()) +
                                  ": its reward is no part, nothing to preview");
        return;
    }
    // Must come before the hook is read, so that the hooks have had their chance to be set. An
    // unset hook, or one that returns false, ends the call without a journal entry.
    CampaignFeatureHooks::EnsureInstalled();
    if (!CampaignFeatureHooks::showPartPreview || !CampaignFeatureHooks::showPartPreview(anchor, part)) {
        return;
    }
    // No null check is needed here: a part was found, which means Drops returned a list, and it
    // does so only for an existing league.
    Engine::Journey::Log("stories reward preview " + league->ID());
}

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

// Equal power is enough: owned 1200 against recommended 1200 gives no warning, 1199 does. A locked
// or completed story gives none at any power.
bool SurvivorStoriesTileScript::ShowsWarning(bool unlocked, bool complete, int owned, int recommended) {
    return unlocked && !complete && owned < recommended;
}

void SurvivorStoriesTileScript::Populate(std::shared_ptr<CircuitTileCell> story) {
    // Both are cleared before the early return below, so a tile left without a league counts as
    // locked and ignores taps.
    difficulty = 0;
    unlocked = false;
    // Null means "fill again from the cell you hold", which is how Refresh calls this. A new cell
    // replaces the old one, and the league is then taken from it.
    if (story) {
        cell = std::move(story);
    }
    if (cell) {
        league = cell->League;
    }
    if (!league) {
        return;
    }
    QFPVEProgressionData* progress = Progress();
    // The next quest is the first without a record; a story whose quests all have one asks for nothing.
    const QuestData* target = nullptr;
    for (QuestData* quest : league->Quests) {
        // The value stays -1 when there is no save data, so the first quest becomes the target and
        // the story is rated as if never played.
        int stars = -1;
        if (progress) {
            progress->GetQuestStarCount(0, quest, stars);
        }
        if (stars == -1) {
            target = quest;
            break;
        }
    }
    // Without a target the figure is 0, so an owned power of 0 or more never falls below it and no
    // warning comes up.
    difficulty = target && LeagueDataManager::HasInstance()
                     ? LeagueDataManager::Instance().GetQuestPower(0, league, target, true)
                     : 0;
    unlocked = league->IsLeaguePlayable() && league->Active();
    UIUtils::SetShown(unlockedGroup, unlocked);
    UIUtils::SetShown(lockedGroup, !unlocked);
    UIUtils::SetShown(newLabel, unlocked && league->IsNewSurvivorStory() && cell && cell->Progress.NeverPlayed);
    // Names and paths are filled side by side, one entry each per character found. Clearing them
    // first keeps repeated calls from piling up the same names in the warning.
    characterNames.clear();
    portraitPaths.clear();
    for (const std::string& group : league->LeagueRequirements) {
        const std::string id = CharacterItem::GetLowestCharacterIDOnSSGroup(group);
        const CharacterData* row =
            id.empty() || !CharacterDataManager::HasInstance() ? nullptr : CharacterDataManager::Instance().GetData(id, true);
        if (!row) {
            // A required group with no known character is left out of both lists, so the portraits
            // that follow move up and leave no hole.
            continue;
        }
        characterNames.push_back(row->Name());
        portraitPaths.push_back(row->SSGroup() ? row->SSGroup()->PortraitTexture() : std::string());
    }
    OrvCore::OrvResourceManager* loader = Loader();
    // Stops at the shorter of the two lists: with two characters found, the third portrait place
    // is not touched.
    for (std::size_t i = 0; i < portraits.size() && i < portraitPaths.size(); ++i) {
        if (portraits[i] && loader) {
            loader->LoadOnDemandLooseTextureToImage(portraitPaths[i], portraits[i].Get(), {}, {}, false, true, {},
                                                    0.25f, true);
        }
    }
    UIUtils::SetText(nameText, league->Name());
    currentStars = cell ? cell->Progress.CurrentStars : 0;
    totalStars = cell ? cell->Progress.TotalStars : 0;
    UIUtils::SetText(progressText, std::to_string(currentStars) + " / " + std::to_string(totalStars));
    ownedPower = GetOwnedRequiredCharactersTotalPower();
    complete = progress && progress->IsLeagueComplete(0, league);
    const bool warn = ShowsWarning(unlocked, complete, ownedPower, difficulty);
    UIUtils::SetShown(warningButton, warn);
    // The preview gives way to the warning and to completion, except on a locked story, which
    // keeps showing what can be won. For an unlocked, unfinished story with 900 owned against 1200
    // recommended, warn is true and the preview is hidden; at 1200 owned the preview is shown and
    // filled.
    const bool preview = !unlocked || (!complete && !warn);
    UIUtils::SetShown(rewardPreview, preview);
    if (preview) {
        SurvivorStoryReward::FillPreview(rewardPreview.Get(), league);
    }
    // Has to come after complete is set above, because it reads that field.
    UpdateCompleteState();
}

// Adds up the Talent of the player's character in each required group. A group the player has no
// character for adds nothing, and without a player instance the sum is 0.
int SurvivorStoriesTileScript::GetOwnedRequiredCharactersTotalPower() const {
    const QFResourceData* resources =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
    int power = 0;
    for (const std::string& group : league ? league->LeagueRequirements : std::vector<std::string>{}) {
        if (auto owned = resources ? resources->GetCharacterBySSGroupID(group) : nullptr) {
            power += owned->Talent;
        }
    }
    return power;
}

// Shows the check mark and label only if the story is complete and no cleared record is waiting
// for it. While the record waits, both stay hidden so that PlayCompleteTween can bring them in.
void SurvivorStoriesTileScript::UpdateCompleteState() {
    QFPVEProgressionData* progress = Progress();
    const auto pending = progress ? progress->GetUnlockFeature(SurvivorStoriesController::kClearedKey) : std::nullopt;
    const bool waiting = pending && league && *pending == league->ID();
    UIUtils::SetShown(checkMark, complete && !waiting);
    UIUtils::SetShown(completeLabel, complete && !waiting);
}

void SurvivorStoriesTileScript::PlayCompleteTween(std::function<void()> done) {
    if (QFPVEProgressionData* progress = Progress(); progress && league) {
        // The record is removed before the tween starts. If it were still there,
        // UpdateCompleteState at the end would see it waiting and hide the mark again, and the
        // next Refresh would play the whole thing once more.
        progress->RemoveUnlockFeature(SurvivorStoriesController::kClearedKey, league->ID());
    }
    Engine::Ref<SurvivorStoriesTileScript> self(this);
    auto finish = [self, done = std::move(done)] {
        // The tile may be destroyed while the tween runs, so it is reached through a Ref and
        // tested. The caller's callback runs either way, since the waiting routine depends on it.
        if (self) {
            self->UpdateCompleteState();
        }
        if (done) {
            done();
        }
    };
    // With no tween the final look is set at once and the callback runs before this method
    // returns, so callers must be ready for a synchronous call.
    if (!completeTween) {
        finish();
        return;
    }
    // The mark was hidden while the record waited, so it is switched on for the fade. The label
    // follows only when finish calls UpdateCompleteState.
    UIUtils::SetShown(checkMark, true);
    completeTween->PlayWithCallback(std::move(finish), true);
}

void SurvivorStoriesTileScript::OnClickRewardPreview() {
    if (rewardPreview && rewardPreview->activeInHierarchy()) {
        SurvivorStoryReward::ShowPreviewTooltip(rewardPreview.Get(), league);
    }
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
    if (!UIToolTipController::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("message", std::string("!!WEAK_WARNING"));
    info->Add("currName", JoinNames(characterNames));
    // These figures and names are the ones stored by the last Populate, the same that decided
    // whether the warning button is shown.
    info->Add("currPower", ownedPower);
    info->Add("recommendedPower", difficulty);
    CampaignFeatureHooks::EnsureInstalled();
    UIToolTipController::Instance()->Show(
        warningButton.Get(), std::make_shared<UIToolTipController::Config>(),
        CampaignFeatureHooks::weakWarningTemplate ? CampaignFeatureHooks::weakWarningTemplate() : nullptr, info);
}

// ---- the list -------------------------------------------------------------------------------------

void SurvivorStoriesController::RegisterTemplate() {
    // Calling this again changes nothing: an existing template stays, and try_emplace leaves a
    // path already entered under the short name. The progress screen is registered along with the
    // list.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
    SurvivorStoryProgressController::RegisterTemplate();
}

const char* SurvivorStoriesController::SortName(SortType type) {
    switch (type) {
    case SortType::Name: return "!!SORT_ALPHABETICAL";
    case SortType::Stars: return "!!SORT_STARS";
    case SortType::Difficulty: return "!!SORT_DIFFICULTY";
    case SortType::DateUnlocked: return "!!SORT_DATE_UNLOCKED";
    case SortType::Newest: return "!!SORT_NEWEST";
    }
    // Reached only by a value outside the enumerators, which a cast from an integer can produce.
    return "!!SORT_ALPHABETICAL";
}

bool SurvivorStoriesController::Before(const SurvivorStoriesTileScript& a, const SurvivorStoriesTileScript& b,
                                       SortType type, bool reverse) {
    // Playable stories come first whatever the sort type or direction. Arrange needs this
    // grouping, because it places a single divider in front of the first locked tile.
    if (a.unlocked != b.unlocked) {
        return a.unlocked;
    }
    // Gives the number to compare for every type but Name, which is compared as text below. The
    // Name case is there to complete the switch.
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
        order = Engine::Unicode::CollationCompare(an, bn);
    } else {
        const long long av = value(a), bv = value(b);
        // With 12 stars against 5 the order is 1, so a goes first by default and b goes first when
        // reversed. Equal values give 0 and false in both directions, as a sort comparison must.
        order = av < bv ? -1 : av > bv ? 1 : 0;
    }
    // Descending unless reversed.
    return reverse ? order < 0 : order > 0;
}

void SurvivorStoriesController::Setup() {
    // Resets direction and filter but leaves mSortType alone, so the chosen sort type carries
    // over; FillDropDown marks it as the selected entry.
    mReverseSort = false;
    mFilterCompleted = false;
    UIUtils::SetShown(filterSelected, mFilterCompleted);
}

// Everything is filled before the base push is awaited. BuildTiles must precede Refresh, which
// gives the bare tiles their contents and places.
Engine::Routine SurvivorStoriesController::PushRoutine(InfoPtr info) {
    SetBackground();
    FillDropDown();
    BuildTiles();
    Refresh();
    Engine::Journey::Log("stories tiles " + std::to_string(storyTiles.size()));
    Engine::Journey::Log("stories list " + std::to_string(storyTiles.size()));
    co_await UIScreen::PushRoutine(std::move(info));
}

// The tiles are kept and only refreshed, which picks up stars won and stories cleared since the
// list was last in front.
void SurvivorStoriesController::OnFocus() {
    UIScreen::OnFocus();
    SetBackground();
    Refresh();
}

// Replaces all tiles with one per active story. Cells without a league and inactive leagues are
// left out here, so they don't count in the total that Refresh shows either.
void SurvivorStoriesController::BuildTiles() {
    for (const auto& tile : storyTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    storyTiles.clear();
    if (!listRoot) {
        return;
    }
    for (const auto& cell : LeagueDataManager::GetSurvivorStoriesProgression()) {
        if (!cell || !cell->League || !cell->League->Active()) {
            continue;
        }
        SurvivorStoriesTileScript* tile = MakeTile(listRoot->transform(), cell->League);
        // Cell and league are set right away because Refresh skips the star update and the filter
        // for a tile that lacks either.
        tile->cell = cell;
        tile->league = cell->League;
        storyTiles.emplace_back(tile);
    }
    UIUtils::SetText(dividerText,
                     OrvLocalization::Get("!!DIVIDER_DESC", "Recruit these characters to unlock their stories"));
}

void SurvivorStoriesController::FillDropDown() {
    if (!sortDropDown) {
        return;
    }
    sortDropDown->InitDropDown();
    sortDropDown->onClickReturnsIndex = true;
    Engine::Ref<SurvivorStoriesController> self(this);
    // The drop-down holds this callback for later taps, so it captures a Ref and checks it instead
    // of relying on the screen still being there.
    sortDropDown->onSelectIndex = [self](int index) {
        if (self) {
            self->OnClickSortType(index);
        }
    };
    sortDropDown->ResetDropDownData();
    static constexpr const char* kKeys[] = {"Name", "Stars", "Difficulty", "DateUnlocked", "Newest"};
    for (int i = 0; i < 5; ++i) {
        // The loop index serves as item index, key position and SortType value at once, and
        // OnClickSortType casts it back. A new sort type therefore needs its key at the matching
        // place, a higher loop limit here and a higher clamp there.
        sortDropDown->DefineDropDownDataItem(i, kKeys[i], OrvLocalization::Get(SortName(SortType(i))), "",
                                             SortType(i) == mSortType, 0, false, false);
    }
    sortDropDown->UpdateButtonDisplay(false);
}

// The steps depend on each other: the stars are updated in the cell, Populate copies them into the
// tile, and Arrange sorts by those copies.
void SurvivorStoriesController::Refresh() {
    for (const auto& tile : storyTiles) {
        if (!tile || !tile->cell || !tile->league) {
            continue;
        }
        // The stars may have moved since the list was made (a story played in between).
        CircuitTileCell::GetStarProgress(*tile->cell, false);
        // With the filter on, stories whose boss is defeated are switched off. A story without a
        // progress entry keeps its present visibility; with the filter off every tile is switched
        // on again.
        if (mFilterCompleted) {
            if (const StarProgress* stars = tile->cell->GetLeagueProgress(0, tile->league->ID())) {
                tile->gameObject()->SetActive(!stars->BossDefeated);
            }
        } else {
            tile->gameObject()->SetActive(true);
        }
    }
    int playable = 0;
    for (const auto& tile : storyTiles) {
        if (!tile) {
            continue;
        }
        tile->Populate(nullptr);
        playable += tile->league && tile->league->IsLeaguePlayable() ? 1 : 0;
    }
    // The total counts all tiles, including those the filter has hidden, so switching the filter
    // does not change it.
    UIUtils::SetText(countText, std::to_string(playable) + " / " + std::to_string(storyTiles.size()));
    // The filter and the new stars may change the order and the divider.
    Arrange();
    DrawSortArrow();
    // A story cleared since the last visit is brought into view and shows its completed look, once.
    QFPVEProgressionData* progress = Progress();
    const auto pending = progress ? progress->GetUnlockFeature(kClearedKey) : std::nullopt;
    // The record stays in the save until the tween starts, that is, through the whole scroll. The
    // playingCleared flag keeps another Refresh in that time from starting a second routine for
    // the same story.
    if (!pending || pending->empty() || playingCleared) {
        return;
    }
    for (const auto& tile : storyTiles) {
        if (tile && tile->league && tile->league->ID() == *pending) {
            StartRoutine(ClearedStoryRoutine(tile));
            break;
        }
    }
}

Engine::Routine SurvivorStoriesController::ClearedStoryRoutine(Engine::Ref<SurvivorStoriesTileScript> tile) {
    playingCleared = true;
    // The routine stops with its object (the screen switched off); its frame is destroyed then, and
    // the flag must not stay set or no later cleared story would ever play on this screen.
    struct ClearFlag {
        // A Ref, because the frame may be destroyed together with the screen; the destructor then
        // finds it empty and leaves the flag alone. On a normal finish it clears the flag just the
        // same.
        Engine::Ref<SurvivorStoriesController> screen;
        ~ClearFlag() {
            if (screen) {
                screen->playingCleared = false;
            }
        }
    } clearFlag{Engine::Ref<SurvivorStoriesController>(this)};
    if (scrollView && tile) {
        co_await ScrollRectAutoScroll::AutoScrollToWorldPosition(scrollView.Get(), tile->transform()->position(), 1.0f,
                                                                 Engine::EaseType::easeInSine);
    }
    // Tested again because the tile may have been destroyed while the scroll was awaited.
    if (tile) {
        const std::string id = tile->league ? tile->league->ID() : std::string();
        // Shared: the tween may end after this routine was stopped and its frame destroyed.
        auto finished = std::make_shared<bool>(false);
        tile->PlayCompleteTween([finished] { *finished = true; });
        // Also ends when the tile goes away, since the callback might then never come and the flag
        // would stay set.
        while (!*finished && tile) {
            co_await Engine::NextFrame{};
        }
        Engine::Journey::Log("stories cleared " + id);
    }
}

// Sorts the tiles in place, then stacks the visible ones from the top. For three playable stories
// and a locked one, y goes to -570, the divider is centred at -590, y drops to -630 and the locked
// tile is centred at -725.
void SurvivorStoriesController::Arrange() {
    // The lambda captures nothing, so it depends on mSortType and mReverseSort being static; all
    // instances share them. Stable sorting keeps tiles with equal values in the order they already
    // had.
    std::stable_sort(storyTiles.begin(), storyTiles.end(), [](const auto& a, const auto& b) {
        return a && b && Before(*a, *b, mSortType, mReverseSort);
    });
    float y = 0;
    bool lockedSeen = false;
    for (const auto& tile : storyTiles) {
        if (!tile || !tile->gameObject()->activeSelf()) {
            continue;
        }
        // The divider goes between the playable stories and the first locked one.
        if (!tile->unlocked && !lockedSeen) {
            lockedSeen = true;
            if (goDivider) {
                // The divider is 40 high and centred 20 below y, while 60 is reserved for it, so
                // 20 stays free before the next row.
                goDivider->transform()->SetLocalPosition({0, y - 20, 0});
            }
            y -= 60;
        }
        // Positions are tile centres, so the first one sits at -95 and the next at -285.
        tile->transform()->SetLocalPosition({0, y - kTileHeight * 0.5f, 0});
        y -= kTileHeight;
    }
    bool anyLocked = false;
    for (const auto& tile : storyTiles) {
        anyLocked = anyLocked || (tile && !tile->unlocked);
    }
    UIUtils::SetShown(goDivider, anyLocked);
    if (listRoot) {
        if (auto* content = dynamic_cast<Engine::RectTransform*>(listRoot->transform())) {
            // The content is never shorter than the window. Four rows and a divider take 820, so
            // the height stays 1020; six rows and a divider take 1200 and can be scrolled.
            content->SetSizeDelta({content->sizeDelta().x, std::max(-y, kViewportHeight)});
        }
    }
}

void SurvivorStoriesController::DrawSortArrow() {
    if (sortArrow) {
        const Engine::Vector3 scale = sortArrow->transform()->localScale();
        // Flips the arrow by the sign of its y scale: 1 when reversed, -1 otherwise. The other two
        // axes keep their values.
        sortArrow->transform()->SetLocalScale({scale.x, mReverseSort ? 1.0f : -1.0f, scale.z});
    }
}

void SurvivorStoriesController::OnClickSortType(int index) {
    // Keeps the cast within the five sort types: -1 becomes 0 and 7 becomes 4.
    mSortType = SortType(std::clamp(index, 0, 4));
    DrawSortArrow();
    Arrange();
}

void SurvivorStoriesController::OnClickSortReverseButton() {
    mReverseSort = !mReverseSort;
    DrawSortArrow();
    OnClickSortType(int(mSortType));
}

void SurvivorStoriesController::OnClickFilterButton() {
    mFilterCompleted = !mFilterCompleted;
    UIUtils::SetShown(filterSelected, mFilterCompleted);
    OnClickSortType(int(mSortType));
    // Needed after the flag changes, because only Refresh switches tiles on and off by it; its own
    // Arrange then closes the gaps.
    Refresh();
}

// ---- one story's progress -------------------------------------------------------------------------

namespace {

// Here the check mark is a child of the completed line, so showing or hiding completeRoot handles
// both, unlike on the list's tile, where they are switched separately.
Engine::GameObject* BuildProgressScreen() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("SurvivorStoryProgress", 7);
    Paint(Fill("Background", root->transform()), Engine::Color(0, 0, 0, 0.6f));
    auto* screen = root->AddComponent<SurvivorStoryProgressController>();
    Engine::GameObject* panel = Box("Panel", root->transform(), {0, 0}, {760, 560});
    Paint(panel, Engine::Color(0.16f, 0.2f, 0.3f));
    Engine::Transform* p = panel->transform();
    KeyLabel(Box("Title", p, {0, 220}, {700, 70}), "!!STORY_PROGRESS_TITLE", 38);
    screen->progressText.Reset(BlankText("Progress", p, {0, 130}, {400, 60}, 34));
    Engine::GameObject* preview = Box("RewardPreview", p, {0, -10}, {400, 140});
    preview->AddComponent<Engine::Button>()->onClick.AddPersistentListener(screen, "OnClickRewardPreview");
    screen->rewardPreview.Reset(preview);
    Engine::GameObject* complete = Box("CompleteRoot", p, {0, -130}, {400, 60});
    KeyLabel(complete, "!!STORY_COMPLETE", 30);
    screen->completeRoot.Reset(complete);
    screen->checkMark.Reset(Box("Check", complete->transform(), {180, 0}, {50, 50}));
    Paint(screen->checkMark.Get(), Engine::Color(0.3f, 0.8f, 0.4f))->raycastTarget = false;
    screen->introTween.Reset(Fade(panel, root->transform(), "IntroTween", true, 0.25f, false));
    screen->rewardCollectedTween.Reset(Fade(complete, root->transform(), "RewardCollectedTween", true, 0.6f, false));
    KeyButton("Back", p, {0, -230}, {200, 70}, "!!BUTTON_BACK", screen, "Back");
    return root;
}

} // namespace

void SurvivorStoryProgressController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildProgressScreen);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

Engine::Routine SurvivorStoryProgressController::PushRoutine(InfoPtr info) {
    // A missing story is logged but does not stop the push: the screen then opens with "0 / 0", an
    // empty preview and no completed line.
    leagueData = info ? info->TryGet<LeagueData*>(infoLeagueData) : nullptr;
    if (!leagueData) {
        Engine::Debug::LogWarning("story progress opened without a story");
    }
    Populate();
    co_await UIScreen::PushRoutine(std::move(info));
}

// Sets the story directly, without a push and its info, and plays the intro itself.
void SurvivorStoryProgressController::Init(LeagueData* league) {
    leagueData = league;
    Populate();
    if (introTween) {
        introTween->Play(true);
    }
}

// Can be called repeatedly: the counts restart from 0 and FillPreview clears its old tiles first,
// so nothing of an earlier story remains.
void SurvivorStoryProgressController::Populate() {
    currentStars = totalStars = 0;
    if (leagueData) {
        // A temporary cell that exists only to receive the star counts; the list's own cells are
        // not touched.
        CircuitTileCell cell;
        cell.League = leagueData;
        CircuitTileCell::GetStarProgress(cell, false);
        currentStars = cell.Progress.CurrentStars;
        totalStars = cell.Progress.TotalStars;
    }
    UIUtils::SetText(progressText, std::to_string(currentStars) + " / " + std::to_string(totalStars));
    SurvivorStoryReward::FillPreview(rewardPreview.Get(), leagueData);
    UpdateWeaponPreviewState();
}

// Shows the completed line once the story is complete and its collected record is gone. The key
// differs from the list's cleared key, so each screen plays its own tween once.
void SurvivorStoryProgressController::UpdateWeaponPreviewState() {
    QFPVEProgressionData* progress = Progress();
    const auto pending = progress ? progress->GetUnlockFeature(kCollectedKey) : std::nullopt;
    const bool waiting = pending && leagueData && *pending == leagueData->ID();
    UIUtils::SetShown(completeRoot, leagueData && progress && progress->IsLeagueComplete(0, leagueData) && !waiting);
}

void SurvivorStoryProgressController::PlayRewardCollectedTween() {
    if (QFPVEProgressionData* progress = Progress(); progress && leagueData) {
        // Removed first, as UpdateWeaponPreviewState would otherwise still find the record and
        // hide the completed line when the tween ends.
        progress->RemoveUnlockFeature(kCollectedKey, leagueData->ID());
    }
    if (!rewardCollectedTween) {
        UpdateWeaponPreviewState();
        return;
    }
    // Switched on ahead of the fade, because the waiting record had kept it hidden. The callback
    // then sets it by the real state, so a story that is not complete loses the line again.
    UIUtils::SetShown(completeRoot, true);
    Engine::Ref<SurvivorStoryProgressController> self(this);
    rewardCollectedTween->PlayWithCallback(
        [self] {
            if (self) {
                self->UpdateWeaponPreviewState();
            }
        },
        true);
}

void SurvivorStoryProgressController::OnClickRewardPreview() {
    SurvivorStoryReward::ShowPreviewTooltip(rewardPreview.Get(), leagueData);
}
