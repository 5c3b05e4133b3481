#include "server/HXServer.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Base64.h"
#include "engine/Hash.h"
#include "engine/Unicode.h"
#include "engine/Uuid.h"
#include "server/HXSettings.h"
#include "session/SessionManager.h"

#include <memory>
#include <unordered_map>

namespace {
std::unordered_map<const Session*, std::unique_ptr<HXServer>>& Clients() {
    static std::unordered_map<const Session*, std::unique_ptr<HXServer>> clients;
    return clients;
}
} // namespace

HXServer* HXServer::For(const Session* session) {
    if (!session) {
        return nullptr;
    }
    auto& slot = Clients()[session];
    if (!slot) {
        slot = std::make_unique<HXServer>();
    }
    return slot.get();
}

HXServer* HXServer::ForCurrentSession() {
    if (!SessionManager::HasInstance()) {
        return nullptr;
    }
    SessionManager* manager = SessionManager::Instance();
    return manager ? For(manager->session.get()) : nullptr;
}

void HXServer::Forget(const Session* session) {
    Clients().erase(session);
}

std::string HXServer::SignDictionary(Engine::Json::Object& data) {
    return SignDictionary(data, nonce, OrvCore::HXSettings::REQUEST_SIGNING_SECRET);
}

std::string HXServer::SignDictionary(Engine::Json::Object& data, std::string_view usedNonce,
                                     std::string_view secret) {
    data["unique_nonce"] = Engine::Uuid::NewText();
    return ComputeSignature(data, usedNonce, secret);
}

std::string HXServer::ComputeSignature(const Engine::Json::Object& data, std::string_view usedNonce,
                                       std::string_view secret) {
    std::vector<std::string> keys;
    keys.reserve(data.size());
    for (const auto& entry : data) {
        if (entry.key() != "signature") {
            keys.emplace_back(entry.key());
        }
    }
    std::sort(keys.begin(), keys.end());
    std::string signedText;
    for (const std::string& key : keys) {
        signedText += key;
        signedText += OrvCore::RJServer::ValueText(data.at(key));
    }
    signedText += usedNonce;

    const std::vector<std::uint8_t> keyBytes = Engine::Unicode::AsciiBytes(secret);
    const std::vector<std::uint8_t> textBytes = Engine::Unicode::AsciiBytes(signedText);
    const auto mac = Engine::Hash::HmacSha256(keyBytes, textBytes);
    std::string out = Engine::Base64::Encode(mac);
    std::replace(out.begin(), out.end(), '+', '-');
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}
