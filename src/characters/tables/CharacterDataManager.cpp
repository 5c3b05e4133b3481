#include "characters/tables/CharacterDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterDataManager, CharacterData>;
template class OrvCore::DataManager<CharacterDataManager, CharacterData>;

#include <charconv>

#include "characters/tables/CharacterLevelDataManager.h"
#include "core/RJUtils.h"
#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "ui/widgets/SharedSpritesHolder.h"

using OrvCore::DataTables::ValueText;

namespace {

// The slot digit of keys such as "c3", "alv7" or "cc0": the prefix followed by one digit.
int SlotOf(std::string_view key, std::string_view prefix) {
    if (key.size() != prefix.size() + 1 || key.substr(0, prefix.size()) != prefix) {
        return -1;
    }
    const char digit = key.back();
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

bool IsStatKey(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key.front() != 'b') {
        return false;
    }
    int n = -1;
    const auto [end, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
    return ec == std::errc() && end == key.data() + key.size() && n >= 0 && n < 2 * kCharacterStatCount &&
           !(key.size() == 3 && key[1] == '0');
}

// The colour a class gem feeds: Black ATK, Red PWR, Blue AGI, Green TEC, Yellow RES, Purple CHT.
CharacterStat StatForGemType(GemType gemType) {
    switch (gemType) {
    case GemType::Black:
        return CharacterStat::ATK;
    case GemType::Red:
        return CharacterStat::PWR;
    case GemType::Blue:
        return CharacterStat::AGI;
    case GemType::Green:
        return CharacterStat::TEC;
    case GemType::Yellow:
        return CharacterStat::RES;
    case GemType::Purple:
        return CharacterStat::CHT;
    default:
        return CharacterStat::None;
    }
}

} // namespace

int CharacterData::GetIntValue(std::string_view text, int defaultValue) {
    int value = 0;
    return Engine::TryParseInt(text, value) ? value : defaultValue;
}

float CharacterData::GetFloatValue(std::string_view text) {
    float value = 0;
    return Engine::TryParseFloat(text, value) ? value : 0.0f;
}

void CharacterData::Init() {
    CharacterGems.fill(nullptr);
}

CharacterData::AbilityConfig& CharacterData::GetOrCreateAbilityConfig(int index) {
    std::unique_ptr<AbilityConfig>& slot = _InnateCards[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = std::make_unique<AbilityConfig>();
    }
    return *slot;
}

CharacterData::AbilityConfig& CharacterData::GetOrCreatePassiveConfig() {
    if (!PassiveAbility) {
        PassiveAbility = std::make_unique<AbilityConfig>();
    }
    return *PassiveAbility;
}

void CharacterData::ReadCategories(const Engine::Json::Value& value) {
    if (!value.is_array()) {
        throw OrvCore::InvalidCastException("\"cat\" of character " + ID() + " must be a list, not " +
                                            Engine::Json::KindName(value.kind()));
    }
    // Elements that list several IDs are split and moved to the end, in their own order.
    std::vector<std::string> ids;
    std::vector<std::string> moved;
    const Engine::Json::Array& list = value.get_array();
    for (std::size_t i = list.size(); i-- > 0;) {
        const std::string text(ValueText(list[i], "cat"));
        if (text.find(',') == std::string::npos) {
            ids.push_back(text);
            continue;
        }
        // The pieces keep their blanks: "A, B" names " B".
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(text, ',', false);
        moved.insert(moved.end(), pieces.begin(), pieces.end());
    }
    std::reverse(ids.begin(), ids.end());
    ids.insert(ids.end(), moved.begin(), moved.end());
    _Categories.clear();
    _HasCategories = true;
    CharacterCategoryDataManager& categories = CharacterCategoryDataManager::Instance();
    for (const std::string& id : ids) {
        if (CharacterCategoryData* category = categories.GetData(id, true)) {
            _Categories.push_back(category);
        } else {
            Engine::Debug::LogError("DATA ERROR: missing character category: " + id);
        }
    }
}

void CharacterData::ApplyKey(std::string_view key, const Engine::Json::Value& value) {
    if (IsStatKey(key)) {
        return; // read before the walk
    }
    if (key == "cat") {
        ReadCategories(value);
        return;
    }
    int slot = -1;
    auto text = [&] { return std::string(ValueText(value, key)); };
    if (key == "ID") {
        SetID(text());
    } else if (key == "b14") {
        _GrowthFactor = GetFloatValue(text());
    } else if (key == "b15") {
        _AbilitySlot = GetIntValue(text(), 0);
    } else if (key == "a0") {
        _Rarity = GetIntValue(text(), 0);
        if (_Rarity > MiscParams::kMaxRarityCount) {
            // The group keeps a slot for every rarity up to the row's.
            throw OrvCore::ArgumentException("character " + ID() + " has rarity " + std::to_string(_Rarity) +
                                             ", above the highest " +
                                             std::to_string(MiscParams::kMaxRarityCount));
        }
    } else if (key == "a7") {
        _MaxLevel = GetIntValue(text(), 0);
    } else if (key == "e9") {
        _Tier = GetIntValue(text(), 0);
    } else if (key == "e5") {
        _MaxRarityAfterEvo = _EvoMaxRarity = GetIntValue(text(), 0);
    } else if (key == "e2") {
        _MinTalentScoreStats = GetIntValue(text(), 0);
    } else if (key == "e3") {
        _MaxTalentScoreStats = GetIntValue(text(), 0);
    } else if (key == "e4") {
        _HpRecoveryRate = GetFloatValue(text());
    } else if (key == "e6") {
        _EvoParameter = text();
    } else if (key == "e7") {
        _SellValue = GetIntValue(text(), 0);
    } else if (key == "e8") {
        _SSGroupID = text();
        _SSGroup = nullptr;
        if (!_SSGroupID.empty()) {
            _SSGroup = SSGroupDataManager::Instance().GetData(_SSGroupID, true);
            if (_SSGroup) {
                _SSGroup->SetCharacterByRarity(_Rarity, this);
                registeredRarity_ = _Rarity;
            } else {
                // Names, models and skins all come from the group: the character cannot be shown.
                Engine::Debug::LogError("DATA ERROR: character " + ID() +
                                        " names a missing superstar group: " + _SSGroupID);
            }
        }
    } else if (key == "g1") {
        CostCurve = text();
    } else if ((slot = SlotOf(key, "c")) >= 0) {
        GetOrCreateAbilityConfig(slot).data = AbilityDataManager::Instance().GetData(text(), true);
    } else if ((slot = SlotOf(key, "d")) >= 0) {
        GetOrCreateAbilityConfig(slot).unlockLevel = GetIntValue(text(), 0);
    } else if ((slot = SlotOf(key, "alv")) >= 0) {
        GetOrCreateAbilityConfig(slot).abilityLevel = GetIntValue(text(), 0);
    } else if ((slot = SlotOf(key, "cc")) >= 0) {
        GetOrCreateAbilityConfig(slot).altID = text();
    } else if (key == "e0") {
        GetOrCreatePassiveConfig().data = PassiveAbilityDataManager::Instance().GetData(text(), true);
    } else if (key == "e1") {
        GetOrCreatePassiveConfig().unlockLevel = GetIntValue(text(), 0);
    } else if (key == "plv") {
        GetOrCreatePassiveConfig().abilityLevel = GetIntValue(text(), 0);
    } else if (key == "cg1" || key == "cg2" || key == "cg3") {
        CharacterGems[static_cast<std::size_t>(key.back() - '1')] =
            CharacterGemDataManager::GetCharacterGemData(text());
    } else if (key == "f1") {
        ShardType = CurrencyDataManager::Instance().GetData(text(), true);
    } else if (key == "f2") {
        UnlockShardCost = GetIntValue(text(), 0);
    } else if (key == "f4") {
        PromotionShardCost = GetIntValue(text(), 0);
    } else if (key == "f6") {
        unlockListText_ = text();
    } else if (key == "f7") {
        promoteListText_ = text();
    } else if (key == "a9") {
        const std::string cost = text();
        const std::size_t colon = cost.find(':');
        if (colon != std::string::npos && cost.find(':', colon + 1) == std::string::npos) {
            ContractBreakCurrency = CurrencyDataManager::Instance().GetData(cost.substr(0, colon), true);
            int amount = 0;
            const std::string piece = cost.substr(colon + 1);
            const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), amount);
            if (ec != std::errc() || end != piece.data() + piece.size()) {
                throw OrvCore::FormatException("\"a9\" of character " + ID() +
                                               " has an amount that is no integer: " + cost);
            }
            ContractBreakCost = amount;
        }
    }
}

std::vector<ItemDataStrings> CharacterData::BuildCostList(const std::string& text, int scCost,
                                                          int shardCost) const {
    std::vector<ItemDataStrings> out;
    if (text.empty()) {
        out.emplace_back(this, std::string(ItemDataStrings::DEFAULT_CURRENCY) + ":" + std::to_string(scCost));
        return out;
    }
    const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(text);
    // The shard cost comes first unless a piece names the shard currency itself, with or without
    // an amount: the list then already says what the shards cost.
    bool namesShard = false;
    if (ShardType) {
        for (const std::string& piece : pieces) {
            namesShard = namesShard ||
                         Engine::Trim(std::string_view(piece).substr(0, piece.find(':'))) == ShardType->ID();
        }
    }
    if (ShardType && !namesShard) {
        out.emplace_back(this, ShardType->ID() + ":" + std::to_string(shardCost));
    }
    for (const std::string& piece : pieces) {
        out.emplace_back(this, piece);
    }
    return out;
}

void CharacterData::Populate(const Engine::Json::Object* row) {
    Init();
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // The ID first, so that an error in a later column names the row.
    if (const Engine::Json::Value* id = r.if_contains("ID")) {
        SetID(std::string(ValueText(*id, "ID")));
    }
    for (int i = 0; i < kCharacterStatCount; ++i) {
        _CharacterStats[static_cast<std::size_t>(i)] =
            MinMax(OrvCore::RJUtils::LoadInt(r, OrvCore::DataTables::NumberedColumn("b", 2 * i).View(), 0),
                   OrvCore::RJUtils::LoadInt(r, OrvCore::DataTables::NumberedColumn("b", 2 * i + 1).View(), 0));
    }
    for (const auto& member : r) {
        ApplyKey(member.key(), member.value());
    }
    if (_SSGroup && registeredRarity_ != _Rarity) {
        // The group holds the row at the rarity read before "e8": it would stand for the wrong rarity.
        throw OrvCore::ArgumentException(
            "character " + ID() + " gives \"a0\" after \"e8\": its group holds it at rarity " +
            std::to_string(registeredRarity_) + ", not " + std::to_string(_Rarity));
    }
    UnlockCurrency = BuildCostList(unlockListText_, UnlockSCCost, UnlockShardCost);
    PromoteCurrency = BuildCostList(promoteListText_, PromotionSCCost, PromotionShardCost);
    if (ShardType) {
        ShardType->SetCharacterShardGroupId(_SSGroupID);
    }
    CharacterLevelDataManager::Instance().AddCurveName(CostCurve);
}

const MinMax& CharacterData::GetStat(CharacterStat stat) const {
    static const MinMax none;
    const int index = static_cast<int>(stat);
    return index >= 0 && index < kCharacterStatCount ? _CharacterStats[static_cast<std::size_t>(index)]
                                                     : none;
}

int CharacterData::GetMaxStatForGemType(GemType gemType) const {
    const CharacterStat stat = StatForGemType(gemType);
    return stat == CharacterStat::None ? 0 : GetStat(stat).Max();
}

// ---- presentation -------------------------------------------------------------------------------

std::string CharacterData::Name() const {
    return _SSGroup ? _SSGroup->Name() : std::string();
}
std::string CharacterData::ShortName() const {
    return _SSGroup ? _SSGroup->ShortName() : std::string();
}
std::string CharacterData::NameAlt() const {
    return _SSGroup ? _SSGroup->NameAlt() : std::string();
}
std::string CharacterData::Title() const {
    return _SSGroup ? _SSGroup->Title() : std::string();
}
std::string CharacterData::Bio() const {
    return _SSGroup ? _SSGroup->Bio() : std::string();
}
std::string CharacterData::IntroProp() const {
    return _SSGroup ? _SSGroup->IntroProp() : std::string();
}
std::string CharacterData::IntroP1Trigger() const {
    return _SSGroup ? _SSGroup->IntroP1Trigger() : std::string();
}
std::string CharacterData::IntroP2Trigger() const {
    return _SSGroup ? _SSGroup->IntroP2Trigger() : std::string();
}
BodyGroup CharacterData::Group() const {
    return _SSGroup ? _SSGroup->BodyGroup() : BodyGroup::Small;
}
BodyThicknessType CharacterData::BodyType() const {
    return _SSGroup ? _SSGroup->BodyType() : BodyThicknessType::Normal;
}
std::string CharacterData::CharacterGroup() const {
    return _SSGroup ? _SSGroup->CharacterGroup() : std::string();
}
std::string CharacterData::SizeScale() const {
    return _SSGroup ? _SSGroup->SizeScale() : std::string();
}
std::string CharacterData::PortraitTexture() const {
    return _SSGroup ? _SSGroup->PortraitTexture() : std::string();
}
std::string CharacterData::PortraitTextureAltCombined() const {
    return _SSGroup ? _SSGroup->PortraitTextureAltCombined() : std::string();
}
std::string CharacterData::PortraitTextureBig() const {
    return _SSGroup ? _SSGroup->PortraitTextureBig() : std::string();
}
std::string CharacterData::RawPrefab() const {
    return _SSGroup ? _SSGroup->Prefab() : std::string();
}
std::string CharacterData::IntroFX() const {
    return _SSGroup ? _SSGroup->IntroFX() : std::string();
}
std::string CharacterData::IntroCharacterAnimator() const {
    return _SSGroup ? _SSGroup->IntroCharacterAnimator() : std::string();
}
std::string CharacterData::PortraitAlt() const {
    return "UI/PortraitAlt/" + (_SSGroup ? _SSGroup->PortraitTextureAlt() : std::string());
}
std::string CharacterData::Prefab() const {
    const std::string model = RawPrefab();
    return CharacterGroup() + "/" + model + "/" + model;
}
std::string CharacterData::EntrancePrefab() const {
    const SkinVisualData* skin = _SSGroup ? _SSGroup->DefaultSkinData() : nullptr;
    return CharacterGroup() + "/" + RawPrefab() + "/" +
           (skin ? OrvCore::DataTables::TextOr(skin->EntrancePrefab()) : std::string());
}

// ---- categories and class -----------------------------------------------------------------------

std::vector<CharacterCategoryData*> CharacterData::GetCategories(std::string_view categoryType) const {
    std::vector<CharacterCategoryData*> out;
    for (CharacterCategoryData* category : _Categories) {
        if (category->LinkCategory() == categoryType) {
            out.push_back(category);
        }
    }
    return out;
}

std::vector<CharacterCategoryData*> CharacterData::GetCategories(Link_Category categoryType) const {
    std::vector<CharacterCategoryData*> out;
    for (CharacterCategoryData* category : _Categories) {
        if (category->Category() == categoryType) {
            out.push_back(category);
        }
    }
    return out;
}

CharacterCategoryData* CharacterData::GetCategory(std::string_view categoryType) const {
    for (CharacterCategoryData* category : _Categories) {
        if (category->LinkCategory() == categoryType) {
            return category;
        }
    }
    return nullptr;
}

CharacterCategoryData* CharacterData::GetCategory(Link_Category categoryType) const {
    return GetCategory(Engine::EnumToString(categoryType));
}

std::string CharacterData::GetClassID() const {
    const CharacterCategoryData* colour = GetCategory(Link_Category::Color);
    return colour ? colour->ID() : std::string();
}

GemType CharacterData::GetCharacterClass() const {
    for (const CharacterCategoryData* category : _Categories) {
        const GemType gem = CharacterCategoryDataManager::GetGemTypeForClass(category->ID());
        if (gem != GemType::None) {
            return gem;
        }
    }
    Engine::Debug::LogWarning("Could not obtain character class from stable:" + ID());
    if (const AbilityConfig* first = _InnateCards[0].get(); first && first->data) {
        return first->data->CostType();
    }
    Engine::Debug::LogWarning("Could not obtain character class from stable nor from innate abilities: " +
                              ID());
    return GemType::None;
}

std::string CharacterData::GetClassGemSpriteName() const {
    const GemType gem = GetCharacterClass();
    if (!GemTypeExtensions::IsColoredGem(gem)) {
        return {};
    }
    return SharedSpritesHolder::GetClassIconNameFromEra(
        SharedSpritesHolder::GetGemTypeIndex(gem), _SSGroup ? _SSGroup->SuperstarStyle() : std::string());
}

Engine::Color CharacterData::GetCharacterClassColor() const {
    const SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    return sprites ? sprites->GetGemColor(GetCharacterClass()) : Engine::Color::white();
}

// ---- costs ---------------------------------------------------------------------------------------

bool CharacterData::HasEnough(const std::vector<ItemDataStrings>& costs) {
    const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    for (const ItemDataStrings& cost : costs) {
        const int balance = player ? player->SaveData.ResourceData.GetCurrencyAmount(cost.CurrencyID()) : 0;
        if (balance < cost.CurrencyAmount()) {
            return false;
        }
    }
    return true;
}

bool CharacterData::isActivatableOrPromotable(const std::vector<ItemDataStrings>& costs) {
    const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    for (const ItemDataStrings& cost : costs) {
        if (!cost.GetCurrencyData()) {
            Engine::Debug::LogWarning("Can NOT find Currency data -> [" + cost.CurrencyID() + "]");
            continue;
        }
        const int balance = player ? player->SaveData.ResourceData.GetCurrencyAmount(cost.CurrencyID()) : 0;
        if (balance < cost.CurrencyAmount()) {
            return false;
        }
    }
    return true;
}

bool CharacterData::isUnlockable(const CharacterData* characterData, std::string_view ID) {
    (void)ID;
    if (!characterData || !characterData->ShardType) {
        return false;
    }
    const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    const int balance =
        player ? player->SaveData.ResourceData.GetCurrencyAmount(characterData->ShardType->ID()) : 0;
    return balance >= characterData->UnlockShardCost;
}

CharacterDataManager::CharacterDataManager() {
    AddDependency(AbilityDataManager::Instance());
    AddDependency(PassiveAbilityDataManager::Instance());
    AddDependency(CharacterCategoryDataManager::Instance());
    AddDependency(CharacterGemDataManager::Instance());
    AddDependency(SSGroupDataManager::Instance());
    AddDependency(CharacterStatsDataManager::Instance());
}

CharacterData* CharacterDataManager::GetCharacterFromShard(std::string_view currency_id) const {
    for (CharacterData* row : DatabaseArray) {
        if (row->ShardType && row->ShardType->ID() == currency_id) {
            return row;
        }
    }
    return nullptr;
}
