/*
 * Joins the city's slot map and job houses to their tables, the server, the player's resources and
 * the game's notifications. Initialize hands the table managers to the city and registers the
 * event handlers, which then run whenever the city raises those events. Requests to the server
 * pass through EnsureServer, which creates the access on demand, so load steps and automatic
 * claims can run before or after it becomes available. Other code reaches the feature through the
 * static Instance, which answers null until the feature manager is initialized.
 */
#include "city/CityFeature.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "city/CityParamsDataManager.h"
#include "city/JobHouseAutoClaimer.h"
#include "city/jobs/ImprovableRewardData.h"
#include "city/jobs/JobTypes.h"
#include "core/RJUtilsClock.h"
#include "core/data/OrvLocalization.h"
#include "core/features/GameFeatureManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"

namespace Orv::GameFeatures {

CityFeature::CityFeature() = default;
// The body runs before the members are destroyed, so the city's event manager still exists when
// the parameters table stops listening to it. The HasInstance test covers teardown in which that
// table is already gone.
CityFeature::~CityFeature() {
    if (CityParamsDataManager::HasInstance()) {
        CityParamsDataManager::Instance().StopListening(city.jobEventManager());
    }
}

void CityFeature::Initialize() {
    city.slotterDataManager = &CityDataManager::Instance();
    city.slotTypeDataManager = &CitySlotTypeDataManager::Instance();
    city.jobHouses.jobHouseDataManager = &BuildingDataManager::Instance();
    city.jobHouses.latentJobDataManager = &BuildingJobDataManager::Instance();
    // Asked at each call rather than copied here, so the answer follows the table's current value;
    // without the table it is false.
    city.jobHouses.canBuildWithNoUnlocks = [] {
        return CityParamsDataManager::HasInstance() && CityParamsDataManager::Instance().CanBuildJobHousesWithNoUnlocks;
    };
    // The result can be ignored here because each later use asks again.
    EnsureServer();
    // Only build and boost jobs are listed for automatic claiming; produce and craft jobs are not.
    // The claim callback captures this feature, so it must not be called after the feature is
    // gone.
    AutoJobClaimer = std::make_unique<JobHouseAutoClaimer>(
        city.jobHouses, std::vector<JobHouseAutoClaimer::JobClass>{JobHouseAutoClaimer::Of<Orv::Jobs::BuildJob>(),
                                                                   JobHouseAutoClaimer::Of<Orv::Jobs::BoostJob>()},
        [this](const std::string& house, const std::string& job, OrvCore::MessageCallback done) {
            // Without a server the claim is answered as failed at once, so the caller still gets
            // its reply.
            if (!EnsureServer()) {
                done(false, nullptr);
                return;
            }
            Engine::Journey::Log("city autoclaim " + house + " " + job);
            Server->ClaimJob(house, job, std::move(done));
        });
    city.jobEventManager().AddListener<Orv::Jobs::BuildJobEvent>([](const Orv::Jobs::BuildJobEvent& ev) {
        if (ev.jobHouse) {
            Engine::Journey::Log("city level " + ev.jobHouse->DataID.value_or("") + " " +
                                 std::to_string(ev.jobHouse->Level) + " uid " + ev.jobHouse->UniqueID.value_or(""));
        }
    });
    city.jobHouseResultEventManager().AddListener(
        "WeaponLimit", OrvCore::JobHouseResultEventManager::IntHandler([](int space) {
            // Read at each raise, not at Initialize: the save may load, or be replaced at a new
            // login, after the feature is up.
            if (QFResourceData* resources = Economy::Resources()) {
                resources->SetWeaponInventorySpace(space);
            }
        }));
}

// MakeServer is tried on each call until it yields a server, which is then kept and reused. False
// means that no factory is set or that the factory returned null.
bool CityFeature::EnsureServer() {
    if (!Server && MakeServer) {
        Server = MakeServer(*this);
    }
    return Server != nullptr;
}

std::vector<OrvCore::IDataManager*> CityFeature::GetDataManagers() {
    return {&CityParamsDataManager::Instance(), &CityDataManager::Instance(),      &CitySlotTypeDataManager::Instance(),
            &BuildingDataManager::Instance(),   &BuildingJobDataManager::Instance(), &CraftingRewardDataManager::Instance()};
}

std::vector<GameFeature::ServerLoadAction> CityFeature::GetServerLoadSteps() {
    // Binds a request to a step without sending it; the request goes out when the step is run. The
    // steps hold this feature's pointer, so the feature must outlive them.
    auto step = [this](void (CityServer::*request)(OrvCore::MessageCallback)) {
        return [this, request](ServerLoadDone done) {
            if (!EnsureServer()) {
                Engine::Debug::LogWarning("city: no server access; the city stays empty");
                // Reports success, unlike the automatic claim, so a missing server does not count
                // as a failed load step.
                done(true, nullptr);
                return;
            }
            (Server.get()->*request)(std::move(done));
        };
    };
    return {step(&CityServer::GetSlotter), step(&CityServer::GetJobHouses)};
}

std::vector<GameFeature::LocalNotification> CityFeature::GetLocalNotificationData() {
    constexpr int kConstruction = 7, kProduce = 8, kCraft = 9;
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    std::vector<LocalNotification> out;
    // New keys are appended, so entries come out in the order their currency or house was first
    // met, not by time.
    OrvCore::OrderedMap<int> produce, craft;
    // Keeps the smallest time per key: two jobs producing one currency with 300 and 120 seconds
    // left give a single entry at 120.
    auto soonest = [](OrvCore::OrderedMap<int>& map, const std::string& key, int seconds) {
        if (int* seen = OrvCore::Find(map, key)) {
            *seen = std::min(*seen, seconds);
        } else {
            map.push_back({key, seconds});
        }
    };
    auto upper = [](std::string text) {
        // The unsigned char parameter matters: toupper is undefined for negative char values other
        // than EOF.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
        return text;
    };
    for (const auto& house : city.jobHouses.JobHouses()) {
        for (const auto& job : house->Jobs) {
            // The conversion drops any fraction, so a job with less than one second left counts as
            // finished and gets no notification.
            const int left = int(job->GetRemainingSeconds(now));
            if (left <= 0) {
                continue;
            }
            if (dynamic_cast<const Orv::Jobs::BuildJob*>(job.get())) {
                const OrvCore::JobHouseData* row = house->GetData();
                const std::string name = OrvCore::OrvLocalization::Get(row ? row->nm : std::string());
                // Level 0 is a house still under its first construction; any other level means an
                // upgrade.
                std::string text = house->Level != 0
                                       ? OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_CITY_UPGRADING",
                                                                       "[loc]Your <name> has completed upgrading.")
                                       : OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_CITY_BUILDING",
                                                                       "[loc]Your <name> has completed building.");
                // The search resumes after the inserted name, so a name that itself contains the
                // placeholder cannot loop forever. In "Your <name> has", the match is at 5; with
                // "Gym" inserted, the next search starts at 8.
                for (auto at = text.find("<name>"); at != std::string::npos; at = text.find("<name>", at + name.size())) {
                    text.replace(at, 6, name);
                }
                out.emplace_back(text, kConstruction, left);
            } else if (const auto* p = dynamic_cast<const Orv::Jobs::ProduceJob*>(job.get())) {
                soonest(produce, upper(p->GetRewardCurrencyID()), left);
            } else if (dynamic_cast<const Orv::Jobs::CraftJob*>(job.get()) ||
                       dynamic_cast<const Orv::Jobs::BoostJob*>(job.get())) {
                soonest(craft, upper(house->DataID.value_or("")), left);
            }
        }
    }
    for (const auto& [currency, seconds] : produce) {
        // The upper-cased id is part of the text key: "cash" looks up "!!LOCAL_PUSH_CASH_FULL".
        out.emplace_back(OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_" + currency + "_FULL"), kProduce, seconds);
    }
    for (const auto& [house, seconds] : craft) {
        out.emplace_back(OrvCore::OrvLocalization::Get("!!LOCAL_PUSH_" + house + "_FINISHED"), kCraft, seconds);
    }
    return out;
}

bool CityFeature::HasInstance() {
    // A probe: asking before the manager is up is an answer (no), not a mistake worth logging.
    auto* manager = GameFeatureManager::GetInstance(false, false);
    // IsInitialized must be tested before Instance, which would otherwise log the too-early error.
    return manager && manager->IsInitialized() && Instance() != nullptr;
}

CityFeature* CityFeature::Instance() {
    auto* manager = GameFeatureManager::GetInstance(false, false);
    if (!manager) {
        return nullptr;
    }
    if (!manager->IsInitialized()) {
        manager->GetFeature(FEATURE_ID); // logs the manager's too-early error
        return nullptr;
    }
    return dynamic_cast<CityFeature*>(manager->GetFeature(FEATURE_ID));
}

// The results differ in meaning: INT_MAX is unlimited, -1 is a data error, and 0 can mean either
// no workers or no player resources yet. A player holding 2 of the worker currency gets a limit of
// 2.
int CityFeature::GetBuildJobConcurrencyLimit() const {
    const std::string id = CityParamsDataManager::HasInstance()
                               ? CityParamsDataManager::Instance().WorkerCurrencyID.value_or("")
                               : std::string();
    if (id.empty()) {
        return INT_MAX;
    }
    if (!CurrencyDataManager::HasInstance() || !CurrencyDataManager::Instance().GetData(id, true)) {
        Engine::Debug::LogError("DATA ERROR: missing worker currency: " + id);
        return -1;
    }
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(id) : 0;
}

} // namespace Orv::GameFeatures
