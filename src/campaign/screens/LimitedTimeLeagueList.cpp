#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "campaign/screens/LimitedTimeLeagueList.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tiles/CircuitTileCell.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightCardSelectTile.h"
#include "factions/feud/WarGamesTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/player/QFPlayerData.h"
#include "ui/screens/ScreenLayout.h"

// ---- the tracked routine -------------------------------------------------------------------------

void LimitedTimeLeagueList::CoroutineTracker::Start(Engine::Behaviour& owner, Engine::Routine routine) {
    Stop(owner);
    handle_ = owner.StartRoutine(Wrap(std::move(routine)), "CoroutineTracker");
}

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
    if (!leagueTileTemplate || !scrollContent) {
        return nullptr;
    }
    auto* tile = Engine::Instantiate(leagueTileTemplate.Get(), scrollContent.Get());
    // The list lives as long as its owner.
    Engine::Ref<Engine::Behaviour> owner(&ListOwner());
    tile->OnClickEvent.Subscribe([owner, this](ModeSelectPVETile* tapped) {
        if (owner) {
            OnClickTile(tapped);
        }
    });
    tile->gameObject()->SetActive(true);
    leagueTiles.emplace_back(tile);
    return tile;
}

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
    PopulateFightCards();
    PopulateWarGamesTile();
    SortLTE();
    ListOwner().StartRoutine(PopulationRoutine(), "PopulationRoutine");
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_events", "", "");
    }
    return int(used);
}

LimitedTimeLeagueList::~LimitedTimeLeagueList() {
    if (feudToken_) {
        FactionFeudManager::Instance().OnFactionFeudUnifiedUpdate.Unsubscribe(feudToken_);
    }
}

void LimitedTimeLeagueList::PopulateWarGamesTile() {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (!feudToken_) {
        Engine::Ref<Engine::Behaviour> owner(&ListOwner());
        feudToken_ = feud.OnFactionFeudUnifiedUpdate.Subscribe([owner, this] {
            if (owner) {
                PopulateWarGamesTile();
                SortLTE();
            }
        });
    }
    const auto record = feud.curFactionFeud ? feud.curFactionFeud : feud.prevFactionFeud;
    if (!record) {
        if (warGamesTile) {
            warGamesTile->gameObject()->SetActive(false);
        }
        return;
    }
    if (!warGamesTile && scrollContent) {
        using namespace ScreenLayout;
        Engine::TextLabel* title = nullptr;
        Engine::Button* button = MakeButton("WarGamesTile", scrollContent.Get(), {0, 0}, {900, 260}, "Faction Feud", &title);
        auto* tile = button->gameObject()->AddComponent<WarGamesTileScript>();
        Engine::Ref<WarGamesTileScript> ref(tile);
        button->onClick.AddListener([ref] {
            if (ref) {
                ref->OnClickTile();
            }
        });
        Engine::Transform* top = button->transform();
        tile->TimeTilText.Reset(BlankText("TimeTil", top, {-250, 90}, {360, 40}, 24));
        tile->timerText.Reset(BlankText("Timer", top, {150, 90}, {400, 40}, 24));
        tile->topFactionsTitle.Reset(BlankText("TopFactionsTitle", top, {0, 40}, {860, 40}, 24));
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* row = Box("TopFaction" + std::to_string(i + 1), top, {0, -10.0f - 40.0f * float(i)}, {860, 40});
            tile->topFactionEntries.push_back({Engine::Ref<Engine::GameObject>(row),
                                               Engine::Ref<Engine::TextLabel>(BlankText("Name", row->transform(), {-150, 0}, {500, 40}, 22)),
                                               Engine::Ref<Engine::TextLabel>(BlankText("Score", row->transform(), {300, 0}, {200, 40}, 22))});
        }
        Engine::GameObject* prompt = Box("TeamSetupPrompt", top, {0, -120}, {860, 30});
        Label(prompt, "Set up your feud lineup", 20);
        tile->teamSetupPrompt.Reset(prompt);
        Engine::Ref<Engine::Behaviour> owner(&ListOwner());
        tile->OnClickEvent.Subscribe([owner, this](ModeSelectPVETile* tapped) {
            if (owner) {
                OnClickTile(tapped);
            }
        });
        warGamesTile.Reset(tile);
    }
    if (auto* tile = static_cast<WarGamesTileScript*>(warGamesTile.Get())) {
        tile->gameObject()->SetActive(true);
        tile->Populate(record, feud.hasFactionLeaderBoard ? &feud.curFactionFeudLeaderBoard : nullptr);
    }
}

Engine::Routine LimitedTimeLeagueList::PopulationRoutine() {
    co_await WaitForUI();
    if (CheckUnlockSequence()) {
        co_return;
    }
    if (ModeSelectPVETile* tile = FocusTile()) {
        co_await FocusingOnTile(tile);
    }
}

// ---- fight cards ---------------------------------------------------------------------------------

void LimitedTimeLeagueList::LogFightCardTile(const FightCard& card) {
    Engine::Journey::Log("campaign fightcard tile " + (card.League ? card.League->ID() : std::string("-")));
}

void LimitedTimeLeagueList::PopulateFightCards() {
    auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
    if (!feature || !feature->Manager) {
        for (const auto& tile : fcTiles) {
            if (tile) {
                tile->gameObject()->SetActive(false);
            }
        }
        return;
    }
    const auto cards = feature->Manager->GetCurrentFightCards(false);
    LogFightCards(cards.size());
    std::size_t used = 0;
    for (const auto& card : cards) {
        if (!card) {
            continue;
        }
        if (card->Tiers.empty()) {
            // A card without reward tiers cannot be joined: it gets no tile.
            Engine::Debug::LogError("DATA ERROR: fight card " + (card->Data ? card->Data->ID() : std::string("?")) +
                                    " has no tier rows; no tile");
            continue;
        }
        card->Init();
        card->RefreshJoinState();
        card->RefreshWrestlerList();
        if (used == fcTiles.size() && scrollContent) {
            FightCardSelectTile* made = FightCardSelectTile::Create(scrollContent.Get());
            Engine::Ref<Engine::Behaviour> owner(&ListOwner());
            made->OnClickEvent.Subscribe([owner, this](ModeSelectPVETile* tapped) {
                if (owner) {
                    OnClickTile(tapped);
                }
            });
            fcTiles.emplace_back(made);
        }
        if (used < fcTiles.size() && fcTiles[used]) {
            FightCardSelectTile* tile = fcTiles[used].Get();
            tile->gameObject()->SetActive(true);
            tile->Populate(card);
            Engine::Ref<Engine::Behaviour> owner(&ListOwner());
            tile->endCallback = [owner, this](FightCardSelectTile& ended) {
                if (owner) {
                    OnFightCardEnd(ended);
                }
            };
            ++used;
            LogFightCardTile(*card);
        }
    }
    for (std::size_t i = used; i < fcTiles.size(); ++i) {
        if (fcTiles[i]) {
            fcTiles[i]->gameObject()->SetActive(false);
        }
    }
}

void LimitedTimeLeagueList::OnFightCardEnd(FightCardSelectTile& tile) {
    tile.gameObject()->SetActive(false);
    if (auto* feature = Orv::GameFeatures::FightCardFeature::Instance(); feature && feature->Manager) {
        // The ended card leaves the current list before the tiles are filled again.
        feature->Manager->GetCurrentFightCards(true);
    }
    PopulateFightCards();
    SortLTE();
}

bool LimitedTimeLeagueList::EnterFightCard(const std::string& leagueID) {
    for (const auto& tile : fcTiles) {
        if (!tile || !tile->currentFightCard || !tile->currentFightCard->League || tile->mIsEnded ||
            !tile->gameObject()->activeSelf()) {
            continue;
        }
        if (tile->currentFightCard->League->ID() == leagueID) {
            SetFocusFightCard(tile->currentFightCard);
            tile->OnClick();
            return true;
        }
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

void LimitedTimeLeagueList::SetFocusFightCard(std::shared_ptr<FightCard> card) {
    FocusLeague = nullptr;
    FocusFactionFeud.reset();
    FocusFightCard = std::move(card);
    if (FocusFightCard) {
        Engine::Journey::Log("campaign focus fightcard " +
                             (FocusFightCard->League ? FocusFightCard->League->ID() : std::string("-")));
    }
}

void LimitedTimeLeagueList::SetFocusFactionFeud(std::shared_ptr<FactionFeudData> feud) {
    FocusLeague = nullptr;
    FocusFightCard.reset();
    FocusFactionFeud = std::move(feud);
    if (FocusFactionFeud) {
        Engine::Journey::Log("campaign focus feud " + FocusFactionFeud->ID());
    }
}

void LimitedTimeLeagueList::SetFocusTile(ModeSelectPVETile* tile) {
    if (auto* league = dynamic_cast<PVEEventTileScript*>(tile)) {
        if (league->TileLeague()) {
            SetFocusLeague(league->TileLeague());
        }
    } else if (auto* card = dynamic_cast<FightCardSelectTile*>(tile)) {
        if (card->currentFightCard && card->currentFightCard != FocusFightCard) {
            SetFocusFightCard(card->currentFightCard);
        }
    } else if (auto* feud = dynamic_cast<WarGamesTileScript*>(tile)) {
        if (feud->factionFeudData && feud->factionFeudData != FocusFactionFeud) {
            SetFocusFactionFeud(feud->factionFeudData);
        }
    }
}

// ---- unlock sequences ----------------------------------------------------------------------------

bool LimitedTimeLeagueList::CheckUnlockSequence() {
    if (!unlockDifficultyLeagueId.empty()) {
        std::string league = std::move(unlockDifficultyLeagueId);
        const int difficulty = unlockDifficulty;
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

Engine::Routine LimitedTimeLeagueList::BookUnlockSequence(std::string bookId) {
    PVEEventTileScript* tile = FindLeagueTile(bookId);
    if (!tile) {
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    Engine::Journey::Log("campaign unlock book " + bookId);
    OnUnlockSequence("book", bookId);
    co_await FocusingOnTile(tile);
    if (!held) {
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    held->PlayUnlockTween([done] { *done = true; });
    co_await WaitFor(done);
    if (held) {
        held->SetExpandCollapse(true);
    }
}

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
        CheckUnlockSequence();
        co_await Engine::NextFrame{};
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    Engine::Journey::Log("campaign unlock difficulty " + leagueId);
    OnUnlockSequence("difficulty", leagueId);
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData && tile->TileLeague()) {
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
    CheckUnlockSequence();
    co_await Engine::NextFrame{};
}

Engine::Routine LimitedTimeLeagueList::WaitForUI() {
    if (leagueTiles.empty()) {
        co_return;
    }
    while (leagueTiles.front() && !leagueTiles.front()->gameObject()->activeInHierarchy()) {
        co_await Engine::NextFrame{};
    }
}

// ---- order and focus -----------------------------------------------------------------------------

bool LimitedTimeLeagueList::SortsBefore(const ModeSelectPVETile* a, const ModeSelectPVETile* b) {
    const bool feudA = dynamic_cast<const WarGamesTileScript*>(a) != nullptr;
    const bool feudB = dynamic_cast<const WarGamesTileScript*>(b) != nullptr;
    if (feudA || feudB) {
        return feudA && !feudB;
    }
    const LeagueData* la = a->TileLeague();
    const LeagueData* lb = b->TileLeague();
    if (!la || !lb) {
        return la && !lb;
    }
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
    std::vector<ModeSelectPVETile*> tiles;
    for (int i = 0; i < scrollContent->childCount(); ++i) {
        Engine::GameObject* go = scrollContent->GetChild(i)->gameObject();
        auto* tile = go->GetComponent<ModeSelectPVETile>();
        if (tile && go->activeSelf()) {
            tiles.push_back(tile);
        }
    }
    std::stable_sort(tiles.begin(), tiles.end(), &SortsBefore);
    for (int i = 0; i < int(tiles.size()); ++i) {
        tiles[std::size_t(i)]->transform()->SetSiblingIndex(i);
    }
    focusPositions.clear();
    for (const auto& tile : leagueTiles) {
        if (tile && tile->gameObject()->activeSelf()) {
            focusPositions.emplace_back(tile.Get(), tile->transform()->localPosition().y);
        }
    }
    for (const auto& tile : fcTiles) {
        if (tile && tile->gameObject()->activeSelf()) {
            focusPositions.emplace_back(tile.Get(), tile->transform()->localPosition().y);
        }
    }
    if (warGamesTile && warGamesTile->gameObject()->activeSelf()) {
        focusPositions.emplace_back(warGamesTile.Get(), warGamesTile->transform()->localPosition().y);
    }
}

PVEEventTileScript* LimitedTimeLeagueList::FindLeagueTile(const std::string& id) const {
    for (const auto& tile : leagueTiles) {
        if (!tile || !tile->TileLeague()) {
            continue;
        }
        if (tile->TileLeague()->BookID == id || tile->GetChapter(id)) {
            return tile.Get();
        }
    }
    return nullptr;
}

ModeSelectPVETile* LimitedTimeLeagueList::FocusTile() const {
    if (FocusFightCard) {
        for (const auto& tile : fcTiles) {
            if (tile && tile->gameObject()->activeInHierarchy() && tile->currentFightCard == FocusFightCard) {
                return tile.Get();
            }
        }
        return nullptr;
    }
    if (FocusFactionFeud) {
        auto* feud = static_cast<WarGamesTileScript*>(warGamesTile.Get());
        return feud && feud->gameObject()->activeInHierarchy() && feud->factionFeudData == FocusFactionFeud ? feud
                                                                                                           : nullptr;
    }
    if (!FocusLeague) {
        return nullptr;
    }
    for (const auto& tile : leagueTiles) {
        if (!tile || !tile->gameObject()->activeInHierarchy() || !tile->TileLeague()) {
            continue;
        }
        if (tile->TileLeague()->BookID == FocusLeague->BookID || tile->GetChapter(FocusLeague->ID())) {
            return tile.Get();
        }
    }
    return nullptr;
}

Engine::Routine LimitedTimeLeagueList::FocusingOnTile(ModeSelectPVETile* tile) {
    if (!tile) {
        co_return;
    }
    Engine::Ref<ModeSelectPVETile> target(tile);
    doneScrolling = false;
    ModeSelectPVETile* previous = focusedTile_.Get();
    focusedTile_.Reset(tile);
    SetFocusTile(tile);
    auto* league = dynamic_cast<PVEEventTileScript*>(tile);
    if (auto* before = dynamic_cast<PVEEventTileScript*>(previous);
        before && before != league && before->IsExpanded) {
        before->SetExpandCollapse(false);
    }
    if (league && !league->IsExpanded) {
        league->SetExpandCollapse(true);
    }
    float y = 0;
    if (league && league->activeRaceTile) {
        y = league->activeRaceTile->transform()->localPosition().y;
    } else {
        for (const auto& [which, position] : focusPositions) {
            if (which == tile) {
                y = position;
            }
        }
    }
    y += focusTileNudgeAmt;
    if (scrollContent) {
        const Engine::Vector3 from = scrollContent->localPosition();
        for (float t = 0; t < autoScrollDuration; t += Engine::Time::deltaTime()) {
            // Sine ease-in.
            const float k = 1 - std::cos((t / autoScrollDuration) * 1.5707964f);
            scrollContent->SetLocalPosition(Engine::Vector3(0, from.y + (y - from.y) * k, from.z));
            co_await Engine::NextFrame{};
            if (!target) {
                co_return;
            }
        }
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
    tracker_.Start(ListOwner(), FocusingOnTile(tile));
    return true;
}

Engine::GameObject* LimitedTimeLeagueList::GetEventTileObject(const std::string& id) const {
    for (const auto& tile : leagueTiles) {
        if (tile && tile->TileLeague() && tile->TileLeague()->BookID == id) {
            return tile->gameObject();
        }
    }
    for (const auto& tile : leagueTiles) {
        if (PVEChapterTileScript* chapter = tile ? tile->GetChapter(id) : nullptr) {
            return chapter->gameObject();
        }
    }
    return nullptr;
}

Engine::Routine LimitedTimeLeagueList::OpenPVE(LeagueData* league) {
    if (leagueTiles.empty() || !league) {
        co_return;
    }
    PVEEventTileScript* tile = FindLeagueTile(league->BookID.empty() ? league->ID() : league->BookID);
    if (!tile) {
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    co_await WaitForUI();
    co_await FocusingOnTile(tile);
    if (held) {
        held->OpenChapter(league);
    }
}
