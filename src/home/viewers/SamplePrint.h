// Prints the sample table into named labels once the session is ready.
#pragma once
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
}

class SamplePrint : public Engine::Behaviour {
public:
    // One object per sample row, each holding labels named "SampleID", "SampleName" and
    // "SampleDesc" somewhere in its hierarchy.
    std::vector<Engine::Ref<Engine::GameObject>> Samples;
    bool mTrigger = false;

    // Once the session is ready, a set trigger prints the table and is cleared.
    void Update() override;
    // Row i fills the first "SampleID", "SampleName" and "SampleDesc" labels under Samples[i];
    // rows beyond the objects are not shown.
    void PrintSample();
};
