// The table "db_SidebarLinks.json": the timed shortcuts of the side bars (store offers, cash
// contracts, a rewarded video, plain links to features). A row says where it may show, what kind
// of shortcut it is, when it is active, how long its button may stay and where a tap leads
// ("quillfen://" + LinkUri, handed to the deep-link manager).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/DateTime.h"
#include "store/offers/OffersDataManager.h"

class CharacterItem;

enum class SidebarLinkType : int { None = -1, Offer = 0, CashContract = 1, RewardedVideo = 2, NonOffer = 3, All = 4 };

// Where a row may show: bit flags.
namespace SidebarLinkLocation {
constexpr int Home = 1;
constexpr int Home2 = 2;
constexpr int Map = 4;
constexpr int Superstar = 8;
constexpr int All = 15;
} // namespace SidebarLinkLocation

class SidebarLinkData : public OrvCore::LoadableData {
public:
    // A range read from its texts; comparisons convert them to integers.
    struct MinMaxVal {
        std::string min, max;
    };

    void Populate(const Engine::Json::Object* row) override;

    SidebarLinkType Type = SidebarLinkType::None;
    std::string IconTexture = "UI/SidebarLinks/";
    std::string LinkUri;
    std::string Text;
    bool ShowTimer = false;
    // The windows that were valid, in column order; the offers table shares the window class.
    std::vector<OfferSchedule> Schedules;
    int Duration = 0;
    int OfferLocationConditions = SidebarLinkLocation::All;
    std::map<std::string, std::vector<std::string>> OfferSSConditions;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> OfferConditions;
    std::map<std::string, MinMaxVal> OfferTalentConditions;
    std::map<std::string, MinMaxVal> OfferGearLevelConditions;
    // The offer a dat.action.offer link names; empty otherwise.
    std::string OfferId;

    bool HasOfferId() const { return !OfferId.empty(); }
    // "quillfen://" + LinkUri.
    std::string GetUri() const { return "quillfen://" + LinkUri; }
    // The offer row of OfferId; null when it is empty or not in the offers table.
    OffersData* GetOffer() const;

    // An Offer row whose magnet offer decides by itself; otherwise any window active at now.
    bool IsActive(std::optional<Engine::DateTime> now = std::nullopt) const;
    // The earliest start among the windows active at now.
    std::optional<Engine::DateTime> GetActiveStart(std::optional<Engine::DateTime> now = std::nullopt) const;
    // An Offer row's offer expiry; otherwise the latest end among the windows active at now.
    std::optional<Engine::DateTime> GetActiveEnd(std::optional<Engine::DateTime> now = std::nullopt) const;
    // A rewarded video asked for the home or the map follows the advert placement switch; every
    // other case shares a bit with the row's locations.
    bool SupportsLocation(int location) const;
    // Whether an owned character meets the row's requirements for one location (a single flag):
    // its superstar group, its era link, class, rarity and tier, and its talent and gear level
    // ranges. A location without conditions always passes.
    bool FulfillsOfferRequirements(const CharacterItem& wrestler, int location) const;

private:
    void ReadSchedules(const Engine::Json::Object& row);
    void ReadLocations(const Engine::Json::Object& row);
    void ReadRequirements(const Engine::Json::Object& row);
};

class SidebarLinkDataManager : public OrvCore::DataManager<SidebarLinkDataManager, SidebarLinkData> {
public:
    // The rows to show now at one location, for All, NonOffer (every type but Offer) or one type,
    // in display order; none before the first-run tutorial is complete.
    std::vector<SidebarLinkData*> GetActiveLinks(int location, SidebarLinkType type);

    // A row and the start of its active window, in display order: a rewarded video before or
    // after every other type (the ads preference), else the earlier start first.
    struct LinkDate {
        SidebarLinkData* data = nullptr;
        Engine::DateTime date;
        bool operator<(const LinkDate& other) const;
    };

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_SidebarLinks.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SidebarLinkDataManager, SidebarLinkData>;
extern template class OrvCore::DataManager<SidebarLinkDataManager, SidebarLinkData>;
