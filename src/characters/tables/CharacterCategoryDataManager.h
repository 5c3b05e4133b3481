// The table "db_CharacterCategories.json": the eras, teams, stables, colour classes and other
// groupings a superstar belongs to, with their link buff, presentation and parent categories.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/BattleBackgroundDataManager.h"
#include "core/data/DataManager.h"
#include "core/data/GemType.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"
#include "engine/util/Generator.h"
#include "engine/util/Math.h"

// The kinds of category.
enum class Link_Category {
    TimedEvent = 0,
    Boost = 1,
    Historic = 2,
    Era = 3,
    Team = 4,
    Allies = 5,
    Feuds = 6,
    Family = 7,
    Country = 8,
    Stables = 9,
    Brand = 10,
    Rarity = 11,
    Tier = 12,
    Color = 13,
    Role = 14,
    Body = 15,
    Character = 16,
    Label = 17,
    Conference = 18,
    Division = 19,
    Show = 20,
    Undefined = 21,
};

template <> struct Engine::EnumTraits<Link_Category> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<Link_Category> members[] = {
        {"TimedEvent", Link_Category::TimedEvent},
        {"Boost", Link_Category::Boost},
        {"Historic", Link_Category::Historic},
        {"Era", Link_Category::Era},
        {"Team", Link_Category::Team},
        {"Allies", Link_Category::Allies},
        {"Feuds", Link_Category::Feuds},
        {"Family", Link_Category::Family},
        {"Country", Link_Category::Country},
        {"Stables", Link_Category::Stables},
        {"Brand", Link_Category::Brand},
        {"Rarity", Link_Category::Rarity},
        {"Tier", Link_Category::Tier},
        {"Color", Link_Category::Color},
        {"Role", Link_Category::Role},
        {"Body", Link_Category::Body},
        {"Character", Link_Category::Character},
        {"Label", Link_Category::Label},
        {"Conference", Link_Category::Conference},
        {"Division", Link_Category::Division},
        {"Show", Link_Category::Show},
        {"Undefined", Link_Category::Undefined},
    };
};

class BoostData;
namespace Engine {
class Image;
}

class CharacterCategoryData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    const std::string& Name() const { return _Name.localized(); }
    const std::string& NameKey() const { return _Name.key(); }
    const std::string& ShortName() const { return _ShortName.localized(); }
    const std::string& Description() const { return _Description.localized(); }
    const std::string& LogoTexture() const { return _LogoTexture; }
    const std::string& LinkCategory() const { return _LinkCategory; }
    const std::string& LinkResultValue1() const { return _LinkResultValue1; }
    const std::string& LinkResultValue2() const { return _LinkResultValue2; }
    const std::string& Buff() const { return _Buff; }
    // UTC; the zero date when the row gives none.
    Engine::DateTime StartTime() const { return _StartTime; }
    Engine::DateTime EndTime() const { return _EndTime; }
    Link_Category Category() const { return _Category; }

    // White without colours; past the end of the list, the last colour.
    Engine::Color GetColor(int index) const;
    bool HasColor(int index) const { return index >= 0 && index < static_cast<int>(Colors.size()); }

    // The parent categories in order, each followed by its own parents (depth first) when recurse
    // is set. Lazy: made while the caller walks it. A category met again on the way down (a cycle
    // in the data) is not walked a second time.
    Engine::Generator<CharacterCategoryData*> GetParentCategories(bool recurse) const;

    std::vector<Engine::Color> Colors;
    std::vector<std::string> ParentCategoryIDs;
    BattleBackgroundData* BattleBG = nullptr;

private:
    OrvCore::OrvLocalizedString _Name;
    std::string _LogoTexture;
    std::string _LinkCategory;
    std::string _LinkResultValue1;
    std::string _LinkResultValue2;
    OrvCore::OrvLocalizedString _Description;
    std::string _Buff;
    Engine::DateTime _StartTime;
    Engine::DateTime _EndTime;
    Link_Category _Category = Link_Category::Undefined;
    OrvCore::OrvLocalizedString _ShortName;
};

class CharacterCategoryDataManager
    : public OrvCore::DataManager<CharacterCategoryDataManager, CharacterCategoryData> {
public:
    CharacterCategoryDataManager() { AddDependency(BattleBackgroundDataManager::Instance()); }

    // The colour class of a "Color_<colour>" category ID; None for any other ID.
    static GemType GetGemTypeForClass(std::string_view color_era_id);

    // The class-advantage boosts of category_id against every category of the opponent's
    // character row, in the opponent's category order (a racer passes its row).
    static std::vector<BoostData*> GetBoosts(std::string_view category_id,
                                             const class CharacterData* opponent);

    // Loads the category's logo on demand into the image (no retry, no progress display, a 0.25 s
    // fade-in, nothing when the image already shows it); by position in file order for idx.
    static void LoadEraIconFromODL(const CharacterCategoryData* category, Engine::Image* image);
    static void LoadEraIconFromODL(int idx, Engine::Image* image);
    // The same for the logo of a featured loot item (its logo_texture); the loot tables sit above
    // these, so the caller hands the logo over. No logo loads nothing.
    static void LoadEraIconFromODL(const std::optional<std::string>& featuredLogoTexture,
                                   Engine::Image* image);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterCategories.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CharacterCategoryDataManager, CharacterCategoryData>;
extern template class OrvCore::DataManager<CharacterCategoryDataManager, CharacterCategoryData>;
