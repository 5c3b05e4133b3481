/*
 * Fills the list of event tiles, moves the focus between them and opens a chapter for a deep link.
 * Populate takes the focus league and the unlock requests that wait in the play hub, then
 * PopulateList asks for the feud's state and fills the leagues; OnFocus fills the list again.
 * MeasureFocusPositions records the offset of each tile, and FocusingOnTile looks it up to scroll
 * there. OpenPVEFromLink builds on both WaitForUI and FocusingOnTile before it tries the chapter.
 * The pending unlock ids are shared with the hub, whose copies are cleared once the tab has looked
 * at them.
 */
#include "events/playhub/PlayEventsTabScreen.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/EventsHubController.h"
#include "events/playhub/PlayHubController.h"
#include "factions/feud/WarGamesTileScript.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardSelectTile.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollRectHelpers.h"
#include "ui/screens/UIManager.h"

namespace {
// The events hub in the screen stack, if any.
EventsHubController* EventsHub() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetScreen<EventsHubController>() : nullptr;
}
} // namespace

void PlayEventsTabScreen::Populate(UIScreen::InfoPtr info) {
    // An info without the key sets a null focus league, so the focus of an earlier Populate does
    // not linger.
    SetFocusLeague(info && info->KeyExists(INFO_FOCUS_LEAGUE) ? info->TryGet<LeagueData*>(INFO_FOCUS_LEAGUE) : nullptr);
    // A request the hub took while the world tab was active comes with the tab.
    if (PlayHubController* hub = PlayHubController::OpenHub()) {
        // A request the tab already holds wins over the hub's: with "A" here and "B" in the hub,
        // "A" stays.
        if (unlockBookId.empty()) {
            unlockBookId = hub->unlockBookId;
        }
        if (unlockLeagueId.empty()) {
            unlockLeagueId = hub->unlockLeagueId;
        }
        // The league id and the difficulty are one request and move together; a difficulty without
        // its own league would apply to the wrong one.
        if (unlockDifficultyLeagueId.empty()) {
            unlockDifficultyLeagueId = hub->unlockDifficultyLeagueId;
            unlockDifficulty = hub->unlockDifficulty;
        }
        // The hub's copies are emptied whether or not they were taken, so the next Populate does
        // not pick them up again. A difficulty of -1 goes with an empty league id.
        hub->unlockBookId.clear();
        hub->unlockLeagueId.clear();
        hub->unlockDifficultyLeagueId.clear();
        hub->unlockDifficulty = -1;
    }
    Engine::Journey::Log("playhub tab events");
    PopulateList();
}

void PlayEventsTabScreen::OnFocus() {
    UITabScreen::OnFocus();
    PopulateList();
}

bool PlayEventsTabScreen::CloseScreen() {
    DropFeudListener();
    return UITabScreen::CloseScreen();
}

void PlayEventsTabScreen::PopulateList() {
    // The feud's state is asked for on every fill; its answer fills the feud tile.
    RequestFeudUpdate();
    const int shown = PopulateLeagues();
    Engine::Journey::Log("events tab tiles " + std::to_string(shown));
}

void PlayEventsTabScreen::LogFightCards(std::size_t count) {
    Engine::Journey::Log("fightcard cards " + std::to_string(count));
}

void PlayEventsTabScreen::LogFightCardTile(const FightCard& card) {
    Engine::Journey::Log("fightcard tile " + (card.League ? card.League->ID() : std::string()) +
                         " joined=" + (card.Joined() ? "1" : "0") + " remaining=" + std::to_string(card.GetTimeRemaining()));
}

Engine::Routine PlayEventsTabScreen::OpenPVEFromLink(LeagueData* league, std::shared_ptr<bool> opened) {
    // The lock is a local of the routine and lives across its waits, so the input stays held until
    // the routine ends, the failure notice included.
    InputLock::Scope lock;
    // This stays false for a null league, an empty list or a league without a tile, so these cases
    // reach the same warning and notice as a chapter that would not open.
    bool done = false;
    if (league && !leagueTiles.empty()) {
        // Tiles are looked up by book id; a league without a book is looked up by its own id.
        const std::string id = league->BookID.empty() ? league->ID() : league->BookID;
        co_await WaitForUI();
        if (PVEEventTileScript* tile = FindLeagueTile(id)) {
            // The tile may be destroyed while the routine waits, so the loop below tests this
            // reference before each use.
            Engine::Ref<PVEEventTileScript> held(tile);
            co_await FocusingOnTile(tile);
            // A chapter that cannot open now is tried again for a bounded time, never for ever.
            const float until = Engine::Time::realtimeSinceStartup() + kOpenChapterSeconds;
            // The assignment inside the condition is intended: it keeps the last result for the
            // code below. OpenChapter comes before the clock test, so a living tile gets at least
            // one try. Started at 10.0 s, the tries go on frame by frame until 12.0 s.
            while (held && !(done = held->OpenChapter(league)) && Engine::Time::realtimeSinceStartup() < until) {
                co_await Engine::NextFrame{};
            }
        }
    }
    if (opened) {
        *opened = done;
    }
    if (!done) {
        Engine::Debug::LogWarning("events tab: the chapter of " + (league ? league->ID() : std::string("none")) +
                                  " did not open");
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(OrvCore::OrvLocalization::Get("!!STILL_LOCKED"));
        }
    }
}

Engine::Routine PlayEventsTabScreen::OpenPVE(LeagueData* league) {
    co_await OpenPVEFromLink(league);
}

Engine::Routine PlayEventsTabScreen::WaitForUI() {
    if (leagueTiles.empty()) {
        co_return;
    }
    co_await LimitedTimeLeagueList::WaitForUI();
    // One more frame: the tiles are laid out in the frame after they are shown.
    co_await Engine::NextFrame{};
}

void PlayEventsTabScreen::MeasureFocusPositions() {
    tileFocusPositions.clear();
    if (!scrollContent) {
        return;
    }
    const auto* layout = scrollContent->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    // Without a vertical layout the children count as stacked with no gap.
    const float spacing = layout ? layout->spacing() : 0.0f;
    float offset = 0;
    for (int i = 0; i < scrollContent->childCount(); ++i) {
        Engine::Transform* child = scrollContent->GetChild(i);
        // A child that is no tile gets no entry, but its height still moves the offset below, so
        // the tiles after it keep their true places.
        if (const auto* tile = child->gameObject()->GetComponent<ModeSelectPVETile>()) {
            tileFocusPositions.emplace_back(tile, offset);
        }
        const Engine::RectTransform* rect = Engine::AsRectTransform(child);
        // With a spacing of 10 and heights of 100, 200 and 100, the three tops are at 0, -110 and
        // -320.
        offset -= spacing + (rect ? rect->rect().height : 0.0f);
    }
}

Engine::Routine PlayEventsTabScreen::FocusingOnTile(ModeSelectPVETile* focusTile, bool autoScroll) {
    if (!focusTile) {
        co_return;
    }
    // This reference tells after each wait whether the tile still exists. The raw pointer then
    // serves merely as a key to compare with.
    Engine::Ref<ModeSelectPVETile> target(focusTile);
    doneScrolling = false;
    // The previous tile has to be read before SetFocusTile replaces it, or there would be nothing
    // to collapse.
    ModeSelectPVETile* previous = FocusTile();
    SetFocusTile(focusTile);
    focusedTile_.Reset(focusTile);
    auto* league = dynamic_cast<PVEEventTileScript*>(focusTile);
    // Just a different league tile that stands open is collapsed; focusing the same tile again
    // leaves it expanded.
    if (auto* before = dynamic_cast<PVEEventTileScript*>(previous);
        before && before != focusTile && before->IsExpanded) {
        before->SetExpandCollapse(false);
    }
    if (league && !league->IsExpanded) {
        league->SetExpandCollapse(true);
    }
    co_await Engine::NextFrame{};
    if (!target) {
        co_return;
    }
    // The offset is looked up after the frame's wait, not before it, so that positions measured in
    // that frame are the ones used. A tile without an entry is focused without scrolling.
    const auto position = std::find_if(tileFocusPositions.begin(), tileFocusPositions.end(),
                                       [&](const auto& entry) { return entry.first == focusTile; });
    if (autoScroll && position != tileFocusPositions.end() && scrollRect) {
        // The helper keeps the scroll within the content; a list that fits its view has nothing
        // to scroll (and no range to scroll over).
        if (ScrollRectAutoScroll::GetScrollMax(scrollRect.Get()).y > 0) {
            co_await ScrollRectAutoScroll::AutoScrollToLocalPosition(scrollRect.Get(), {0, position->second},
                                                                     autoScrollDuration, autoScrollType);
        }
    }
    // A league tile's expansion is waited for, so a caller such as OpenPVEFromLink goes on with
    // the tile at rest. Other tiles skip the loop.
    while (league && target && league->IsTweening()) {
        co_await Engine::NextFrame{};
    }
    doneScrolling = true;
}

void PlayEventsTabScreen::OnClickTile(ModeSelectPVETile* tile) {
    tracker_.Start(*this, FocusingOnTile(tile, dynamic_cast<PVEEventTileScript*>(tile) != nullptr));
}

// Both tests are made tile by tile, so an earlier tile that holds the league's chapter is returned
// before a later tile of the same book.
PVEEventTileScript* PlayEventsTabScreen::GetEventTile(const LeagueData* data) const {
    if (!data) {
        return nullptr;
    }
    for (const auto& tile : leagueTiles) {
        const LeagueData* shown = tile ? tile->TileLeague() : nullptr;
        if (!shown) {
            continue;
        }
        // Two leagues without a book share no tile: an empty book id matching every book-less
        // tile would hand any such league the first of them. A book-less league's own tile.
        const bool sameBook = data->BookID.empty() ? shown == data : shown->BookID == data->BookID;
        if (sameBook || tile->GetChapter(data->ID())) {
            return tile.Get();
        }
    }
    return nullptr;
}

FightCardSelectTile*
PlayEventsTabScreen::GetFightCardTile(const std::shared_ptr<FightCard>& fightCard) const {
    for (const auto& ref : fcTiles) {
        auto* tile = dynamic_cast<FightCardSelectTile*>(ref.Get());
        // Cards are compared by identity, not by content. A null card matches nothing, not even a
        // tile that has no card yet.
        if (tile && fightCard && tile->currentFightCard == fightCard) {
            return tile;
        }
    }
    return nullptr;
}

WarGamesTileScript* PlayEventsTabScreen::GetWarGamesTile(const std::shared_ptr<FactionFeudData>& data) const {
    auto* tile = dynamic_cast<WarGamesTileScript*>(warGamesTile.Get());
    // The cast gives null for an empty reference or another kind of tile, and a null feud never
    // matches a tile without one.
    return tile && data && tile->factionFeudData == data ? tile : nullptr;
}

void PlayEventsTabScreen::SetBookUnlockSequence(const std::string& bookId) {
    LimitedTimeLeagueList::SetBookUnlockSequence(bookId);
    // The hub is cleared after the base has the id: the argument is a reference and could be the
    // hub's own string, which clearing first would empty.
    if (EventsHubController* hub = EventsHub()) {
        hub->unlockBookId.clear();
    }
}

void PlayEventsTabScreen::SetLeagueUnlockSequence(const std::string& leagueId) {
    LimitedTimeLeagueList::SetLeagueUnlockSequence(leagueId);
    if (EventsHubController* hub = EventsHub()) {
        hub->unlockLeagueId.clear();
    }
}

void PlayEventsTabScreen::SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty) {
    LimitedTimeLeagueList::SetDifficultyUnlockSequence(leagueId, difficulty);
    if (EventsHubController* hub = EventsHub()) {
        hub->unlockDifficultyLeagueId.clear();
        hub->unlockDifficulty = -1;
    }
}
