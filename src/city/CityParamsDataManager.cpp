/*
 * Turns the rows of the city parameter table into typed fields and gives the speed-up values to
 * each new city job. PostLoad reads single values, pairs up the builder offers, parses the
 * progress pictures and finally subscribes to the city's job hub if a city exists. From then on
 * the hub's event reaches OnCreateLatentJob, which writes both values into the job.
 */
#include "city/CityParamsDataManager.h"

#include <algorithm>
#include <map>

#include "city/CityFeature.h"
#include "city/jobs/LatentJob.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

// These pair with the extern template lines in the header, so the table code for this class is
// instantiated in this one place.
template class OrvCore::DataManagerCore<CityParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::DataManagerV2<CityParamsDataManager, OrvCore::ParamsData>;

namespace {
constexpr std::string_view kThreshold = "UpsellConstructionThreshold_";

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // may hold.
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != text.end();
}
} // namespace

void CityParamsDataManager::PostLoad() {
    SpeedUpThreshold = LoadInt("SpeedUpThreshold", 1);
    SpeedUpFreeThreshold = LoadFloat("SpeedUpFreeThreshold", 0);
    const OrvCore::ParamsData* worker = GetData("WorkerCurrency", true);
    WorkerCurrencyID = worker ? worker->v : std::nullopt;
    ClaimCapPercentToCollectID = float(LoadInt("ClaimCapPercentToCollect", 0));

    // Every threshold row with its data row counts, a threshold of 1 s included.
    std::map<int, OrvCore::ParamsData> byThreshold;
    for (const OrvCore::ParamsData* row : GetDatabase()) {
        if (!row || !ContainsIgnoreCase(row->id, kThreshold)) {
            continue;
        }
        const int threshold = OrvCore::ParamsText::ParseInt(row->v.value_or("")).value_or(0);
        // "UpsellConstructionThreshold_2" gives the piece "2", which is then joined to
        // "UpsellConstructionData_2".
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(row->id, '_', false);
        const std::string n = pieces.size() > 1 ? pieces[1] : std::string();
        const OrvCore::ParamsData* data = GetData("UpsellConstructionData_" + n, true);
        if (!data) {
            continue;
        }
        // The map sorts by threshold and keeps the last of two equal ones. The popup's builder
        // offer depends on the ascending order.
        byThreshold[threshold] = *data;
    }
    ConstructionUpsellThresholds.assign(byThreshold.begin(), byThreshold.end());

    CollectAllODLs.clear();
    const std::string odls = LoadString("CollectAllODLs", "");
    if (!Engine::Trim(odls).empty()) {
        for (const std::string& item : OrvCore::DataTables::SplitList(odls, ',', true)) {
            const std::string trimmed(Engine::Trim(item));
            const auto colon = trimmed.find(':');
            // An item such as "50:Half" gives 50. One without a colon, or with no number before
            // it, ends in the exception below.
            const std::optional<int> percent =
                colon == std::string::npos ? std::nullopt : OrvCore::ParamsText::ParseInt(trimmed.substr(0, colon));
            if (!percent) {
                // Thrown to the table framework, which fails the table's load and reports it.
                throw OrvCore::FormatException("db_CityParams.json row CollectAllODLs: item is not percent:name: " +
                                               trimmed);
            }
            // "50: Half" names the art "Half": a blank after the colon is not part of the name.
            CollectAllODLs.push_back({*percent, std::string(Engine::Trim(trimmed.substr(colon + 1)))});
        }
        // Items with the same percent keep the order they have in the text.
        std::stable_sort(CollectAllODLs.begin(), CollectAllODLs.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    }
    CanBuildJobHousesWithNoUnlocks = LoadBool("CanBuildJobHousesWithNoUnlocks", false);
    ParamsDataManager::PostLoad();

    if (auto* city = Orv::GameFeatures::CityFeature::Instance()) {
        ListenOn(city->city.jobEventManager());
    }
}

void CityParamsDataManager::ListenOn(Orv::Jobs::LatentJobEventManager& jobEvents) {
    // Unsubscribes first, so a second load does not leave two listeners handling each job.
    if (listeningOn_) {
        listeningOn_->RemoveListener<Orv::Jobs::CreateLatentJobEvent>(listenerID_);
    }
    listeningOn_ = &jobEvents;
    listenerID_ = jobEvents.AddListener<Orv::Jobs::CreateLatentJobEvent>(
        [this](const Orv::Jobs::CreateLatentJobEvent& ev) { OnCreateLatentJob(ev); });
}

void CityParamsDataManager::StopListening(const Orv::Jobs::LatentJobEventManager& jobEvents) {
    // Another hub's end is ignored. The listener is not removed, since the hub is going away with
    // it.
    if (listeningOn_ == &jobEvents) {
        listeningOn_ = nullptr;
    }
}

void CityParamsDataManager::OnCreateLatentJob(const Orv::Jobs::CreateLatentJobEvent& ev) const {
    if (ev.latentJob) {
        ev.latentJob->SpeedUpThreshold = SpeedUpThreshold;
        ev.latentJob->SpeedUpFreeThreshold = SpeedUpFreeThreshold;
    }
}
