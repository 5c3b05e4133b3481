/*
 * Converts a bundle manifest to JSON text and back. ToJSON and FromJSON hand the whole object to
 * JSONSerializer, and the ToJson and FromJson overloads give the members for the manifest and its
 * two nested types. Both functions of a pair name the same keys, so what is written can be read
 * back.
 */
#include "content/bundles/SuperManifest.h"

#include <exception>

#include "core/JSONSerializer.h"

namespace OrvCore {

using JsonFields::Read;
using JsonFields::Write;

// The strings are the format: a member added or renamed here needs the same key in the FromJson
// partner, or its value is lost on reading.
void ToJson(Engine::Json::Object& out, const SuperManifest::ABDesc& value) {
    Write(out, "m_Name", value.m_Name);
    Write(out, "m_SizeBytes", value.m_SizeBytes);
    Write(out, "m_MD5Hash", value.m_MD5Hash);
}

void FromJson(const Engine::Json::Object& in, SuperManifest::ABDesc& value) {
    Read(in, "m_Name", value.m_Name);
    Read(in, "m_SizeBytes", value.m_SizeBytes);
    Read(in, "m_MD5Hash", value.m_MD5Hash);
}

void ToJson(Engine::Json::Object& out, const SuperManifest::BatchInfo& value) {
    Write(out, "m_Name", value.m_Name);
    Write(out, "m_ZipName", value.m_ZipName);
    Write(out, "m_ZipSizeBytes", value.m_ZipSizeBytes);
    Write(out, "m_AssetBundles", value.m_AssetBundles);
}

void FromJson(const Engine::Json::Object& in, SuperManifest::BatchInfo& value) {
    Read(in, "m_Name", value.m_Name);
    Read(in, "m_ZipName", value.m_ZipName);
    Read(in, "m_ZipSizeBytes", value.m_ZipSizeBytes);
    Read(in, "m_AssetBundles", value.m_AssetBundles);
}

void ToJson(Engine::Json::Object& out, const SuperManifest& value) {
    Write(out, "m_BuildNumber", value.m_BuildNumber);
    Write(out, "m_CustomCompressed", value.m_CustomCompressed);
    // This spelling is part of the format; a manifest with another one would not fill the map.
    Write(out, "m_ABDesciptions", value.m_ABDesciptions);
    Write(out, "m_Batches", value.m_Batches);
    Write(out, "m_DownloadStages", value.m_DownloadStages);
}

void FromJson(const Engine::Json::Object& in, SuperManifest& value) {
    Read(in, "m_BuildNumber", value.m_BuildNumber);
    Read(in, "m_CustomCompressed", value.m_CustomCompressed);
    Read(in, "m_ABDesciptions", value.m_ABDesciptions);
    Read(in, "m_Batches", value.m_Batches);
    Read(in, "m_DownloadStages", value.m_DownloadStages);
}

std::string SuperManifest::ToJSON() const {
    return JSONSerializer::Serialize(*this, true);
}

std::unique_ptr<SuperManifest> SuperManifest::FromJSON(std::string_view text) {
    try {
        // Callers test the pointer instead of catching; an exception not derived from
        // std::exception would still pass through.
        return std::make_unique<SuperManifest>(JSONSerializer::Deserialize<SuperManifest>(text));
    } catch (const std::exception&) {
        return nullptr; // not JSON, or a member of the wrong kind
    }
}

} // namespace OrvCore
