#include "game/CityServerController.h"

#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/MessageCursor.h"
#include "server/requests/RJServerOp.h"
#include "tutorial/TutorialController.h"

namespace Orv::GameFeatures {

namespace {

// The reply's elements after the error code, in order.
std::vector<const Engine::Json::Value*> Elements(OrvCore::MessageCursor data) {
    std::vector<const Engine::Json::Value*> out;
    for (const Engine::Json::Value* v = data.Current(); v; v = data.MoveNext() ? data.Current() : nullptr) {
        out.push_back(v);
    }
    return out;
}
const Engine::Json::Value* At(const std::vector<const Engine::Json::Value*>& e, std::size_t i) {
    return i < e.size() && e[i] && !e[i]->is_null() ? e[i] : nullptr;
}
const Engine::Json::Object* MapAt(const std::vector<const Engine::Json::Value*>& e, std::size_t i) {
    const Engine::Json::Value* v = At(e, i);
    return v && v->is_object() ? &v->as_object() : nullptr;
}
std::string TextAt(const std::vector<const Engine::Json::Value*>& e, std::size_t i) {
    const Engine::Json::Value* v = At(e, i);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}
bool ForceOutcome() { return !TutorialController::IsFTUEComplete(); }

} // namespace

CityServerController::CityServerController(CityFeature& feature)
    : GameFeatureServerController(
          &feature, {Handler(this, "ProcessGetSlotter", {CommMessageHandler{GET_SLOTTER}},
                             &CityServerController::ProcessGetSlotter),
                     Handler(this, "ProcessGetJobHouses", {CommMessageHandler{GET_JOB_HOUSES}},
                             &CityServerController::ProcessGetJobHouses),
                     Handler(this, "ProcessUpgradeJobHouse", {CommMessageHandler{UPGRADE_JOB_HOUSE}},
                             &CityServerController::ProcessUpgradeJobHouse),
                     Handler(this, "ProcessClaimJob", {CommMessageHandler{CLAIM_JOB}},
                             &CityServerController::ProcessClaimJob),
                     Handler(this, "ProcessSpeedUpJob", {CommMessageHandler{SPEED_UP_JOB}},
                             &CityServerController::ProcessSpeedUpJob)}),
      city_(feature) {}

void CityServerController::Send(const char* endpoint, const Engine::Json::Object* parameters,
                                OrvCore::MessageCallback callback) {
    std::shared_ptr<OrvCore::RJServerOp> op = RequestFromServer(endpoint, parameters, callback);
    if (!op) {
        if (callback) {
            callback(false, nullptr);
        }
        return;
    }
    BlockTillMessage(endpoint, nullptr, op);
    op->Execute();
}

void CityServerController::GetSlotter(OrvCore::MessageCallback callback) { Send(GET_SLOTTER, nullptr, callback); }
void CityServerController::GetJobHouses(OrvCore::MessageCallback callback) {
    Send(GET_JOB_HOUSES, nullptr, callback);
}

void CityServerController::UpgradeJobHouse(const std::string& uid, bool instant, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"instantly", instant}};
    Send(UPGRADE_JOB_HOUSE, &p, callback);
}

void CityServerController::ClaimJob(const std::string& uid, const std::string&, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"force_outcome", ForceOutcome()}};
    Send(CLAIM_JOB, &p, callback);
}

void CityServerController::SpeedUpJob(const std::string& uid, const std::string&, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"force_outcome", ForceOutcome()}};
    Send(SPEED_UP_JOB, &p, callback);
}

bool CityServerController::Refused(const std::string& message, const char* endpoint) const {
    if (!CheckMessageResponseError(message)) {
        Engine::Journey::Log(std::string("city request ") + endpoint + " ok");
        return false;
    }
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response = bus ? bus->GetMessageResponse(message) : nullptr;
    Engine::Journey::Log(std::string("city request ") + endpoint + " refused " +
                         std::to_string(response ? response->errorCode : -1));
    return true;
}

void CityServerController::Track(const std::string& action, const OrvCore::JobHouse& house,
                                 const std::string& transaction) const {
    QFAnalyticsManager* analytics = QFAnalyticsManager::Instance();
    if (!analytics) {
        return;
    }
    QFAnalyticsManager::JobHouse report;
    report.dataId = house.DataID.value_or("");
    report.level = house.Level;
    if (const OrvCore::JobHouseData* row = house.GetData()) {
        report.type = row->t;
        report.displayName = row->nm;
    }
    if (const Orv::Jobs::LatentJob* job = house.GetCurrentJob()) {
        report.recipeId = job->data_id;
    }
    report.buildJobLimit = city_.GetBuildJobConcurrencyLimit();
    report.buildJobsRunning = city_.city.jobHouses.CountBuildJobs();
    analytics->TrackBuilding(action, report, 0, transaction);
}

void CityServerController::Announce(OrvCore::JobHouse* house, const Engine::Json::Value* result,
                                    OrvCore::eJobHouseState from, OrvCore::eJobHouseState to) {
    OrvCore::JobHouseEventArgs args;
    args.jobHouse = house;
    if (result) {
        args.ResultData = *result;
    }
    args.CurrentState = from;
    args.NewState = to;
    city_.EventManager.FireEventJobHouseUpdated(args);
}

void CityServerController::ProcessGetSlotter(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, GET_SLOTTER)) {
        return;
    }
    const Engine::Json::Value* map = data.Current();
    if (!map || !map->is_object()) {
        Engine::Debug::LogError("get_slotter reply has no slotter map: " + (map ? Engine::Json::Write(*map) : "null"));
        return;
    }
    if (!Engine::Json::Member(map->as_object(), "SlotDict")) {
        Engine::Debug::LogError("get_slotter reply has no SlotDict; the city keeps its slots");
        return;
    }
    city_.city.Populate(map->as_object());
}

void CityServerController::ProcessGetJobHouses(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, GET_JOB_HOUSES)) {
        return;
    }
    const Engine::Json::Value* list = data.Current();
    if (!list || !list->is_array()) {
        Engine::Debug::LogError("get_job_houses reply is not a list; the city keeps its job houses");
        return;
    }
    city_.city.jobHouses.Populate(list->as_array());
    Engine::Journey::Log("city slotter " + std::to_string(city_.city.GetSlots().size()) + " jobhouses " +
                         std::to_string(city_.city.jobHouses.JobHouses().size()));
}

void CityServerController::ProcessJobRewards(OrvCore::JobHouse* jobHouse, const Engine::Json::Value* jobData,
                                             const Engine::Json::Value* rewardsData,
                                             const Engine::Json::Value* jobStartData,
                                             const Engine::Json::Value* jobCancelData,
                                             const Engine::Json::Value* jobRepeatData) {
    if (!jobData || !jobData->is_object() || (!rewardsData && !jobStartData && !jobCancelData && !jobRepeatData)) {
        return;
    }
    if (!jobHouse) {
        Engine::Debug::LogError("cannot process job rewards; job house is null");
        return;
    }
    const std::optional<std::string> uid = Orv::Jobs::LatentJob::GetUniqueID(&jobData->as_object());
    Orv::Jobs::LatentJob* job = uid ? jobHouse->GetJob(*uid) : nullptr;
    std::unique_ptr<Orv::Jobs::LatentJob> detached;
    if (!job) {
        job = jobHouse->CreateJob(&jobData->as_object(), false, &detached);
    }
    if (!job) {
        return;
    }
    if (jobStartData) {
        job->ProcessReceivedStartData(jobStartData);
    }
    if (rewardsData) {
        job->ProcessReceivedRewards(rewardsData);
    }
    if (jobRepeatData) {
        if (auto* repeatable = dynamic_cast<Orv::Jobs::RepeatableLatentJob*>(job)) {
            repeatable->ProcessReceivedRepeatData(jobRepeatData);
        }
    }
    if (jobCancelData) {
        job->ProcessReceivedCancelData(jobCancelData);
    }
}

void CityServerController::ProcessUpgradeJobHouse(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, UPGRADE_JOB_HOUSE)) {
        return;
    }
    const auto e = Elements(data);
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 0), false);
    if (!house) {
        return;
    }
    ProcessJobRewards(house, At(e, 1), At(e, 2));
    Track("upgrade", *house, TextAt(e, 3));
    if (At(e, 2)) {
        Track("skip upgrade", *house, TextAt(e, 3));
    }
    using S = OrvCore::eJobHouseState;
    if (house->HasBuildJob()) {
        Announce(house, nullptr, S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_UPGRADING);
    } else {
        Announce(house, nullptr, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE);
    }
}

void CityServerController::ProcessClaimJob(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, CLAIM_JOB)) {
        return;
    }
    const auto e = Elements(data);
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 2), false);
    if (!house) {
        return;
    }
    const Engine::Json::Object* job = MapAt(e, 0);
    const std::string type = Orv::Jobs::LatentJob::GetType(job).value_or("");
    if (type == "Craft") {
        Track("collect craft", *house, TextAt(e, 3));
    } else if (type == "Produce") {
        Track("collect currency", *house, TextAt(e, 3));
    }
    ProcessJobRewards(house, At(e, 0), At(e, 1));
    Announce(house, At(e, 1), OrvCore::eJobHouseState::JOBHOUSESTATE_JOB_RUNNING,
             OrvCore::eJobHouseState::JOBHOUSESTATE_CLAIMED);
    if (type == "Produce") {
        // What the store paid out: reward records of an item and its amount.
        if (const Engine::Json::Value* rewards = At(e, 1); rewards && rewards->is_array()) {
            for (const Engine::Json::Value& record : rewards->as_array()) {
                if (!record.is_object()) {
                    continue;
                }
                const Engine::Json::Value* item = Engine::Json::Member(record.as_object(), "item_id");
                const Engine::Json::Value* amount = Engine::Json::Member(record.as_object(), "amount");
                Engine::Journey::Log("city claim " + house->UniqueID.value_or("") + " Produce " +
                                     (item ? Engine::Json::ToText(*item) : std::string()) + ":" +
                                     (amount ? Engine::Json::ToText(*amount) : std::string("0")));
            }
        }
    }
}

void CityServerController::ProcessSpeedUpJob(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, SPEED_UP_JOB)) {
        return;
    }
    const auto e = Elements(data);
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 2), false);
    if (!house) {
        return;
    }
    ProcessJobRewards(house, At(e, 0), At(e, 1));
    const std::string type = Orv::Jobs::LatentJob::GetType(MapAt(e, 0)).value_or("");
    if (type == "Craft") {
        Track("skip craft", *house, TextAt(e, 3));
    } else if (type == "Build") {
        Track(house->Level == 1 ? "skip build" : "skip upgrade", *house, TextAt(e, 3));
    }
    Announce(house, At(e, 1), OrvCore::eJobHouseState::JOBHOUSESTATE_UPGRADING,
             OrvCore::eJobHouseState::JOBHOUSESTATE_IDLE);
}

void CityServerController::Install() {
    CityFeature::MakeServer = [](CityFeature& feature) {
        return std::unique_ptr<CityServer>(std::make_unique<CityServerController>(feature));
    };
}

} // namespace Orv::GameFeatures
