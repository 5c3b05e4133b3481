// A particle effect and a trail, as data: whether they play or emit, and how often they were
// started. Nothing is simulated; game code switches them and tests read them back.
#pragma once
#include "engine/objects/Component.h"
#include "engine/util/Math.h"

namespace Engine {

class ParticleEffect : public Behaviour {
public:
    // Starts the effect from its beginning (again, when it already plays).
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

    // Whether it makes new particles while it plays.
    bool emissionEnabled = true;
    // The main settings' multipliers of each particle's start speed and size.
    float startSpeedMultiplier = 1.0f;
    float startSizeMultiplier = 1.0f;
    // The constant colour each particle starts with.
    Color startColor = Color::white();

private:
    bool playing_ = false;
    int playCount_ = 0;
};

class TrailEmitter : public Behaviour {
public:
    bool emitting = false;
};

} // namespace Engine
