// What a section reader could not take in, kept so that writing the section back loses nothing:
// members this client does not know (a newer client's, a feature not switched on), and members
// the reader dropped or read only in part (a wrong type, a repeated key, a bad element). A kept
// member is written back as it was read for as long as the game has not changed the value read
// from it; once the game changes that value, its own form is written.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Json.h"

class KeptMembers {
public:
    // read: the section as it arrived; writtenAfterRead: what the section's writer makes of the
    // state right after reading it.
    void Remember(const Engine::Json::Object& read, const Engine::Json::Object& writtenAfterRead);
    // Puts the kept members into a freshly written section: lossy members back in their place,
    // unknown members after the section's own.
    void Apply(Engine::Json::Object& written) const;
    void Clear();

    // Names of the members the reader did not take in whole, for diagnostics and tests.
    std::vector<std::string> LossyKeys() const;
    std::vector<std::string> UnknownKeys() const;

private:
    struct Lossy {
        std::string key;
        Engine::Json::Value read;
        std::string writtenText;
    };
    std::vector<Lossy> lossy_;
    Engine::Json::Object unknown_;
};
