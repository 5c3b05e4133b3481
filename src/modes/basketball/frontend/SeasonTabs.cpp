/*
 * Fills the standings and calendar tabs of the season screen from the current season's league, the
 * player's saved progress and the favourite team. Standings are rebuilt on opening and on each
 * change of sub-tab: SwitchSubTab records the new tab, plays a closing tween, repopulates and
 * plays the opening one. The calendar turns the league's quests into a list of cells in one
 * ordered pass and hands it to the scroller controller, whose callbacks fill the tiles. Both tabs
 * finish by scrolling to the row that matters to the player, through the shared helpers at the
 * top. Progress and several manager singletons may be absent, so the methods test for them and
 * stop early.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueRewardDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestStarRequirement.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "teams/QuestTeamMatchupFeature.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"
#include "ui/lists/ScrollRectHelpers.h"

namespace {

// The category type asked of each record's team; the row it gives is compared by pointer with the
// conference found for the tab.
constexpr const char* kConferenceType = "Conference";

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// bytes outside ASCII can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A substring test that ignores case, not a whole-word match: an id such as "conf_WESTERN_1"
// contains "Western".
bool ContainsWord(const std::string& id, const std::string& word) {
    return Lower(id).find(Lower(word)) != std::string::npos;
}

// Any tab but Western gives "Eastern", Playoffs included, so the result is meaningful just for the
// two conference tabs.
const char* TabName(PlayStandingsTabScreen::ConferenceTab tab) {
    return tab == PlayStandingsTabScreen::ConferenceTab::Western ? "Western" : "Eastern";
}

// Gives null when the player info singleton does not exist yet; callers must test the result
// before reading SaveData.
PlayerInfoScript* Info() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

// The result is empty when there is no player info or player data, and Populate then skips the
// team lookup.
std::string FavouriteTeamID() {
    const PlayerInfoScript* info = Info();
    return info && info->SaveData.PlayerData ? info->SaveData.PlayerData->FavoriteCharacterCategoryId.value_or("")
                                             : std::string();
}

// Division clamped to 0..1. A zero denominator gives 1 for a positive numerator and 0 otherwise,
// so no infinity or NaN reaches the scroll position.
float Fraction(float numerator, float denominator) {
    if (denominator == 0) {
        return numerator > 0 ? 1.0f : 0.0f;
    }
    return std::clamp(numerator / denominator, 0.0f, 1.0f);
}

// The fraction is measured from the top of the list, while a normalized vertical position of 1 is
// the top, hence the 1 - fraction: 0.25 down the list becomes position 0.75. The scroll starts
// from the view's present position, so a caller that wants another start must set it first.
void AutoScroll(Engine::ScrollRect* scroll, float fraction, float delay) {
    if (!scroll) {
        return;
    }
    // Without content the height is 0, and ScrollSeconds then gives its minimum of 0.2 seconds.
    const float height = scroll->content() ? scroll->content()->rect().height : 0.0f;
    PercentageAutoScroller::CreateAutoScroll(scroll, true, 1 - fraction, scroll->verticalNormalizedPosition(),
                                             PlayStandingsTabScreen::ScrollSeconds(fraction, height), delay, true);
}

} // namespace

// ---- standings --------------------------------------------------------------------------------------

PlayStandingsTabScreen::ConferenceTab PlayStandingsTabScreen::TabForConference(const std::string& conferenceID) {
    // Any id that does not contain "Western" falls to Eastern, an empty one included.
    return ContainsWord(conferenceID, "Western") ? ConferenceTab::Western : ConferenceTab::Eastern;
}

float PlayStandingsTabScreen::ScrollFraction(int row, int rows, float firstRows) {
    // Aims the middle of the row (row + 0.5) at the middle of the view, firstRows being half of
    // what the view shows. Row 9 of 15 gives (9.5 - 4.1) / (15 - 8.2) = 5.4 / 6.8, about 0.79; row
    // 2 gives a negative value, which clamps to 0, the top.
    return Fraction(float(row) + 0.5f - firstRows, float(rows) - 2 * firstRows);
}

float PlayStandingsTabScreen::ScrollSeconds(float fraction, float contentHeight) {
    // Longer trips take longer, at 0.2 seconds per 1000 units: half of a 3000-unit list takes 0.3
    // seconds, and the limits keep the scroll between 0.2 and 2 seconds.
    return std::clamp(fraction * contentHeight / 1000.0f * 0.2f, 0.2f, 2.0f);
}

// Prepares the parts that outlive a single Populate: the row template is hidden, since its copies
// are the rows shown, and the sub-tab bar is wired to SwitchSubTab.
void PlayStandingsTabScreen::Setup() {
    if (standingsPrefab) {
        standingsPrefab->gameObject()->SetActive(false);
    }
    // The bar's buttons switch the sub-tab by their position (Eastern, Western, Playoffs).
    if (subTabs) {
        Engine::Ref<PlayStandingsTabScreen> self(this);
        subTabs->onIndexedAction = [self](int index) {
            // The index is cast straight to ConferenceTab, so values outside 0..2 are dropped
            // first. The captured reference is tested because the bar may call back after the
            // screen is gone.
            if (self && index >= 0 && index <= int(ConferenceTab::Playoffs)) {
                self->SwitchSubTab(ConferenceTab(index));
            }
        };
    }
}

// Opens on the conference of the favourite team, or on Eastern when there is no favourite, its id
// is unknown or none of its parent categories is a conference. The tab is chosen before anything
// is filled because PopulateConference reads conferenceTab.
void PlayStandingsTabScreen::Populate(UIScreen::InfoPtr) {
    conferenceTab = ConferenceTab::Eastern;
    const std::string favourite = FavouriteTeamID();
    if (const CharacterCategoryData* team =
            favourite.empty() ? nullptr : CharacterCategoryDataManager::Instance().GetData(favourite, true)) {
        for (const CharacterCategoryData* parent : team->GetParentCategories(false)) {
            // The first conference among the parents decides; later ones are not looked at.
            if (parent && parent->Category() == Link_Category::Conference) {
                conferenceTab = TabForConference(parent->ID());
                break;
            }
        }
    }
    if (subTabs) {
        subTabs->SetDefaultOnTab(int(conferenceTab));
        // The button shown on is the selected one: a tap on it changes nothing.
        subTabs->lastKnownSelectedTabIndex = int(conferenceTab);
    }
    PopulateConference();
    PopulateConferenceReward();
}

// The conference and playoff parts are exclusive: one group is shown exactly when the other is
// hidden.
void PlayStandingsTabScreen::ToggleTabObjects(bool isConference) {
    for (const auto& part : conferenceObjs) {
        if (part) {
            part->SetActive(isConference);
        }
    }
    for (const auto& part : playoffObjs) {
        if (part) {
            part->SetActive(!isConference);
        }
    }
}

// Builds the table for the conference in conferenceTab: it gets the win-loss records of the
// league's teams, keeps those of the conference and writes them into pooled row tiles. Ranks are
// positions within the kept rows, so they rely on the order in which the records arrive.
void PlayStandingsTabScreen::PopulateConference() {
    // Done before the early return, so the right group of objects shows even when there is no
    // season to fill it with.
    ToggleTabObjects(true);
    const SportsQuestData* quest = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    const LeagueData* league = quest ? quest->League() : nullptr;
    PlayerInfoScript* info = Info();
    if (!league || !info || !Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance()) {
        return;
    }
    const int difficulty = quest->Difficulty();
    int total = 0;
    int completed = 0;
    info->SaveData.PVEProgressionData.GetLeagueQuestCompletedRate(difficulty, league, total, completed);
    // One flag per game of the league, true when the player earned at least one star: star counts
    // 3, 0, 1 become true, false, true.
    std::vector<bool> wins;
    for (const int stars : info->SaveData.PVEProgressionData.GetLeagueStarCounts(difficulty, league)) {
        wins.push_back(stars > 0);
    }
    // The records for the table are computed from these bits together with the player's own
    // results and the number of completed games.
    const int bits = Orv::GameFeatures::QuestTeamMatchupFeature::Instance()->GetOrCreateWinnerBits(league->ID());
    const std::string name = TabName(conferenceTab);
    const CharacterCategoryData* conference = CharacterCategoryDataManager::Instance().Find(
        [&name](const CharacterCategoryData& row) {
            return row.Category() == Link_Category::Conference && ContainsWord(row.ID(), name);
        });
    // A missing conference is logged but does not stop the table: the filter below is then off and
    // teams of both conferences are listed.
    if (!conference) {
        Engine::Debug::LogError(std::string("DATA ERROR: conference is missing for tab: ") + name);
    }
    const std::string playerTeam = FavouriteTeamID();
    const auto records =
        QuestTeamMatchupDataManager::Instance().GetTeamWinLossRecords(league->ID(), playerTeam, completed, &wins, bits);
    std::size_t row = 0;
    int highlighted = -1;
    std::string line = "basketball standings " + name;
    for (const auto& record : records) {
        const CharacterCategoryData* own = record.GetTeamCategory(kConferenceType);
        if (conference && own != conference) {
            continue;
        }
        // Rows are created on demand and kept for later calls. The template is inactive, so a copy
        // must be switched on.
        if (row >= standingsRankTeamTileScripts.size() && standingsPrefab && standingsGrid) {
            Engine::GameObject* copy = Engine::Instantiate(standingsPrefab->gameObject(), standingsGrid.Get());
            copy->SetActive(true);
            standingsRankTeamTileScripts.emplace_back(copy->GetComponent<StandingsRankTeamTile>());
        }
        const std::string teamID = record.team ? record.team->ID() : std::string();
        if (row < standingsRankTeamTileScripts.size() && standingsRankTeamTileScripts[row]) {
            StandingsRankTeamTile* tile = standingsRankTeamTileScripts[row].Get();
            // A tile reused from an earlier call may have been hidden by the loop at the end, so
            // it is shown again here.
            tile->gameObject()->SetActive(true);
            tile->Populate(int(row) + 1, record.team ? record.team->Name() : std::string(),
                           record.team ? record.team->LogoTexture() : std::string(), record.wins, record.losses,
                           teamID == playerTeam);
        }
        if (teamID == playerTeam) {
            highlighted = int(row);
        }
        line += " " + std::to_string(row + 1) + ":" + teamID + ":" + std::to_string(record.wins) + "-" +
                std::to_string(record.losses);
        // Counts the teams kept, not the records read: with records of an Eastern, a Western and
        // an Eastern team, the second Eastern team gets rank 2 on the Eastern tab.
        ++row;
    }
    // Hides tiles left over from a longer table: after 15 rows, a table of 14 hides the last tile.
    for (std::size_t i = row; i < standingsRankTeamTileScripts.size(); ++i) {
        if (standingsRankTeamTileScripts[i]) {
            standingsRankTeamTileScripts[i]->gameObject()->SetActive(false);
        }
    }
    Engine::Journey::Log(line);
    if (standingsScroller) {
        // Jumps to the top first, because AutoScroll takes the present position as its start.
        // Without a highlighted row the list stays there.
        standingsScroller->SetVerticalNormalizedPosition(1);
        if (highlighted >= 0) {
            AutoScroll(standingsScroller.Get(), ScrollFraction(highlighted, int(row)), 0);
        }
    }
}

// Fills the reward track with the league's tiers for the season's difficulty. Without a reward row
// for it the track is left as it was.
void PlayStandingsTabScreen::PopulateConferenceReward() {
    const SportsQuestData* quest = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    const LeagueData* league = quest ? quest->League() : nullptr;
    PlayerInfoScript* info = Info();
    const LeagueRewardData* row = league ? league->GetLeagueRewardData(quest->Difficulty()) : nullptr;
    if (!row || !info || !conferenceRewardsTile) {
        return;
    }
    // The two lists run in parallel: entry i of the rewards belongs to entry i of the wins
    // required, so both must grow together.
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    std::vector<int> required;
    for (const auto& tier : row->r) {
        rewards.push_back(QuestData::CreateRewardEntry(tier.o));
        required.push_back(tier.w);
    }
    const int earned = QuestStarRequirement::GetRequirementsSatisfied(
        row->RequirementType(), info->SaveData.PVEProgressionData.GetLeagueStarCounts(quest->Difficulty(), league));
    // Claiming is all or nothing here: with 12 earned, the claimed count is 12 once the league's
    // rewards are claimed and 0 before that.
    const int claimed =
        info->SaveData.PVEProgressionData.GetLeagueRewardsClaimed(league, quest->Difficulty()) ? earned : 0;
    conferenceRewardsTile->PopulateConferenceRewardsTile(rewards, required, earned, claimed);
    Engine::Journey::Log("basketball standings rewards wins=" + std::to_string(earned) + " claimed=" +
                         std::to_string(claimed) + " tiers=" + std::to_string(required.size()));
}

// Shows the bracket with no teams and no scores in any slot; the flags passed tell just the side
// of the bracket and whether the tile is the final.
void PlayStandingsTabScreen::PopulatePlayoffs() {
    ToggleTabObjects(false);
    for (const auto& tile : round1EasternMatchups) {
        if (tile) {
            tile->Populate({}, {}, true, false, false);
        }
    }
    for (const auto& tile : round2EasternMatchups) {
        if (tile) {
            tile->Populate({}, {}, true, false, false);
        }
    }
    for (const auto& tile : round2WesternMatchups) {
        if (tile) {
            tile->Populate({}, {}, false, false, false);
        }
    }
    for (const auto& tile : round1WesternMatchups) {
        if (tile) {
            tile->Populate({}, {}, false, false, false);
        }
    }
    if (round3EasternMatchup) {
        round3EasternMatchup->Populate({}, {}, true, false, false);
    }
    if (round3WesternMatchup) {
        round3WesternMatchup->Populate({}, {}, false, false, false);
    }
    if (finalsMatchup) {
        finalsMatchup->Populate({}, {}, true, false, true);
    }
    if (playoffsScroller) {
        PercentageAutoScroller::CreateAutoScroll(playoffsScroller.Get(), false, 1, 0, 1, 0, true);
    }
}

// Changes the sub-tab in the order close, refill, open, so the content is swapped while the
// closing tween has hidden it. A tap on the current tab does nothing.
void PlayStandingsTabScreen::SwitchSubTab(ConferenceTab tab) {
    if (tab == conferenceTab) {
        return;
    }
    // Must be worked out before conferenceTab is overwritten, as it needs both the old and the new
    // tab. Eastern to Western swaps just the scroller; entering or leaving Playoffs swaps the
    // whole content.
    const bool content = tab == ConferenceTab::Playoffs || conferenceTab == ConferenceTab::Playoffs;
    conferenceTab = tab;
    Engine::Ref<PlayStandingsTabScreen> self(this);
    const auto repopulate = [self, content] {
        if (!self) {
            return;
        }
        // Reads the tab when the callback runs rather than the one captured at the tap, so if the
        // tab changed again during the closing tween, the latest choice is shown.
        if (self->conferenceTab == ConferenceTab::Playoffs) {
            self->PopulatePlayoffs();
        } else {
            self->PopulateConference();
            self->PopulateConferenceReward();
        }
        if (UITweenController* finish = content ? self->FinishSwapContent.Get() : self->FinishSwapScroller.Get()) {
            finish->Play(true);
        }
    };
    if (UITweenController* begin = content ? BeginSwapContent.Get() : BeginSwapScroller.Get()) {
        UITweenController::PlayThen(begin, this, repopulate);
    } else {
        // Without a closing tween the refill happens at once, so the tab still changes.
        repopulate();
    }
}

// ---- calendar ---------------------------------------------------------------------------------------

std::string PlayCalendarTabScreen::EntryLine(const PlayCalendarTileData& entry) {
    // A played game is W or L whatever its next flag says; "open" is an unplayed game that is not
    // next. A win reads "<quest> W 98-90", an open game "<quest> open -".
    const char* state = entry.hasBeenPlayed ? (entry.hasWon ? "W" : "L") : entry.isNextGame ? "next" : "open";
    return "basketball calendar " + entry.questID + " " + state + " " + (entry.hasBeenPlayed ? entry.scores : "-");
}

void PlayCalendarTabScreen::Setup() {
    if (calendarTile_Prefab) {
        calendarTile_Prefab->SetActive(false);
    }
}

void PlayCalendarTabScreen::Populate(UIScreen::InfoPtr) {
    Populate();
}

// Walks the games of difficulty 0 in order, carrying the wins so far and whether the game before
// was played. From these it marks the next game and places at most one wins-required notice, just
// before the first game whose requirement is not met.
void PlayCalendarTabScreen::Populate() {
    mEntryCellList.clear();
    const SportsQuestData* season = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    leagueData = season ? season->League() : nullptr;
    PlayerInfoScript* info = Info();
    const std::vector<QuestData*>* quests =
        leagueData && !leagueData->QuestsWithDifficulty.empty() ? &leagueData->QuestsWithDifficulty[0] : nullptr;
    if (!quests || !info) {
        if (leagueData) {
            Engine::Debug::LogError("DATA ERROR: the season " + leagueData->ID() + " holds no games at difficulty 0");
        }
        return;
    }
    const auto matchups = QuestTeamMatchupDataManager::Instance().GetAllPlayerMatchups(leagueData->ID(), FavouriteTeamID());
    int wins = 0;
    bool noticeShown = false;
    // Starts as true so that the first game of the season can be the next one.
    bool previousPlayed = true;
    int nextIndex = 0;
    Engine::Ref<PlayCalendarTabScreen> self(this);
    // Takes the entry by value so that callers can move it in. The cell's callback tests its
    // screen reference, as the list may call it after the tab is gone.
    const auto add = [&](PlayCalendarTileData entry) {
        auto cell = std::make_shared<PlayCalendarTileCell>();
        cell->Entry = std::move(entry);
        cell->DataPopulateCallback = [self](ScrollerTileCellView* view, ScrollerDataBase* data, Engine::GameObject* object) {
            if (self) {
                self->PopulateCalendarTile(view, data, object);
            }
        };
        mEntryCellList.push_back(cell);
    };
    for (std::size_t i = 0; i < quests->size(); ++i) {
        const QuestData* quest = (*quests)[i];
        if (!quest) {
            // A skipped quest still uses up its index, which keeps i in step with the matchups
            // list.
            continue;
        }
        auto* progress = info->SaveData.PVEProgressionData.GetQuestDictObject(0, quest);
        const int stars = progress ? QFPVEProgressionData::GetQuestStarCount(progress) : -1;
        const auto [mine, theirs] =
            SportsBattle::SportsBattleStatsExtensions::GetQuestScore(info->SaveData.PVEProgressionData, progress);
        // Counted before the requirement check below, so a win in this very game counts toward its
        // own requirement.
        if (mine > theirs) {
            ++wins;
        }
        PlayCalendarTileData entry;
        entry.leagueID = leagueData->BookID;
        entry.questID = quest->ID();
        entry.gameName = quest->LevelName();
        // A negative score on either side means the game has not been played. The score text is
        // built regardless; the tile and EntryLine use it just for played games.
        entry.hasBeenPlayed = mine >= 0 && theirs >= 0;
        entry.hasWon = stars > 0;
        entry.scores = std::to_string(mine) + "-" + std::to_string(theirs);
        if (const auto* drops = quest->GuaranteedDrops()) {
            entry.rewards = *drops;
        }
        const std::string id = quest->ID();
        // Captures the id, not the pointer, and looks the quest up again at the tap. The cast
        // gives null for a quest of another type, which OnClickReplay ignores.
        entry.retryCallback = [id] {
            OnClickReplay(dynamic_cast<const SportsQuestData*>(QuestDataManager::Instance().GetData(id, true)));
        };
        entry.index = int(i);
        if (i < matchups.size()) {
            const auto* opponent = matchups[i].opponent();
            const CharacterCategoryData* team = opponent ? opponent->GetTeam() : nullptr;
            entry.iconPath = team ? team->LogoTexture() : std::string();
        }
        // The next game is an unplayed one right after a played one: with played, played,
        // unplayed, unplayed, the third is next and the fourth stays open.
        if (!entry.hasBeenPlayed && previousPlayed) {
            entry.isNextGame = true;
            // The index of a cell, not of a quest: a notice added earlier has shifted the list by
            // one. It is taken before this game's cell is added, so it is the place where that
            // cell will go.
            nextIndex = int(mEntryCellList.size());
        }
        const QuestStarRequirement& requirement = quest->StarRequirement();
        // With 4 wins required and 3 so far, the notice goes in ahead of this game. Later games
        // with unmet requirements get none, since noticeShown stays true.
        if (!noticeShown && requirement.IsValid() && requirement.RequiredAmount() > wins) {
            PlayCalendarTileData notice;
            notice.isWinReqMode = true;
            notice.winReq = info->SaveData.PVEProgressionData.GetQuestStarRequirementsNeeded(quest);
            notice.index = int(i);
            Engine::Journey::Log("basketball calendar notice " + std::to_string(notice.winReq));
            // A next game behind the notice is aimed at through the notice, which takes its place.
            add(std::move(notice));
            noticeShown = true;
        }
        // This and the log line read the entry, so both must come before it is moved into its
        // cell.
        previousPlayed = entry.hasBeenPlayed;
        Engine::Journey::Log(EntryLine(entry));
        add(std::move(entry));
    }
    if (scrollerController) {
        scrollerController->SetData(ScrollerController::Records(mEntryCellList.begin(), mEntryCellList.end()));
        scrollerController->Reset(false);
    }
    // The same centring as ScrollFraction, with 5.15 rows as half a view. For cell 12 of 20 it is
    // (12.5 - 5.15) / (20 - 10.3), about 0.76; when all 20 games are played nextIndex stays 0 and
    // the result clamps to the top.
    const float fraction =
        Fraction(float(nextIndex) + 0.5f - 5.15f, float(mEntryCellList.size()) - 10.3f);
    AutoScroll(scroller.Get(), fraction, 0.3f);
}

// Called through the cell's callback when the list fills a view. Data of another kind or an object
// without a calendar tile is passed over.
void PlayCalendarTabScreen::PopulateCalendarTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                 Engine::GameObject* object) {
    auto* cell = dynamic_cast<PlayCalendarTileCell*>(data);
    PlayCalendarTile* tile = object ? object->GetComponent<PlayCalendarTile>() : nullptr;
    if (cell && tile) {
        tile->Populate(cell->Entry);
    }
}

void PlayCalendarTabScreen::OnClickReplay(const SportsQuestData* quest) {
    if (quest) {
        Engine::Journey::Log("basketball calendar replay " + quest->ID());
        PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode::PVE, const_cast<SportsQuestData*>(quest), nullptr,
                                                       std::nullopt);
    }
}

// Draws either a game or the wins-required notice. A tile may show one entry after another, so
// switches are set both on and off instead of relying on the template's state.
void PlayCalendarTile::Populate(const PlayCalendarTileData& data) {
    // A notice carries no callback, so this also clears the one of a game the tile showed before.
    retryCallback = data.retryCallback;
    index = data.index;
    if (Calendar_Root) {
        Calendar_Root->SetActive(!data.isWinReqMode);
    }
    if (WinReq_Root) {
        WinReq_Root->SetActive(data.isWinReqMode);
    }
    if (data.isWinReqMode) {
        std::string text = OrvCore::OrvLocalization::Get("!!CALENDAR_WINS_REQUIRED_TO_CONTINUE");
        if (const auto at = text.find("<val1>"); at != std::string::npos) {
            // Replaces the first marker in the localized text; 6 is the length of "<val1>". A text
            // without the marker is shown unchanged.
            text.replace(at, 6, std::to_string(data.winReq));
        }
        SetText(val_WinReq, text);
        // The remaining fields belong to a game entry, and Calendar_Root is already hidden for a
        // notice.
        return;
    }
    if (bg_Alt) {
        bg_Alt->SetActive(data.index % 2 == 0);
    }
    if (BG_Highlight) {
        BG_Highlight->SetActive(data.isNextGame);
    }
    if (BG_Dull) {
        BG_Dull->SetActive(!data.hasBeenPlayed);
    }
    SetText(val_GameName, OrvCore::OrvLocalization::Get(data.gameName));
    if (img_TeamIcon && !data.iconPath.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(data.iconPath, img_TeamIcon.Get());
    }
    if (val_WinOrLose) {
        val_WinOrLose->SetText(data.hasBeenPlayed ? OrvCore::OrvLocalization::Get(data.hasWon ? "!!STANDINGS_WIN_LETTER"
                                                                                             : "!!STANDINGS_LOSE_LETTER")
                                                  : std::string());
        val_WinOrLose->SetColor(data.hasWon ? winColor : loseColor);
    }
    SetText(val_Scores, data.hasBeenPlayed ? data.scores : std::string());
    // A lost game offers a replay in place of its rewards; won and unplayed games show the rewards
    // and no button.
    const bool replay = data.hasBeenPlayed && !data.hasWon;
    if (itemGrid) {
        itemGrid->gameObject()->SetActive(!replay);
    }
    if (buttonReplay) {
        buttonReplay->gameObject()->SetActive(replay);
    }
    if (replay || !itemGrid) {
        return;
    }
    // The loop ends because each destroy lowers childCount at once; a deferred destroy would leave
    // the count unchanged and never finish. Clearing first keeps rewards from piling up when the
    // tile is filled again.
    while (itemGrid->childCount() > 0) {
        Engine::Object::DestroyImmediate(itemGrid->GetChild(0)->gameObject());
    }
    for (const auto& reward : data.rewards) {
        if (ItemTileScript* item = ItemTileScript::CreateItemTile(itemGrid.Get())) {
            item->Populate(reward, ItemNumberOrientation::RewardFrame);
            // A won game's rewards are already taken: checked at once.
            if (data.hasWon) {
                item->SetClearCheck(false);
            }
        }
    }
}

void PlayCalendarTile::OnClickReplay() {
    if (retryCallback) {
        retryCallback();
    }
}
