/*
 * Compares two data rows of a building, its present level's and its next level's, and shows each
 * gain as one tile. Build reads both rows into a list of result names without repeats, then walks
 * that list once to fill the stat and item entries. Both rows are read to the end before the first
 * tile is made, because production and storage tiles need figures from each. Populate later copies
 * an entry into a tile, and OnClickInfo takes the tool tip from that copy. The two spacer methods
 * measure a tile and pad it to a width the caller gives.
 */
#include "city/views/CityUpgradeItemTile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include "city/CityODBManager.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/LatentJob.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/BuildingMenuView.h"
#include "city/views/CityText.h"
#include "content/OrvResourceManager.h"
#include "core/data/CurrencyAmountParser.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"

using CityText::Loc;
using CityText::Replace;

namespace {

// Registers the click method under its name while the program loads. BuildTemplate binds the info
// button with the same string, so a rename has to change both places.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CityUpgradeItemTile>("OnClickInfo", &CityUpgradeItemTile::OnClickInfo);
    return true;
}();

// The description with "<val1>" as the currency's name; the marker stays when the currency has no row.
std::string WithCurrencyName(const std::string& key, const std::string& currencyId) {
    const std::string text = Loc(key);
    // An empty currency id skips the lookup, so the text keeps its marker in that case too.
    const CurrencyData* row = currencyId.empty() ? nullptr : CurrencyDataManager::Instance().GetData(currencyId, true);
    return row ? Replace(text, "<val1>", row->CurrencyName()) : text;
}

// A text that can't be parsed becomes a default amount instead of an exception, so one malformed
// entry costs its own tile some content and does not stop Build.
CurrencyAmount ParseOr(const std::string& text, int defaultAmount) {
    try {
        return CurrencyAmountParser::ParseSingle(text, std::nullopt, defaultAmount);
    } catch (...) {
        return {};
    }
}

// The result map of a row: key -> data, the first entry of a key winning; an auto-run job is
// keyed by its job row's type.
OrvCore::OrderedMap<std::string> ResultMap(const OrvCore::JobHouseData* row) {
    // A null row, such as a missing next level, gives an empty map, and Build's loop then finds
    // nothing to add.
    OrvCore::OrderedMap<std::string> out;
    if (!row) {
        return out;
    }
    for (const auto& result : row->Results()) {
        std::string key = result.t;
        std::string data = result.r;
        if (result.t == OrvCore::JobHouseData::ResultType::AutoRunJob) {
            // An auto-run result is filed under the type of the job it starts, so that Build can
            // recognise production by ProduceJob::TYPE and hand the job's id to ProductionOf. A
            // job id without a row is dropped, since there is no type to file it under.
            const BuildingJobData* job = BuildingJobDataManager::Instance().GetData(result.r, true);
            if (!job) {
                continue;
            }
            key = job->t;
            data = job->id;
        }
        if (!OrvCore::Find(out, key)) {
            out.push_back({key, data});
        }
    }
    return out;
}

// What one production job yields. A missing job row and a job without rewards both leave the
// numbers at 0; rowFound tells them apart, and only a found row lets Build take over the next
// level's currency.
struct Production {
    std::string currency;
    int hourly = 0, capacity = 0;
    bool rowFound = false;
};

Production ProductionOf(const std::string& jobId) {
    Production out;
    const BuildingJobData* job = BuildingJobDataManager::Instance().GetData(jobId, true);
    if (!job) {
        return out;
    }
    out.rowFound = true;
    // The rate is asked for 3600 seconds and so comes out per hour. The first reward alone is
    // used; its pair holds the capacity first and the rate second, and the rate is rounded to the
    // nearest whole number, so 12.6 shows as 13.
    const auto rates = job->GetRewardsAndRate(3600, true);
    if (!rates.empty()) {
        out.currency = rates.front().first;
        out.hourly = int(std::lround(rates.front().second.second));
        out.capacity = rates.front().second.first;
    }
    return out;
}

// denorm_min is the smallest positive float, so this test amounts to "not exactly 1". A multiplier
// of 0.9 counts as boosted as well.
bool Boosted(float multiplier) { return std::fabs(multiplier - 1.0f) > std::numeric_limits<float>::denorm_min(); }

} // namespace

// ---- the comparison --------------------------------------------------------------------------------

int UpgradeComparison::CurrencyCapacityForBuilding(const std::string& jobHouseId, int level,
                                                   const std::string& currencyId) {
    int total = 0;
    for (int l = 1; l <= level; ++l) {
        // Each level's row holds just its own addition, so the total is built up from level 1:
        // additions of 100, 50 and 50 give 200 at level 3. The break counts a currency once per
        // level, and a level of 0 gives 0.
        for (const auto& [id, amount] : BuildingDataManager::Instance().GetAddedCurrencyLimits(jobHouseId, l)) {
            if (id == currencyId) {
                total += amount;
                break;
            }
        }
    }
    return total;
}

UpgradeComparison UpgradeComparison::Build(const Inputs& in) {
    UpgradeComparison out;
    if (!in.current) {
        return out;
    }
    // Names keep the order in which they were first met, the present row's before the next row's,
    // and this becomes the order of the tiles. A name found in both rows is listed once, so a
    // result that continues at the next level gives one tile with both values.
    std::vector<std::string> names;
    auto list = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    CurrencyAmount storage;
    Production now, next;
    int addedStorage = 0, addedWeapons = 0;
    std::vector<std::string> levelCaps, houseCounts;
    std::vector<const BuildingJobData*> jobs;
    for (const auto& [key, data] : ResultMap(in.current)) {
        if (key == OrvCore::JobHouseData::ResultType::CurrencyLimit) {
            list(key);
            storage = ParseOr(data, 1);
        } else if (key == Orv::Jobs::ProduceJob::TYPE) {
            list(key);
            // Production is one result but two tiles; this extra name stands in the list for the
            // second one.
            list("ProduceCapacity");
            now = ProductionOf(data);
        }
    }
    std::string producedCurrency = now.currency;
    for (const auto& [key, data] : ResultMap(in.next)) {
        if (key == OrvCore::JobHouseData::ResultType::CurrencyLimit) {
            list(key);
            addedStorage = ParseOr(data, 1).amount;
        } else if (key == "WeaponLimit") {
            list(key);
            try {
                addedWeapons = std::stoi(data);
            } catch (...) {
                addedWeapons = 0;
            }
        } else if (key == Orv::Jobs::ProduceJob::TYPE) {
            list(key);
            list("ProduceCapacity");
            next = ProductionOf(data);
            // When the next level's job row exists, its currency names both production tiles, even
            // if the present level makes another one.
            if (next.rowFound) {
                producedCurrency = next.currency;
            }
        } else if (key == OrvCore::JobHouseData::ResultType::UnlockJobHouse ||
                   key == OrvCore::JobHouseData::ResultType::JobHouseLimit) {
            list(key);
            auto& into = key == OrvCore::JobHouseData::ResultType::UnlockJobHouse ? levelCaps : houseCounts;
            std::size_t start = 0;
            // Splits at commas and drops empty parts, so "a,,b," gives a and b. The <= allows one
            // more pass after a trailing comma, where substr at the very end is still valid and
            // returns an empty part.
            while (start <= data.size()) {
                const std::size_t comma = data.find(',', start);
                const std::string part = data.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!part.empty()) {
                    into.push_back(part);
                }
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        } else if (key == OrvCore::JobHouseData::ResultType::UnlockJob ||
                   key == OrvCore::JobHouseData::ResultType::UnlockJobGroup) {
            list(key);
            // A result names either one job or a whole group, so the full job table is searched.
            // The list keeps pointers to the manager's rows and finds repeats by comparing those
            // pointers.
            const bool byId = key == OrvCore::JobHouseData::ResultType::UnlockJob;
            for (const BuildingJobData* row : BuildingJobDataManager::Instance().GetDatabase()) {
                // A row named both by id and by group is one job: listed once.
                if (row && (byId ? row->id == data : row->g == data) &&
                    std::find(jobs.begin(), jobs.end(), row) == jobs.end()) {
                    jobs.push_back(row);
                }
            }
        } else if (key == OrvCore::JobHouseData::ResultType::UnlockFeature) {
            list(key);
        }
    }
    // Two result names feed each of these item groups, and their entries were merged above. The
    // flags let the first name make all the group's tiles and the second none, which would
    // otherwise double them.
    bool buildingTilesMade = false, jobTilesMade = false;
    for (const std::string& name : names) {
        // The names were listed from the ResultType and TYPE constants but are matched here as
        // literals, so these strings have to stay equal to the constants.
        if (name == "CurrencyLimit" || name == "WeaponLimit" || name == "Produce" || name == "ProduceCapacity") {
            CityUpgradeItemData tile;
            tile.hideValUpgrades = in.infoType;
            if (name == "CurrencyLimit") {
                tile.itemDescription = WithCurrencyName("!!CITY_INFO_CURRENCY_LIMIT", storage.itemID);
                // The current value is the sum over the levels so far, while the added value is
                // the next row's own figure: additions of 100 and 100 with 50 in the next row show
                // as 200 and +50.
                tile.currentValue = CurrencyCapacityForBuilding(in.current->bid, in.level, storage.itemID);
                tile.upgradeValue = addedStorage;
            } else if (name == "WeaponLimit") {
                tile.itemDescription = Loc("!!CITY_INFO_CREW_LIMIT");
                tile.currentValue = in.weaponInventorySpace;
                tile.upgradeValue = addedWeapons;
            } else {
                const bool capacity = name == "ProduceCapacity";
                tile.itemDescription = WithCurrencyName(
                    capacity ? "!!CITY_INFO_BUILDING_CURRENCY_LIMIT" : "!!CITY_INFO_HOURLY_PRODUCTION", producedCurrency);
                int current = capacity ? now.capacity : now.hourly;
                int upcoming = capacity ? next.capacity : next.hourly;
                const auto& boostOf = capacity ? in.capacityBoost : in.productionBoost;
                const float multiplier = boostOf ? boostOf(producedCurrency) : 1.0f;
                if (Boosted(multiplier)) {
                    // Both values are boosted and rounded down before the difference is taken, so
                    // the two numbers shown add up to the boosted next value. At 1.5, 101 becomes
                    // 151 and 120 becomes 180, which shows as 151 and +29.
                    current = int(std::floor(multiplier * float(current)));
                    upcoming = int(std::floor(multiplier * float(upcoming)));
                    tile.showBoosted = true;
                }
                tile.currentValue = current;
                // An upcoming 0 means the next level has no figure for this, so the gain is 0 and
                // not a loss: 50 now and 0 next gives 0, while 50 now and 40 next gives -10.
                tile.upgradeValue = upcoming == 0 ? 0 : upcoming - current;
            }
            out.showItemStats = true;
            out.stats.push_back(tile);
        } else if ((name == "UnlockJobHouse" || name == "JobHouseLimit") && !buildingTilesMade) {
            buildingTilesMade = true;
            if (!in.infoType) {
                out.showItemTiles = true;
            }
            // Count entries come first, then the cap entries that are not among them. The match is
            // on the whole text, so an entry written the same in both lists becomes one tile with
            // a count and a cap, while different amounts for one building give two tiles.
            std::vector<std::string> entries = houseCounts;
            for (const std::string& cap : levelCaps) {
                if (std::find(houseCounts.begin(), houseCounts.end(), cap) == houseCounts.end()) {
                    entries.push_back(cap);
                }
            }
            for (const std::string& entry : entries) {
                const CurrencyAmount parsed = ParseOr(entry, 0);
                CityUpgradeItemData tile;
                if (std::find(houseCounts.begin(), houseCounts.end(), entry) != houseCounts.end()) {
                    tile.addedHouseCount = parsed.amount;
                }
                if (std::find(levelCaps.begin(), levelCaps.end(), entry) != levelCaps.end()) {
                    // The tile carries the resulting cap and not the raise: a present cap of 5 and
                    // a raise of 2 give 7. Without a levelCap function the present cap counts as
                    // 0.
                    tile.addedLevelCap = (in.levelCap ? in.levelCap(parsed.itemID) : 0) + parsed.amount;
                }
                // The row of level 1 supplies the name, description and art, whatever level the
                // player's own building has reached.
                tile.buildingData =
                    static_cast<const OrvCore::IJobHouseDataManager&>(BuildingDataManager::Instance()).GetData(parsed.itemID, 1);
                out.items.push_back(tile);
            }
        } else if ((name == "UnlockJob" || name == "UnlockJobGroup") && !jobTilesMade) {
            jobTilesMade = true;
            if (!in.infoType) {
                out.showItemTiles = true;
            }
            for (const BuildingJobData* row : jobs) {
                out.items.push_back(JobTileOf(*row));
            }
            // The header speaks of jobs from here on, even if building tiles share the list. The
            // verb key holds a building id, which is the form HeaderVerb takes.
            out.headerKey = "!!CITY_UNLOCKS_ITEMS";
            out.headerVerbKey = in.current->bid;
        }
    }
    return out;
}

CityUpgradeItemData UpgradeComparison::JobTileOf(const BuildingJobData& row) {
    CityUpgradeItemData tile;
    // The row is turned into a temporary job because the job's class decides what can be shown.
    // The job is gone when this method returns, so the tile must not keep pointers into it. A null
    // job fails both casts and gives an empty tile.
    const std::unique_ptr<Orv::Jobs::LatentJob> job = row.CreateJob();
    if (const auto* craft = dynamic_cast<const Orv::Jobs::CraftJob*>(job.get())) {
        std::tie(tile.itemName, tile.itemDescription, tile.iconPath, std::ignore) =
            CraftingHubScreen::GetCraftJobDisplay(*craft);
    } else if (const auto* boost = dynamic_cast<const Orv::Jobs::BoostJob*>(job.get())) {
        // The comparison names the boost itself: the job row's own name and icon are the hub's.
        if (const BoostData* reward = boost->GetBoostReward()) {
            tile.itemName = reward->Name;
            tile.itemDescription = reward->Description;
            tile.iconPath = reward->LogoTexture;
        }
    }
    return tile;
}

CityUpgradeItemData UpgradeComparison::RewardTileOf(const std::string& itemId, int amount, bool infoType) {
    CityUpgradeItemData tile;
    const InventoryItem item(itemId);
    // An item without an icon gets an empty path, on which Populate leaves the icon hidden.
    tile.iconPath = item.GetIconPath().value_or("");
    tile.itemDescription = item.GetItemName();
    tile.currentValue = 0;
    tile.upgradeValue = amount;
    tile.showDifferenceAsCap = false;
    tile.hideValUpgrades = infoType;
    tile.asReward = true;
    return tile;
}

std::string UpgradeComparison::HeaderVerb(const std::string& buildingId) {
    if (buildingId == "BLD_Feature_Boost") {
        return CraftingHubScreen::GetCraftVerb(CraftingHubScreen::CraftVerb::Boost);
    }
    return Loc(BuildingMenuView::CraftTextKey(buildingId));
}

std::string UpgradeComparison::UpgradeValueText(const CityUpgradeItemData& data) {
    // Build sets this flag from infoType; the empty text blanks the value column where a 0 would
    // still be printed.
    if (data.hideValUpgrades) {
        return {};
    }
    return (data.upgradeValue >= 1 ? "+" : "") + std::to_string(data.upgradeValue);
}

std::string UpgradeComparison::ToolTipText(const CityUpgradeItemData& data) {
    std::string text;
    if (!data.itemName.empty()) {
        text = "<b>" + Loc(data.itemName) + "</b>";
    }
    if (!data.itemDescription.empty()) {
        text += (text.empty() ? "" : "\r\n") + Loc(data.itemDescription);
    }
    return text;
}

// ---- one tile ------------------------------------------------------------------------------------------

Engine::GameObject* CityUpgradeItemTile::BuildTemplate(const std::string& name, Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box(name, parent, {0, 0}, {860, 56});
    go->SetActive(false);
    // The layout lines the children up in the order they are added, so the creation order below is
    // the reading order. Each spacer has to stand directly before the value it aligns.
    go->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(4);
    auto* tile = go->AddComponent<CityUpgradeItemTile>();
    tile->img_Icon.Reset(ArtImage("Icon", go->transform(), {0, 0}, {50, 50}));
    Engine::GameObject* building = Box("BuildingIcon", go->transform(), {0, 0}, {50, 50});
    tile->buildingIconRoot.Reset(building);
    tile->img_Building.Reset(ArtImage("Building", building->transform(), {0, 0}, {50, 50}));
    tile->icon_LevelCap.Reset(Box("LevelCap", go->transform(), {0, 0}, {50, 50}));
    tile->val_Cap.Reset(Label(Box("Cap", go->transform(), {0, 0}, {60, 50}), "", 26));
    tile->val_Count.Reset(Label(Box("Count", go->transform(), {0, 0}, {60, 50}), "", 26));
    tile->val_Desc.Reset(Label(Box("Desc", go->transform(), {0, 0}, {420, 50}), "", 26));
    tile->frontSpacer.Reset(Box("FrontSpacer", go->transform(), {0, 0}, {1, 50})->AddComponent<Engine::LayoutElement>());
    tile->val_CurrentValue.Reset(Label(Box("Current", go->transform(), {0, 0}, {110, 50}), "", 26));
    tile->backSpacer.Reset(Box("BackSpacer", go->transform(), {0, 0}, {1, 50})->AddComponent<Engine::LayoutElement>());
    tile->val_UpgradeValue.Reset(Label(Box("Upgrade", go->transform(), {0, 0}, {110, 50}), "", 26));
    tile->icon_Boosted.Reset(Box("Boosted", go->transform(), {0, 0}, {40, 40}));
    tile->toolTipRoot.Reset(go);
    // Tapping the tile explains it.
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color(0, 0, 0, 0));
    auto* info = go->AddComponent<Engine::Button>();
    info->onClick.AddPersistentListener(tile, "OnClickInfo");
    tile->infoButton.Reset(info);
    return go;
}

void CityUpgradeItemTile::Populate(const CityUpgradeItemData& data, bool asReward) {
    // The copy outlives this call, because OnClickInfo reads it on a later tap. For a building its
    // texts are replaced below while data stays as passed, so the description is read from the
    // copy.
    cityUpgradeItemData = data;
    // Both pictures are hidden before one is chosen, so a tile that is populated again does not
    // keep the picture of its earlier entry.
    UIUtils::SetShown(img_Icon ? img_Icon->gameObject() : nullptr, false);
    UIUtils::SetShown(buildingIconRoot, false);
    if (!data.showDifferenceAsCap && !data.iconPath.empty() && img_Icon) {
        UIUtils::SetShown(img_Icon->gameObject(), true);
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            resources->LoadOnDemandLooseTextureToImage(data.iconPath, img_Icon.Get());
        }
    }
    if (data.buildingData) {
        UIUtils::SetShown(buildingIconRoot, true);
        if (CityODBManager* art = CityODBManager::Instance(); art && img_Building) {
            art->LoadBuildingSprite(data.buildingData->a, img_Building.Get(), "", nullptr);
        }
        // Build leaves the texts of building entries empty. Filling them in here gives the
        // description label and the tool tip the building's own words.
        cityUpgradeItemData.itemName = data.buildingData->nm;
        cityUpgradeItemData.itemDescription = data.buildingData->desc;
    }
    const bool cap = data.addedLevelCap >= 1;
    UIUtils::SetShown(val_Cap ? val_Cap->gameObject() : nullptr, cap);
    UIUtils::SetShown(icon_LevelCap, cap);
    UIUtils::SetText(val_Cap, cap ? std::to_string(data.addedLevelCap) : std::string());
    UIUtils::SetShown(val_Count ? val_Count->gameObject() : nullptr, data.addedHouseCount >= 1);
    UIUtils::SetText(val_Count, "x" + std::to_string(data.addedHouseCount));
    // A building row's description is a key; texts already localised pass through unchanged.
    UIUtils::SetText(val_Desc, Loc(cityUpgradeItemData.itemDescription));
    // The first button among the children; the info control sits on the tile itself, after them.
    for (auto* button : gameObject()->GetComponentsInChildren<Engine::Button>(true)) {
        // Disabling the info button would take the tool tip away, so it is passed over; at most
        // one other button is switched off.
        if (button != infoButton.Get()) {
            button->SetInteractable(false);
            break;
        }
    }
    // The argument decides this and not the entry's own asReward field, so a caller showing an
    // entry from RewardTileOf has to pass true to leave the current value blank.
    UIUtils::SetText(val_CurrentValue, asReward ? std::string() : std::to_string(data.currentValue));
    UIUtils::SetText(val_UpgradeValue, UpgradeComparison::UpgradeValueText(data));
    // This has to follow the steps above, which hide the cap icon when the entry adds no level
    // cap.
    if (data.showDifferenceAsCap) {
        UIUtils::SetShown(icon_LevelCap, true);
        UIUtils::SetShown(img_Icon ? img_Icon->gameObject() : nullptr, false);
    }
    UIUtils::SetShown(icon_Boosted, data.showBoosted);
}

void CityUpgradeItemTile::OnClickInfo() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
                                              UpgradeComparison::ToolTipText(cityUpgradeItemData), -1);
    }
}

namespace {
float WidthOf(const Engine::Component* c) {
    const auto* rect = c ? c->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
    return rect ? rect->rect().width : 0.0f;
}
} // namespace

// Pads the space before the current value so that the columns of several tiles line up. The
// returned width is the tile's own need and does not depend on textWidth, so a caller can measure
// all tiles first and then pass in the largest. With textWidth 200, a shown icon and a value 110
// wide, the need is 55 + 115 = 170 and the spacer gets 30.
float CityUpgradeItemTile::UpdateFrontSpacer(float textWidth) {
    if (!frontSpacer) {
        return 0;
    }
    float width = 0;
    // 55 is the template's 50 wide icon plus 5, the same 5 that is added to the value's width.
    // Hidden elements don't count, so Populate has to settle what is shown before this runs.
    if (img_Icon && img_Icon->gameObject()->activeSelf()) {
        width += 55;
    }
    if (icon_LevelCap && icon_LevelCap->activeSelf()) {
        width += 55;
    }
    if (val_CurrentValue && val_CurrentValue->gameObject()->activeSelf()) {
        width += WidthOf(val_CurrentValue.Get()) + 5;
    }
    lastKnownFrontTextWidth = width;
    frontSpacer->SetMinWidth(textWidth - width);
    return width;
}

float CityUpgradeItemTile::UpdateBackSpacer(float textWidth) {
    if (!backSpacer) {
        return 0;
    }
    // Unlike in the front part, the label counts here even while its object is inactive. A label
    // 110 wide needs 115, so a textWidth of 150 leaves 35 for the spacer.
    const float width = val_UpgradeValue ? WidthOf(val_UpgradeValue.Get()) + 5 : 0.0f;
    lastKnownBackTextWidth = width;
    backSpacer->SetMinWidth(textWidth - width);
    return width;
}
