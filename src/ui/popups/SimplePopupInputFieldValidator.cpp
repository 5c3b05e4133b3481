/*
 * Polls the listed fields each frame and turns the continue button on or off to match, so no
 * change event is needed.
 */
#include "ui/popups/SimplePopupInputFieldValidator.h"

#include <algorithm>
#include <cctype>

#include "engine/objects/GameObject.h"
#include "engine/ui/InputField.h"
#include "ui/widgets/UIButtonArt.h"

bool SimplePopupInputFieldValidator::FieldsFilled() const {
    for (const auto& field : inputFields) {
        if (!field || !field->gameObject()->activeInHierarchy()) {
            continue;
        }
        const std::string& text = field->text();
        // Empty text counts as blank too, since all_of is true for an empty range.
        if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; })) {
            return false;
        }
    }
    return true;
}

void SimplePopupInputFieldValidator::Update() {
    if (continueButton) {
        continueButton->UpdateButtonInteractivity(FieldsFilled());
    }
}
