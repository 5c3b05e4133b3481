#include "collapse/levelgame/TempPopup.h"

#include <algorithm>

#include "engine/util/Journey.h"

namespace GXProto {

void TempPopup::ShowPopup(const std::string& text, const std::string&, const std::string&, const std::string&,
                          const std::function<void(int)>& callback, int defaultButtonIndex) {
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    Engine::Journey::Log("popup \"" + shown + "\"");
    if (callback) {
        callback(defaultButtonIndex < 0 ? 0 : defaultButtonIndex);
    }
}

} // namespace GXProto
