#include "services/segmentation/GameSegmentationManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "services/segmentation/GameSegmentationDataManager.h"
#include "services/segmentation/OrvSegmentationManager.h"

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) {
        out += (out.empty() ? "" : ",") + w;
    }
    return out;
}

std::optional<std::string> Variable(const char* name) {
    return OrvCore::OrvSegmentationManager::Instance().GetVariableValue(name);
}

} // namespace

void GameSegmentationManager::Initialize() {
    if (IsInitialized) {
        Engine::Debug::Log("Segmentation - reload");
        ResetIsReady();
        return;
    }
    IsInitialized = true;
    Engine::Debug::Log("**** GameSegmentationManager.Initialize ****");
}

bool GameSegmentationManager::IsFeatureActive(std::string_view gate) {
    if (!AreGatesInUse) {
        Engine::Debug::Log("Segmentation - gates are now in use");
        AreGatesInUse = true;
    }
    if (!FeatureGates.empty() || IsReady) {
        return std::find(FeatureGates.begin(), FeatureGates.end(), gate) != FeatureGates.end();
    }
    Engine::Debug::LogError(
        "Feature Switch Checked before Segmentation Variables initialized. Probably not good idea. gate[" +
        std::string(gate) + "]");
    return false;
}

void GameSegmentationManager::ResetIsReady() {
    IsReady = false;
    AreBlueprintVariantsSet = false;
}

bool GameSegmentationManager::IsAdvertPlacementActive(int placement) const {
    return std::find(AdvertPlacements.begin(), AdvertPlacements.end(), placement) != AdvertPlacements.end();
}

std::vector<std::string>
GameSegmentationManager::ParseCommaDelimited(const std::optional<std::string>& raw,
                                             std::optional<std::string_view> ignoreValue) {
    std::vector<std::string> out;
    if (!raw || raw->empty()) {
        return out;
    }
    std::string_view rest = *raw;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = Engine::Trim(rest.substr(0, comma));
        if (!piece.empty() && !(ignoreValue && Engine::EqualsIgnoreCase(piece, *ignoreValue)) &&
            std::find(out.begin(), out.end(), piece) == out.end()) {
            out.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return out;
}

std::optional<std::string> GameSegmentationManager::FeatureGatesRaw() const {
    return Variable(VAR_FEATURE_GATES);
}
std::optional<std::string> GameSegmentationManager::AgeGateRaw() const {
    return Variable(VAR_AGE_GATE);
}
std::optional<std::string> GameSegmentationManager::AdsConsentRequiredRaw() const {
    return Variable(VAR_GDPR_CONSENT);
}

void GameSegmentationManager::AddVariablesFromGameSegmentationDataManager() {
    auto& layer = OrvCore::OrvSegmentationManager::Instance();
    if (GameSegmentationDataManager::HasInstance()) {
        for (const GameSegmentationData* row : GameSegmentationDataManager::Instance().GetDatabase()) {
            if (row->Name().empty() || !row->IsActive()) {
                continue;
            }
            layer.AddVariable(row->Name(), row->DefaultValue());
        }
    }
    if (layer.AreVariablesLoaded) {
        OnVariablesUpdated();
    }
}

void GameSegmentationManager::UpdateBlueprintVariantsRaw() {
    auto& layer = OrvCore::OrvSegmentationManager::Instance();
    std::vector<std::string> list{Variable(VAR_BLUEPRINT_VARIANTS).value_or("")};
    const std::string_view prefix = VAR_BLUEPRINT_VARIANTS;
    for (const std::string& name : layer.GetAllVariables()) {
        const std::string_view trimmed = Engine::Trim(name);
        if (trimmed.size() <= prefix.size() ||
            !Engine::EqualsIgnoreCase(trimmed.substr(0, prefix.size()), prefix)) {
            continue;
        }
        const std::string value(Engine::Trim(layer.GetVariableValue(name).value_or("")));
        const std::string fallback(Engine::Trim(layer.GetVariableDefault(name).value_or("")));
        if (value.empty() || value == fallback || std::find(list.begin(), list.end(), value) != list.end()) {
            continue;
        }
        list.push_back(value);
    }
    // The first piece may be empty ("BlueprintID" without a value); parsing drops it.
    std::string raw = list.front();
    for (std::size_t i = 1; i < list.size(); ++i) {
        raw += "," + list[i];
    }
    BlueprintVariantsRaw = std::move(raw);
}

bool GameSegmentationManager::SetBlueprintVariants(const std::string& variantsRaw, bool isOverride) {
    IsOverridingBlueprintVariants = isOverride;
    std::vector<std::string> variants = ParseCommaDelimited(variantsRaw, DEFAULT_BLUEPRINT_VARIANTS);
    std::stable_sort(variants.begin(), variants.end(), LessIgnoringCase);
    if (IsReady && AreBlueprintVariantsSet && variants.size() == BlueprintVariants.size()) {
        const bool unchanged = std::all_of(variants.begin(), variants.end(), [this](const std::string& v) {
            return std::find(BlueprintVariants.begin(), BlueprintVariants.end(), v) !=
                   BlueprintVariants.end();
        });
        BlueprintVariants = std::move(variants);
        AreBlueprintVariantsSet = true;
        if (unchanged) {
            return false;
        }
    } else {
        BlueprintVariants = std::move(variants);
        AreBlueprintVariantsSet = true;
    }
    OnUpdateBlueprintVariants.Invoke();
    return true;
}

bool GameSegmentationManager::SetFeatureGates(std::vector<std::string> gates, bool isOverride) {
    IsOverridingFeatureGates = isOverride;
    bool changed = true;
    if (IsReady && gates.size() == FeatureGates.size()) {
        changed = !std::all_of(gates.begin(), gates.end(), [this](const std::string& g) {
            return std::find(FeatureGates.begin(), FeatureGates.end(), g) != FeatureGates.end();
        });
    }
    FeatureGates = std::move(gates);
    if (changed) {
        Engine::Debug::LogWarning("FeatureGates updated: " + Joined(FeatureGates));
    }
    OnUpdateFeatureGates.Invoke();
    return changed;
}

void GameSegmentationManager::OnVariablesUpdated() {
    const bool loaded = OrvCore::OrvSegmentationManager::Instance().AreVariablesLoaded;
    Engine::Debug::Log(std::string("Variables updated callback - loaded: ") + (loaded ? "True" : "False"));
    if (!loaded) {
        return;
    }
    UpdateBlueprintVariantsRaw();
    if (IsReady) {
        Engine::Debug::LogWarning("Segmentation - ignoring blueprint update: " +
                                  BlueprintVariantsRaw.value_or(""));
    } else if (!IsOverridingBlueprintVariants) {
        SetBlueprintVariants(BlueprintVariantsRaw.value_or(""), false);
    }
    const std::optional<std::string> gatesRaw = FeatureGatesRaw();
    if (IsReady) {
        Engine::Debug::LogWarning("Segmentation - ignoring feature gate update: " + gatesRaw.value_or(""));
    } else {
        Engine::Debug::Log("Segmentation - processing feature gate update: " + gatesRaw.value_or(""));
        if (!IsOverridingFeatureGates) {
            SetFeatureGates(ParseCommaDelimited(gatesRaw, DEFAULT_FEATURE_GATES), false);
        }
    }
    const std::string age(Engine::Trim(AgeGateRaw().value_or("")));
    int parsed = 0;
    const auto [end, error] = std::from_chars(age.data(), age.data() + age.size(), parsed);
    AgeGate = error == std::errc() && end == age.data() + age.size() && !age.empty() ? parsed : 0;
    const std::string consent = AdsConsentRequiredRaw().value_or("");
    AdsConsentRequired = Engine::EqualsIgnoreCase(Engine::Trim(consent), "true");
    if (!IsReady) {
        IsReady = true;
        OnReady.Invoke();
    }
}
