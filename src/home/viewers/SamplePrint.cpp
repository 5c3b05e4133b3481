#include "home/viewers/SamplePrint.h"

#include "core/data/SampleDataManager.h"
#include "engine/objects/GameObject.h"
#include "session/SessionManager.h"
#include "ui/text/OrvRichGlyphLabel.h"

void SamplePrint::Update() {
    if (!SessionManager::HasInstance()) {
        return;
    }
    const SessionManager* session = SessionManager::Instance();
    if (session->IsReady() && mTrigger) {
        PrintSample();
        mTrigger = false;
    }
}

namespace {
// The first object named name in the hierarchy of root, inactive ones included.
// The first text component named name in root or its descendants, inactive ones included.
RGlyph::OrvRichGlyphLabel* FindLabel(Engine::GameObject& root, const std::string& name) {
    for (auto* label : root.GetComponentsInChildren<RGlyph::OrvRichGlyphLabel>(true)) {
        if (label->gameObject()->name == name) {
            return label;
        }
    }
    return nullptr;
}
} // namespace

void SamplePrint::PrintSample() {
    const auto& rows = SampleDataManager::Instance().GetDatabase();
    for (std::size_t i = 0; i < rows.size() && i < Samples.size(); ++i) {
        Engine::GameObject* sample = Samples[i].Get();
        if (!sample) {
            continue;
        }
        const std::pair<const char*, const std::string*> labels[] = {{"SampleID", &rows[i]->ID()},
                                                                     {"SampleName", &rows[i]->Name()},
                                                                     {"SampleDesc", &rows[i]->Description()}};
        for (const auto& [name, text] : labels) {
            if (RGlyph::OrvRichGlyphLabel* label = FindLabel(*sample, name)) {
                label->SetText(*text);
            }
        }
    }
}
