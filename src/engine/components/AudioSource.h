// Audio, headless: clips are names with a length, and a source keeps the state and timing of what
// it plays so that code and tests can ask what is sounding. Nothing is heard.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Component.h"

namespace Engine {

struct AudioClip {
    std::string name;
    float length = 0.0f; // seconds
};

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    float pitch = 1.0f;

    // Starts the clip from its beginning (a source without a clip counts the request only).
    void Play();
    void Stop();
    // True from Play until the clip has run its length in real time (or until Stop when looping).
    bool isPlaying() const;
    // How often Play was asked, for tests.
    int playCount() const { return playCount_; }

    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    double startedAt_ = 0.0;
    int playCount_ = 0;
};

} // namespace Engine
