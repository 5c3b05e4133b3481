/*
 * Fills a bag row from JSON and answers whether that bag is running, on offer or claimable.
 * Populate goes through the row's keys once, then derives the schedule and the pull range from
 * what it read. The state tests build on each other: IsClaimable needs IsActive, which needs
 * RunsAt and the consent of GrabBagManager. Price data points into the currency table, so that
 * table has to be loaded before this one.
 */
#include "loot/grabbags/GrabBagDataManager.h"

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Text.h"
#include "loot/grabbags/GrabBagManager.h"

// These definitions match the extern template declarations in the header. Without them, code that
// uses the templates would find no instantiation to link against.
template class OrvCore::DataManagerCore<GrabBagDataManager, GrabBagData>;
template class OrvCore::DataManager<GrabBagDataManager, GrabBagData>;

namespace {

using OrvCore::RJUtils;

// Lets the parsers below work on text whatever the JSON type: the number 3 becomes "3", a string
// loses its quotes and null becomes empty.
std::string ValueAsText(const Engine::Json::Value& v) {
    if (v.is_null()) {
        return {};
    }
    return v.is_string() ? std::string(v.as_string()) : Engine::Json::Write(v);
}

// An empty name stays empty instead of becoming a bare folder path.
std::string TexturePath(const std::string& value) { return value.empty() ? std::string() : "UI/GrabBags/" + value; }

} // namespace

void GrabBagData::Populate(const Engine::Json::Object* row) {
    // The pool list is appended to below, so it must be emptied first or a second Populate would
    // double it.
    Init();
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    for (const auto& [rawKey, value] : r) {
        const std::string_view key = rawKey;
        const std::string text = ValueAsText(value);
        if (key == "BagID") {
            SetID(text);
        } else if (key == "DisplayName") {
            DisplayName = text;
        } else if (key == "Description") {
            Description = text;
        } else if (key == "DescriptionStore") {
            DescriptionStore = text;
        } else if (key == "BagCost") {
            // An empty price leaves the currency and cost untouched.
            if (text.empty()) {
                continue;
            }
            // "Token:3" means 3 of the currency Token, and "Token" alone means 1.
            const std::size_t colon = text.find(':');
            const std::string currencyId = colon == std::string::npos ? text : text.substr(0, colon);
            Curency = CurrencyDataManager::Instance().GetData(currencyId, true);
            Cost = 1;
            if (colon != std::string::npos) {
                const std::string amount(Engine::Trim(std::string_view(text).substr(colon + 1)));
                if (!Engine::TryParseInt(amount, Cost)) {
                    // A malformed amount stops the loading of the row, unlike the counts below,
                    // which pass a default of 0 to their parser.
                    throw OrvCore::FormatException("Input string was not in a correct format: '" + amount + "'");
                }
            }
        } else if (key == "BagStock") {
            StockLimit = RJUtils::GetIntValue(text, 0);
        } else if (key == "BagTexture") {
            BagTexture = TexturePath(text);
        } else if (key == "BagTextureOpen") {
            BagTextureOpen = TexturePath(text);
        } else if (key == "BagTextureStore") {
            BagTextureStore = TexturePath(text);
        } else if (key == "BackgroundTexture") {
            BackgroundTexture = TexturePath(text);
        } else if (key == "PullCount_1") {
            PullCount_1 = RJUtils::GetIntValue(text, 0);
        } else if (key == "PullCount_2") {
            PullCount_2 = RJUtils::GetIntValue(text, 0);
        } else if (key == "PullCount_3") {
            PullCount_3 = RJUtils::GetIntValue(text, 0);
        } else if (key == "PullCountWeight_1") {
            // The leading underscore is part of the key in the table, here and in the two other
            // keys that have it; the comparison is exact.
            PullCountWeight_1 = RJUtils::GetIntValue(text, 0);
        } else if (key == "_PullCountWeight_2") {
            PullCountWeight_2 = RJUtils::GetIntValue(text, 0);
        } else if (key == "_PullCountWeight_3") {
            PullCountWeight_3 = RJUtils::GetIntValue(text, 0);
        } else if (key == "ShowInStore") {
            ShowInStore = RJUtils::GetBoolValue(text, false);
        } else if (key == "_EventCarouselID") {
            // Accepts BagPool_1 to BagPool_7 only. The length test comes first, so key[8] exists
            // when it is read, and a key such as BagPool_10 is ignored.
            EventCarouselID = text;
        } else if (key.size() == 9 && key.substr(0, 8) == "BagPool_" && key[8] >= '1' && key[8] <= '7') {
            // Pools in the order the row names them, not by their number.
            if (!text.empty()) {
                BagPoolIDs.push_back(text);
            }
        }
    }
    StartTime = RJUtils::LoadDateTimeOrNull(r, "Start");
    EndTime = RJUtils::LoadDateTimeOrNull(r, "End");

    // The range starts from PullCount_1 when the row has that key, and the other two widen it if
    // they are at least 1. Counts 3, 1 and 5 give 1 to 5. With a first count of 0, a second of 2
    // replaces the minimum through the test for 0 or less, giving 2 to 2.
    PullCountMin = PullCountMax = 0;
    if (r.contains("PullCount_1")) {
        PullCountMin = PullCountMax = PullCount_1;
    }
    for (const int v : {PullCount_2, PullCount_3}) {
        if (v >= 1) {
            if (v < PullCountMin || PullCountMin <= 0) {
                PullCountMin = v;
            }
            if (v > PullCountMax) {
                PullCountMax = v;
            }
        }
    }
}

bool GrabBagData::IsPerpetual() const {
    const Engine::DateTime min = Engine::DateTime::MinValue();
    const bool openStart = !StartTime || *StartTime == min;
    const bool openEnd = !EndTime || *EndTime == min || *EndTime == Engine::DateTime::MaxValue();
    return openStart && openEnd;
}

bool GrabBagData::RunsAt(const Engine::DateTime& now) const {
    // Both ends are inclusive, and a missing end leaves that side open.
    return (!StartTime || *StartTime <= now) && (!EndTime || *EndTime >= now);
}

bool GrabBagData::IsActive() const {
    // The local window is tested first, so the manager is asked only about bags inside it.
    return RunsAt(RJUtils::ServerTimeUtc()) && GrabBagManager::Instance().IsPurchasable(ID());
}

bool GrabBagData::IsClaimable() const {
    // A bag without a currency stops here too, which keeps the pointer uses below valid.
    if (!Curency || Curency->ID() == "HardCurrency" || Curency->ID() == "SoftCurrency") {
        return false;
    }
    return GrabBagManager::Instance().CurrencyAmount(Curency->ID()) >= Cost && IsActive();
}

GrabBagData* GrabBagDataManager::GetGrabBagDataByCurrency(std::string_view currencyId) {
    // Scans the rows in order, skipping empty slots and bags without a currency, and returns null
    // when nothing matches.
    for (GrabBagData* row : DatabaseArray) {
        if (row && row->Curency && row->Curency->ID() == currencyId) {
            return row;
        }
    }
    return nullptr;
}
