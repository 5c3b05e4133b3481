/*
 * Keeps the option texts and the chosen index, which is either kNone or a position in the list.
 */
#include "engine/ui/Dropdown.h"

namespace Engine {

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = kNone;
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = index >= 0 && index < int(options_.size()) ? index : kNone;
}

void Dropdown::SetValue(int index) {
    const int before = value_;
    SetValueWithoutNotify(index);
    // Setting -1 or 99 while nothing is chosen leaves kNone in place, so no listener runs.
    if (value_ != before) {
        onValueChanged.Invoke(value_);
    }
}

std::string Dropdown::selectedText() const {
    return value_ == kNone ? std::string() : options_[std::size_t(value_)];
}

} // namespace Engine
