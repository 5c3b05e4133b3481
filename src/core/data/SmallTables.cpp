#include <cmath>

#include "core/RJUtils.h"
#include "core/data/SampleDataManager.h"

#include "ui/OrvRichGlyphLabel.h"
#include "core/data/ScaleCurvesDataManager.h"
#include "core/data/TPModifierDataManager.h"
#include "core/data/TileDataManager.h"
#include "engine/GameObject.h"
#include "session/SessionManager.h"

using OrvCore::RJUtils;

void TileData::Populate(const Engine::Json::Object* row) {
    SetID(RJUtils::LoadString(row, "TileID", ""));
    Points_ = RJUtils::LoadInt(row, "Points", 0);
}

void TPModifierData::Populate(const Engine::Json::Object* row) {
    SetID(RJUtils::LoadString(row, "Parameter", ""));
    MODIFIER_ = RJUtils::LoadInt(row, "Value", 1);
}

void SampleData::Populate(const Engine::Json::Object* row) {
    SetID(RJUtils::LoadString(row, "ID", ""));
    Name_ = RJUtils::LoadString(row, "Name", "");
    Description_ = RJUtils::LoadString(row, "Description", "");
}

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

namespace {
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

int ScaleCurvesDataManager::ComputeLinearScaling(int input, const std::vector<float>& scaleValues) {
    const float scale = scaleValues.empty() ? 1.0f : scaleValues.front();
    return RoundHalfEven(scale * static_cast<float>(input));
}

int ScaleCurvesDataManager::ComputeGeometricScaling(int input, const std::vector<float>& scaleValues) {
    const float scale = scaleValues.empty() ? 1.0f : scaleValues.front();
    return RoundHalfEven(std::pow(scale, static_cast<float>(input)));
}

// There is no saved player state in this client yet, so the answer is the one for a player whose
// state has not loaded.
int ScaleCurvesDataManager::GetPlayerLevel() {
    return 1;
}
