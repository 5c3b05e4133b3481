/*
 * Copies rows of the sample database into prepared sample objects when triggered. Update waits
 * until the session is ready and mTrigger is set, then calls PrintSample once. That pairs rows
 * with objects by index and fills the labels it finds by name.
 */
#include "home/viewers/SamplePrint.h"

#include "core/ScenicExtensions.h"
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
        // Cleared after printing, so one trigger gives one print; a trigger set early waits for
        // the session.
        mTrigger = false;
    }
}

void SamplePrint::PrintSample() {
    const auto& rows = SampleDataManager::Instance().GetDatabase();
    const auto named = [](const char* name) {
        return [name](const RGlyph::OrvRichGlyphLabel* label) { return label->gameObject()->name == name; };
    };
    // Stops at the shorter list: 5 rows and 3 objects print rows 0 to 2. An empty slot skips its
    // row.
    for (std::size_t i = 0; i < rows.size() && i < Samples.size(); ++i) {
        Engine::GameObject* sample = Samples[i].Get();
        if (!sample) {
            continue;
        }
        const std::pair<const char*, const std::string*> labels[] = {{"SampleID", &rows[i]->ID()},
                                                                     {"SampleName", &rows[i]->Name()},
                                                                     {"SampleDesc", &rows[i]->Description()}};
        // The sample's labels, inactive ones included, searched by name.
        const auto found = sample->GetComponentsInChildren<RGlyph::OrvRichGlyphLabel>(true);
        for (const auto& [name, text] : labels) {
            if (RGlyph::OrvRichGlyphLabel* label = ScenicExtensions::Find(found, named(name))) {
                label->SetText(*text);
            }
        }
    }
}
