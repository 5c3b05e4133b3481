#include "collapse/board/driver/PZGame.h"

#include "engine/platform/Screen.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Wildcard.h"

namespace GXProto {

float PZGame::GUIScaleForHeight(int height) {
    const float h = static_cast<float>(height);
    if (height <= 480) {
        return h / 480.0f * 0.5f;
    }
    if (height < 1800) {
        return h / 1024.0f;
    }
    return h / 1920.0f * 2.0f;
}

float PZGame::GUIScale() {
    if (guiScale < 0) {
        guiScale = GUIScaleForHeight(Engine::Screen::height());
        Engine::Debug::Log("screen dimensions: " + std::to_string(Engine::Screen::width()) + "x" +
                           std::to_string(Engine::Screen::height()) + " guiScale=" + Engine::Json::FloatText(guiScale));
    }
    return guiScale;
}

std::string PZGame::GetResourcePath(std::string_view path) {
    constexpr std::string_view marker = "/Resources/";
    if (const std::size_t at = path.find(marker); at != std::string_view::npos) {
        path.remove_prefix(at + marker.size());
    }
    const std::size_t slash = path.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = file.rfind('.'); dot != std::string_view::npos) {
        file = file.substr(0, dot);
    }
    return std::string(folder) + "/" + std::string(file);
}

bool PZGame::WildcardMatch(std::string_view text, std::string_view pattern) {
    return Engine::WildcardMatch(text, pattern);
}

} // namespace GXProto
