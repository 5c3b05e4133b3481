/*
 * Builds the list of running fight cards from the data table, keeps ended cards by league, and
 * answers questions about a league from one shared state. The list is made on demand: lookups by
 * league go through GetCurrentFightCards, which rebuilds it when it is empty or when the caller
 * forces it. Progress enters through UpdateProgress, which fills the state first and then has the
 * cards build their opponents from it. Two feature gates decide how lineups are read and whether
 * character HP is kept here at all.
 */
#include "fightcard/FightCardManager.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/ParamsDataManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Log.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardTables.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace {

// Until the gate manager is ready a gate reads as off, so early callers take the ungated path.
bool Gate(std::string_view name) { return FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(name); }

// Accepts a number in whichever form the JSON holds it. A double loses its fraction (2.9 gives 2),
// and a string that does not parse gives 0, while null, a bool, a list or a dictionary raises.
int IntOf(const Engine::Json::Value& value) {
    if (value.is_int64()) {
        return static_cast<int>(value.as_int64());
    }
    if (value.is_uint64()) {
        return static_cast<int>(value.as_uint64());
    }
    if (value.is_double()) {
        return static_cast<int>(value.as_double());
    }
    if (value.is_string()) {
        return OrvCore::ParamsText::ParseInt(value.as_string()).value_or(0);
    }
    throw OrvCore::InvalidCastException("fight card progress: a number was expected");
}

} // namespace

FightCardManager::~FightCardManager() {
    for (const CardPtr& card : CurrentFightCards) {
        if (card) {
            card->manager = nullptr;
        }
    }
    for (const auto& [league, card] : ExpiredFightCards) {
        if (card) {
            card->manager = nullptr;
        }
    }
    // The pending card is held on its own and need not be in either list, so it is detached
    // separately; detaching a card twice does no harm.
    if (pendingFightCard) {
        pendingFightCard->manager = nullptr;
    }
}

const std::vector<FightCardManager::CardPtr>& FightCardManager::GetCurrentFightCards(bool forceUpdate) {
    // An empty list counts as not built yet, so while no card is available every call goes through
    // the table again.
    if (!forceUpdate && !CurrentFightCards.empty()) {
        return CurrentFightCards;
    }
    // The new list is built aside, because the old one is still needed below to find which cards
    // ended and which joined cards to carry over.
    std::vector<CardPtr> fresh;
    if (FightCardDataManager::HasInstance()) {
        for (FightCardData* row : FightCardDataManager::Instance().GetDatabase()) {
            if (!row->League || !row->League->IsFightCard || !row->CheckAvailability()) {
                continue;
            }
            // One card that cannot be built leaves the others listed.
            try {
                fresh.push_back(std::make_shared<FightCard>(this, row));
            } catch (const std::exception& error) {
                Engine::Debug::LogError("DATA ERROR: fight card '" + row->ID() + "' cannot be built: " + error.what());
            }
        }
    }
    for (const CardPtr& previous : CurrentFightCards) {
        // Cards are matched by UniqueId and not by league, so a new run of the same league does
        // not pass for the old one.
        auto twin = std::find_if(fresh.begin(), fresh.end(),
                                 [&](const CardPtr& card) { return card->UniqueId == previous->UniqueId; });
        if (twin == fresh.end()) {
            // The characters of an ended run are released here. Their ids come from the league's
            // loadout in the state, so that loadout must still be present at this point.
            SetFightCardWrestlersInFightcard(*previous, false);
            if (previous->League) {
                // One ended card is kept per league; a later run that ends replaces the earlier
                // one.
                ExpiredFightCards[previous->League->ID()] = previous;
                if (onFightCardExpired) {
                    // The listener runs before the new list is moved in, so an unforced request
                    // for the current cards from inside it still gets the old list.
                    onFightCardExpired(previous->League->ID());
                }
            }
        } else if (previous->Joined()) {
            // A joined card keeps its existing object, so holders of it and the manager go on
            // sharing one card; an unjoined one is replaced by the fresh build. The kept card
            // moves to the end: with A joined, A, B, C becomes B, C, A.
            fresh.erase(twin);
            fresh.push_back(previous);
        }
    }
    CurrentFightCards = std::move(fresh);
    return CurrentFightCards;
}

FightCard* FightCardManager::GetFightCardOfLeagueID(const std::string& leagueID) {
    // The raw pointer does not keep the card alive. It holds only while the manager or another
    // owner has the card, so code that stores it should take the shared version.
    return GetSharedFightCardOfLeagueID(leagueID).get();
}

FightCardManager::CardPtr FightCardManager::GetSharedFightCardOfLeagueID(const std::string& leagueID) {
    for (const CardPtr& card : GetCurrentFightCards(false)) {
        if (card->Data && card->Data->LeagueID == leagueID) {
            return card;
        }
    }
    // Reached only when no running card matches, so a new run of a league hides its ended one.
    const auto it = ExpiredFightCards.find(leagueID);
    return it == ExpiredFightCards.end() ? nullptr : it->second;
}

FightCardLootData* FightCardManager::GetFightCardLootData(const QuestData* quest, FightCard*& fc) {
    // The card is handed back through fc even when the result is null, so a caller can tell a card
    // without loot from no card at all.
    fc = quest ? GetFightCardOfLeagueID(quest->LeagueID()) : nullptr;
    if (!fc || fc->Data->LootTableID.empty() || !FightCardLootDataManager::HasInstance()) {
        return nullptr;
    }
    return FightCardLootDataManager::Instance().GetData(fc->Data->LootTableID, true);
}

void FightCardManager::RecordPlayerVictory(const std::string& leagueID, const std::string& questID,
                                           const std::vector<std::shared_ptr<CharacterItem>>& list) {
    // The lookup also finds ended cards, so a win that arrives after the run is over is still
    // recorded.
    FightCard* card = GetFightCardOfLeagueID(leagueID);
    if (!card) {
        Engine::Debug::LogError("NO FIGHT CARD FOR GIVEN LEAGUE ID!");
        return;
    }
    card->RecordPlayerVictory(questID, list);
}

void FightCardManager::RefreshWrestlerListInFightCards() {
    for (const CardPtr& card : CurrentFightCards) {
        card->RefreshWrestlerList();
    }
}

std::optional<std::string> FightCardManager::GetLeagueTransID(const std::string& id) const {
    const auto it = state.leagueTransIDs.find(id);
    // No value means the league has no stored id, which differs from an id stored as an empty
    // string.
    return it == state.leagueTransIDs.end() ? std::nullopt : std::optional<std::string>(it->second);
}

int FightCardManager::GetLeagueFreePlays(const std::string& id) const {
    const auto it = state.leagueUsedFreePlays.find(id);
    return it == state.leagueUsedFreePlays.end() ? 0 : it->second;
}

const CharacterLoadoutItem* FightCardManager::GetLeagueLoadout(const std::string& id) const {
    const auto it = state.leagueLoadouts.find(id);
    // Points into the map: the entry stays in place when other leagues are added, but the pointer
    // dies once this league's loadout is erased.
    return it == state.leagueLoadouts.end() ? nullptr : &it->second;
}

void FightCardManager::SetLeagueLoadout(const std::string& id, const CharacterLoadoutItem* loadout) {
    if (!loadout) {
        // Null removes the entry. The joined list is not touched either way; it changes when
        // progress is read.
        state.leagueLoadouts.erase(id);
    } else {
        state.leagueLoadouts[id] = *loadout;
    }
}

int FightCardManager::GetLeagueTotalTalent(const std::string& id) const {
    const auto it = state.leagueTotalTalents.find(id);
    return it == state.leagueTotalTalents.end() ? 0 : it->second;
}

int FightCardManager::GetLeagueTier(const std::string& id) const {
    const auto it = state.leagueTiers.find(id);
    // A league without a record is in tier 1, unlike the talent and free play counts, which start
    // at 0.
    return it == state.leagueTiers.end() ? 1 : it->second;
}

bool FightCardManager::GetLeagueJoined(const std::string& id) const {
    return std::find(state.leagueJoined.begin(), state.leagueJoined.end(), id) != state.leagueJoined.end();
}

std::vector<std::string> FightCardManager::GetFightCardWrestlerList(const std::string& leagueId) const {
    std::vector<std::string> ids;
    const CharacterLoadoutItem* loadout = GetLeagueLoadout(leagueId);
    if (!loadout) {
        return ids;
    }
    // The two branches treat empty slots differently. For a lineup of A, an empty slot and C, this
    // one returns A, C, while the one below returns A, an empty string, C and so keeps the slot
    // positions.
    if (Gate("gate_fightcard_formations")) {
        for (const auto& c : loadout->GetCharacterItems(false)) {
            if (c) {
                ids.push_back(c->ID);
            }
        }
        return ids;
    }
    if (loadout->ItemIDs()) {
        for (const auto& slot : *loadout->ItemIDs()) {
            ids.push_back(slot.value_or(""));
        }
    }
    return ids;
}

void FightCardManager::SetFightCardWrestlersInFightcard(const FightCard& fc, bool isInFightCard) {
    QFResourceData* resources = Economy::Resources();
    if (!resources || !fc.League) {
        return;
    }
    for (const std::string& id : GetFightCardWrestlerList(fc.League->ID())) {
        for (const auto& owned : resources->Characters) {
            if (owned && owned->ID == id) {
                owned->InFightCard = isInFightCard;
                owned->IsSkinLocked = isInFightCard;
                break;
            }
        }
    }
}

void FightCardManager::RemoveCharacterHPs(const Engine::Json::Array& wrestlerList) {
    // Matches ReadProgress, which stores no HP while this gate is on.
    if (Gate("gate_health_on")) {
        return;
    }
    for (const auto& element : wrestlerList) {
        const auto* dict = element.if_object();
        const auto* id = dict ? dict->if_contains("ID") : nullptr;
        if (id && id->is_string()) {
            state.FightCardCharacterHPs.erase(std::string(id->as_string()));
        }
    }
}

bool FightCardManager::TryGetCharacterHP(const std::string& id, int& hp) const {
    const auto it = state.FightCardCharacterHPs.find(id);
    if (it == state.FightCardCharacterHPs.end() || !it->second.is_number()) {
        // hp is left as it was on failure, so the caller must look at the result before using it.
        return false;
    }
    hp = static_cast<int>(it->second.to_number<double>());
    return true;
}

void FightCardManager::FlagPendingFightCardJoined(const std::string& transID) {
    (void)transID;
    if (pendingFightCard && pendingFightCard->League && !pendingFightCard->League->Quests.empty() &&
        PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.PVEProgressionData.AddQuestToCompList(
            FightCard::difficulty, pendingFightCard->League->Quests.front()->ID(), -1);
    }
    // Cleared whether or not the quest could be added, so a repeated call finds nothing pending
    // and does nothing.
    pendingFightCard.reset();
}

void FightCardManager::ReadProgress(const Engine::Json::Object& fightcardData, LeagueState& next) {
    // Only the joined list is emptied. The maps are written over key by key, so a league absent
    // from the data keeps its earlier values.
    next.leagueJoined.clear();
    const bool formations = Gate("gate_fightcard_formations");
    const bool healthOn = Gate("gate_health_on");
    for (const auto& difficulty : fightcardData) {
        // The outer key is a difficulty and the inner one a league. The state is keyed by league
        // alone, so if a league appears under two difficulties, the values read later win.
        const Engine::Json::Object* leagues = difficulty.value().if_object();
        if (!leagues) {
            throw OrvCore::InvalidCastException("fight card progress: a difficulty is not a dictionary");
        }
        for (const auto& entry : *leagues) {
            // This key sits beside the leagues and holds no league record, so it must be passed
            // over before the dictionary check.
            if (entry.key() == "completed_list") {
                continue;
            }
            const std::string league(entry.key());
            const Engine::Json::Object* record = entry.value().if_object();
            if (!record) {
                throw OrvCore::InvalidCastException("fight card progress: the record of '" + league +
                                                    "' is not a dictionary");
            }
            if (const auto* v = record->if_contains("unique_id")) {
                // A string is taken without its quotes; any other kind is kept as its JSON text,
                // so the number 42 becomes "42".
                next.leagueTransIDs[league] = v->is_string() ? std::string(v->as_string()) : Engine::Json::Write(*v);
            }
            if (const auto* v = record->if_contains("used_free_plays")) {
                next.leagueUsedFreePlays[league] = IntOf(*v);
            }
            if (const auto* v = record->if_contains("total_talent")) {
                next.leagueTotalTalents[league] = IntOf(*v);
            }
            if (const auto* v = record->if_contains("reward_tier")) {
                next.leagueTiers[league] = IntOf(*v);
            }
            if (const auto* v = record->if_contains("loadout")) {
                CharacterLoadoutItem loadout;
                // A dictionary is accepted only with the formations gate on, while a list is
                // accepted in both cases. Anything else raises, null included.
                if (formations && v->is_object()) {
                    loadout.Populate(v->as_object());
                } else if (v->is_array()) {
                    std::vector<std::string> ids;
                    for (const auto& id : v->as_array()) {
                        // An entry that is not a string becomes an empty id instead of being
                        // dropped, so later ids keep their slots.
                        ids.push_back(id.is_string() ? std::string(id.as_string()) : std::string());
                    }
                    loadout.LoadoutItem::Populate(ids);
                } else {
                    throw OrvCore::InvalidCastException("fight card progress: the lineup of '" + league +
                                                        "' is not a list");
                }
                next.leagueLoadouts[league] = std::move(loadout);
                // Having a loadout in the record is what makes a league joined; a record without
                // one leaves it out of the list.
                next.leagueJoined.push_back(league);
            }
            if (!healthOn) {
                if (const auto* hp = record->if_contains("character_health_state"); hp && hp->is_object()) {
                    for (const auto& character : hp->as_object()) {
                        // HP is keyed by character and not by league, so one character has a
                        // single value across all cards.
                        next.FightCardCharacterHPs[std::string(character.key())] = character.value();
                    }
                }
            }
        }
    }
}

void FightCardManager::UpdateProgress(const Engine::Json::Object& fightcardData) {
    // Must come before the loop, so the cards build opponents against the new state. If it raises,
    // no opponents are rebuilt.
    ReadProgress(fightcardData, state);
    for (const CardPtr& card : GetCurrentFightCards(false)) {
        card->BuildOpponents();
    }
}
