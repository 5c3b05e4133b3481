// The costume compositor of a scene: the object under which the uniform packages' objects are
// made, the progress of a costume set-up, and which accessories a character wears. The battle and
// roster drivers derive from it.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"

class CharacterData;

class CostumeController : public OrvCore::Singleton<CostumeController> {
public:
    static constexpr std::array<const char*, 14> allAccessries{
        "HeadBand", "ArmWrap_L", "ArmWrap_R", "Elbow_L",   "Elbow_R",   "Wrist_L", "Wrist_R",
        "Knee_L",   "Knee_R",    "LegWrap_L", "LegWrap_R", "Socks_L",   "Socks_M", "Socks_S"};

    bool isCostumeSetupDone = false;
    bool isTexture2DAllDone = false;
    // The models to dress have been loaded.
    bool isCharacterODBDone = false;

    // The accessories the character wears: the override when given, else its accessory row's. A
    // character without a row (or none) wears none; random picks are for the debug tools alone.
    static std::vector<std::string> GetAccessoryList(const CharacterData* character,
                                                     const std::optional<std::vector<std::string>>& overrideList);
    // Debug tools: each of allAccessries kept with even odds, in order.
    static std::vector<std::string> GetRandomAccNamesForDebug();
};
