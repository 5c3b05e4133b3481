// The fight cards, feud, missions, play hub, racing mode, fight club and roster pieces that fill
// campaign/'s slots; part of the composition root because it names them.
#include "campaign/CampaignFeatureHooks.h"

#include <algorithm>

#include "campaign/screens/LimitedTimeLeagueList.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "events/playhub/PlayHubController.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/WarGamesTileScript.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardSelectTile.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "gear/boosts/MatchMode.h"
#include "gear/economy/RewardEntry.h"
#include "modes/racing/scoring/RacingBattleStats.h"
#include "modes/racing/screens/PreRaceController.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "modes/racing/screens/ZUUIRaceSelectTile.h"
#include "roster/parts/WeaponRewardPreviewTooltip.h"
#include "store/FindItemController.h"
#include "teams/healing/HealingManager.h"
#include "teams/screens/LineupsPopup.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

// Fills the campaign hooks with lambdas that reach the fight cards, the feud, racing, the hub, the
// roster and the store, so that campaign code can call them without naming their types. The
// lambdas capture nothing here and look up their managers when called, which lets a manager appear
// or go away after this has run. Two of them, listFightCards and listFeudTile, build and refill
// the tiles of the list passed in; the focus and enter hooks then work on those same tiles. Many
// of the others turn an absent manager or data row into nullopt, null, false or 0, and the caller
// has to handle that answer.
void CampaignFeatureHooks::Install() {
    // The fight cards and the feud.
    fightCardOfLeague = [](const std::string& leagueId) {
        // HasInstance comes first so that the table is not asked for before it exists; without it
        // no league counts as a fight card league.
        return FightCardDataManager::HasInstance() && FightCardDataManager::Instance().FindByLeagueID(leagueId);
    };
    fightCardLeaguesChanged = [] {
        if (auto* feature = Orv::GameFeatures::FightCardFeature::Instance(); feature && feature->Manager) {
            // The returned cards are dropped: the call is made for its effect on the manager. It
            // passes true, where listFightCards passes false to read the cards.
            feature->Manager->GetCurrentFightCards(true);
        }
    };
    fightCardArt = [](const FightCard& card) -> std::optional<BackgroundArt> {
        const FightCardData* row = card.Data;
        // nullopt tells the caller that the card has no data row, which differs from a row whose
        // art fields happen to be blank.
        if (!row) {
            return std::nullopt;
        }
        return BackgroundArt{row->PrimaryColor_1, row->PrimaryColor_2, row->SecondaryColor_1, row->SecondaryColor_2,
                             row->BattleHubImageOTA, row->CardHubImageOTA()};
    };
    feudArt = []() -> std::optional<BackgroundArt> {
        // Looks at the current feud alone. listFeudTile also falls back to the previous one, so a
        // tile can be on show while this hook answers nullopt.
        const auto& feud = FactionFeudManager::Instance().curFactionFeud;
        if (!feud) {
            return std::nullopt;
        }
        return BackgroundArt{feud->primaryColor1,   feud->primaryColor2, feud->secondaryColor1,
                             feud->secondaryColor2, feud->battleHubOTAArt, feud->backgroundOTAArt};
    };

    // Treats fcTiles as a pool: tiles are refilled in card order, new ones are made when the pool
    // runs out, and leftovers are hidden. With three tiles and the cards A, B and C, where B has
    // no tiers, A takes slot 0, C takes slot 1 and slot 2 is switched off.
    listFightCards = [](LimitedTimeLeagueList& list) {
        auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
        if (!feature || !feature->Manager) {
            // Without a manager the tiles are hidden but stay in the pool, so a later call can
            // fill them again.
            for (const auto& tile : list.fcTiles) {
                if (tile) {
                    tile->gameObject()->SetActive(false);
                }
            }
            return;
        }
        const auto cards = feature->Manager->GetCurrentFightCards(false);
        // This count is taken before null cards and cards without tiers are skipped, so it can be
        // higher than the number of tiles logged below.
        list.LogFightCards(cards.size());
        // Counts the slots filled so far and is also the index of the next one. It moves on only
        // after a tile was populated, so a skipped card leaves no gap in the list.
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
            // The card is initialised and its join state and wrestler list refreshed before
            // Populate receives it, so the tile is not filled from a card still waiting for these
            // updates.
            card->Init();
            card->RefreshJoinState();
            card->RefreshWrestlerList();
            // Reached with used equal to the pool size only when each existing slot is taken, so
            // at most one tile is made per card. Without scrollContent there is no parent for a
            // new tile, and the card goes without one.
            if (used == list.fcTiles.size() && list.scrollContent) {
                FightCardSelectTile* made = FightCardSelectTile::Create(list.scrollContent.Get());
                Engine::Ref<Engine::Behaviour> owner(&list.ListOwner());
                // Subscribed once, when the tile is made. Doing this on each refill would add a
                // handler every time, and one tap would then reach OnClickTile repeatedly. The
                // list is captured by reference, so owner is tested before the list is touched.
                made->OnClickEvent.Subscribe([owner, &list](ModeSelectPVETile* tapped) {
                    if (owner) {
                        list.OnClickTile(tapped);
                    }
                });
                list.fcTiles.emplace_back(made);
            }
            if (used < list.fcTiles.size() && list.fcTiles[used]) {
                // The cast is unchecked: whatever is put into fcTiles must be a
                // FightCardSelectTile. The other hooks that walk the pool rely on the same rule.
                auto* tile = static_cast<FightCardSelectTile*>(list.fcTiles[used].Get());
                tile->gameObject()->SetActive(true);
                tile->Populate(card);
                Engine::Ref<Engine::Behaviour> owner(&list.ListOwner());
                // A plain assignment, unlike the click subscription: each refill replaces the
                // former callback, so repeating it does not pile up handlers.
                tile->endCallback = [owner, &list](FightCardSelectTile& ended) {
                    if (owner) {
                        list.OnFightCardEnd(ended);
                    }
                };
                ++used;
                list.LogFightCardTile(*card);
            }
        }
        // Switches off the tiles left from an earlier, longer fill. They are not cleared here and
        // may still hold their old card, which is why the lookups below also check that a tile is
        // active.
        for (std::size_t i = used; i < list.fcTiles.size(); ++i) {
            if (list.fcTiles[i]) {
                list.fcTiles[i]->gameObject()->SetActive(false);
            }
        }
    };
    listFeudTile = [](LimitedTimeLeagueList& list) {
        FactionFeudManager& feud = FactionFeudManager::Instance();
        // One listener per list, however often it is filled: a second one would fill the tile
        // twice on every update.
        if (!list.feudToken_) {
            Engine::Ref<Engine::Behaviour> owner(&list.ListOwner());
            // Subscribing comes before the check for a record, so a list opened while there is no
            // feud still hears of one that starts later. The token is kept on the list both to
            // block a second subscription and to hand to dropFeudListener.
            list.feudToken_ = feud.OnFactionFeudUnifiedUpdate.Subscribe([owner, &list] {
                if (owner) {
                    list.PopulateWarGamesTile();
                    list.SortLTE();
                }
            });
        }
        // The current feud wins; the previous one is used when there is no current one, so its
        // tile can remain in the list. Only when both are absent is the tile hidden.
        const auto record = feud.curFactionFeud ? feud.curFactionFeud : feud.prevFactionFeud;
        if (!record) {
            if (list.warGamesTile) {
                list.warGamesTile->gameObject()->SetActive(false);
            }
            return;
        }
        // The tile is built once and kept in warGamesTile; later calls skip this block and just
        // refill it. Without scrollContent nothing is built, and the fill at the end is skipped as
        // well.
        if (!list.warGamesTile && list.scrollContent) {
            using namespace ScreenLayout;
            Engine::TextLabel* title = nullptr;
            Engine::Button* button = MakeButton("WarGamesTile", list.scrollContent.Get(), {0, 0}, {900, 260},
                                                OrvCore::OrvLocalization::Get("!!FF_TITLE"), &title);
            auto* tile = button->gameObject()->AddComponent<WarGamesTileScript>();
            Engine::Ref<WarGamesTileScript> ref(tile);
            // Clicks are wired in two places: the button calls the tile's own OnClickTile here,
            // and the list listens to the tile's OnClickEvent further down. The ref is tested
            // because the listener captures the tile by itself.
            button->onClick.AddListener([ref] {
                if (ref) {
                    ref->OnClickTile();
                }
            });
            Engine::Transform* top = button->transform();
            // The background first, so the texts stand over it.
            tile->BGImage.Reset(ArtImage("BGImage", top, {0, 0}, {900, 260}));
            tile->FFLogoImage.Reset(ArtImage("FFLogoImage", top, {-405, -60}, {70, 70}));
            tile->TimeTilText.Reset(BlankText("TimeTil", top, {-250, 90}, {360, 40}, 24));
            tile->timerText.Reset(BlankText("Timer", top, {150, 90}, {400, 40}, 24));
            tile->topFactionsTitle.Reset(BlankText("TopFactionsTitle", top, {0, 40}, {860, 40}, 24));
            // Three rows, named TopFaction1 to TopFaction3, at y -10, -50 and -90. The step of 40
            // equals the row height, so neighbouring rows meet without overlapping; change both
            // together.
            for (int i = 0; i < 3; ++i) {
                Engine::GameObject* row =
                    Box("TopFaction" + std::to_string(i + 1), top, {0, -10.0f - 40.0f * float(i)}, {860, 40});
                tile->topFactionEntries.push_back(
                    {Engine::Ref<Engine::GameObject>(row),
                     Engine::Ref<Engine::TextLabel>(BlankText("Name", row->transform(), {-150, 0}, {500, 40}, 22)),
                     Engine::Ref<Engine::TextLabel>(BlankText("Score", row->transform(), {300, 0}, {200, 40}, 22))});
            }
            Engine::GameObject* prompt = Box("TeamSetupPrompt", top, {0, -120}, {860, 30});
            KeyLabel(prompt, "!!FF_TILE_TEAM_SETUP_PROMPT", 20);
            tile->teamSetupPrompt.Reset(prompt);
            Engine::GameObject* fresh = Box("NewObj", top, {390, 100}, {120, 44});
            KeyLabel(fresh, "!!NEW", 24);
            // The badge starts hidden and is handed to the tile through newObj; nothing in this
            // hook switches it on.
            fresh->SetActive(false);
            tile->newObj.Reset(fresh);
            Engine::Ref<Engine::Behaviour> owner(&list.ListOwner());
            tile->OnClickEvent.Subscribe([owner, &list](ModeSelectPVETile* tapped) {
                if (owner) {
                    list.OnClickTile(tapped);
                }
            });
            list.warGamesTile.Reset(tile);
        }
        // Null when no tile exists and none could be built. The cast is unchecked, so warGamesTile
        // must hold nothing but a WarGamesTileScript.
        if (auto* tile = static_cast<WarGamesTileScript*>(list.warGamesTile.Get())) {
            tile->gameObject()->SetActive(true);
            // A null leaderboard means that none has been received. Otherwise the tile gets a
            // pointer to the manager's own leaderboard, not a copy, and it is the current feud's
            // member even when record is the previous feud.
            tile->Populate(record, feud.hasFactionLeaderBoard ? &feud.curFactionFeudLeaderBoard : nullptr);
        }
    };
    dropFeudListener = [](std::uint64_t token) {
        // The token arrives by value, so the caller's copy stays set. As long as feudToken_ is set
        // on a list, listFeudTile will not subscribe for it again.
        FactionFeudManager::Instance().OnFactionFeudUnifiedUpdate.Unsubscribe(token);
    };
    requestFeudUpdate = [] { FactionFeudManager::Instance().UnifiedUpdate(FactionFeudManager::Flag::None); };
    // Moves the focus to whatever the tile shows. The tile's real type decides between card and
    // feud, and a tile of another kind leaves the focus as it was. The setters run only on a real
    // change, so choosing the focused tile again does nothing.
    focusCardOrFeudTile = [](LimitedTimeLeagueList& list, ModeSelectPVETile* tile) {
        if (auto* card = dynamic_cast<FightCardSelectTile*>(tile)) {
            if (card->currentFightCard && card->currentFightCard != list.FocusFightCard) {
                list.SetFocusFightCard(card->currentFightCard);
            }
        } else if (auto* feud = dynamic_cast<WarGamesTileScript*>(tile)) {
            if (feud->factionFeudData && feud->factionFeudData != list.FocusFactionFeud) {
                list.SetFocusFactionFeud(feud->factionFeudData);
            }
        }
    };
    // The reverse lookup: finds the tile that shows the focused item. A focused card takes
    // precedence, and if no active tile shows it the answer is null; the feud tile is not tried
    // instead.
    focusedCardOrFeudTile = [](const LimitedTimeLeagueList& list) -> ModeSelectPVETile* {
        if (list.FocusFightCard) {
            for (const auto& ref : list.fcTiles) {
                auto* tile = static_cast<FightCardSelectTile*>(ref.Get());
                // The active check matters because a hidden pool tile can still hold the focused
                // card from an earlier fill.
                if (tile && tile->gameObject()->activeInHierarchy() && tile->currentFightCard == list.FocusFightCard) {
                    return tile;
                }
            }
            return nullptr;
        }
        auto* feud = static_cast<WarGamesTileScript*>(list.warGamesTile.Get());
        return feud && feud->gameObject()->activeInHierarchy() && feud->factionFeudData == list.FocusFactionFeud ? feud
                                                                                                                : nullptr;
    };
    // Enters a card as if its tile had been tapped. It searches the tiles already in the list, so
    // listFightCards must have filled them first; false means that no live tile matches the
    // league.
    enterFightCard = [](LimitedTimeLeagueList& list, const std::string& leagueID) {
        for (const auto& ref : list.fcTiles) {
            auto* tile = static_cast<FightCardSelectTile*>(ref.Get());
            // Skips hidden and ended tiles and cards without a league. It asks activeSelf, not
            // activeInHierarchy as the focus lookup does, so a tile under an inactive parent can
            // still be entered.
            if (!tile || !tile->currentFightCard || !tile->currentFightCard->League || tile->mIsEnded ||
                !tile->gameObject()->activeSelf()) {
                continue;
            }
            if (tile->currentFightCard->League->ID() == leagueID) {
                // The focus is set before the click, so that whatever handles OnClick already
                // finds this card focused.
                list.SetFocusFightCard(tile->currentFightCard);
                tile->OnClick();
                return true;
            }
        }
        return false;
    };
    isFeudTile = [](const ModeSelectPVETile* tile) { return dynamic_cast<const WarGamesTileScript*>(tile) != nullptr; };
    // The dash stands in for a card without a league, so the result is text for display or logs
    // and not proof that a league exists.
    fightCardLeagueId = [](const FightCard& card) { return card.League ? card.League->ID() : std::string("-"); };
    feudId = [](const FactionFeudData& feud) { return feud.ID(); };

    // The fight cards' loot info.
    cardLeague = [](const FightCard& card) { return card.League; };
    cardId = [](const FightCard& card) -> std::optional<std::string> {
        return card.Data ? std::optional<std::string>(card.Data->ID()) : std::nullopt;
    };
    cardTicket = [](const FightCard& card) -> std::optional<Ticket> {
        const FightCardTierData* tier = card.TierData();
        return tier ? std::optional<Ticket>(Ticket{tier->TicketCurrency(), tier->TicketCost}) : std::nullopt;
    };
    cardFreePlaysLeft = [](const FightCard& card) {
        // Clamped at zero. With 3 free plays and 1 used the answer is 2; with 5 used, 3 - 5 gives
        // -2 and the answer is 0. A card without a data row counts as having no free plays.
        return std::max((card.Data ? card.Data->FreePlays : 0) - card.UsedFreePlayCount(), 0);
    };
    cardCharacters = [](const FightCard& card) {
        // Held in a local so that begin and end come from the same container; calling Characters
        // twice could pair iterators of two temporaries. The vector shares the CharacterItem
        // objects with the card.
        const auto characters = card.Characters();
        return std::vector<std::shared_ptr<CharacterItem>>(characters.begin(), characters.end());
    };
    cardOneTimeRewards = [](const FightCard& card,
                            std::size_t place) -> std::optional<std::vector<std::shared_ptr<RewardEntry>>> {
        const FightCardTierData* tier = card.TierData();
        // place is a zero-based index into the tier's item lists: with three lists, 0 to 2 are
        // valid and 3 gives nullopt. An existing place whose items carry no reward gives an empty
        // vector instead.
        if (!tier || place >= tier->Items.size()) {
            return std::nullopt;
        }
        std::vector<std::shared_ptr<RewardEntry>> rewards;
        for (const auto& item : tier->Items[place]) {
            if (item.reward) {
                // Makes a new entry from the table's reward, so the caller does not share the
                // entry object with the tier table.
                rewards.push_back(std::make_shared<RewardEntry>(*item.reward));
            }
        }
        return rewards;
    };
    opponentTalent = [](const FightCard& card, const std::string& questId, bool total) {
        return card.GetOpponentTalent(questId, total);
    };
    eventDifficulty = FightCard::difficulty;
    fightCardsRun = [] { return Orv::GameFeatures::FightCardFeature::HasInstance(); };
    // Stricter than fightCardsRun: the feature can exist while its Manager is still null, and then
    // this answers false.
    fightCardsManaged = [] {
        return Orv::GameFeatures::FightCardFeature::HasInstance() &&
               Orv::GameFeatures::FightCardFeature::Instance()->Manager != nullptr;
    };
    cardOfLeague = [](const std::string& leagueId) -> std::shared_ptr<FightCard> {
        FightCardManager* cards = Orv::GameFeatures::FightCardFeature::HasInstance()
                                      ? Orv::GameFeatures::FightCardFeature::Instance()->Manager.get()
                                      : nullptr;
        // The manager is borrowed for this call only, while the card comes back as a shared
        // pointer that the caller may keep. Null covers a missing feature or manager.
        return cards ? cards->GetSharedFightCardOfLeagueID(leagueId) : nullptr;
    };
    cardLootRewards = [](const QuestData* quest) -> std::optional<std::vector<std::shared_ptr<RewardEntry>>> {
        FightCardManager* cards = Orv::GameFeatures::FightCardFeature::HasInstance()
                                      ? Orv::GameFeatures::FightCardFeature::Instance()->Manager.get()
                                      : nullptr;
        FightCard* card = nullptr;
        // GetFightCardLootData also sets card through its second argument, so both the row and the
        // card must be checked before use.
        const FightCardLootData* row = cards ? cards->GetFightCardLootData(quest, card) : nullptr;
        if (!row || !card || row->Entries.empty()) {
            return std::nullopt;
        }
        // quest is dereferenced only after a row was found for it. The card's opponent talent for
        // this quest is passed on to work out the possible rewards.
        return row->GetAllPossibleRewards(card->GetOpponentTalent(quest->ID(), false), -1);
    };
    maxEventRuns = [] {
        // Answers 0 when the parameter table does not exist, so the caller must be ready for a cap
        // of zero.
        return FightCardParamsDataManager::HasInstance() ? FightCardParamsDataManager::Instance().MaxSimFightCardCap : 0;
    };
    simServerUp = [] {
        return Orv::GameFeatures::FightCardFeature::HasInstance() &&
               Orv::GameFeatures::FightCardFeature::Instance()->Server != nullptr;
    };
    setSimRewardsListener = [](std::function<void(const std::vector<std::shared_ptr<RewardEntry>>&)> rewards) {
        if (!Orv::GameFeatures::FightCardFeature::HasInstance()) {
            return;
        }
        if (auto& server = Orv::GameFeatures::FightCardFeature::Instance()->Server) {
            // There is one slot: a new listener replaces the former one, and an empty function
            // clears it. Without a server the listener is dropped silently, so it has to be set
            // once simServerUp answers true.
            server->onProcessSimBattleUpdate = std::move(rewards);
        }
    };
    simulateEvent = [](const FightCard& card, int runs, std::function<void(bool success)> done) {
        auto* feature = Orv::GameFeatures::FightCardFeature::HasInstance()
                            ? Orv::GameFeatures::FightCardFeature::Instance()
                            : nullptr;
        // Returns false when there is no feature, and done is then not called; otherwise it
        // returns what Simulate reports. The wrapper drops the JSON reply and calls done without
        // testing it, so the caller must pass a callable function.
        return feature && feature->Simulate(card, runs, [done = std::move(done)](bool success, const Engine::Json::Object*) {
                   done(success);
               });
    };
    simErrorCode = [] {
        auto* feature = Orv::GameFeatures::FightCardFeature::HasInstance()
                            ? Orv::GameFeatures::FightCardFeature::Instance()
                            : nullptr;
        // Looks up the error code under the prefixed name of the simulate message. 0 is also the
        // answer when there is no feature or server.
        return feature && feature->Server
                   ? feature->Server->MessageErrorCode(
                         feature->PrefixString(Orv::GameFeatures::FightCardServerController::SIMULATE_FIGHT_CARD))
                   : 0;
    };
    fightClubLineup = [] {
        // Reads the facts from a live controller found in the scene; when none is found the caller
        // gets a default LineupFacts.
        const FightClubController* lineup = Engine::FindObjectOfType<FightClubController>();
        return lineup ? LineupFacts{lineup->CurrentRewardTier(), lineup->lastKnownTalent, lineup->isAutofill}
                      : LineupFacts{};
    };

    // The events.
    leagueProgressAchievements = [] { GameAchievementDataDataManager::Instance().CheckLeagueProgressAchievement(); };
    clearHubDifficultyUnlock = [] {
        // Both fields are reset together so that no difficulty is left without its league. With no
        // hub open there is nothing to clear.
        if (PlayHubController* hub = PlayHubController::OpenHub()) {
            hub->unlockDifficultyLeagueId.clear();
            hub->unlockDifficulty = -1;
        }
    };

    // The racing mode.
    defaultRaceTile = [](Engine::Transform* slot, QuestData* quest, bool locked) -> Engine::GameObject* {
        // Made asleep and filled before the league screen wakes it, so that a newly reached next
        // race plays its unlock.
        ZUUIRaceSelectTile* tile =
            RaceScreenLayouts::BuildRaceSelectTile("RaceTile_" + quest->ID(), slot, {0, 0}, {300, 160}, true);
        // Localised now: a tile built in the frame a picture is taken has not run its label yet. At
        // the top right corner, beside the difficulty stars.
        ScreenLayout::KeyButton("RaceLoot_" + quest->ID(), tile->transform(), {105, 60}, {90, 32},
                                OrvCore::OrvLocalization::Get("!!BUTTON_LOOT"), tile, "OnClickLoot");
        // The loot button is added first and bound to its handler by the text OnClickLoot, so
        // renaming that method means changing the text too. quest has already been dereferenced
        // for the object names, so this hook, unlike openPreRace, does not accept null.
        tile->Populate(quest, locked);
        return tile->gameObject();
    };
    openPreRace = [](QuestData* quest) {
        if (!UIManager::HasInstance()) {
            return;
        }
        // The screen takes its input from this bag of keyed values. The quest goes in as a raw
        // pointer, so it must outlive the queued screen's use of it.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Set(PreRaceController::kGameModeKey, MatchMode::PVE);
        // Without a quest the pre-race screen races the current campaign quest.
        if (quest) {
            info->Set(PreRaceController::kQuestDataKey, quest);
        }
        UIManager::Instance()->QueuePush(PreRaceController::kShortName, info);
    };
    raceRecord = [](const QuestData* race) {
        const auto [playerScore, opponentScore, bestTime] = RacingBattle::RacingBattleStatsExtensions::GetQuestScore(race);
        (void)opponentScore;
        // Both bounds are exclusive: a best time of 0 or 1, or NO_TIME itself, counts as no time
        // and becomes nullopt, while 42.5 is kept if it lies below NO_TIME. The score is returned
        // either way.
        const bool timed = bestTime > 1 && bestTime < RacingBattle::RacingBattleStatsExtensions::NO_TIME;
        return RaceRecord{playerScore, timed ? std::optional<float>(bestTime) : std::nullopt};
    };

    // The teams and the roster.
    fightClubLineupShown = [] {
        return UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<FightClubController>();
    };
    showPartPreview = [](Engine::GameObject* anchor, WeaponData* part) {
        // Registered before the Load on the next line, which looks the template up by its path.
        WeaponRewardPreviewTooltip::RegisterTemplate();
        const Engine::GameObject* body = Engine::Resources::Load(WeaponRewardPreviewTooltip::kTemplatePath);
        // False tells the caller that no tooltip was shown, because either the controller or the
        // template is absent.
        if (!UIToolTipController::HasInstance() || !body) {
            return false;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(WeaponRewardPreviewTooltip::kInfoWeaponData, part);
        UIToolTipController::Instance()->Show(anchor, std::make_shared<UIToolTipController::Config>(), body, info);
        return true;
    };
    weakWarningTemplate = [] { return WeakWarningTooltip::Template(); };
    healthPacksForFullHP = [](CharacterItem& character) {
        return HealingManager::GetTotalNumHealthPacksRequiredForFullHP(character);
    };
    healWithHealthPacks = [](const std::vector<std::shared_ptr<CharacterItem>>& characters,
                             std::function<void(bool healed)> done) {
        HealingManager::HealWrestlerListWithHealthPacks(
            characters, [done = std::move(done)](bool healed, const Engine::Json::Object*) { done(healed); });
    };

    // The store.
    upsellAndFind = [](const std::vector<std::pair<std::string, int>>& costs,
                       std::function<void(bool)> finished) {
        // Both flags are fixed here and callers of the hook cannot choose them; the callback is
        // moved on to the controller.
        FindItemController::ShowUpsellAndFind(costs, false, std::move(finished), true);
    };
}
