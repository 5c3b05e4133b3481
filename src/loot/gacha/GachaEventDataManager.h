// The table "db_GachaEvents.json": one loot-box offer per row (its currency and price, pull options,
// weight tables, window, art and texts), and the listing of the events current at server time.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/GemType.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "gear/economy/CurrencyDataManager.h"

class InventoryItem;

enum class GachaBonusConditionType { TOTAL = 0 };
enum class GachaBonusRecurrenceType { ONE_TIME = 0 };

struct BonusCondition {
    GachaBonusConditionType ConditionType = GachaBonusConditionType::TOTAL;
    GachaBonusRecurrenceType RecurrenceType = GachaBonusRecurrenceType::ONE_TIME;
    int count = 0;
};

enum class FeatureType {
    MOVE = 0,
    SS_LINK = 1,
    TITLE = 2,
    HP = 3,
    TALENT = 4,
    GEM = 5,
    CLASS = 6,
    ERA = 7,
    IMAGE = 8,
    TRAINER_SKILL = 9,
    LT_BOOST = 10,
};

template <> struct Engine::EnumTraits<FeatureType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<FeatureType> members[] = {
        {"MOVE", FeatureType::MOVE},   {"SS_LINK", FeatureType::SS_LINK},
        {"TITLE", FeatureType::TITLE}, {"HP", FeatureType::HP},
        {"TALENT", FeatureType::TALENT}, {"GEM", FeatureType::GEM},
        {"CLASS", FeatureType::CLASS}, {"ERA", FeatureType::ERA},
        {"IMAGE", FeatureType::IMAGE}, {"TRAINER_SKILL", FeatureType::TRAINER_SKILL},
        {"LT_BOOST", FeatureType::LT_BOOST},
    };
};

struct GachaFeaturedFeature {
    FeatureType type = FeatureType::MOVE;
    int move_index = 0;
    int trainer_talent = 300;
    std::optional<std::string> logo_texture;
    GemType stats_type = GemType::None;
};

struct GachaFeaturedItem {
    std::shared_ptr<InventoryItem> item;
    std::vector<GachaFeaturedFeature> feature_list;
};

class GachaEventData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    Engine::DateTime StartTime() const { return _StartTime; }
    Engine::DateTime EndTime() const { return _EndTime; }
    // A developer action moves the end of a running event.
    void SetEndTime(Engine::DateTime end) { _EndTime = end; }
    CurrencyData* Currency() const { return _Currency; }
    int Cost() const { return _Cost; }
    int GachaPullOption1() const { return _GachaPullOption1; }
    int GachaPullOption2() const { return _GachaPullOption2; }
    int GachaPullOption3() const { return _GachaPullOption3; }
    float GachaPullOption1_Discount() const { return _GachaPullOption1_Discount; }
    float GachaPullOption2_Discount() const { return _GachaPullOption2_Discount; }
    float GachaPullOption3_Discount() const { return _GachaPullOption3_Discount; }
    GachaWeightTable* WeightTable() const { return _WeightsTable; }
    GachaWeightTable* GuaranteedDropWeightTable() const { return _GuaranteedDropWeightsTable; }
    const std::string& Name() const { return _Name; }
    const std::string& Description() const { return _Description; }
    const std::string& DescriptionLarge() const { return _DescriptionLarge; }
    const std::string& BonusDescription() const { return _BonusDescription; }
    const std::string& GachaArt() const { return _GachaArt; }
    const std::string& DetailTopBannerArt() const { return _DetailTopBannerArt; }
    const std::string& EventBackgroundTexture() const { return _EventBackgroundTexture; }
    const std::string& GachaBoxIconTexture() const { return _GachaBoxIconTexture; }
    const std::string& GachaBoxPrefab() const { return _GachaBoxPrefab; }
    const std::string& EventCarouselID() const { return _EventCarouselID; }
    bool HideTimer() const { return _HideTimer; }
    bool HideTitle() const { return _HideTitle; }
    const std::string& PanelPrefab() const { return _PanelPrefab; }
    int Priority() const { return _Priority; }
    const std::optional<std::vector<std::string>>& BonusItemIDs() const { return _BonusItemIDs; }
    const std::string& DetailArt() const { return _DetailArt; }
    const std::string& DetailHeadliner() const { return _DetailHeadliner; }
    const std::string& DeailDescription() const { return _DeailDescription; }
    const std::string& LootTableDescription() const { return _LootTableDescription; }
    const std::string& SecondarySticker() const { return _SecondarySticker; }

    bool IsFeaturedItemExist() const;
    int GetFeaturedItemCount() const;
    // The featured item at index, none past the end.
    std::optional<GachaFeaturedItem> GetFeaturedItem(int index) const;
    // Runs for ever: no start, and no end or the largest end.
    bool IsPerpetual() const;
    // Seconds from server time to the start or the end; 0 for a perpetual event, never below 0.
    double GetSecondsUntilGachaStart() const;
    double GetSecondsUntilGachaEnd() const;
    bool ContainsItemID(std::string_view targetId) const;
    bool ContainsSkin(std::string_view skinId) const;
    bool ContainsWeapon() const;

private:
    Engine::DateTime _StartTime;
    Engine::DateTime _EndTime;
    CurrencyData* _Currency = nullptr;
    int _Cost = 0;
    int _GachaPullOption1 = 0;
    int _GachaPullOption2 = 0;
    int _GachaPullOption3 = 0;
    float _GachaPullOption1_Discount = 0;
    float _GachaPullOption2_Discount = 0;
    float _GachaPullOption3_Discount = 0;
    GachaWeightTable* _WeightsTable = nullptr;
    GachaWeightTable* _GuaranteedDropWeightsTable = nullptr;
    std::string _Name;
    std::string _Description;
    std::string _DescriptionLarge;
    std::string _BonusDescription;
    std::string _GachaArt;
    std::string _DetailTopBannerArt;
    std::string _EventBackgroundTexture;
    std::string _GachaBoxIconTexture;
    std::string _GachaBoxPrefab;
    std::string _EventCarouselID;
    bool _HideTimer = false;
    bool _HideTitle = false;
    std::string _PanelPrefab;
    int _Priority = 0;
    BonusCondition _BonusCondition;
    std::optional<std::vector<std::string>> _BonusItemIDs;
    std::string _DetailArt;
    std::string _DetailHeadliner;
    std::string _DeailDescription;
    std::string _LootTableDescription;
    std::string _SecondarySticker;
    std::optional<std::vector<std::string>> _FeaturedItemIDs;
};

// One listed event.
struct GachaEventStatus {
    GachaEventData* Event = nullptr;
    std::string DisplayText;
    bool Active = false;
    bool LimitedTimeGacha = false;
};

class GachaEventDataManager : public OrvCore::DataManager<GachaEventDataManager, GachaEventData> {
public:
    GachaEventDataManager() {
        AddDependency(CurrencyDataManager::Instance());
        AddDependency(GachaWeightDataManager::Instance());
    }

    // The perpetual, running and upcoming events at server time, in file order.
    std::vector<GachaEventStatus> GetCurrentEvents() const;
    bool IsEventActive(const GachaEventData* eventData) const;
    // Seconds to the start of an upcoming event, else to the end; 0 for a perpetual one.
    std::uint32_t GetEventGachaTimeLeft(const GachaEventStatus* status) const;
    // The pulls the player's balance of the event currency pays for.
    static int GetFreeLootCount(const GachaEventStatus* e);

    // Minutes from now to a time, as the listing compares them, in single precision.
    static float MinutesUntil(Engine::DateTime now, Engine::DateTime time);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_GachaEvents.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GachaEventDataManager, GachaEventData>;
extern template class OrvCore::DataManager<GachaEventDataManager, GachaEventData>;
