// The player's segmentation switches, parsed from the marketing variables that the table
// db_SegmentationVars.json declares: the feature gates, the blueprint variants, the age gate and
// whether ads consent must be asked. Variants and gates are taken from the first update after a
// start or a reset and stay fixed for the session.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"

class GameSegmentationManager : public OrvCore::DetachedSingleton<GameSegmentationManager> {
public:
    static constexpr const char* VAR_BLUEPRINT_VARIANTS = "BlueprintID";
    static constexpr const char* VAR_FEATURE_GATES = "FeatureGate";
    static constexpr const char* VAR_AGE_GATE = "AgeGate";
    static constexpr const char* VAR_GDPR_CONSENT = "GDPR_Consent";
    static constexpr const char* DEFAULT_BLUEPRINT_VARIANTS = "Default";
    static constexpr const char* DEFAULT_FEATURE_GATES = "None";

    bool IsInitialized = false;
    // An update of the variables has been applied since the last reset.
    bool IsReady = false;
    // IsFeatureActive has been asked at least once.
    bool AreGatesInUse = false;
    bool AreBlueprintVariantsSet = false;
    bool IsOverridingBlueprintVariants = false;
    bool IsOverridingFeatureGates = false;
    // The gate words of the player's segment, each possibly with a leading "!".
    std::vector<std::string> FeatureGates;
    // Comma list of variant ids before parsing, and the variants, sorted.
    std::optional<std::string> BlueprintVariantsRaw;
    std::vector<std::string> BlueprintVariants;
    int AgeGate = 0;
    bool AdsConsentRequired = false;

    // The advert placements of the player's segment (values of QFAdsPlacementType).
    std::vector<int> AdvertPlacements;

    Engine::Event<> OnReady;
    Engine::Event<> OnUpdateFeatureGates;
    Engine::Event<> OnUpdateBlueprintVariants;

    void Initialize();
    // Whether FeatureGates holds exactly this text.
    bool IsFeatureActive(std::string_view gate);
    void ResetIsReady();
    // Whether the player's segment has the placement.
    bool IsAdvertPlacementActive(int placement) const;

    // Declares the variables of the segmentation table's active rows with their defaults; then,
    // when the variables have loaded, applies them.
    void AddVariablesFromGameSegmentationDataManager();
    // Applies the variables the segmentation layer holds.
    void OnVariablesUpdated();
    bool SetBlueprintVariants(const std::string& variantsRaw, bool isOverride);
    bool SetFeatureGates(std::vector<std::string> gates, bool isOverride);
    void UpdateBlueprintVariantsRaw();

    std::optional<std::string> FeatureGatesRaw() const;
    std::optional<std::string> AgeGateRaw() const;
    std::optional<std::string> AdsConsentRequiredRaw() const;

    // Split at ",", trimmed; empty pieces, exact repeats and pieces equal to ignoreValue (any
    // letter case) dropped; order kept.
    static std::vector<std::string> ParseCommaDelimited(const std::optional<std::string>& raw,
                                                        std::optional<std::string_view> ignoreValue);
};
