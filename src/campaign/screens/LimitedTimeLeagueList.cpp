/*
 * Fills, sorts and scrolls a list of event tiles, and plays pending unlock animations on them. A
 * fill takes tiles from the pool, lets the hooks fill the fight-card and feud tiles, sorts what is
 * shown, and then starts a routine that plays an unlock or scrolls to the focused tile. The sort
 * has to come before any scrolling, since scrolling reads the positions measured at its end. Taps
 * and CenteringPanel run through the tracker, so a new one stops the one before; the fill and
 * unlock routines run on the owner directly. Routines keep engine references to tiles and test
 * them after waiting, because a tile can be destroyed in between.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/screens/LimitedTimeLeagueList.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "ui/screens/ScreenLayout.h"

// ---- the tracked routine -------------------------------------------------------------------------

void LimitedTimeLeagueList::CoroutineTracker::Start(Engine::Behaviour& owner, Engine::Routine routine) {
    // Tapping tile B while the list still scrolls to tile A ends A's routine here, so the two
    // never move the content against each other.
    Stop(owner);
    handle_ = owner.StartRoutine(Wrap(std::move(routine)), "CoroutineTracker");
}

// Runs the given routine to its end and then clears the handle, so that IsRunning turns false by
// itself when the work finishes and not only through Stop.
Engine::Routine LimitedTimeLeagueList::CoroutineTracker::Wrap(Engine::Routine routine) {
    co_await std::move(routine);
    handle_ = {};
}

void LimitedTimeLeagueList::CoroutineTracker::Stop(Engine::Behaviour& owner) {
    if (handle_.IsRunning()) {
        owner.StopRoutine(handle_);
    }
    handle_ = {};
}

// ---- filling -------------------------------------------------------------------------------------

PVEEventTileScript* LimitedTimeLeagueList::TakeLeagueTile(std::size_t i) {
    if (i < leagueTiles.size() && leagueTiles[i]) {
        leagueTiles[i]->gameObject()->SetActive(true);
        return leagueTiles[i].Get();
    }
    // Without a template or a parent no tile can be made; the caller gets null and ends its fill
    // there.
    if (!leagueTileTemplate || !scrollContent) {
        return nullptr;
    }
    auto* tile = Engine::Instantiate(leagueTileTemplate.Get(), scrollContent.Get());
    // The list lives as long as its owner.
    Engine::Ref<Engine::Behaviour> owner(&ListOwner());
    // Subscribed only when the tile is made. A reused tile keeps this handler, so later fills must
    // not add another, or one tap would start the focus twice.
    tile->OnClickEvent.Subscribe([owner, this](ModeSelectPVETile* tapped) {
        if (owner) {
            OnClickTile(tapped);
        }
    });
    tile->gameObject()->SetActive(true);
    leagueTiles.emplace_back(tile);
    return tile;
}

// With three tiles from an earlier fill and two active leagues now, tiles 0 and 1 are filled
// again, tile 2 is hidden and 2 is returned. Tiles are hidden and not destroyed, so the next fill
// can take them back.
int LimitedTimeLeagueList::PopulateLeagues() {
    std::size_t used = 0;
    if (LeagueDataManager::HasInstance()) {
        const auto leagues =
            LeagueDataManager::Instance().GetActiveEvents(true, true, {QuestLineEnum::Event});
        for (LeagueData* league : leagues) {
            PVEEventTileScript* tile = TakeLeagueTile(used);
            if (!tile) {
                break;
            }
            // A new cell for each fill, so no progress or completion of the league shown before
            // carries over on a reused tile.
            auto cell = std::make_shared<CircuitTileCell>();
            cell->League = league;
            CircuitTileCell::GetStarProgress(*cell, false);
            if (PlayerInfoScript::HasInstance()) {
                cell->Complete =
                    PlayerInfoScript::Instance()->SaveData.PVEProgressionData.IsLeagueCompleteAllDifficulties(
                        league);
            }
            tile->Populate(std::move(cell));
            ++used;
        }
    }
    for (std::size_t i = used; i < leagueTiles.size(); ++i) {
        if (leagueTiles[i]) {
            leagueTiles[i]->gameObject()->SetActive(false);
        }
    }
    // Both calls come before SortLTE because it orders and measures only tiles that are active by
    // then.
    PopulateFightCards();
    PopulateWarGamesTile();
    SortLTE();
    // Started last, as focusing needs the new order and positions.
    ListOwner().StartRoutine(PopulationRoutine(), "PopulationRoutine");
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_events", "", "");
    }
    return int(used);
}

LimitedTimeLeagueList::~LimitedTimeLeagueList() {
    // Ends the feud subscription, so that no later update reaches a destroyed list.
    DropFeudListener();
}

void LimitedTimeLeagueList::PopulateWarGamesTile() {
    CampaignFeatureHooks::EnsureInstalled();
    if (CampaignFeatureHooks::listFeudTile) {
        CampaignFeatureHooks::listFeudTile(*this);
    }
}

Engine::Routine LimitedTimeLeagueList::PopulationRoutine() {
    co_await WaitForUI();
    // An unlock wins over the plain focus: its sequence scrolls to its own tile, and a second
    // scroll at the same time would pull the content elsewhere.
    if (CheckUnlockSequence()) {
        co_return;
    }
    // Looked up only after the wait, because FocusTile passes over league tiles that are not yet
    // active in the hierarchy.
    if (ModeSelectPVETile* tile = FocusTile()) {
        co_await FocusingOnTile(tile);
    }
}

// ---- fight cards ---------------------------------------------------------------------------------

void LimitedTimeLeagueList::LogFightCardTile(const FightCard& card) {
    CampaignFeatureHooks::EnsureInstalled();
    Engine::Journey::Log("campaign fightcard tile " +
                         (CampaignFeatureHooks::fightCardLeagueId ? CampaignFeatureHooks::fightCardLeagueId(card)
                                                                  : std::string("-")));
}

void LimitedTimeLeagueList::PopulateFightCards() {
    CampaignFeatureHooks::EnsureInstalled();
    // The hook, when set, does the whole fill. Without it no card can be shown, so tiles left from
    // before are hidden.
    if (CampaignFeatureHooks::listFightCards) {
        CampaignFeatureHooks::listFightCards(*this);
        return;
    }
    for (const auto& tile : fcTiles) {
        if (tile) {
            tile->gameObject()->SetActive(false);
        }
    }
}

void LimitedTimeLeagueList::OnFightCardEnd(ModeSelectPVETile& tile) {
    // Hidden first, so the ended tile takes part in the new sort only if the refill shows it again
    // for another card.
    tile.gameObject()->SetActive(false);
    // The ended card leaves the current list before the tiles are filled again.
    CampaignFeatureHooks::EnsureInstalled();
    if (CampaignFeatureHooks::fightCardLeaguesChanged) {
        CampaignFeatureHooks::fightCardLeaguesChanged();
    }
    PopulateFightCards();
    SortLTE();
}

bool LimitedTimeLeagueList::EnterFightCard(const std::string& leagueID) {
    CampaignFeatureHooks::EnsureInstalled();
    // An unset hook and a hook that finds no card end the same way: the error is logged and false
    // returned.
    if (CampaignFeatureHooks::enterFightCard && CampaignFeatureHooks::enterFightCard(*this, leagueID)) {
        return true;
    }
    Engine::Debug::LogError("deeplink to FightCard failed to find active cell for league " + leagueID);
    return false;
}

// ---- focus ---------------------------------------------------------------------------------------

void LimitedTimeLeagueList::SetFocusLeague(LeagueData* league) {
    FocusLeague = league;
    FocusFightCard.reset();
    FocusFactionFeud.reset();
}

// Passing null clears the focus altogether, since the other two are reset in any case; nothing is
// logged then.
void LimitedTimeLeagueList::SetFocusFightCard(std::shared_ptr<FightCard> card) {
    FocusLeague = nullptr;
    FocusFactionFeud.reset();
    FocusFightCard = std::move(card);
    CampaignFeatureHooks::EnsureInstalled();
    if (FocusFightCard) {
        Engine::Journey::Log("campaign focus fightcard " +
                             (CampaignFeatureHooks::fightCardLeagueId ? CampaignFeatureHooks::fightCardLeagueId(*FocusFightCard)
                                                                      : std::string("-")));
    }
}

// As with the fight card, null leaves the list without a focus.
void LimitedTimeLeagueList::SetFocusFactionFeud(std::shared_ptr<FactionFeudData> feud) {
    FocusLeague = nullptr;
    FocusFightCard.reset();
    FocusFactionFeud = std::move(feud);
    CampaignFeatureHooks::EnsureInstalled();
    if (FocusFactionFeud) {
        Engine::Journey::Log("campaign focus feud " + (CampaignFeatureHooks::feudId
                                                           ? CampaignFeatureHooks::feudId(*FocusFactionFeud)
                                                           : std::string()));
    }
}

void LimitedTimeLeagueList::SetFocusTile(ModeSelectPVETile* tile) {
    // A league tile that has no league yet leaves the current focus as it is. Tiles of other types
    // go to the hook, which knows the card and feud types.
    if (auto* league = dynamic_cast<PVEEventTileScript*>(tile)) {
        if (league->TileLeague()) {
            SetFocusLeague(league->TileLeague());
        }
    } else {
        CampaignFeatureHooks::EnsureInstalled();
        if (CampaignFeatureHooks::focusCardOrFeudTile) {
            CampaignFeatureHooks::focusCardOrFeudTile(*this, tile);
        }
    }
}

// ---- unlock sequences ----------------------------------------------------------------------------

bool LimitedTimeLeagueList::CheckUnlockSequence() {
    if (!unlockDifficultyLeagueId.empty()) {
        std::string league = std::move(unlockDifficultyLeagueId);
        const int difficulty = unlockDifficulty;
        // A moved-from string may hold anything, so it is cleared explicitly. This happens before
        // the routine starts, so that the request cannot be picked up a second time.
        unlockDifficultyLeagueId.clear();
        unlockDifficulty = -1;
        ListOwner().StartRoutine(LeagueDifficultyUnlockSequence(std::move(league), difficulty),
                                 "LeagueDifficultyUnlockSequence");
        return true;
    }
    if (!unlockBookId.empty()) {
        std::string book = std::move(unlockBookId);
        unlockBookId.clear();
        ListOwner().StartRoutine(BookUnlockSequence(std::move(book)), "BookUnlockSequence");
        return true;
    }
    if (!unlockLeagueId.empty()) {
        std::string league = std::move(unlockLeagueId);
        unlockLeagueId.clear();
        ListOwner().StartRoutine(LeagueUnlockSequence(std::move(league)), "LeagueUnlockSequence");
        return true;
    }
    return false;
}

namespace {
// Waits frame by frame until the animation called back.
Engine::Routine WaitFor(std::shared_ptr<bool> done) {
    while (!*done) {
        co_await Engine::NextFrame{};
    }
}
} // namespace

// The id is taken by value because the routine goes on after the caller's string is gone.
Engine::Routine LimitedTimeLeagueList::BookUnlockSequence(std::string bookId) {
    PVEEventTileScript* tile = FindLeagueTile(bookId);
    if (!tile) {
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    Engine::Journey::Log("campaign unlock book " + bookId);
    OnUnlockSequence("book", bookId);
    // Scrolling finishes before the tween starts, so the animation plays where the player can see
    // it.
    co_await FocusingOnTile(tile);
    if (!held) {
        co_return;
    }
    // The flag is shared with the callback, which may still fire after this routine was stopped
    // and its locals are gone.
    auto done = std::make_shared<bool>(false);
    held->PlayUnlockTween([done] { *done = true; });
    co_await WaitFor(done);
    if (held) {
        held->SetExpandCollapse(true);
    }
}

// Finds the tile by league id, which also matches a book's tile holding that league as a chapter;
// the animation then plays for the chapter and not for the whole tile.
Engine::Routine LimitedTimeLeagueList::LeagueUnlockSequence(std::string leagueId) {
    PVEEventTileScript* tile = FindLeagueTile(leagueId);
    if (!tile) {
        co_await Engine::NextFrame{};
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    Engine::Journey::Log("campaign unlock league " + leagueId);
    OnUnlockSequence("league", leagueId);
    co_await FocusingOnTile(tile);
    if (!held) {
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    held->PlayChapterUnlockTween(leagueId, [done] { *done = true; });
    co_await WaitFor(done);
}

Engine::Routine LimitedTimeLeagueList::LeagueDifficultyUnlockSequence(std::string leagueId, int difficulty) {
    PVEEventTileScript* tile = FindLeagueTile(leagueId);
    if (!tile) {
        co_await Engine::NextFrame{};
        // A request without a tile is dropped, but the next pending one still gets its turn.
        CheckUnlockSequence();
        co_await Engine::NextFrame{};
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    Engine::Journey::Log("campaign unlock difficulty " + leagueId);
    OnUnlockSequence("difficulty", leagueId);
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData && tile->TileLeague()) {
        // Stored before the two refresh calls below, so that whatever they read from the player's
        // data is already the new difficulty.
        PlayerInfoScript::Instance()->SaveData.PlayerData->SetBookDifficulty(tile->TileLeague()->BookID, difficulty);
    }
    tile->RefreshDifficulty();
    tile->UpdateChapters(leagueId);
    co_await Engine::WaitForSeconds{0.1f};
    if (held) {
        co_await FocusingOnTile(held.Get());
    }
    if (held) {
        auto done = std::make_shared<bool>(false);
        held->PlayChapterUnlockTween(leagueId, [done] { *done = true; });
        co_await WaitFor(done);
    }
    // Reached even when the tile was destroyed on the way, so the chain to the next pending unlock
    // does not break.
    CheckUnlockSequence();
    co_await Engine::NextFrame{};
}

Engine::Routine LimitedTimeLeagueList::WaitForUI() {
    if (leagueTiles.empty()) {
        co_return;
    }
    // The reference is tested on every pass, so a first tile destroyed during the wait ends it.
    while (leagueTiles.front() && !leagueTiles.front()->gameObject()->activeInHierarchy()) {
        co_await Engine::NextFrame{};
    }
}

// ---- order and focus -----------------------------------------------------------------------------

bool LimitedTimeLeagueList::SortsBefore(const ModeSelectPVETile* a, const ModeSelectPVETile* b) {
    CampaignFeatureHooks::EnsureInstalled();
    // The feud outranks everything. Two feud tiles compare as equal, which the sort needs: a
    // comparison must not say that each comes before the other.
    const auto& isFeud = CampaignFeatureHooks::isFeudTile;
    const bool feudA = isFeud && isFeud(a);
    const bool feudB = isFeud && isFeud(b);
    if (feudA || feudB) {
        return feudA && !feudB;
    }
    const LeagueData* la = a->TileLeague();
    const LeagueData* lb = b->TileLeague();
    // A tile with a league goes before one without. Two without are equal, and the stable sort
    // keeps them in the order they had.
    if (!la || !lb) {
        return la && !lb;
    }
    // Priority 1 comes before priority 5 whatever the tile types; the type and then the id decide
    // only between equal priorities, which makes the order the same on each fill.
    if (la->Priority != lb->Priority) {
        return la->Priority < lb->Priority;
    }
    const bool leagueA = dynamic_cast<const PVEEventTileScript*>(a) != nullptr;
    const bool leagueB = dynamic_cast<const PVEEventTileScript*>(b) != nullptr;
    if (leagueA != leagueB) {
        return leagueA;
    }
    return la->ID() < lb->ID();
}

void LimitedTimeLeagueList::SortLTE() {
    if (!scrollContent) {
        return;
    }
    // The tiles are collected before any is moved, since moving children while walking them by
    // index would skip or repeat some.
    std::vector<ModeSelectPVETile*> tiles;
    for (int i = 0; i < scrollContent->childCount(); ++i) {
        Engine::GameObject* go = scrollContent->GetChild(i)->gameObject();
        auto* tile = go->GetComponent<ModeSelectPVETile>();
        // Tests the tile's own active flag and not its parents', so the list can be sorted while
        // its screen is still hidden.
        if (tile && go->activeSelf()) {
            tiles.push_back(tile);
        }
    }
    std::stable_sort(tiles.begin(), tiles.end(), &SortsBefore);
    for (int i = 0; i < int(tiles.size()); ++i) {
        tiles[std::size_t(i)]->transform()->SetSiblingIndex(i);
    }
    // Moving tiles makes the earlier positions stale, so each sort measures again.
    MeasureFocusPositions();
}

void LimitedTimeLeagueList::MeasureFocusPositions() {
    // Rebuilt from nothing, which also drops the raw pointers of tiles that are hidden or
    // destroyed by now.
    tileFocusPositions.clear();
    for (const auto& tile : leagueTiles) {
        if (tile && tile->gameObject()->activeSelf()) {
            tileFocusPositions.emplace_back(tile.Get(), tile->transform()->localPosition().y);
        }
    }
    for (const auto& tile : fcTiles) {
        if (tile && tile->gameObject()->activeSelf()) {
            tileFocusPositions.emplace_back(tile.Get(), tile->transform()->localPosition().y);
        }
    }
    if (warGamesTile && warGamesTile->gameObject()->activeSelf()) {
        tileFocusPositions.emplace_back(warGamesTile.Get(), warGamesTile->transform()->localPosition().y);
    }
}

namespace {
// Whether a league tile stands for the league: its book's tile, or for a league without a book
// the tile showing that league (an empty book id would match every book-less tile), or the tile
// holding its chapter.
bool ShowsLeague(const PVEEventTileScript& tile, const LeagueData& league) {
    const LeagueData* shown = tile.TileLeague();
    if (!shown) {
        return false;
    }
    const bool sameBook = league.BookID.empty() ? shown == &league : shown->BookID == league.BookID;
    return sameBook || tile.GetChapter(league.ID());
}
} // namespace

// The first match in list order wins. Unlike FocusTile, this does not ask whether the tile is
// shown.
PVEEventTileScript* LimitedTimeLeagueList::FindLeagueTile(const std::string& id) const {
    for (const auto& tile : leagueTiles) {
        if (!tile || !tile->TileLeague()) {
            continue;
        }
        // A league without a book has no chapters: its tile is found by its own id.
        const LeagueData* shown = tile->TileLeague();
        const bool bookless = shown->BookID.empty() && !id.empty() && shown->ID() == id;
        if (shown->BookID == id || bookless || tile->GetChapter(id)) {
            return tile.Get();
        }
    }
    return nullptr;
}

ModeSelectPVETile* LimitedTimeLeagueList::FocusTile() const {
    // Only the hooks know which tile shows a card or a feud; without the hook there is no focus
    // tile.
    if (FocusFightCard || FocusFactionFeud) {
        CampaignFeatureHooks::EnsureInstalled();
        return CampaignFeatureHooks::focusedCardOrFeudTile ? CampaignFeatureHooks::focusedCardOrFeudTile(*this) : nullptr;
    }
    if (!FocusLeague) {
        return nullptr;
    }
    for (const auto& tile : leagueTiles) {
        if (!tile || !tile->gameObject()->activeInHierarchy() || !tile->TileLeague()) {
            continue;
        }
        if (ShowsLeague(*tile, *FocusLeague)) {
            return tile.Get();
        }
    }
    return nullptr;
}

Engine::Routine LimitedTimeLeagueList::FocusingOnTile(ModeSelectPVETile* tile, bool autoScroll) {
    if (!tile) {
        co_return;
    }
    Engine::Ref<ModeSelectPVETile> target(tile);
    doneScrolling = false;
    // Read before the focused tile is replaced, because the collapse below needs the old one.
    ModeSelectPVETile* previous = focusedTile_.Get();
    focusedTile_.Reset(tile);
    SetFocusTile(tile);
    auto* league = dynamic_cast<PVEEventTileScript*>(tile);
    // Focusing the same tile again must not collapse it, hence the comparison with the new tile.
    if (auto* before = dynamic_cast<PVEEventTileScript*>(previous);
        before && before != league && before->IsExpanded) {
        before->SetExpandCollapse(false);
    }
    if (league && !league->IsExpanded) {
        league->SetExpandCollapse(true);
    }
    // The target is measured once the tile has its new height.
    while (league && target && league->IsTweening()) {
        co_await Engine::NextFrame{};
    }
    if (!target) {
        co_return;
    }
    // Without scrolling, the focus and the expanding are all that was asked for, so the routine
    // counts as done here.
    if (!autoScroll) {
        doneScrolling = true;
        co_return;
    }
    float y = 0;
    if (league && league->activeRaceTile) {
        // In the list's space, as the tiles' own places are: the race tile's local place is only
        // its place in its chapter group.
        Engine::Transform* race = league->activeRaceTile->transform();
        y = scrollContent ? scrollContent->InverseTransformPoint(race->position()).y
                          : race->localPosition().y;
    } else {
        // Pointers are only compared here, never followed. A tile that was not measured leaves y
        // at 0, and the content then goes to the nudge itself.
        for (const auto& [which, position] : tileFocusPositions) {
            if (which == tile) {
                y = position;
            }
        }
    }
    // The list's content moves up as its y grows, so a point at y in it shows at y plus the
    // content's y: the content goes to the nudge less y, which brings the point to the same line
    // of the window wherever it lies in the list (going to y plus the nudge only worked for the
    // tiles at the list's top, and pushed the lower ones out of view).
    y = focusTileNudgeAmt - y;
    if (scrollContent) {
        const Engine::Vector3 from = scrollContent->localPosition();
        // A duration of 0 skips the loop, and with it the division by the duration, and the
        // content jumps straight to its place.
        for (float t = 0; t < autoScrollDuration; t += Engine::Time::deltaTime()) {
            // Sine ease-in.
            const float k = 1 - std::cos((t / autoScrollDuration) * 1.5707964f);
            // Going from 0 to 420 in 0.5 seconds, at 0.25 seconds k is 1 - cos(0.785), about 0.29,
            // so y is about 123: slow at first, faster towards the end.
            scrollContent->SetLocalPosition(Engine::Vector3(0, from.y + (y - from.y) * k, from.z));
            co_await Engine::NextFrame{};
            if (!target) {
                co_return;
            }
        }
        // The loop stops before k reaches 1, so the exact end position is set here.
        scrollContent->SetLocalPosition(Engine::Vector3(0, y, from.z));
    }
    doneScrolling = true;
}

void LimitedTimeLeagueList::OnClickTile(ModeSelectPVETile* tile) {
    tracker_.Start(ListOwner(), FocusingOnTile(tile));
}

bool LimitedTimeLeagueList::CenteringPanel(const std::string& id) {
    PVEEventTileScript* tile = FindLeagueTile(id);
    if (!tile) {
        return false;
    }
    // Only started here: true means that a tile was found, not that the scrolling is over.
    tracker_.Start(ListOwner(), FocusingOnTile(tile));
    return true;
}

Engine::GameObject* LimitedTimeLeagueList::GetEventTileObject(const std::string& id) const {
    // One walk in list order: each tile answers with itself for its book, else with its chapter.
    for (const auto& tile : leagueTiles) {
        if (!tile) {
            continue;
        }
        // Compares book ids only, so the tile of a league without a book is not found by that
        // league's own id here, as it would be in FindLeagueTile.
        if (tile->TileLeague() && tile->TileLeague()->BookID == id) {
            return tile->gameObject();
        }
        if (PVEChapterTileScript* chapter = tile->GetChapter(id)) {
            return chapter->gameObject();
        }
    }
    return nullptr;
}

void LimitedTimeLeagueList::RequestFeudUpdate() {
    // With the feature off nothing is asked, and the hooks are not even installed for it.
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        return;
    }
    CampaignFeatureHooks::EnsureInstalled();
    if (CampaignFeatureHooks::requestFeudUpdate) {
        CampaignFeatureHooks::requestFeudUpdate();
    }
}

void LimitedTimeLeagueList::DropFeudListener() {
    if (feudToken_ && CampaignFeatureHooks::dropFeudListener) {
        CampaignFeatureHooks::dropFeudListener(feudToken_);
    }
    // Zero stands for not listening, so a second call does nothing; the destructor can therefore
    // call this after an owner already has.
    feudToken_ = 0;
}

Engine::Routine LimitedTimeLeagueList::OpenPVE(LeagueData* league) {
    if (leagueTiles.empty() || !league) {
        co_return;
    }
    // A league without a book is looked up by its own id, because an empty book id would match the
    // first tile without a book, whichever league it shows.
    PVEEventTileScript* tile = FindLeagueTile(league->BookID.empty() ? league->ID() : league->BookID);
    if (!tile) {
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    co_await WaitForUI();
    co_await FocusingOnTile(tile);
    // The chapter opens only after the focus routine has returned, and only if the tile is still
    // there.
    if (held) {
        held->OpenChapter(league);
    }
}
