/*
 * Links the fight card feature to the server and to the player's saved progress. The feature's
 * calls go out through the server controller, whose handlers check each reply and then change
 * characters, rewards and progress. After a successful join or exit the feature asks for fresh
 * progress, and progress updates come back through one subscription that hands the fight-card
 * section to Manager. Initialize has to run before the load step, Join, Exit or Simulate, because
 * these use the objects it creates without checking for them.
 */
#include "fightcard/FightCardFeature.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "characters/CharacterItem.h"
#include "engine/util/Log.h"
#include "fightcard/BotConstructionDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardRace.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCardTables.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "fightcard/formations/FormationLoadoutItem.h"

namespace Orv::GameFeatures {

namespace {

// Also false while the gate manager is not ready, so early callers take the closed-gate path
// instead of asking about a gate too soon.
bool Gate(std::string_view name) { return FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(name); }

// Gives null both when there is no manager and when the feature is not registered; HasFeature is
// asked before GetFeature.
GameFeature* Registered() {
    auto* manager = GameFeatureManager::GetInstance(false, false);
    return manager && manager->HasFeature(FightCardFeature::FEATURE_ID) ? manager->GetFeature(FightCardFeature::FEATURE_ID)
                                                                       : nullptr;
}

} // namespace

// ---- server controller -----------------------------------------------------------------------

FightCardServerController::FightCardServerController(FightCardFeature* feature) : fightCardFeature(feature) {}

// Built on first use and then kept. The handlers hold a raw pointer to this controller, so it must
// stay where it is for as long as the transport can deliver replies.
FeatureServerTransport& FightCardServerController::Transport() {
    if (!transport_) {
        // Wraps a member function as a reply handler. The cursor arrives by value and is moved on,
        // so the method owns it and may advance it.
        auto bind = [this](void (FightCardServerController::*method)(const std::string&, OrvCore::MessageCursor)) {
            return [this, method](const std::string& type, OrvCore::MessageCursor payload) {
                (this->*method)(type, std::move(payload));
            };
        };
        // Pairs each message type with the method that reads its reply. A new request needs an
        // entry here as well as its own sending method.
        transport_ = FeatureServerTransport::Create(
            *fightCardFeature, {{JOIN_FIGHT_CARD, bind(&FightCardServerController::ProcessJoinFightCard)},
                                {EXIT_FIGHT_CARD, bind(&FightCardServerController::ProcessExitFightCard)},
                                {SIMULATE_FIGHT_CARD, bind(&FightCardServerController::ProcessSimulateFightCard)}});
    }
    return *transport_;
}

int FightCardServerController::MessageErrorCode(const std::string& messageType) {
    return Transport().MessageErrorCode(messageType);
}

// The tier is sent only while the reward tier gate is open; with the gate closed the argument is
// dropped and the request has no reward_tier field at all.
void FightCardServerController::JoinFightCard(const std::string& fight_card_id, const std::string& loadout, int tier,
                                              OrvCore::MessageCallback callback) {
    Engine::Json::Object fields;
    fields["loadout"] = loadout;
    fields["fight_card_id"] = fight_card_id;
    if (Gate("gate_fightcard_reward_tiers")) {
        fields["reward_tier"] = tier;
    }
    Transport().Request(JOIN_FIGHT_CARD, &fields, std::move(callback), std::string(JOIN_FIGHT_CARD));
}

void FightCardServerController::ExitFightCard(const std::string& fight_card_id, OrvCore::MessageCallback callback) {
    Engine::Json::Object fields;
    fields["fight_card_id"] = fight_card_id;
    Transport().Request(EXIT_FIGHT_CARD, &fields, std::move(callback), std::string(EXIT_FIGHT_CARD));
}

// opponent_talent_by_quest is JSON already written out as text, so it travels as a string field
// and not as a nested object.
void FightCardServerController::SimulateFightCard(const std::string& fight_card_id, const std::string& loadout,
                                                  int match_count, const std::string& opponent_talent_by_quest,
                                                  int tier, OrvCore::MessageCallback callback) {
    Engine::Json::Object fields;
    fields["fight_card_id"] = fight_card_id;
    fields["loadout"] = loadout;
    fields["match_count"] = match_count;
    fields["opponent_talent_by_quest"] = opponent_talent_by_quest;
    if (Gate("gate_fightcard_reward_tiers")) {
        fields["reward_tier"] = tier;
    }
    Transport().Request(SIMULATE_FIGHT_CARD, &fields, std::move(callback), std::string(SIMULATE_FIGHT_CARD));
}

// The shape of the reply is checked in full before anything is applied, so a malformed one leaves
// the pending card and the characters as they were.
void FightCardServerController::ProcessJoinFightCard(const std::string& messageType, OrvCore::MessageCursor payload) {
    if (Transport().CheckMessageResponseError(messageType)) {
        return;
    }
    const Engine::Json::Value* first = payload.Current();
    const Engine::Json::Array* pair = first ? first->if_array() : nullptr;
    if (!pair || pair->size() != 2 || !(*pair)[1].is_array()) {
        Engine::Debug::LogError(messageType + " reply is not [id, characters]; nothing changes");
        return;
    }
    // An id that is not a string is kept as its JSON text, so the number 42 becomes "42".
    const std::string transID = (*pair)[0].is_string() ? std::string((*pair)[0].as_string())
                                                        : Engine::Json::Write((*pair)[0]);
    // This concerns the card that FightCardFeature::Join stored as pending before it sent the
    // request. The character array is then used twice: to update the player's characters, and to
    // tell Manager whose HP entries to remove.
    fightCardFeature->Manager->FlagPendingFightCardJoined(transID);
    Economy::ProcessUpdateWrestlersAndPVP((*pair)[1].as_array(), false);
    fightCardFeature->Manager->RemoveCharacterHPs((*pair)[1].as_array());
}

void FightCardServerController::ProcessExitFightCard(const std::string& messageType, OrvCore::MessageCursor payload) {
    if (Transport().CheckMessageResponseError(messageType)) {
        return;
    }
    // Unlike the join reply, a missing or non-array value here is passed over without a log line,
    // and no character changes.
    const Engine::Json::Value* first = payload.Current();
    if (first && first->is_array()) {
        Economy::ProcessUpdateWrestlersAndPVP(first->as_array(), false);
    }
}

// The reply is a battle id followed by groups of three values. The loop only collects; everything
// is applied after it, so one bad group, even the last, means that no reward, faction XP or
// progress from the reply takes effect.
void FightCardServerController::ProcessSimulateFightCard(const std::string& messageType, OrvCore::MessageCursor payload) {
    if (Transport().CheckMessageResponseError(messageType)) {
        return;
    }
    const Engine::Json::Value* first = payload.Current();
    if (!first) {
        return;
    }
    const std::string battleId = first->is_string() ? std::string(first->as_string()) : Engine::Json::Write(*first);
    RewardManager::QuestRewards bundle;
    std::vector<Engine::Json::Object> updates;
    // Stays empty when the reply has no groups, and the faction XP hook is then not called.
    std::optional<Engine::Json::Value> factionXP;
    while (payload.MoveNext()) {
        const Engine::Json::Array* group = payload.Current()->if_array();
        // The size is tested before the elements are indexed. Progress may be null, which means
        // there is none to apply for this group, but a missing element rejects the reply.
        if (!group || group->size() != 3 || !(*group)[0].is_array() || !(*group)[2].is_int64() ||
            !((*group)[1].is_object() || (*group)[1].is_null())) {
            Engine::Debug::LogError(messageType + ": a result group is not [rewards, progress, faction XP]");
            return;
        }
        for (const auto& record : (*group)[0].as_array()) {
            if (!record.is_object() && !record.is_null()) {
                Engine::Debug::LogError(messageType + ": a reward record is not a dictionary");
                return;
            }
            // A null record is allowed and adds nothing; the other records are merged into one
            // bundle across all groups.
            if (record.is_object()) {
                RewardManager::QuestRewards one;
                one.Populate(record.as_object());
                bundle.Add(one);
            }
        }
        if (const auto* progress = (*group)[1].if_object()) {
            updates.push_back(*progress);
        }
        // Each group overwrites the value, nothing is summed: groups carrying 10 and then 25 leave
        // 25.
        factionXP = (*group)[2];
    }
    // Has to come before the test below, which looks at a hook that may still be empty.
    FightCardFeatureHooks::EnsureInstalled();
    if (factionXP && FightCardFeatureHooks::keepEarnedFactionXP) {
        FightCardFeatureHooks::keepEarnedFactionXP(&*factionXP);
    }
    if (onProcessSimBattleUpdate) {
        std::vector<std::shared_ptr<RewardEntry>> rewards;
        for (auto reward : bundle.GetAllRewards()) {
            rewards.push_back(std::move(reward));
        }
        // XP is a number on the bundle, so it gets an entry of its own to reach the listener. With
        // XP 0 no entry is made, and if there are no other rewards the listener is not called.
        if (bundle.XP >= 1) {
            rewards.push_back(std::make_shared<RewardEntry>("PlayerRankXP", bundle.XP, 0, -1, PosterUsageType::None, 0, true));
        }
        if (!rewards.empty()) {
            onProcessSimBattleUpdate(rewards);
        }
    }
    if (auto* analytics = QFAnalyticsManager::IfPresent()) {
        std::vector<QFAnalyticsManager::LootReward> loot;
        for (const auto& reward : bundle.LootBoxRewards) {
            // Empty loot entries are skipped because the item id is read through the pointer.
            if (reward) {
                loot.push_back({reward->GetItemID()});
            }
        }
        analytics->UpdateSimBattleResult(loot);
        analytics->TrackSimBattle(battleId);
    }
    // Applied last, in the order the groups came, so a later group's progress goes on top of an
    // earlier one's.
    if (PlayerInfoScript::HasInstance()) {
        for (const auto& update : updates) {
            PlayerInfoScript::Instance()->SaveData.PVEProgressionData.UpdatePVEProgress(update);
        }
    }
}

// ---- saved lineups ----------------------------------------------------------------------------

void FightCardLoadoutItemSet::Populate(const Engine::Json::Array& dataList) {
    // The new data replaces the old list instead of adding to it. Entries that are not objects are
    // skipped, so an item's position can be lower than its position in dataList.
    Items().clear();
    for (const auto& entry : dataList) {
        if (const auto* data = entry.if_object()) {
            FormationLoadoutItem loadout = MakeLoadout();
            loadout.Populate(*data);
            Items().push_back(std::move(loadout));
        }
    }
    // Runs only once the list is complete, since an index has to refer to the new items.
    ApplyRestoredIndex();
}

// ---- feature ---------------------------------------------------------------------------------

FightCardFeature::FightCardFeature() = default;

// The subscription's callback captures this feature, so it must not outlive it. The stored pointer
// is only compared until it is known to be the player's current data; if the player data is gone
// or is another object, it is never dereferenced.
FightCardFeature::~FightCardFeature() {
    if (subscribed_ && PlayerInfoScript::HasInstance() &&
        subscribed_ == &PlayerInfoScript::Instance()->SaveData.PVEProgressionData) {
        subscribed_->onUpdate.Unsubscribe(subscription_);
    }
}

// Null when nothing is registered under the id or when the registered feature is of another type.
FightCardFeature* FightCardFeature::Instance() { return dynamic_cast<FightCardFeature*>(Registered()); }

bool FightCardFeature::HasInstance() { return Registered() != nullptr; }

// The list depends on the gates at the moment of the call. With both gates closed, or not ready
// yet, it has seven tables; with both open it has five, without the slot template and loot tables.
std::vector<OrvCore::IDataManager*> FightCardFeature::GetDataManagers() {
    std::vector<OrvCore::IDataManager*> tables = {
        &FightCardParamsDataManager::Instance(), &FightCardLoadoutParamDataManager::Instance(),
        &FightCardDataManager::Instance(), &FightCardTiersDataManager::Instance()};
    if (!Gate("gate_fightcard_formations")) {
        tables.push_back(&FightCardSlotTemplateDataManager::Instance());
    }
    if (!Gate("gate_fightcard_reward_tiers")) {
        tables.push_back(&FightCardLootDataManager::Instance());
    }
    tables.push_back(&BotConstructionDataManager::Instance());
    return tables;
}

// A single step. It subscribes again because Initialize may have run before there was player data;
// if the subscription already stands, the call does nothing.
std::vector<GameFeature::ServerLoadAction> FightCardFeature::GetServerLoadSteps() {
    return {[this](ServerLoadDone done) {
        SubscribeProgress();
        LoadoutServer->GetLoadouts([this, done = std::move(done)](bool success, const Engine::Json::Object* data) {
            // The progress held now is read once by hand, since the subscription only reports
            // later updates. This happens even when the loadout request failed, and before done,
            // so whoever waits on the step finds the progress already handled.
            if (subscribed_) {
                OnPVEProgressUpdate(*subscribed_);
            }
            if (done) {
                done(success, data);
            }
        });
    }};
}

// The order matters: the loadout controller is given a raw pointer to Loadouts, which must exist
// first and live as long as it is used, and Manager must be there before progress arrives, because
// an update without it is ignored.
void FightCardFeature::Initialize() {
    Manager = std::make_unique<FightCardManager>();
    Manager->onFightCardExpired = [](const std::string& league) { Engine::Journey::Log("fightcard expired " + league); };
    Loadouts = std::make_unique<FightCardLoadoutItemSet>(FightCardLoadoutParamDataManager::Instance());
    Server = std::make_unique<FightCardServerController>(this);
    LoadoutServer = std::make_unique<FightCardLoadoutServerController>(this, Loadouts.get());
    SubscribeProgress();
    // A character in a Fight Card has the HP the card keeps for it.
    CharacterItem::FightCardHP() = [](const CharacterItem& character) -> std::optional<int> {
        // The feature is looked up on every call instead of being captured, so the function can
        // stay installed after the feature is gone. It then returns no value, the same answer as
        // for a character that has no HP kept by a card.
        FightCardFeature* feature = Instance();
        int hp = 0;
        if (feature && feature->Manager && feature->Manager->TryGetCharacterHP(character.ID, hp)) {
            return hp;
        }
        return std::nullopt;
    };
}

// May be called repeatedly. Without player data it does nothing and leaves the work to a later
// call.
void FightCardFeature::SubscribeProgress() {
    if (!PlayerInfoScript::HasInstance()) {
        return;
    }
    QFPVEProgressionData* progress = &PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
    // Subscribing twice to the same data would handle every update twice.
    if (progress == subscribed_) {
        return;
    }
    subscribed_ = progress;
    subscription_ = progress->onUpdate.Subscribe([this](QFPVEProgressionData& data) { OnPVEProgressUpdate(data); });
}

// The pointer leads into the list that FightCardLoadoutItemSet::Populate clears and refills, so do
// not keep it across a reload. If several loadouts share a formation id, the first one is
// returned.
const FormationLoadoutItem* FightCardFeature::GetLoadout(const std::string& formationId) const {
    if (!Loadouts) {
        return nullptr;
    }
    for (const FormationLoadoutItem& loadout : Loadouts->Items()) {
        if (loadout.FormationID == formationId) {
            return &loadout;
        }
    }
    return nullptr;
}

// With a null card nothing is sent and the callback is never called.
void FightCardFeature::Join(const std::shared_ptr<FightCard>& fightCard, OrvCore::MessageCallback callback) {
    if (!fightCard) {
        return;
    }
    // Must be set before the request goes out, because ProcessJoinFightCard marks the pending card
    // as joined when the reply comes.
    Manager->pendingFightCard = fightCard;
    Server->JoinFightCard(fightCard->Data->ID(), fightCard->SerializeLoadoutAsJson(), fightCard->Tier(),
                          [callback = std::move(callback)](bool success, const Engine::Json::Object* data) {
                              if (callback) {
                                  callback(success, data);
                              }
                              // The refresh follows the caller's callback and is asked for only on
                              // success; a failed join leaves progress alone.
                              if (success) {
                                  QFPVEProgressionData::RefreshPVEProgress(nullptr);
                              }
                          });
}

void FightCardFeature::Exit(const FightCard& fightCard, OrvCore::MessageCallback callback) {
    if (!fightCard.Joined()) {
        // Nothing to leave on the server, so there is no reply to call back with.
        return;
    }
    Server->ExitFightCard(fightCard.Data->ID(), [callback = std::move(callback)](bool success,
                                                                                 const Engine::Json::Object* data) {
        if (callback) {
            callback(success, data);
        }
        if (success) {
            QFPVEProgressionData::RefreshPVEProgress(nullptr);
        }
    });
}

// Returns true once the request is handed to the server controller, which says nothing about the
// outcome. On false nothing was sent and the callback will not be called.
bool FightCardFeature::Simulate(const FightCard& fightCard, int matchCount, OrvCore::MessageCallback callback) {
    Engine::Json::Object byQuest;
    for (const auto& [quest, waves] : fightCard.Opponents) {
        // One total per quest over all its waves: a wave with talents 100 and 120 and a second
        // wave with 90 give 310.
        int sum = 0;
        for (const auto& wave : waves) {
            for (const auto& opponent : wave) {
                if (!opponent) {
                    Engine::Debug::LogError("fight card " + fightCard.Data->ID() + ": quest " + quest +
                                            " has an empty opponent; nothing is simulated");
                    return false;
                }
                sum += opponent->Talent;
            }
        }
        byQuest[quest] = sum;
    }
    Server->SimulateFightCard(fightCard.Data->ID(), fightCard.SerializeLoadoutAsJson(), matchCount,
                              Engine::Json::Write(byQuest), fightCard.Tier(), std::move(callback));
    return true;
}

// Called by the subscription and once directly from the load step. Without a fight-card section,
// or before Manager exists, the update is dropped.
void FightCardFeature::OnPVEProgressUpdate(QFPVEProgressionData& data) {
    const auto* section = data.MapNodeStatus.if_contains(QFPVEProgressionData::QuestLineName(QuestLineEnum::FightCard));
    if (!section || !section->is_object() || !Manager) {
        return;
    }
    // Caught here so that a section that cannot be read does not throw into the event or stop the
    // load step from reaching done. The league log and the race report below are skipped in that
    // case.
    try {
        Manager->UpdateProgress(section->as_object());
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("fight card progress not read: ") + error.what());
        return;
    }
    // Every fight-card league of the card rows, listed or not, so a run that closed shows its
    // league left.
    for (const FightCardData* row : FightCardDataManager::Instance().GetDatabase()) {
        // Rows without a league, or whose league is not a fight-card one, are passed over. A
        // league with several rows is logged once for each.
        if (!row->League || !row->League->IsFightCard) {
            continue;
        }
        const std::string& league = row->League->ID();
        // Can be null when the league has no card now; the tier logged is then the one Manager
        // keeps for the league, not the card's own.
        const FightCard* card = Manager->GetFightCardOfLeagueID(league);
        Engine::Journey::Log("fightcard progress " + league + " joined=" + (Manager->GetLeagueJoined(league) ? "1" : "0") +
                             " used_free=" + std::to_string(Manager->GetLeagueFreePlays(league)) +
                             " tier=" + std::to_string(card ? card->Tier() : Manager->GetLeagueTier(league)));
    }
    // A card race's end is told once the server's account of it (the racer's HP) is read.
    FightCardRace::ReportPendingResult();
}

} // namespace Orv::GameFeatures
