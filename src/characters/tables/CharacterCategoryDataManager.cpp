/*
 * Reads character category rows and answers questions about them: their colours, their parents,
 * the gem a class ID stands for, the boosts against an opponent and the logo to show. Populate
 * turns the cells into fields and resolves the battle background at once, but keeps parents as
 * IDs, which GetParentCategories looks up through the manager when it is walked. A lookup
 * installed during static initialisation lets the shared sprites ask for a logo by category ID. A
 * bad colour, link value or background is logged and the row still loads.
 */
#include "characters/tables/CharacterCategoryDataManager.h"

#include "core/data/TableInstance.h"

// The header declares both templates extern, so other sources that include it emit no code for
// them. These two lines emit it once; without them those sources would have nothing to link
// against.
template class OrvCore::DataManagerCore<CharacterCategoryDataManager, CharacterCategoryData>;
template class OrvCore::DataManager<CharacterCategoryDataManager, CharacterCategoryData>;

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/ColumnSet.h"
#include "core/RJUtils.h"
#include "core/data/GemModifier.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "ui/widgets/SharedSpritesHolder.h"

using OrvCore::RJUtils;

namespace {

// The shared sprites name the category logos from the table.
[[maybe_unused]] const bool logoLookupInstalled = [] {
    // Runs during static initialisation, before the table need exist. That is why the lambda asks
    // HasInstance on each call instead of taking the instance here.
    SharedSpritesHolder::SetCategoryLogoLookup(
        [](const std::string& categoryId) -> std::optional<std::string> {
            const CharacterCategoryData* row =
                CharacterCategoryDataManager::HasInstance()
                    ? CharacterCategoryDataManager::Instance().GetData(categoryId, true)
                    : nullptr;
            if (!row) {
                return std::nullopt;
            }
            // A row whose logo cell is empty still answers, with an empty name; nullopt is kept
            // for a missing table or row.
            return row->LogoTexture();
        });
    return true;
}();

// The digit's value, or -1 for a character that is no hex digit: '7' gives 7, 'F' gives 15. The
// cast to unsigned char matters because tolower is undefined for negative char values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; none for anything else.
std::optional<Engine::Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text.front() != '#') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return std::nullopt;
    }
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    // Channels the text leaves out stay at 1, so "#RGB" and "#RRGGBB" come out opaque.
    float values[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < channels; ++i) {
        int value = 0;
        if (shortForm) {
            const int d = HexDigit(text[i]);
            if (d < 0) {
                return std::nullopt;
            }
            // Times 17 doubles the digit as HTML does: "8" becomes 136, which is 0x88, and "F"
            // becomes 255. "#F80" therefore gives 1, about 0.53, 0 and alpha 1.
            value = d * 17;
        } else {
            const int hi = HexDigit(text[2 * i]);
            const int lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            value = hi * 16 + lo;
        }
        values[i] = static_cast<float>(value) / 255.0f;
    }
    return Engine::Color(values[0], values[1], values[2], values[3]);
}

// A second link value is a gem colour, a gem modifier or a number.
bool IsLegalLinkValue(const std::string& value) {
    float number = 0;
    return Engine::ParseEnum<GemType>(value) || Engine::ParseEnum<GemModifier>(value) ||
           Engine::TryParseFloat(value, number);
}

// A missing date comes back as the default DateTime rather than an empty optional. One that is
// present is marked as UTC, whatever kind it was read with.
Engine::DateTime ReadUtcDate(const Engine::Json::Object& row, std::string_view key) {
    std::optional<Engine::DateTime> date = RJUtils::LoadDateTimeOrNull(row, key);
    return date ? Engine::DateTime::SpecifyKind(*date, Engine::DateTimeKind::Utc) : Engine::DateTime();
}

// The text columns of a category row; its dates and lists are read by their own readers.
#define CATEGORY_COLUMNS(X)                                                                                  \
    X(ID)                                                                                                    \
    X(Name)                                                                                                  \
    X(shnm)                                                                                                  \
    X(Description)                                                                                           \
    X(LogoTexture)                                                                                           \
    X(LinkCategory)                                                                                          \
    X(LinkResultValue1)                                                                                      \
    X(LinkResultValue2)                                                                                      \
    X(BuffType)                                                                                              \
    X(bg)

// One list yields the enumerators (kID, kshnm and so on), their count and the CategoryColumns
// accessor, so names and indices cannot drift apart. A new text column needs an X entry above and
// a read in Populate.
ORV_DECLARE_COLUMNS(CATEGORY_COLUMNS, CategoryColumn, kCategoryColumnCount, CategoryColumns)

} // namespace

void CharacterCategoryData::Populate(const Engine::Json::Object* object) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    const OrvCore::ColumnSet<kCategoryColumnCount>& columns = CategoryColumns();
    const auto cells = columns.Find(row);
    auto text = [&](CategoryColumn column) {
        return OrvCore::CellTextOr(cells[column], columns.Name(column), "");
    };
    // Set before the other cells because the messages further down quote ID().
    SetID(text(kID));
    _Name.SetKey(text(kName));
    _ShortName.SetKey(text(kshnm));
    _Description.SetKey(text(kDescription));
    _LogoTexture = text(kLogoTexture);
    _LinkCategory = text(kLinkCategory);
    // The kind's name exactly: a number or another letter case names no kind here.
    _Category = Link_Category::Undefined;
    // A name that matches no member leaves Undefined, while _LinkCategory keeps the raw text.
    // Lookups by text can therefore still find a kind the enum lacks.
    for (const auto& member : Engine::EnumTraits<Link_Category>::members) {
        if (member.name == _LinkCategory) {
            _Category = member.value;
        }
    }
    _LinkResultValue1 = text(kLinkResultValue1);
    _LinkResultValue2 = text(kLinkResultValue2);
    // The check only warns: the value stays as read, and an empty one passes without a message.
    if (!_LinkResultValue2.empty() && !IsLegalLinkValue(_LinkResultValue2)) {
        Engine::Debug::LogWarning("Illegal Parameter Type for ID[" + ID() + "]   Value2 [" +
                                  _LinkResultValue2 + "]");
    }
    _Buff = text(kBuffType);
    _StartTime = ReadUtcDate(row, "StartTime");
    _EndTime = ReadUtcDate(row, "EndTime");

    Colors.clear();
    // Inside this loop text is the list entry and hides the lambda of the same name. A row without
    // "clr" gives no colours at all.
    for (const std::string& text :
         RJUtils::TryLoadList<std::string>(row, "clr").value_or(std::vector<std::string>())) {
        Engine::Color colour = Engine::Color::white();
        if (!text.empty()) {
            // The table may leave out the "#": "FF0000" is parsed as "#FF0000".
            const std::string code = text.front() == '#' ? text : "#" + text;
            if (std::optional<Engine::Color> parsed = ParseHtmlColor(code)) {
                colour = *parsed;
            } else {
                Engine::Debug::LogError("DATA ERROR: EraAndStable TeamColor is not valid HTML color code: " +
                                        text);
            }
        }
        // Each entry adds one colour, white when it is empty or malformed, so the later colours
        // keep their index.
        Colors.push_back(colour);
    }
    // Kept as IDs because a parent is a row of this same table and may not have been read yet.
    ParentCategoryIDs = RJUtils::TryLoadList<std::string>(row, "cat").value_or(std::vector<std::string>());

    BattleBG = nullptr;
    const std::string background = text(kbg);
    if (!background.empty()) {
        BattleBackgroundDataManager& backgrounds = BattleBackgroundDataManager::Instance();
        BattleBG = backgrounds.GetData(background, true);
        // An ID without a row falls back to the background at position 0. A row that names no
        // background keeps a null BattleBG, so readers must expect null.
        if (!BattleBG) {
            Engine::Debug::LogError("DATA ERROR: character category battle background data is missing: " +
                                    ID() + ". Using default.");
            BattleBG = backgrounds.GetData(0);
        }
    }
}

// With two colours, index -1 gives the first and index 5 the second. HasColor is the strict test
// for whether an index has a colour of its own.
Engine::Color CharacterCategoryData::GetColor(int index) const {
    if (Colors.empty()) {
        return Engine::Color::white();
    }
    if (index < 0) {
        return Colors.front();
    }
    return index < static_cast<int>(Colors.size()) ? Colors[static_cast<std::size_t>(index)] : Colors.back();
}

Engine::Generator<CharacterCategoryData*> CharacterCategoryData::GetParentCategories(bool recurse) const {
    // One frame per category being walked: its parents and how far the walk has come.
    struct Frame {
        const CharacterCategoryData* category;
        std::size_t next;
    };
    // An explicit stack replaces recursion, with this row at the bottom. The generator reads the
    // row and its ID list between steps, so the row must outlive the walk.
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.category->ParentCategoryIDs.size()) {
            stack.pop_back();
            continue;
        }
        // The position moves on before anything else happens, so both the early continues and the
        // return from a deeper frame go on with the next parent. A missing parent is logged and
        // skipped.
        const std::string& id = top.category->ParentCategoryIDs[top.next++];
        CharacterCategoryData* parent = CharacterCategoryDataManager::Instance().GetData(id, true);
        if (!parent) {
            Engine::Debug::LogError("DATA ERROR: missing parent character category: " + id);
            continue;
        }
        co_yield parent;
        if (!recurse) {
            continue;
        }
        // Checked after the yield and against the current path only. If A has parents B and C, and
        // both have D, the walk gives B, D, C, D. If A and B are each other's parent, a walk from
        // A gives B, then A, logs the cycle and goes no deeper.
        bool onPath = false;
        for (const Frame& frame : stack) {
            onPath = onPath || frame.category == parent;
        }
        if (onPath) {
            Engine::Debug::LogError("DATA ERROR: character category " + id + " is its own parent");
            continue;
        }
        // The push may move the stack's storage, which makes top invalid; the loop fetches it
        // again before its next use.
        stack.push_back({parent, 0});
    }
}

GemType CharacterCategoryDataManager::GetGemTypeForClass(std::string_view color_era_id) {
    static constexpr std::pair<std::string_view, GemType> kClasses[] = {
        {"Color_Black", GemType::Black}, {"Color_Red", GemType::Red},       {"Color_Purple", GemType::Purple},
        {"Color_Blue", GemType::Blue},   {"Color_Yellow", GemType::Yellow}, {"Color_Green", GemType::Green},
    };
    // The match is exact, letter case included: "color_red" gives None.
    for (const auto& [id, gem] : kClasses) {
        if (id == color_era_id) {
            return gem;
        }
    }
    return GemType::None;
}

std::vector<BoostData*> CharacterCategoryDataManager::GetBoosts(std::string_view category_id,
                                                                const CharacterData* opponent) {
    std::vector<BoostData*> out;
    if (!opponent) {
        return out;
    }
    // Results are appended category by category without merging. No opponent gives an empty list.
    for (const CharacterCategoryData* category : opponent->Categories()) {
        for (BoostData* boost : RPSDataManager::GetBoosts(category_id, category->ID())) {
            out.push_back(boost);
        }
    }
    return out;
}

void CharacterCategoryDataManager::LoadEraIconFromODL(const CharacterCategoryData* category,
                                                      Engine::Image* image) {
    // A null category leaves the image as it is, which also covers an index for which the int
    // overload gets no row.
    if (category) {
        LoadEraIconFromODL(std::optional<std::string>(category->LogoTexture()), image);
    }
}

void CharacterCategoryDataManager::LoadEraIconFromODL(const std::optional<std::string>& featuredLogoTexture,
                                                      Engine::Image* image) {
    // The other overloads end up here, so this is where a missing image is caught.
    if (!featuredLogoTexture || !image) {
        return;
    }
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
        *featuredLogoTexture, image, {}, {}, false, true, {}, 0.25f, true);
}

void CharacterCategoryDataManager::LoadEraIconFromODL(int idx, Engine::Image* image) {
    LoadEraIconFromODL(Instance().GetData(idx), image);
}
