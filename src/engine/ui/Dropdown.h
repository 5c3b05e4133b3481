// A list of text options of which one, or none, is chosen: the date lists of a form. Drawing the
// open list is the template's business; the control keeps the options and the choice, and tells
// its listeners when the choice changes.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Dropdown : public Selectable {
public:
    static constexpr int kNone = -1;

    UIEvent<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    // Clearing also clears the choice (without telling the listeners).
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    // The chosen option's index, or kNone.
    int value() const { return value_; }
    // An index outside the options chooses none. The listeners hear of a change only.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // The chosen option's text; empty when none is chosen.
    std::string selectedText() const;

private:
    std::vector<std::string> options_;
    int value_ = kNone;
};

} // namespace Engine
