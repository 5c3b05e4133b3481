/*
 * Fills and drives the three tiles of the world tab. Populate draws everything at once from data
 * already held, then a routine asks the server for what is missing and redraws the PVP tile if
 * that worked. The tournament lives in PVPHubController and the player's record in KQMultiplayer,
 * so both outlast this screen and a later opening can skip the requests. Update keeps the time
 * left, the rank points' visibility and the PVP lock current on every frame. Taps that queue a
 * screen set SelectActivated, which blocks further taps until the tab loses focus or is populated
 * again.
 */
#include "events/playhub/PlayWorldTabScreen.h"

#include <memory>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/screens/SurvivorStoriesController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "session/player/QFPVEProgressionData.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/calendar/LiveEventAdvertisementTileScript.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPRequests.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "navigation/HomeHooks.h"
#include "navigation/BottomMenuController.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/screens/UIManager.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::OrvLocalization;

// A null image or an absent resource manager leaves the picture as it was, so callers need no
// checks of their own.
void LoadArt(const std::string& path, Engine::Image* image) {
    if (image && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image);
    }
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Null until the player's session object exists; each caller has to decide what a missing profile
// means.
QFPlayerData* PlayerProfile() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

} // namespace

void PlayWorldTabScreen::Populate(UIScreen::InfoPtr) {
    // Taken over before the PVP tile is filled, because RefreshPVP looks at this entry to decide
    // whether a tournament has to be fetched at all.
    if (OrvCore::KQMultiplayer* bus = PVPRequests::Bus()) {
        PVPHubController::Instance().ActiveTournament = bus->lastActiveTournamentEntry;
    }
    // Releases the tap latch, in case an earlier tap set it and the tab is now being opened again.
    SelectActivated = false;
    PopulatePVP(true);
    PopulatePVE();
    SetSurvivorStoriesProgression();
    SetPVPBadge();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_battle_hub", "", "");
    }
    Engine::Journey::Log("playhub tab world");
}

void PlayWorldTabScreen::SetPVPBadge() {
    if (StackSpawners.size() > 2 && StackSpawners[2]) {
        // The size of the count is dropped on purpose of display: counts of 1 and 7 both pass -1,
        // and a count of 0 passes 0, so the badge tells whether something waits and not how much.
        StackSpawners[2]->SetCount(StackCountManager::Instance().Get(StackCountType::Stack_PVP) > 0 ? -1 : 0, false);
    }
}

// Called on each frame by Update, so it has to be cheap and repeatable. The SEEN_UNLOCKED_PVP mark
// is what keeps the unlock from being reported on every one of those frames.
void PlayWorldTabScreen::RefreshPVPLock() {
    const bool unlocked = BottomMenuController::IsMenuUnlocked(MenuType::PVPHub);
    if (LockedOverlayObj) {
        LockedOverlayObj->SetActive(!unlocked);
    }
    QFPlayerData* player = PlayerProfile();
    if (unlocked && player && !player->IsExperienced(SEEN_UNLOCKED_PVP)) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackPvPAction("unlock", "");
        }
        // The mark is set whether or not analytics was present, so the branch is not entered again
        // for this player.
        player->SetExperience(SEEN_UNLOCKED_PVP);
        Engine::Journey::Log("playhub pvp unlock");
    }
}

// With serverRefresh true it also starts the server routine and the badge subscription. RefreshPVP
// calls back with false; passing true there would start another refresh from the end of each one.
void PlayWorldTabScreen::PopulatePVP(bool serverRefresh) {
    RefreshPVPLock();
    SetText(PvPTournamentName, OrvLocalization::Get("!!MODE_PVP"));
    if (NotorietyDisplayObject) {
        // Hidden for now; the next Update decides from the tutorial and the tournament whether the
        // points may show.
        NotorietyDisplayObject->SetActive(false);
    }
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    // Without a record the text is "0", and the redraw after the server's answer replaces it.
    SetText(NotorietyAmountText, std::to_string(record ? record->rankpoint : 0));
    LoadArt("UI/PVPLeague/Event_Tile_PVP_1", PvPTournamentArt.Get());
    if (serverRefresh) {
        StartRoutine(RefreshPVP(), "RefreshPVP");
        // The badge follows the PVP count for as long as the tab is open.
        if (!pvpBadgeToken_) {
            // The subscription can outlive the tab's object, so the callback goes through a
            // reference it can test. A token of 0 means not subscribed, which stops repeated
            // openings from adding a second callback.
            Engine::Ref<PlayWorldTabScreen> self(this);
            pvpBadgeToken_ =
                StackCountManager::Instance().SubscribeToChanged(StackCountType::Stack_PVP, [self](int) {
                    if (self) {
                        self->SetPVPBadge();
                    }
                });
        }
    }
}

void PlayWorldTabScreen::OnDestroy() {
    // The manager is asked for only if it still exists, since at shutdown it may be gone before
    // this tab.
    if (pvpBadgeToken_ && StackCountManager::HasInstance()) {
        StackCountManager::Instance().UnsubscribeFromChanged(StackCountType::Stack_PVP, pvpBadgeToken_);
    }
    pvpBadgeToken_ = 0;
    UITabScreen::OnDestroy();
}

// Brings the tournament and the player's record up to date, one after the other, waiting a frame
// at a time. A request is made only for what is missing or over, so with both in hand the routine
// goes straight to the redraw.
Engine::Routine PlayWorldTabScreen::RefreshPVP() {
    if (IsBlockingCall) {
        co_return;
    }
    // The bus is looked up anew on each pass, so the wait also ends when the bus goes away.
    while (PVPRequests::Bus() && PVPRequests::Bus()->IsBlocked()) {
        co_await Engine::NextFrame{};
    }
    Session* session = PVPRequests::LiveSession();
    // Leaves before IsBlockingCall is set, so a start without a session does not bar the next
    // attempt.
    if (!session) {
        co_return;
    }
    IsBlockingCall = true;
    // The tab may be destroyed during any wait below. After each one this reference is tested
    // before a member is touched, and the routine ends if the tab is gone.
    Engine::Ref<PlayWorldTabScreen> self(this);
    // Shared with the callbacks, because an answer can arrive after this routine has ended and
    // must still have somewhere to write. It is 0 while waiting and 1 once answered.
    auto done = std::make_shared<int>(0);
    const auto& active = PVPHubController::Instance().ActiveTournament;
    // A tournament with 3600 seconds left is kept and the fetch is skipped; one with 0 or fewer
    // counts as over and is fetched again, like a missing one.
    if (!active || PVPHubController::SecondsUntilTournamentEnd(active.get()) <= 0) {
        // The reply's success flag is ignored, as the result is read from the bus afterwards and
        // checked for null before the redraw.
        LiveEventAdvertisementTileScript::GetPvPTournamentEvent([done](bool, const Engine::Json::Object*) { *done = 1; });
        while (*done == 0) {
            co_await Engine::NextFrame{};
            if (!self) {
                co_return;
            }
        }
        if (OrvCore::KQMultiplayer* bus = PVPRequests::Bus()) {
            PVPHubController::Instance().ActiveTournament = bus->lastActiveTournamentEntry;
        }
    }
    bool success = true;
    if (!OrvCore::KQMultiplayer::lastTournamentPlayerData) {
        *done = 0;
        // The flag before this was put back to 0, since the first fetch may have left it at 1 and
        // the wait would then end at once. This second value carries the outcome, which the flag
        // alone does not tell.
        auto ok = std::make_shared<bool>(false);
        Multiplayer::Multiplayer::ExecuteBlockingGetPVPData(
            *session, [done, ok](bool reply, const Engine::Json::Object*) {
                *ok = reply;
                *done = 1;
            },
            [] { return true; });
        while (*done == 0) {
            co_await Engine::NextFrame{};
            if (!self) {
                co_return;
            }
        }
        success = *ok;
    }
    // Redraws only with both pieces present; after a failed request the tile keeps what Populate
    // drew.
    if (success && PVPHubController::Instance().ActiveTournament && OrvCore::KQMultiplayer::lastTournamentPlayerData) {
        PopulatePVP(false);
    }
    IsBlockingCall = false;
}

void PlayWorldTabScreen::PopulatePVE() {
    // The first meta tutorial leads the player elsewhere: the campaign tile takes no tap meanwhile.
    if (PVEMainButton && TutorialHooks::IsBlockActive("Meta1")) {
        // Only the button goes; the picture and the progress text stay. Clearing the reference
        // makes later calls skip this step, and nothing in this class builds the button again.
        Engine::Object::DestroyImmediate(PVEMainButton.Get());
        PVEMainButton.Reset(nullptr);
    }
    const LeagueData* league = mQuickNavQuest ? mQuickNavQuest->League() : nullptr;
    // The stock picture covers three cases: no quick-navigation quest, a quest without a league,
    // and a league without a texture of its own.
    LoadArt(league && !league->BookTexture.empty() ? league->BookTexture : std::string("UI/EventLogos/Event_Tile_PVE_1"),
            PVETileImage.Get());
    // The completed and total quests of the league the player has reached in the first league
    // of the simple campaign line.
    int total = 0, completed = 0;
    // When no progress or no league data is available both numbers stay 0 and the tile reads "0 /
    // 0".
    if (ModeSelectPVEController::PlayerProgress() && LeagueDataManager::HasInstance()) {
        QFPVEProgressionData& progress = *ModeSelectPVEController::PlayerProgress();
        const LeagueData* line =
            LeagueDataManager::Instance().Find([](const LeagueData& row) { return row.QuestLine == QuestLineEnum::PVESimple; });
        const QuestData* furthest = progress.FindFurthestQuest(line);
        if (const LeagueData* current = furthest ? furthest->League() : nullptr) {
            // Fills both numbers by reference, the total first, whereas the text below puts the
            // completed quests first: 12 done of 20 reads "12 / 20".
            progress.GetLeagueQuestCompletedRate(0, current, total, completed);
        }
    }
    SetText(CompRateRoadStarsText, std::to_string(completed) + " / " + std::to_string(total));
}

void PlayWorldTabScreen::SetSurvivorStoriesProgression() {
    LoadArt("UI/Misc/SurvivorStories_Banner", SurvivorTileImage.Get());
    const auto stories = LeagueDataManager::GetSurvivorStoriesProgression();
    std::string requirement;
    QFPlayerData* player = PlayerProfile();
    // With no profile the stories count as unlocked and the requirement stays empty; otherwise the
    // call also writes the requirement text shown on the shade.
    const bool unlocked = !player || player->IsFeatureUnlocked(MenuType::PVECharacterStories, requirement);
    int stars = 0, total = 0, playable = 0;
    bool fresh = false;
    for (const auto& story : stories) {
        // Stars are summed over all stories, locked or not, while the playable count and the "!"
        // badge need the feature unlocked. With five stories of which three are playable, the
        // subtitle's progress is "3 / 5"; while locked it is "0 / 5".
        stars += story->Progress.CurrentStars;
        total += story->Progress.TotalStars;
        if (unlocked && story->League && story->League->IsLeaguePlayable()) {
            ++playable;
            fresh = fresh || (story->Progress.NeverPlayed && story->League->IsNewSurvivorStory());
        }
    }
    SetText(val_SurvivorStarCount, std::to_string(stars) + " / " + std::to_string(total));
    if (val_SurvivorTitle) {
        SetText(val_SurvivorTitle, OrvLocalization::Get("!!NAV_TITLE_SURVIVOR_STORIES"));
        std::string subtitle = OrvLocalization::Get("!!SURVIVOR_STORY_UNLOCK_STATE");
        const std::string progress = std::to_string(playable) + " / " + std::to_string(stories.size());
        // The placeholder is looked for first, so a translation that lacks it is shown unchanged.
        if (const auto at = subtitle.find("<progress>"); at != std::string::npos) {
            subtitle.replace(at, std::string("<progress>").size(), progress);
        }
        SetText(val_SurvivorSubtitle, subtitle);
    }
    if (SurvivorLockedGroup) {
        SurvivorLockedGroup->SetActive(!unlocked);
    }
    SetText(val_SurvivorRequirement, requirement);
    if (StackSpawners.size() > 1 && StackSpawners[1]) {
        if (fresh) {
            StackSpawners[1]->SetCountString("!", false);
        } else {
            StackSpawners[1]->SetCount(0, false);
        }
    }
}

void PlayWorldTabScreen::Update() {
    const auto& active = PVPHubController::Instance().ActiveTournament;
    if (active && PvPTournamentTimer) {
        const int seconds = PVPHubController::SecondsUntilTournamentEnd(active.get());
        // Below one second the ended text replaces the countdown, so zero and negative values are
        // not formatted as a time.
        PvPTournamentTimer->SetText(seconds < 1 ? OrvLocalization::Get("!!ENDED")
                                                : PlayerInfoScript::BuildSeasonDaysString(seconds));
    }
    const bool shown = TutorialHooks::IsFTUEComplete() && active;
    if (TimerBlade) {
        TimerBlade->SetActive(shown);
    }
    if (NotorietyDisplayObject) {
        // With a blade the points follow it and need a running entry; in a layout without one, the
        // finished tutorial is enough.
        NotorietyDisplayObject->SetActive(TimerBlade ? shown : TutorialHooks::IsFTUEComplete());
    }
    // Polled here so that PVP opening while the tab is on screen lifts the shade without a new
    // Populate.
    RefreshPVPLock();
}

void PlayWorldTabScreen::OnClickPVP() {
    if (SelectActivated) {
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackPvPAction("open", "");
    }
    // Through the PVP entry rather than a bare bottom-menu change to PVPHub: the bottom menu would
    // queue "frontEnd_pvp_hub" as a plain screen, without the tournament fetch, the defence sent,
    // the join and the record that the hub reads, so it would open empty. The entry is the one the
    // top bar's PVP button and the PVP links take; it shows the locked notice the same way.
    PVPHubController::Instance().OnClickRivalries(MenuType::PVPHub);
}

void PlayWorldTabScreen::OnClickQuickNav() {
    LeagueData* league = mQuickNavQuest ? mQuickNavQuest->League() : nullptr;
    // A league that has ended since the quest was chosen makes the tap do nothing.
    if (!league || !LeagueDataManager::IsLeagueActive(league)) {
        return;
    }
    if (QFPVEProgressionData* progress = ModeSelectPVEController::PlayerProgress()) {
        progress->ClearAllUnlockFeatures();
    }
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        home->OpenMapWithCoRoutine(mQuickNavQuest);
    }
}

void PlayWorldTabScreen::OnClickPVE() {
    // The manager is checked before the latch is set; the other way round, a tap without a manager
    // would lock the tile with no screen to show for it.
    if (SelectActivated || !UIManager::HasInstance()) {
        return;
    }
    SelectActivated = true;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The key is set even without a quest, holding a null of the type LeagueData pointer, so the
    // receiver finds the entry with the type it has in the other case.
    info->Set("focusLeague", mQuickNavQuest ? mQuickNavQuest->League() : static_cast<LeagueData*>(nullptr));
    UIManager::Instance()->QueuePush(ModeSelectPVEController::kShortName, info);
}

void PlayWorldTabScreen::OnClickSurvivorStories() {
    if (SelectActivated) {
        return;
    }
    // The locked path returns before the latch is set, so the player can tap again after the
    // notice.
    if (!BottomMenuController::IsMenuUnlocked(MenuType::PVECharacterStories)) {
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(MenuType::PVECharacterStories);
        }
        return;
    }
    SelectActivated = true;
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set("focusLeague", mQuickNavQuest ? mQuickNavQuest->League() : static_cast<LeagueData*>(nullptr));
        UIManager::Instance()->QueuePush(SurvivorStoriesController::kShortName, info);
    }
}
