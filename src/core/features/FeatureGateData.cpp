/*
 * Maps a gate row to and from JSON under the same three keys; a key changed in one direction must
 * change in the other.
 */
#include "core/features/FeatureGateData.h"

#include "core/JSONSerializer.h"

void FromJson(const Engine::Json::Object& in, FeatureGateData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "a", row.a);
    OrvCore::JsonFields::Read(in, "f", row.f);
}

void ToJson(Engine::Json::Object& out, const FeatureGateData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "a", row.a);
    OrvCore::JsonFields::Write(out, "f", row.f);
}
