// The campaign progress's save section. The parse of the server's tree, the fetch and the
// operations that read the quest and league tables are the campaign's (campaign/progress/).
#include "session/player/QFPVEProgressionData.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/util/Log.h"

namespace {

// A missing value or one that is not an array gives an empty list, and elements that are not text
// are skipped, so a malformed section does not stop the load.
std::vector<std::string> Texts(const Engine::Json::Value* value) {
    std::vector<std::string> texts;
    if (value && value->is_array()) {
        for (const auto& element : value->as_array()) {
            if (element.is_string()) {
                texts.emplace_back(element.as_string());
            }
        }
    }
    return texts;
}

} // namespace

void QFPVEProgressionData::LoadFromDict(const Engine::Json::Object& dict) {
    viewedPopupTips = Texts(dict.if_contains(POPUP_TIPS));
    if (const auto* labels = dict.if_contains(QUEST_NEW_STATUS); labels && labels->is_object()) {
        NewLabelStatus = labels->as_object();
        Engine::Debug::Log("PVE new labels: " + Engine::Json::Write(NewLabelStatus));
    }
    AlreadyCollectedItems = Texts(dict.if_contains(ALREADY_COLLECTED_ITEMS));
    // Cleared first, or keys from an earlier load would be saved again.
    otherKeys_.clear();
    for (const auto& [key, value] : dict) {
        // These are the three keys SaveToDict writes from fields. A further key read into a field
        // has to be excluded here too, else its old value would overwrite the field's on save.
        if (key != ALREADY_COLLECTED_ITEMS && key != QUEST_NEW_STATUS && key != POPUP_TIPS) {
            otherKeys_[key] = value;
        }
    }
}

void QFPVEProgressionData::SaveToDict(Engine::Json::Object& dict) const {
    Engine::Json::Array collected;
    for (const std::string& id : AlreadyCollectedItems) {
        collected.emplace_back(id);
    }
    dict[ALREADY_COLLECTED_ITEMS] = std::move(collected);
    dict[QUEST_NEW_STATUS] = NewLabelStatus;
    Engine::Json::Array tips;
    for (const std::string& id : viewedPopupTips) {
        tips.emplace_back(id);
    }
    dict[POPUP_TIPS] = std::move(tips);
    // Written last, so an entry added through OtherKeys() under one of the three names above would
    // replace that value.
    for (const auto& [key, value] : otherKeys_) {
        dict[key] = value;
    }
}
