// The player's segmentation switches, parsed from the marketing variables that the table
// db_SegmentationVars.json declares: the offer groups, the feature gates, the blueprint variants,
// the age gate, whether ads consent must be asked, and the customer-support labels. Variants and
// gates are taken from the first update after a start or a reset and stay fixed for the session;
// the rest follow every update. Every change is reported as a "segmentvars" analytics event.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "services/ads/QFAdsPlacementInfo.h"
#include "engine/objects/Event.h"

class GameSegmentationData;
namespace OrvCore {
class OrvSegmentationManager;
}

// One offer of an offer group.
struct SegmentationOfferData {
    std::optional<std::string> offerId;
    // Keeps the text trimmed (none stays none).
    void Parse(const std::optional<std::string>& offerRaw);
};

class GameSegmentationManager : public OrvCore::DetachedSingleton<GameSegmentationManager> {
public:
    static constexpr const char* VAR_OFFER_GROUPS = "OfferVarsFieldList_live";
    static constexpr const char* VAR_BLUEPRINT_VARIANTS = "BlueprintID";
    static constexpr const char* VAR_FEATURE_GATES = "FeatureGate";
    static constexpr const char* VAR_ADVERT_PLACEMENTS = "AdvertPlacements";
    static constexpr const char* VAR_CS_LABELS = "CSLabels";
    static constexpr const char* VAR_AGE_GATE = "AgeGate";
    static constexpr const char* VAR_GDPR_CONSENT = "GDPR_Consent";
    static constexpr const char* VAR_PRIVACY_POLICY = "GDPR_PrivacyPolicy";
    static constexpr const char* VAR_TOS = "GDPR_TermsOfUse";
    static constexpr const char* DEFAULT_OFFER = "None";
    static constexpr const char* DEFAULT_BLUEPRINT_VARIANTS = "Default";
    static constexpr const char* DEFAULT_FEATURE_GATES = "None";
    static constexpr const char* DEFAULT_ADVERT_PLACEMENTS = "None";
    static constexpr const char* DEFAULT_CS_LABELS = "class0";

    // Group name and its offers, in the order the groups were named.
    using OfferGroups = std::vector<std::pair<std::string, std::vector<SegmentationOfferData>>>;
    using OfferStrings = std::vector<std::pair<std::string, std::vector<std::string>>>;

    GameSegmentationManager() = default;
    ~GameSegmentationManager();
    GameSegmentationManager(const GameSegmentationManager&) = delete;
    GameSegmentationManager& operator=(const GameSegmentationManager&) = delete;

    bool IsInitialized = false;
    // An update of the variables has been applied since the last reset.
    bool IsReady = false;
    // IsFeatureActive has been asked at least once.
    bool AreGatesInUse = false;
    bool AreBlueprintVariantsSet = false;
    bool IsOverridingOffers = false;
    bool IsOverridingBlueprintVariants = false;
    bool IsOverridingFeatureGates = false;
    bool IsOverridingCSLabels = false;
    OfferGroups Offers;
    // The gate words of the player's segment, each possibly with a leading "!".
    std::vector<std::string> FeatureGates;
    // Comma list of variant ids before parsing, and the variants, sorted.
    std::optional<std::string> BlueprintVariantsRaw;
    std::vector<std::string> BlueprintVariants;
    int AgeGate = 0;
    bool AdsConsentRequired = false;
    std::vector<std::string> CSLabels;
    // Distinct offer ids of all groups, rebuilt after every update.
    std::vector<std::string> allOfferIds;
    // The rows to refresh after each game event.
    std::map<std::string, std::set<const GameSegmentationData*>> EventIndex;

    // The advert placements of the player's segment, with their limits.
    using AdvertPlacementMap = std::map<QFAdsPlacementType, QFAdsPlacementInfo>;
    AdvertPlacementMap AdvertPlacements;
    bool IsOverridingAdvertPlacements = false;

    Engine::Event<> OnReady;
    Engine::Event<> OnUpdateOffers;
    Engine::Event<> OnUpdateFeatureGates;
    Engine::Event<> OnUpdateBlueprintVariants;
    Engine::Event<> OnUpdateCSLabels;
    Engine::Event<> OnUpdateAdvertPlacements;

    // Refetches the offers and refreshes the places that show them (the store fills it); run by an
    // update that changed the offer groups or the advert placements.
    static inline std::function<void()> updateOffersAndDisplays;

    // The first call marks the manager initialised (and initialises the segmentation layer when
    // nobody has); later calls reload.
    void Initialize();
    // Asks for fresh variables and applies everything again, variants and gates included.
    void Reload();
    void ResetIsReady();

    // Whether FeatureGates holds exactly this text; false, with an error, before any update.
    bool IsFeatureActive(std::string_view gate);
    bool IsOfferActive(std::string_view offerId) const;
    // Whether the player's segment has the placement, the player may see ads (age and consent)
    // and the placement's limits allow one more today and in all.
    bool IsAdvertPlacementActive(QFAdsPlacementType placement) const;
    bool IsAdvertPlacementActive(int placement) const {
        return IsAdvertPlacementActive(static_cast<QFAdsPlacementType>(placement));
    }
    // The offer ids of all groups, each once, in the order first met.
    std::vector<std::string> GetAllOfferIds() const;
    bool EventRequiresRefresh(const std::string& eventName) const;
    std::set<const GameSegmentationData*> GetVariablesToRefreshForEvent(const std::string& eventName) const;

    // Declares the variables of the segmentation table's active rows with their defaults and
    // indexes them by their events; listens to the layer; applies the variables when they have
    // loaded already.
    void AddVariablesFromGameSegmentationDataManager();
    // Applies the variables the segmentation layer holds.
    void OnVariablesUpdated();
    void OnSegmentationProviderStarted(bool success);

    bool SetOffers(const OfferStrings& offerStrings, bool isOverride);
    bool SetBlueprintVariants(const std::string& variantsRaw, bool isOverride);
    bool SetFeatureGates(std::vector<std::string> gates, bool isOverride);
    bool SetCSLabels(const std::optional<std::string>& csLabelsRaw, bool isOverride);
    // False (the map stored all the same) when it holds the same placements with the same limits.
    bool SetAdvertPlacements(AdvertPlacementMap placements, bool isOverride);
    void UpdateAgeGate();
    void UpdateConsent();
    void UpdateBlueprintVariantsRaw();

    // Kept as no-ops: the offers follow the segment's groups alone, and overrides come only
    // through the setters' flags.
    void RemoveOfferFromTheList(const std::string& /*offerId*/) {}
    void DebugEditorActivateAllOffers() {}
    void LoadAllOverridesIfFilesPresent() {}

    std::optional<std::string> OfferGroupsRaw() const;
    std::optional<std::string> FeatureGatesRaw() const;
    std::optional<std::string> AdvertPlacementsRaw() const;
    std::optional<std::string> AgeGateRaw() const;
    std::optional<std::string> AdsConsentRequiredRaw() const;
    std::optional<std::string> CSLabelsRaw() const;
    std::optional<std::string> PrivacyPolicy() const;
    std::optional<std::string> TermsOfService() const;
    bool AreVariablesLoaded() const;

    // Split at ",", trimmed; empty pieces, exact repeats and pieces equal to ignoreValue (any
    // letter case) dropped; order kept.
    static std::vector<std::string> ParseCommaDelimited(const std::optional<std::string>& raw,
                                                        std::optional<std::string_view> ignoreValue);
    // Each group the raw list names, with the offers of the group's own variable (declared with
    // "None" when nobody declared it).
    static OfferStrings ParseOfferGroups(const std::optional<std::string>& offerGroupIdsRaw);
    // Every "Placement[:daily[:lifetime]]" of the comma list; entries naming no placement are
    // left out with a log line. A placement named twice keeps its first entry.
    static AdvertPlacementMap ParseAdvertPlacements(const std::optional<std::string>& raw);
    // A "segmentvars" event of the type with one more key, the name in lower case.
    static void EmitEvent(const std::string& sType, const std::string& sName, const std::string& sValue);

private:
    void Listen(OrvCore::OrvSegmentationManager& layer);
    void StopListening();
    Engine::Ref<OrvCore::OrvSegmentationManager> listened_;
};
