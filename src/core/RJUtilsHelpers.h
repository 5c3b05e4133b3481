// Small helpers with no other home: text classes, hierarchy searches by name, the analytics
// currency bucket. Part of RJUtils (RJUtils.h).
#pragma once
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace OrvCore {

class RJHelperUtils {
public:
    // ---- small utilities ---------------------------------------------------------------------
    static bool IsASCII(std::string_view value);
    static bool IsLetterOrDigit(std::string_view value);
    static int BoolToInt(bool myBool) { return myBool ? 1 : 0; }
    static std::string GetiOSDeviceTypeString() { return "Unknown"; }
    static Engine::GameObject* FindObjectInHierarchy(Engine::GameObject* root, std::string_view name);
    static Engine::GameObject* FindParentObjectInHierarchy(Engine::GameObject* root, std::string_view name);
    static int KontagentCurrencyLevelIndex(int kRange);
};

} // namespace OrvCore
