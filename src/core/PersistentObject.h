// The persistent root of the scene-placed managers. It survives scene loads; a second root (from
// a start-up scene loaded again) destroys itself, so the first root's managers stay in use.
#pragma once
#include <string>

#include "engine/objects/Component.h"

namespace OrvCore {

class PersistentObject : public Engine::Behaviour {
public:
    static bool PersistentObjectAwake() { return persistentObjectAwake; }

    std::string tag = "Persistent";

    void Awake() override;

    // Tests of a whole run start from a fresh process state.
    static void ResetForTests() { persistentObjectAwake = false; }

private:
    static inline bool persistentObjectAwake = false;
};

} // namespace OrvCore
