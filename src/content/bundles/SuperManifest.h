// The description of a set of bundles grouped into downloadable zip batches, as written by the
// content build. Nothing fetches one yet; it is read and written as JSON only.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Json.h"

namespace OrvCore {

class SuperManifest {
public:
    struct ABDesc {
        std::string m_Name;
        std::uint32_t m_SizeBytes = 0;
        std::string m_MD5Hash;
    };
    struct BatchInfo {
        std::string m_Name;
        std::string m_ZipName;
        std::uint32_t m_ZipSizeBytes = 0;
        std::vector<std::string> m_AssetBundles;
    };

    std::string m_BuildNumber;
    bool m_CustomCompressed = false;
    std::map<std::string, ABDesc> m_ABDesciptions;
    std::map<std::string, BatchInfo> m_Batches;
    std::map<std::string, std::vector<std::string>> m_DownloadStages;

    // Pretty-printed JSON.
    std::string ToJSON() const;
    // The manifest of the text; null when the text is not a valid manifest.
    static std::unique_ptr<SuperManifest> FromJSON(std::string_view text);
};

void ToJson(Engine::Json::Object& out, const SuperManifest::ABDesc& value);
void FromJson(const Engine::Json::Object& in, SuperManifest::ABDesc& value);
void ToJson(Engine::Json::Object& out, const SuperManifest::BatchInfo& value);
void FromJson(const Engine::Json::Object& in, SuperManifest::BatchInfo& value);
void ToJson(Engine::Json::Object& out, const SuperManifest& value);
void FromJson(const Engine::Json::Object& in, SuperManifest& value);

} // namespace OrvCore
