// The developer console's holder of the server's debug-console reply: the text of the last reply,
// for a developer screen to show. Nothing in the game opens that screen.
#pragma once
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class InputField;
class TextLabel;
} // namespace Engine

class DebugRemoteConsoleController : public Engine::Behaviour {
public:
    // A developer screen's console parts; no code reads them.
    Engine::Ref<Engine::InputField> consoleInput;
    Engine::Ref<Engine::TextLabel> consoleOut;
    bool factionFeudMode = false;

    // Keeps the reply text; no text keeps the empty text.
    static void SetDebugConsoleResponse(const std::optional<std::string>& inResponse);
    static const std::string& Response() { return response_; }

private:
    static inline std::string response_;
};
