// A particle effect and a trail, as data: whether they play or emit, and how often they were
// started. Nothing is drawn or emitted; game code switches them, may age the particles it placed
// (Simulate), and tests read them back.
#pragma once
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Gradient.h"
#include "engine/util/Math.h"

namespace Engine {

class Material;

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

    // Starts as if it had already run a full cycle.
    bool prewarm = false;
    // Whether it makes new particles while it plays.
    bool emissionEnabled = true;
    // Whether it starts over when its duration ends; without it the running particles die out.
    bool loop = true;
    // The main settings' multipliers of each particle's start speed and size.
    float startSpeedMultiplier = 1.0f;
    float startSizeMultiplier = 1.0f;
    // The constant colour each particle starts with.
    Color startColor = Color::white();

    // The live particles, as far as code that culls them needs: where each is (in the system's
    // space when it simulates in local space, else the world's) and how long it has left.
    struct Particle {
        Vector3 position{0, 0, 0};
        float remainingLifetime = 0;
    };
    std::vector<Particle> particles;
    int maxParticles = 1000;
    // The trails the particles leave, as data: whether they are drawn and their colours along a
    // trail and over a particle's life.
    struct TrailModule {
        bool enabled = false;
        Gradient colorOverTrail;
        Gradient colorOverLifetime;
    };
    TrailModule trails;
    // Where new particles start, as data: the emitter's shape, its radius and the range of the
    // speed at which particles move along it.
    struct ShapeModule {
        enum class Shape { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Circle = 10, SingleSidedEdge = 12 };
        Shape shapeType = Shape::Cone;
        float radius = 1.0f;
        float radiusSpeedMin = 0.0f;
        float radiusSpeedMax = 0.0f;
    };
    ShapeModule shape;
    bool simulateInLocalSpace = false;
    bool isStopped() const { return !playing_; }
    // Moves the effect on by t seconds of its own time, whatever the time scale: its time grows and
    // its live particles age, those past their lifetime going; with children, the effects below it
    // too; with restart, from its beginning.
    void Simulate(float t, bool withChildren, bool restart);
    // Seconds the effect has run as simulated.
    float time = 0;
    // Copies up to out.size() live particles from index offset into out; how many were copied.
    int GetParticles(std::vector<Particle>& out, int offset) const;
    // Writes count particles back from index offset.
    void SetParticles(const std::vector<Particle>& in, int count, int offset);

private:
    bool playing_ = false;
    int playCount_ = 0;
};

inline void ParticleEffect::Simulate(float t, bool withChildren, bool restart) {
    const auto step = [t, restart](ParticleEffect& effect) {
        if (restart) {
            effect.time = 0;
        }
        effect.time += t;
        for (Particle& particle : effect.particles) {
            particle.remainingLifetime -= t;
        }
        std::erase_if(effect.particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    };
    if (!withChildren) {
        step(*this);
        return;
    }
    for (ParticleEffect* effect : gameObject()->GetComponentsInChildren<ParticleEffect>(true)) {
        step(*effect);
    }
}

inline int ParticleEffect::GetParticles(std::vector<Particle>& out, int offset) const {
    int copied = 0;
    for (int i = offset; i < int(particles.size()) && copied < int(out.size()); ++i, ++copied) {
        out[std::size_t(copied)] = particles[std::size_t(i)];
    }
    return copied;
}

inline void ParticleEffect::SetParticles(const std::vector<Particle>& in, int count, int offset) {
    for (int i = 0; i < count && i < int(in.size()) && offset + i < int(particles.size()); ++i) {
        particles[std::size_t(offset + i)] = in[std::size_t(i)];
    }
}

class TrailEmitter : public Behaviour {
public:
    bool emitting = false;
    // How long, in seconds, a point of the trail lasts: its length.
    float time = 5.0f;
    // The trail's colour from its head to its end, and the material it is drawn with.
    Gradient colorGradient;
    std::shared_ptr<Material> sharedMaterial;
};

} // namespace Engine
