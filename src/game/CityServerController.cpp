/*
 * Turns the city's actions into server requests and the server's replies into changes of the city
 * model. A request packs its arguments into a JSON map and goes out through Send under an endpoint
 * name; the constructor ties that same name to the handler that takes the reply. A handler first
 * asks Refused, then reads the reply by position, and a refused reply changes no slot or job
 * house. Where a reply carries a job house, that house is stored before its job data is applied,
 * since the job is looked up on it. Analytics and events then read the updated city, so the order
 * of steps within a handler matters.
 */
#include "game/CityServerController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "city/jobs/JobHouseReport.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/CityCollectPopup.h"
#include "core/RJUtils.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/MessageCursor.h"
#include "server/requests/RJServerOp.h"
#include "tutorial/TutorialController.h"

namespace Orv::GameFeatures {

namespace {

// The reply's elements after the error code, in order.
std::vector<const Engine::Json::Value*> Elements(OrvCore::MessageCursor data) {
    std::vector<const Engine::Json::Value*> out;
    // JSON nulls are kept as elements, so an index in the result stays equal to the position in
    // the reply. Dropping them would shift all later parts, such as the transaction text at the
    // end.
    for (const Engine::Json::Value* v = data.Current(); v; v = data.MoveNext() ? data.Current() : nullptr) {
        out.push_back(v);
    }
    return out;
}
// Gives one answer, nullptr, for an index past the end and for a JSON null, so handlers can treat
// an optional part as absent either way. With a three element reply, At(e, 3) is nullptr, just as
// it is for a fourth element that holds null.
const Engine::Json::Value* At(const std::vector<const Engine::Json::Value*>& e, std::size_t i) {
    return i < e.size() && e[i] && !e[i]->is_null() ? e[i] : nullptr;
}
// The pointer leads into the reply's own JSON, so it is good only as long as that reply is. A list
// or a text at this position counts as absent.
const Engine::Json::Object* MapAt(const std::vector<const Engine::Json::Value*>& e, std::size_t i) {
    const Engine::Json::Value* v = At(e, i);
    return v && v->is_object() ? &v->as_object() : nullptr;
}
// A missing or non-text element gives an empty string; a number is not converted.
std::string TextAt(const std::vector<const Engine::Json::Value*>& e, std::size_t i) {
    const Engine::Json::Value* v = At(e, i);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}
// True until the tutorial is finished. It is asked anew for each request that carries
// force_outcome, so the flag changes with the next request after the tutorial ends.
bool ForceOutcome() { return !TutorialController::IsFTUEComplete(); }

} // namespace

// Each endpoint constant here has to be the one its sender passes to Send, or the reply reaches no
// handler or the wrong one. Building a job house has two endpoints and two handlers, because the
// two replies order their elements differently.
CityServerController::CityServerController(CityFeature& feature)
    : GameFeatureServerController(
          &feature,
          {Handler(this, "ProcessGetSlotter", {CommMessageHandler{GET_SLOTTER}},
                   &CityServerController::ProcessGetSlotter),
           Handler(this, "ProcessGetJobHouses", {CommMessageHandler{GET_JOB_HOUSES}},
                   &CityServerController::ProcessGetJobHouses),
           Handler(this, "ProcessUpgradeJobHouse", {CommMessageHandler{UPGRADE_JOB_HOUSE}},
                   &CityServerController::ProcessUpgradeJobHouse),
           Handler(this, "ProcessClaimJob", {CommMessageHandler{CLAIM_JOB}},
                   &CityServerController::ProcessClaimJob),
           Handler(this, "ProcessSpeedUpJob", {CommMessageHandler{SPEED_UP_JOB}},
                   &CityServerController::ProcessSpeedUpJob),
           Handler(this, "ProcessConstructJobHouse", {CommMessageHandler{CONSTRUCT_JOB_HOUSE_IN_SLOT}},
                   &CityServerController::ProcessConstructJobHouse),
           Handler(this, "ProcessConstructJobHouseOutsideSlots", {CommMessageHandler{CONSTRUCT_JOB_HOUSE}},
                   &CityServerController::ProcessConstructJobHouseOutsideSlots),
           Handler(this, "ProcessStartJob", {CommMessageHandler{START_JOB}},
                   &CityServerController::ProcessStartJob),
           Handler(this, "ProcessClaimAllJobs", {CommMessageHandler{CLAIM_ALL_JOB}},
                   &CityServerController::ProcessClaimAllJobs),
           Handler(this, "ProcessRepeatJob", {CommMessageHandler{REPEAT_JOB}},
                   &CityServerController::ProcessRepeatJob),
           Handler(this, "ProcessCancelJob", {CommMessageHandler{CANCEL_JOB}},
                   &CityServerController::ProcessCancelJob),
           Handler(this, "ProcessSwapSlots", {CommMessageHandler{SWAP_SLOTS}},
                   &CityServerController::ProcessSwapSlots),
           Handler(this, "ProcessFillSlot", {CommMessageHandler{FILL_SLOT}},
                   &CityServerController::ProcessFillSlot),
           Handler(this, "ProcessEmptySlot", {CommMessageHandler{EMPTY_SLOT}},
                   &CityServerController::ProcessEmptySlot),
           Handler(this, "ProcessUnlockSlot", {CommMessageHandler{UNLOCK_SLOT}},
                   &CityServerController::ProcessUnlockSlot),
           Handler(this, "ProcessUnlockSlotGroup", {CommMessageHandler{UNLOCK_SLOT_GROUP}},
                   &CityServerController::ProcessUnlockSlotGroup)}),
      city_(feature) {}

void CityServerController::Send(const char* endpoint, const Engine::Json::Object* parameters,
                                OrvCore::MessageCallback callback, bool block) {
    std::shared_ptr<OrvCore::RJServerOp> op = RequestFromServer(endpoint, parameters, callback);
    if (!op) {
        return; // the caller hears the failure from the bus, once
    }
    // The wait is set up before Execute, so it is already in place when the request goes out.
    if (block) {
        BlockTillMessage(endpoint, nullptr, op);
    }
    op->Execute();
}

// The two fetches pass no parameter map at all, while ClaimAllJobs passes an empty one.
void CityServerController::GetSlotter(OrvCore::MessageCallback callback) { Send(GET_SLOTTER, nullptr, callback); }
void CityServerController::GetJobHouses(OrvCore::MessageCallback callback) {
    Send(GET_JOB_HOUSES, nullptr, callback);
}

// The parameter map is a local, here and in the other senders, so the pointer given to Send is
// valid only until this method returns.
void CityServerController::UpgradeJobHouse(const std::string& uid, bool instant, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"instantly", instant}};
    Send(UPGRADE_JOB_HOUSE, &p, callback);
}

// The unnamed second argument is not sent: the request names the job house and leaves it to the
// server to tell which job is meant. SpeedUpJob, SetJobRepeatCount and CancelJob do the same.
void CityServerController::ClaimJob(const std::string& uid, const std::string&, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"force_outcome", ForceOutcome()}};
    Send(CLAIM_JOB, &p, callback);
}

void CityServerController::SpeedUpJob(const std::string& uid, const std::string&, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"force_outcome", ForceOutcome()}};
    Send(SPEED_UP_JOB, &p, callback);
}

// Builds into a given slot, so it needs both the slotter and the slot id. Its reply brings a new
// slot map along with the house.
void CityServerController::ConstructJobHouse(const std::string& slotterUniqueId, const std::string& slotID,
                                             const std::string& jobHouseId, bool instant,
                                             OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"slotter_uid", slotterUniqueId}, {"slot_id", slotID}, {"job_house_id", jobHouseId},
                           {"instantly", instant}, {"force_outcome", ForceOutcome()}};
    Send(CONSTRUCT_JOB_HOUSE_IN_SLOT, &p, callback);
}

// Builds without naming a slot. It goes to its own endpoint and does not send force_outcome,
// unlike the overload above.
void CityServerController::ConstructJobHouse(const std::string& jobHouseId, bool instant,
                                             OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_id", jobHouseId}, {"instantly", instant}};
    Send(CONSTRUCT_JOB_HOUSE, &p, callback);
}

void CityServerController::StartJob(const std::string& uid, const std::string& jobId, bool instant,
                                    OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"job_id", jobId}, {"instantly", instant},
                           {"force_outcome", ForceOutcome()}};
    Send(START_JOB, &p, callback);
}

void CityServerController::ClaimAllJobs(OrvCore::MessageCallback callback) {
    Engine::Json::Object p;
    Send(CLAIM_ALL_JOB, &p, callback);
}

// The one sender that lets its caller decide whether to block until the reply; the others leave
// Send's block argument at its default.
void CityServerController::SetJobRepeatCount(const std::string& uid, const std::string&, int count,
                                             OrvCore::MessageCallback callback, bool doBlockTillMessage) {
    Engine::Json::Object p{{"job_house_uid", uid}, {"count", count}};
    Send(REPEAT_JOB, &p, callback, doBlockTillMessage);
}

void CityServerController::CancelJob(const std::string& uid, const std::string&, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"job_house_uid", uid}};
    Send(CANCEL_JOB, &p, callback);
}

void CityServerController::SwapSlots(const std::string& slotterId, const std::string& slotId1,
                                     const std::string& slotId2, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"slotter_uid", slotterId}, {"slot_id1", slotId1}, {"slot_id2", slotId2}};
    // A refusal reaches the move panel with the server's code, which only the bus holds.
    OrvCore::MessageCallback told = [callback](bool success, const Engine::Json::Object* data) {
        // The wrapper is passed to Send even when the caller gave no callback, so the empty case
        // has to be caught here; calling an empty std::function throws.
        if (!callback) {
            return;
        }
        if (success) {
            callback(true, data);
            return;
        }
        // The bus is asked when the refusal arrives, not when the request is made, as the response
        // does not exist before then.
        OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
        const OrvCore::KQMessageResponse* response = bus ? bus->GetMessageResponse(SWAP_SLOTS) : nullptr;
        // The panel gets a negative code in every case. A response with errorCode -12 passes on
        // -12; a code of 0 or above, a missing response or a missing bus all become -1.
        Engine::Json::Object refusal{{"error_code", response && response->errorCode < 0 ? response->errorCode : -1}};
        callback(false, &refusal);
    };
    Send(SWAP_SLOTS, &p, std::move(told));
}

// True means the handler must stop. Either outcome leaves a line in the journey log, so a handler
// should ask once per reply. The message is used to look up the response, the endpoint just to
// name it in the log.
bool CityServerController::Refused(const std::string& message, const char* endpoint) const {
    if (!CheckMessageResponseError(message)) {
        Engine::Journey::Log(std::string("city request ") + endpoint + " ok");
        return false;
    }
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    // The code is fetched for the log line alone; without a bus or a response it is written as -1,
    // and the reply still counts as refused.
    const OrvCore::KQMessageResponse* response = bus ? bus->GetMessageResponse(message) : nullptr;
    Engine::Journey::Log(std::string("city request ") + endpoint + " refused " +
                         std::to_string(response ? response->errorCode : -1));
    return true;
}

// Describes the house together with the job it holds at the moment of the call. Moving a Track
// call across a step that changes the house's jobs therefore changes what is reported.
void CityServerController::Track(const std::string& action, const OrvCore::JobHouse& house,
                                 const std::string& transaction, int queue) const {
    QFAnalyticsManager* analytics = QFAnalyticsManager::Instance();
    if (!analytics) {
        return;
    }
    QFAnalyticsManager::JobHouse report = JobHouseReport(house);
    const Orv::Jobs::LatentJob* job = house.GetCurrentJob();
    // A dynamic_cast of a null pointer gives null, so a house without a current job falls through
    // all three branches and is reported without recipe or reward.
    if (const auto* craft = dynamic_cast<const Orv::Jobs::CraftJob*>(job)) {
        report.recipeId = craft->data_id;
        // Only the first tier's reward is reported. If there is none, the reward fields stay as
        // JobHouseReport left them.
        if (const std::shared_ptr<RewardEntry> first = craft->GetTierReward(0)) {
            report.rewardId = first->GetItemID();
            report.rewardQty = first->GetItemCount();
        }
    } else if (const auto* boost = dynamic_cast<const Orv::Jobs::BoostJob*>(job)) {
        const OrvCore::LatentJobData* jobRow = boost->GetData();
        report.recipeId = OrvCore::OrvLocalization::Get(jobRow ? jobRow->dn : std::string());
    } else if (const auto* produce = dynamic_cast<const Orv::Jobs::ProduceJob*>(job)) {
        const CurrencyAmount prorated = produce->GetProratedRewards();
        report.rewardId = prorated.itemID;
        report.rewardQty = prorated.amount;
    }
    // Both numbers are taken from the city as it stands now, so they include what the handler has
    // already stored from this reply.
    report.buildJobLimit = city_.GetBuildJobConcurrencyLimit();
    report.buildJobsRunning = city_.city.jobHouses.CountBuildJobs();
    analytics->TrackBuilding(action, report, queue, transaction);
}

// The two states are the caller's statement of what happened; they are not worked out from the
// house. Without a result, ResultData stays at its default. Call this after the house and its job
// are updated, because listeners receive the house itself.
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
    // Without a map nothing is touched and no event goes out, so the city keeps the slots it had.
    if (!map || !map->is_object()) {
        Engine::Debug::LogError("get_slotter reply has no slotter map: " + (map ? Engine::Json::Write(*map) : "null"));
        return;
    }
    // A map without "SlotDict" is still the server's whole answer: the ids are taken and the slots
    // emptied, so every group reads as locked.
    city_.city.Populate(map->as_object());
    // Fired after Populate so that listeners find the new slots in the city they are handed.
    city_.EventManager.FireEventGotSlotter(OrvCore::SlotterEventArgs{&city_.city});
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
    // The list is handed over whole, and this handler fires no event of its own, unlike the one
    // for the slots.
    city_.city.jobHouses.Populate(list->as_array());
    Engine::Journey::Log("city slotter " + std::to_string(city_.city.GetSlots().size()) + " jobhouses " +
                         std::to_string(city_.city.jobHouses.JobHouses().size()));
}

// Applies the job part of a reply to one house. jobData says which job is meant; the other
// arguments are optional parts, and a null one is skipped. Handlers pass just the parts their
// reply has: a cancel reply gives jobData and jobCancelData with null between them.
void CityServerController::ProcessJobRewards(OrvCore::JobHouse* jobHouse, const Engine::Json::Value* jobData,
                                             const Engine::Json::Value* rewardsData,
                                             const Engine::Json::Value* jobStartData,
                                             const Engine::Json::Value* jobCancelData,
                                             const Engine::Json::Value* jobRepeatData) {
    // Checked before the house, so a reply with nothing to apply returns quietly even when the
    // house is null. The error below is logged only when data would really be lost.
    if (!jobData || !jobData->is_object() || (!rewardsData && !jobStartData && !jobCancelData && !jobRepeatData)) {
        return;
    }
    if (!jobHouse) {
        Engine::Debug::LogError("cannot process job rewards; job house is null");
        return;
    }
    // The id decides whether the house already knows this job. A map without an id, or with one
    // the house does not hold, leads to CreateJob below.
    const std::optional<std::string> uid = Orv::Jobs::LatentJob::GetUniqueID(&jobData->as_object());
    Orv::Jobs::LatentJob* job = uid ? jobHouse->GetJob(*uid) : nullptr;
    // Owns a job that CreateJob hands back through it instead of leaving it with the house. It is
    // declared out here so that such a job lives until the end of the method; inside the if block,
    // job would be left pointing at a destroyed object.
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
    // Repeat data for a job that is not repeatable is ignored.
    if (jobRepeatData) {
        if (auto* repeatable = dynamic_cast<Orv::Jobs::RepeatableLatentJob*>(job)) {
            repeatable->ProcessReceivedRepeatData(jobRepeatData);
        }
    }
    if (jobCancelData) {
        job->ProcessReceivedCancelData(jobCancelData);
    }
}

// Reply elements: 0 house, 1 job, 2 rewards, 3 transaction.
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
    // Rewards in the reply mean the upgrade was also completed, so one reply gives two reports,
    // "upgrade" and "skip upgrade", with the same transaction.
    if (At(e, 2)) {
        Track("skip upgrade", *house, TextAt(e, 3));
    }
    using S = OrvCore::eJobHouseState;
    // Whether the upgrade is still going is read from the house after the job data is applied. A
    // remaining build job announces idle to upgrading; none announces upgrading to idle, as for an
    // instant upgrade.
    if (house->HasBuildJob()) {
        Announce(house, nullptr, S::JOBHOUSESTATE_IDLE, S::JOBHOUSESTATE_UPGRADING);
    } else {
        Announce(house, nullptr, S::JOBHOUSESTATE_UPGRADING, S::JOBHOUSESTATE_IDLE);
    }
}

// The common path for a single claim and for each entry of a claim-all reply. produced may be
// null; when given, the paid amounts are appended to it, so a caller can gather several claims in
// one list.
void CityServerController::Claimed(const Engine::Json::Value* jobData, const Engine::Json::Value* rewards,
                                   const Engine::Json::Object* houseData, const std::string& transaction,
                                   std::vector<std::pair<std::string, std::string>>* produced) {
    // A claim whose house cannot be stored is dropped whole: no report, no event and nothing added
    // to produced.
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(houseData, false);
    if (!house) {
        return;
    }
    // The type comes from the job map in the reply, so it does not depend on the house still
    // holding the claimed job. No map or no type gives an empty string, which matches none of the
    // branches.
    const std::string type =
        Orv::Jobs::LatentJob::GetType(jobData && jobData->is_object() ? &jobData->as_object() : nullptr).value_or("");
    if (type == "Craft") {
        Track("collect craft", *house, transaction);
    } else if (type == "Produce") {
        Track("collect currency", *house, transaction);
    }
    // A claimed build is reported by its building's view, where every way a construction ends meets.
    ProcessJobRewards(house, jobData, rewards);
    // Comes after the rewards are applied, and passes them on as the event's result.
    Announce(house, rewards, OrvCore::eJobHouseState::JOBHOUSESTATE_JOB_RUNNING,
             OrvCore::eJobHouseState::JOBHOUSESTATE_CLAIMED);
    if (type == "Produce") {
        for (const auto& [item, amount] : PaidOut(rewards)) {
            Engine::Journey::Log("city claim " + house->UniqueID.value_or("") + " Produce " + item + ":" + amount);
            if (produced) {
                produced->emplace_back(item, amount);
            }
        }
    }
}

std::vector<std::pair<std::string, std::string>> CityServerController::PaidOut(const Engine::Json::Value* rewards) {
    // What the store paid out: reward records of an item and its amount.
    std::vector<std::pair<std::string, std::string>> out;
    if (!rewards || !rewards->is_array()) {
        return out;
    }
    // Entries that are not objects are skipped. A record without an amount still counts, as "0",
    // and one without an item gets an empty id. Amounts stay text here; ProcessClaimAllJobs turns
    // them into numbers.
    for (const Engine::Json::Value& record : rewards->as_array()) {
        if (!record.is_object()) {
            continue;
        }
        const Engine::Json::Value* item = Engine::Json::Member(record.as_object(), "item_id");
        const Engine::Json::Value* amount = Engine::Json::Member(record.as_object(), "amount");
        out.emplace_back(item ? Engine::Json::ToText(*item) : std::string(),
                         amount ? Engine::Json::ToText(*amount) : std::string("0"));
    }
    return out;
}

void CityServerController::ProcessClaimJob(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, CLAIM_JOB)) {
        return;
    }
    const auto e = Elements(data);
    // Reply elements: 0 job, 1 rewards, 2 house, 3 transaction. No list is passed for the amounts,
    // so a single claim leaves lastCollectedTotals as it was.
    Claimed(At(e, 0), At(e, 1), MapAt(e, 2), TextAt(e, 3));
}

void CityServerController::ProcessClaimAllJobs(const std::string& message, OrvCore::MessageCursor data) {
    // Cleared before the refusal check, so that after a refused or unreadable reply the totals of
    // an earlier collection are not taken for this one.
    city_.lastCollectedTotals.clear();
    if (Refused(message, CLAIM_ALL_JOB)) {
        return;
    }
    const auto e = Elements(data);
    const Engine::Json::Value* claims = At(e, 0);
    if (!claims || !claims->is_array()) {
        Engine::Debug::LogError("claim_all_jobs reply has no list of claims");
        return;
    }
    std::vector<std::pair<std::string, std::string>> produced;
    for (const Engine::Json::Value& claim : claims->as_array()) {
        // A claim is a list of job, rewards and house. A bad one is logged and skipped while the
        // rest are still processed; one with more than three elements is accepted and the extras
        // are ignored.
        if (!claim.is_array() || claim.as_array().size() < 3) {
            Engine::Debug::LogError("claim_all_jobs claim is not a 3 element list: " + Engine::Json::Write(claim));
            continue;
        }
        const Engine::Json::Array& parts = claim.as_array();
        // JSON nulls become nullptr, as At does for top level elements, because Claimed takes null
        // to mean absent. The transaction is element 1 of the whole reply, so all its claims are
        // reported under the same one.
        Claimed(parts[0].is_null() ? nullptr : &parts[0], parts[1].is_null() ? nullptr : &parts[1],
                parts[2].is_object() ? &parts[2].as_object() : nullptr, TextAt(e, 1), &produced);
    }
    // What one tap collected, per currency, in the order first paid.
    std::vector<std::pair<std::string, long long>> totals;
    for (const auto& [item, amount] : produced) {
        long long n = 0;
        // stoll throws on text that does not start with a number and on one too large for long
        // long. Either way n stays 0, so the item still gets an entry and the other amounts are
        // still added up.
        try {
            n = std::stoll(amount);
        } catch (...) {
        }
        // A search through a vector keeps the order of first payment, which a sorted map would
        // lose. Payments of A 5, B 3 and A 7 give A 12, then B 3.
        auto it = std::find_if(totals.begin(), totals.end(), [&item](const auto& t) { return t.first == item; });
        if (it == totals.end()) {
            totals.emplace_back(item, n);
        } else {
            it->second += n;
        }
    }
    for (const auto& [item, amount] : totals) {
        Engine::Journey::Log("city collect " + item + " " + std::to_string(amount));
    }
    city_.lastCollectedTotals = totals;
    // The time is set for any readable reply, even when no claim was of type "Produce" and the
    // totals are empty. HasInstance is asked first, so without the view the step is skipped.
    if (CustomBuildingViewVRN::HasInstance()) {
        CustomBuildingViewVRN::Instance()->lastCollected = OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
    }
}

// Reply elements: 0 slotter, 1 house, 2 job, 3 rewards, 4 transaction.
void CityServerController::ProcessConstructJobHouse(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, CONSTRUCT_JOB_HOUSE_IN_SLOT)) {
        return;
    }
    const auto e = Elements(data);
    // The house is stored before the slot map, so that it can be found by the time a slot names
    // it. The null check waits until after the slots, which are updated even if the house could
    // not be read.
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 1), true);
    // Populate replaces the whole map: a reply without one would leave the city with no slots.
    if (const Engine::Json::Object* slotter = MapAt(e, 0); slotter && Engine::Json::Member(*slotter, "SlotDict")) {
        city_.city.Populate(*slotter);
    } else {
        Engine::Debug::LogError("build_job_house reply has no SlotDict; the city keeps its slots");
    }
    if (!house) {
        return;
    }
    ProcessJobRewards(house, At(e, 2), At(e, 3));
    Track("build", *house, TextAt(e, 4));
    if (At(e, 3)) {
        Track("skip build", *house, TextAt(e, 4));
    }
    // Filled in by hand because Announce has no way to pass showConstructionCompleteVFX.
    OrvCore::JobHouseEventArgs args;
    args.jobHouse = house;
    args.CurrentState = OrvCore::eJobHouseState::JOBHOUSESTATE_NONE;
    const Engine::Json::Object* job = MapAt(e, 2);
    const Engine::Json::Value* duration = job ? Engine::Json::Member(*job, "duration") : nullptr;
    // A duration of 30 means the building is under way: the new state is upgrading and the
    // completion effect is off. A duration of 0, a missing one or one that is not a number means
    // it already stands: idle, with the effect on.
    const bool runs = duration && duration->is_number() && duration->to_number<double>() != 0;
    args.NewState = runs ? OrvCore::eJobHouseState::JOBHOUSESTATE_UPGRADING : OrvCore::eJobHouseState::JOBHOUSESTATE_IDLE;
    args.showConstructionCompleteVFX = !runs;
    city_.EventManager.FireEventJobHouseUpdated(args);
}

// Reply elements: 0 house, 1 job, 2 rewards. It sends no report and fires no event itself. A null
// house needs no check here, since ProcessJobRewards handles it.
void CityServerController::ProcessConstructJobHouseOutsideSlots(const std::string& message,
                                                                OrvCore::MessageCursor data) {
    if (Refused(message, CONSTRUCT_JOB_HOUSE)) {
        return;
    }
    const auto e = Elements(data);
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 0), true);
    ProcessJobRewards(house, At(e, 1), At(e, 2));
}

// Reply elements: 0 house, 1 job, 2 rewards, 3 start data, 4 transaction.
void CityServerController::ProcessStartJob(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, START_JOB)) {
        return;
    }
    const auto e = Elements(data);
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 0), false);
    if (!house) {
        return;
    }
    // Rewards in the reply to a start mean the job was finished at once, and the start and the
    // skip are both reported. Without rewards, the job's class decides which start is reported.
    if (At(e, 2)) {
        Track("start craft", *house, TextAt(e, 4));
        Track("skip craft", *house, TextAt(e, 4));
    } else if (const std::optional<std::string> uid = Orv::Jobs::LatentJob::GetUniqueID(MapAt(e, 1))) {
        // GetJob may find nothing; both casts then give null and no report is sent.
        const Orv::Jobs::LatentJob* job = house->GetJob(*uid);
        if (dynamic_cast<const Orv::Jobs::CraftJob*>(job)) {
            Track("start craft", *house, TextAt(e, 4));
        } else if (dynamic_cast<const Orv::Jobs::BoostJob*>(job)) {
            Track("activate boost", *house, TextAt(e, 4));
        }
    }
    // Applied after the reports, so Track sees the house's job as the reply's house map left it,
    // before start data and rewards are worked in.
    ProcessJobRewards(house, At(e, 1), At(e, 2), At(e, 3));
}

// Reply elements: 0 job, 1 repeat data, 2 house, 3 transaction, 4 the action word for analytics.
void CityServerController::ProcessRepeatJob(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, REPEAT_JOB)) {
        return;
    }
    const auto e = Elements(data);
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 2), false);
    if (!house) {
        return;
    }
    const Engine::Json::Object* jobMap = MapAt(e, 0);
    // The repeat count from the job map is reported as the queue length; without a map or a
    // "repeats" entry it is 0.
    const int queue = jobMap ? OrvCore::RJUtils::LoadInt(*jobMap, "repeats", 0) : 0;
    if (const std::optional<std::string> uid = Orv::Jobs::LatentJob::GetUniqueID(jobMap)) {
        const Orv::Jobs::LatentJob* job = house->GetJob(*uid);
        if (dynamic_cast<const Orv::Jobs::CraftJob*>(job)) {
            // The server supplies the first word of the action: a text of "extend" would be
            // reported as "extend craft", or as "extend boost" for a boost job.
            Track(TextAt(e, 4) + " craft", *house, TextAt(e, 3), queue);
        } else if (dynamic_cast<const Orv::Jobs::BoostJob*>(job)) {
            Track(TextAt(e, 4) + " boost", *house, TextAt(e, 3), queue);
        }
    }
    ProcessJobRewards(house, At(e, 0), nullptr, nullptr, nullptr, At(e, 1));
}

// Reply elements: 0 job, 1 cancel data, 2 house. There is no transaction in it, so the reports
// carry an empty one.
void CityServerController::ProcessCancelJob(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, CANCEL_JOB)) {
        return;
    }
    const auto e = Elements(data);
    OrvCore::JobHouse* house = city_.city.jobHouses.PopulateJobHouse(MapAt(e, 2), false);
    if (!house) {
        return;
    }
    // Read from the reply's job map rather than from the house, so it works even if the house no
    // longer lists the cancelled job.
    const std::string type = Orv::Jobs::LatentJob::GetType(MapAt(e, 0)).value_or("");
    if (type == "Craft") {
        Track("cancel craft", *house, "");
    } else if (type == "Boost") {
        Track("cancel boost", *house, "");
    }
    ProcessJobRewards(house, At(e, 0), nullptr, nullptr, At(e, 1));
}

// This request and the three after it name a slot or a slot group without the slotter's uid, which
// SwapSlots and the in-slot build do send.
void CityServerController::FillSlot(const std::string& slotId, const std::string& itemId,
                                    OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"slot_id", slotId}, {"item_id", itemId}};
    Send(FILL_SLOT, &p, callback);
}

void CityServerController::EmptySlot(const std::string& slotId, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"slot_id", slotId}};
    Send(EMPTY_SLOT, &p, callback);
}

void CityServerController::UnlockSlot(const std::string& slotId, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"slot_id", slotId}};
    Send(UNLOCK_SLOT, &p, callback);
}

void CityServerController::UnlockSlotGroup(const std::string& slotGroupId, OrvCore::MessageCallback callback) {
    Engine::Json::Object p{{"slot_group_id", slotGroupId}};
    Send(UNLOCK_SLOT_GROUP, &p, callback);
}

void CityServerController::LogSlotReply(const std::string& message, const char* endpoint, OrvCore::MessageCursor data) {
    if (Refused(message, endpoint)) {
        return;
    }
    const auto e = Elements(data);
    const Engine::Json::Value* answer = At(e, 0);
    Engine::Debug::LogError("TODO process response: " + (answer ? Engine::Json::Write(*answer) : std::string("null")));
}

void CityServerController::ProcessFillSlot(const std::string& message, OrvCore::MessageCursor data) {
    LogSlotReply(message, FILL_SLOT, data);
}
void CityServerController::ProcessEmptySlot(const std::string& message, OrvCore::MessageCursor data) {
    LogSlotReply(message, EMPTY_SLOT, data);
}
void CityServerController::ProcessUnlockSlot(const std::string& message, OrvCore::MessageCursor data) {
    LogSlotReply(message, UNLOCK_SLOT, data);
}
void CityServerController::ProcessUnlockSlotGroup(const std::string& message, OrvCore::MessageCursor data) {
    LogSlotReply(message, UNLOCK_SLOT_GROUP, data);
}

// Reply elements: 0 slot map, 1 and 2 the ids of the two swapped slots.
void CityServerController::ProcessSwapSlots(const std::string& message, OrvCore::MessageCursor data) {
    if (Refused(message, SWAP_SLOTS)) {
        return;
    }
    const auto e = Elements(data);
    const Engine::Json::Object* slotter = MapAt(e, 0);
    if (!slotter) {
        Engine::Debug::LogError("swap_slots reply has no slot map; the city keeps its slots");
        return;
    }
    // As with the slot map's arrival, a map without "SlotDict" takes its ids and leaves no slot.
    city_.city.Populate(*slotter);
    // Runs after Populate, so each slot is read with what it holds after the swap. Each job house
    // found is reported as one move: swapping a building into an empty slot gives one report,
    // swapping two buildings gives two.
    for (std::size_t i : {std::size_t(1), std::size_t(2)}) {
        const std::string slotID = TextAt(e, i);
        // item_id is optional and is read only after the slot is known to exist and to be filled.
        // An empty slot id skips the lookup.
        if (const OrvCore::SlotterSlot* slot = slotID.empty() ? nullptr : city_.city.FindSlot(slotID);
            slot && slot->item_id) {
            if (const OrvCore::JobHouse* house = city_.city.jobHouses.GetJobHouse(*slot->item_id)) {
                Track("move", *house, "");
            }
        }
    }
    city_.EventManager.FireEventGotSlotter(OrvCore::SlotterEventArgs{&city_.city});
}

// Reply elements: 0 job, 1 rewards, 2 house, 3 transaction.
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
        // The level is the one the reply has just stored. Level 1 means the first construction was
        // skipped, so "skip build"; a house at level 3 gives "skip upgrade".
        Track(house->Level == 1 ? "skip build" : "skip upgrade", *house, TextAt(e, 3));
    }
    Announce(house, At(e, 1), OrvCore::eJobHouseState::JOBHOUSESTATE_UPGRADING,
             OrvCore::eJobHouseState::JOBHOUSESTATE_IDLE);
}

// Sets the factory through which a CityFeature gets its server, so it must run before a feature
// first asks for one. The controller keeps working on the feature it is built with, which
// therefore has to outlive it.
void CityServerController::Install() {
    CityFeature::MakeServer = [](CityFeature& feature) {
        return std::unique_ptr<CityServer>(std::make_unique<CityServerController>(feature));
    };
}

} // namespace Orv::GameFeatures
