// The level game's text popup, in its least form: it tells the journey what it would show.
#pragma once
#include <functional>
#include <string>

namespace GXProto {

class TempPopup {
public:
    // Logs popup "<text>" (line breaks shown as blanks); the callback gets the default button, -1
    // taken as 0.
    static void ShowPopup(const std::string& text, const std::string& button1, const std::string& button2 = {},
                          const std::string& button3 = {}, const std::function<void(int)>& callback = {},
                          int defaultButtonIndex = 0);
};

} // namespace GXProto
