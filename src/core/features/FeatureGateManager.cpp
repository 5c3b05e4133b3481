/*
 * Decides whether a gate is on by combining its table row with the segmentation list. Text is
 * first parsed to an enum value, and the enum's own name is then the key into both sources. The
 * list of active gates is gathered from both and then filtered through the same check, so it
 * agrees with single queries.
 */
#include "core/features/FeatureGateManager.h"

#include <algorithm>
#include <cctype>

#include "core/features/FeatureGateDataManager.h"
#include "core/features/FeatureGateSegmentation.h"
#include "engine/util/Log.h"

namespace {
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}
} // namespace

bool FeatureGateManager::IsReady() {
    return OrvCore::GetFeatureGateSegmentation().IsReady() &&
           FeatureGateDataManager::Instance().GetDataCount() > 0;
}

bool FeatureGateManager::IsFeatureActive(FeatureGate gate) {
    const std::string name = Engine::EnumToString(gate);
    // An early check is only logged; the answer is still computed from whatever has loaded so far.
    if (!IsReady()) {
        Engine::Debug::LogError(
            "Feature gate checked before FeatureGateManager is ready. Probably not good idea. gate[" + name +
            "]");
    }
    if (gate == FeatureGate::none) {
        return false;
    }
    const FeatureGateData* row = FeatureGateDataManager::Instance().GetData(name, true);
    const bool tableValue = row && row->IsActive();
    if (row && row->IsFinal()) {
        return tableValue;
    }
    OrvCore::FeatureGateSegmentation& segmentation = OrvCore::GetFeatureGateSegmentation();
    // Off beats on: with both "X" and "!X" in the list, a gate whose row is not final is off.
    if (segmentation.IsFeatureActive("!" + name)) {
        return false;
    }
    return tableValue || segmentation.IsFeatureActive(name);
}

bool FeatureGateManager::IsFeatureActive(std::string_view gateStr) {
    return IsFeatureActive(ParseFeatureGate(gateStr));
}

FeatureGate FeatureGateManager::ParseFeatureGate(std::string_view gate) {
    if (auto parsed = ParseFeatureGateName(gate)) {
        return *parsed;
    }
    const std::string reason = TrimBlanks(gate).empty()
                                   ? std::string("Must specify valid information for parsing in the string.")
                                   : "Requested value '" + std::string(gate) + "' was not found.";
    Engine::Debug::LogError("DATA ERROR: feature gate is not defined: " + std::string(gate) + ", " + reason);
    return FeatureGate::none;
}

std::vector<std::string> FeatureGateManager::GetActiveFeatureGates() {
    std::vector<std::string> result;
    for (const FeatureGateData* row : FeatureGateDataManager::Instance().GetDatabase()) {
        if (row->IsActive()) {
            result.emplace_back(TrimBlanks(row->ID()));
        }
    }
    for (const std::string& name : OrvCore::GetFeatureGateSegmentation().FeatureGates()) {
        // A name with "!" can only switch a gate off, so it is no candidate; names already taken
        // from the table are not repeated.
        if (name.find('!') == std::string::npos &&
            std::find(result.begin(), result.end(), name) == result.end()) {
            result.push_back(name);
        }
    }
    // Runs backwards so that an erase does not shift the entries still to be checked. It drops
    // gates the segmentation switched off and names that parse to none.
    for (std::size_t i = result.size(); i-- > 0;) {
        if (!IsFeatureActive(ParseFeatureGate(result[i]))) {
            result.erase(result.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return result;
}
