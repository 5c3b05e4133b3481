// The Fight Card league as a game feature; on with the gate "fightcard". It owns the card
// manager, the player's saved fight-card lineups and the two server controllers for the run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/features/FeatureGateManager.h"
#include "core/features/GameFeature.h"
#include "engine/objects/Component.h"
#include "server/ServerCallbacks.h"
#include "fightcard/formations/FormationLoadoutItem.h"
#include "fightcard/loadouts/LoadoutServerController.h"

class FightCard;
class FightCardManager;
class QFPVEProgressionData;
class RewardEntry;

namespace Orv::GameFeatures {

class FightCardFeature;

// Join, exit and simulate; each request holds the UI until its own reply message arrives.
class FightCardServerController {
public:
    static constexpr const char* JOIN_FIGHT_CARD = "join_fight_card";
    static constexpr const char* EXIT_FIGHT_CARD = "exit_fight_card";
    static constexpr const char* SIMULATE_FIGHT_CARD = "simulate_fight_card";

    explicit FightCardServerController(FightCardFeature* feature);

    void JoinFightCard(const std::string& fight_card_id, const std::string& loadout, int tier,
                       OrvCore::MessageCallback callback);
    void ExitFightCard(const std::string& fight_card_id, OrvCore::MessageCallback callback);
    void SimulateFightCard(const std::string& fight_card_id, const std::string& loadout, int match_count,
                           const std::string& opponent_talent_by_quest, int tier, OrvCore::MessageCallback callback);

    void ProcessJoinFightCard(const std::string& messageType, OrvCore::MessageCursor payload);
    void ProcessExitFightCard(const std::string& messageType, OrvCore::MessageCursor payload);
    void ProcessSimulateFightCard(const std::string& messageType, OrvCore::MessageCursor payload);

    // The error code of this reply type's last response; 0 when none was recorded.
    int MessageErrorCode(const std::string& messageType);

    FightCardFeature* fightCardFeature;
    std::function<void(const std::vector<std::shared_ptr<RewardEntry>>&)> onProcessSimBattleUpdate;

private:
    FeatureServerTransport& Transport();
    std::unique_ptr<FeatureServerTransport> transport_;
};

// The saved card lineups as the server keeps them: a card's racers are checked by the card when
// it is entered, not by the court rules the formation teams are read with.
class FightCardLoadoutItemSet : public FormationLoadoutItemSet {
public:
    using FormationLoadoutItemSet::FormationLoadoutItemSet;
    void Populate(const Engine::Json::Array& dataList) override;
};

class FightCardLoadoutServerController : public LoadoutServerController {
public:
    using LoadoutServerController::LoadoutServerController;
};

class FightCardFeature : public GameFeature {
public:
    static constexpr const char* FEATURE_ID = "fightcard";

    FightCardFeature();
    ~FightCardFeature() override;

    std::string FeatureID() const override { return FEATURE_ID; }
    bool IsFeatureActive() override { return FeatureGateManager::IsFeatureActive("fightcard"); }
    std::vector<ServerLoadAction> GetServerLoadSteps() override;
    std::vector<OrvCore::IDataManager*> GetDataManagers() override;
    void Initialize() override;

    static FightCardFeature* Instance();
    static bool HasInstance();

    const FormationLoadoutItem* GetLoadout(const std::string& formationId) const;
    void Join(const std::shared_ptr<FightCard>& fightCard, OrvCore::MessageCallback callback);
    void Exit(const FightCard& fightCard, OrvCore::MessageCallback callback);
    // Fails (logged, nothing sent) when an opponent entry is empty.
    bool Simulate(const FightCard& fightCard, int matchCount, OrvCore::MessageCallback callback);
    void OnPVEProgressUpdate(QFPVEProgressionData& data);

    std::unique_ptr<FightCardServerController> Server;
    std::unique_ptr<FightCardLoadoutServerController> LoadoutServer;
    std::unique_ptr<FightCardManager> Manager;
    std::unique_ptr<FightCardLoadoutItemSet> Loadouts;

private:
    // The progress object subscribed to; the session's record may come after the feature.
    void SubscribeProgress();
    QFPVEProgressionData* subscribed_ = nullptr;
    std::uint64_t subscription_ = 0;
};

// Developer-build actions of the Fight Card; they do nothing.
class FightCardDebugController : public Engine::Behaviour {
public:
    void _FightCard_AddFightCardTickets() {}
    void _FightCard_FightCardInfo() {}
    void _FightCard_ExitAll() {}
};

} // namespace Orv::GameFeatures
