// The base of the power scripts that turn gems into other gems, power pieces, obstacles or the same
// gem with a higher multiplier. A member picks the cells; the shared routine reads the conversion
// text ("<alternatives>:<count>,...", alternatives split by "|") and converts the cells one by one.
#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/board/ObstacleType.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/powers/GXPowerScript.h"
#include "engine/objects/Routine.h"

namespace GXProto {
class PZGameBlock;
} // namespace GXProto

class ConvertGemsGXPowerScript : public GXPowerScript {
public:
    struct Entry {
        std::string options;
        int count = 1;
        bool operator==(const Entry&) const = default;
    };
    // What one alternative turns a block into; gem type None raises the multiplier instead.
    struct Alternative {
        GXProto::GemType gemType = GXProto::GemType::None;
        GXProto::ObstacleType obstacleType = GXProto::ObstacleType::None;
        bool operator==(const Alternative&) const = default;
    };

    // The entries of a conversion text: empty option parts are left out; a missing or unreadable
    // count is 1.
    static std::vector<Entry> ParseConversionText(std::string_view text);
    // The alternatives of one entry's options, drawing the line or colour clear of each
    // "Power_ClearLine"/"Power_ClearColor" as it is read. A colour clear on a board that spawns no
    // colour is none (its target is left as it is). A name of no value is a parameter error.
    static std::vector<std::optional<Alternative>> ResolveAlternatives(std::string_view options,
                                                                       const std::vector<GXProto::GemType>& colourClears);
    // The colour-clear pieces of the colours the board's spawners produce.
    static std::vector<GXProto::GemType> SpawnableColourClears();

    using CandidateTest = std::function<bool(const GXProto::PZGameBlock*)>;
    // Converts the targets in order, each after its step delay and the gem delay, then waits for
    // the board to finish destroying, drops, waits for the drop and calls doneCallback. A data
    // error in the text is logged as a power error and ends the conversions early; the board is
    // still settled and the callback still runs.
    static Engine::Routine ConvertGemsCoroutine(Targets targets, std::string gemInfosStr, bool triggerConvertedGems,
                                                std::function<void()> doneCallback, float initialDelayInSecs,
                                                std::optional<std::string> spawnParams, int multiplier,
                                                CandidateTest isCandidateCallback);

    // Whether a raw minimum and maximum are both whole numbers as the row's cells were read: a
    // number cell arrives as an int; a text, even "5", does not count. A multiplier is taken from
    // the trigger values only then.
    static bool BothIntegers(const std::any& min, const std::any& max);

protected:
    // Starts the routine on the scripts' runner with the use's callback; without a runner the
    // use ends at once.
    static void StartConversion(const Targets& targets, std::string text, ParameterValues& values, bool trigger,
                                std::optional<std::string> spawnParams, int multiplier, CandidateTest isCandidate);
};

namespace GXColourClearScripts {
// Registers the colour-clear conversions (ConvertToColorClear, ConvertGemsOrColorClear).
void RegisterAll(std::vector<std::string>* names = nullptr);
// The conversion text of a continue's bonus drops ("Power_ClearVertical:2,Power_ClearColor:1")
// over these targets: a colour clear takes the colour of its own target.
std::string BonusConversionText(std::string_view dropStr, const GXPowerScript::Targets& targets);
// The targets the drop text asks for, and the positions of its colour clears.
int GetNumberOfDrops(std::string_view dropStr, std::vector<int>& colorDropPositions);
} // namespace GXColourClearScripts

namespace GXConvertScripts {
// Registers the conversion scripts under their class names; names collects them when given.
void RegisterAll(std::vector<std::string>* names = nullptr);
} // namespace GXConvertScripts
