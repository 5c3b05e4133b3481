/*
 * Keeps what a section's reader lost by comparing the section as read with what the writer makes
 * of it straight afterwards. Remember sorts the differences into unknown and lossy members, and
 * Apply merges them into later writes.
 */
#include "session/player/KeptMembers.h"

void KeptMembers::Remember(const Engine::Json::Object& read, const Engine::Json::Object& writtenAfterRead) {
    Clear();
    for (const auto& member : read) {
        const Engine::Json::Value* written = writtenAfterRead.if_contains(member.key());
        if (!written) {
            unknown_[member.key()] = member.value();
            continue;
        }
        std::string writtenText = Engine::Json::Write(*written);
        // If "7" was read and the writer gives 0, the member is kept with the text 0. Apply puts
        // "7" back while the writer still gives 0; once it gives 4, the 4 stays.
        if (writtenText != Engine::Json::Write(member.value())) {
            lossy_.push_back({std::string(member.key()), member.value(), std::move(writtenText)});
        }
    }
}

void KeptMembers::Apply(Engine::Json::Object& written) const {
    for (const Lossy& kept : lossy_) {
        Engine::Json::Value* now = written.if_contains(kept.key);
        if (now && Engine::Json::Write(*now) == kept.writtenText) {
            *now = kept.read;
        }
    }
    for (const auto& member : unknown_) {
        // A member the section now writes itself wins over the kept one.
        if (!written.contains(member.key())) {
            written[member.key()] = member.value();
        }
    }
}

void KeptMembers::Clear() {
    lossy_.clear();
    unknown_.clear();
}

std::vector<std::string> KeptMembers::LossyKeys() const {
    std::vector<std::string> keys;
    for (const Lossy& kept : lossy_) {
        keys.push_back(kept.key);
    }
    return keys;
}

std::vector<std::string> KeptMembers::UnknownKeys() const {
    std::vector<std::string> keys;
    for (const auto& member : unknown_) {
        keys.emplace_back(member.key());
    }
    return keys;
}
