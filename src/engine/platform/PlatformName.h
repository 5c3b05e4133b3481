// The engine's names of the platforms it runs on.
#pragma once
#include <string>

#include "engine/platform/Application.h"
#include "engine/util/Enum.h"

namespace Engine {

template <> struct EnumTraits<RuntimePlatform> {
    static constexpr bool flags = false;
    static constexpr EnumMember<RuntimePlatform> members[] = {
        {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
        {"Android", RuntimePlatform::Android},
        {"IPhonePlayer", RuntimePlatform::IPhonePlayer}};
};

inline std::string PlatformName(RuntimePlatform platform) {
    return EnumToString(platform);
}

} // namespace Engine
