// The table "db_RBEPointMethods.json": the ways of scoring in rules-based events, with the display
// texts of their conditions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/DataManager.h"
#include "events/rbe/RBEEnums.h"

class RBEPointMethodData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    // "!!LEVEL", "!!TALENT", "!!RARITY" or "!!WIN" localised, by condition; else empty.
    std::string CompletionConditionDisplay() const;
    std::string CompletionTypeDisplay1() const;
    std::string CompletionTypeDisplay2() const;

    // "<kind>:<value>" as the player reads it; a text without ":" as it stands.
    static std::string ParseCompletionType(std::string_view text);
    // The localised class name of a colour ("Black", "Red", ...); empty for any other.
    static std::string GetSSClassName(std::string_view colour);

    // An opaque colour of 8-bit channels.
    struct Colour {
        std::uint8_t r = 0, g = 0, b = 0;
        friend bool operator==(const Colour&, const Colour&) = default;
    };
    // Six upper-case hexadecimal digits, red, green, blue.
    static std::string ColorToHex(Colour colour);
    static std::string ColorHexTag(Colour colour) { return "<color=#" + ColorToHex(colour) + ">"; }
    // Six hexadecimal digits back to a colour; black when they are not six hexadecimal digits.
    static Colour HexToColor(std::string_view hex);
    // Red, blue, green, yellow or magenta by name; black otherwise.
    static Colour GetRGB(std::string_view colourName);

    std::string PointType;
    std::string PointTypeDescription;
    std::string CompletionCondition;
    MissionType ConditionType = MissionType::Victory;
    int CompletionCount = 1;
    std::string CompletionType1;
    std::string CompletionType2;
    int Score = 0;
};

class RBEPointMethodDataManager : public OrvCore::DataManager<RBEPointMethodDataManager, RBEPointMethodData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RBEPointMethods.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RBEPointMethodDataManager, RBEPointMethodData>;
extern template class OrvCore::DataManager<RBEPointMethodDataManager, RBEPointMethodData>;
