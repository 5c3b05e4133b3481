// The session's account API client: it owns the request engine and keeps the nonce that every
// request signature ends with.
#pragma once
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "server/http/RJServer.h"

class Session;

class HXServer {
public:
    // The server client of a session, made when first asked for and kept as long as the session
    // is (a session has exactly one). Null for no session.
    static HXServer* For(const Session* session);
    // The server client of SessionManager's current session, or null when there is none.
    static HXServer* ForCurrentSession();
    // Drops the client of a session that is going away.
    static void Forget(const Session* session);

    OrvCore::RJServer tfServer;
    // Set by the login calls; empty before the first one.
    std::string nonce;

    // Adds a fresh "unique_nonce" to data and answers the signature of data made with the stored
    // nonce and the request-signing secret; the caller stores it under "signature".
    std::string SignDictionary(Engine::Json::Object& data);
    // The general form. Keys (without "signature") sorted by character code, each followed by its
    // value's text, then usedNonce; HMAC-SHA256 under secret; Base64 with "+" as "-" and "/" as
    // "_".
    static std::string SignDictionary(Engine::Json::Object& data, std::string_view usedNonce,
                                      std::string_view secret);
    // The signature of data as it stands (no nonce added): what a server checks against.
    static std::string ComputeSignature(const Engine::Json::Object& data, std::string_view usedNonce,
                                        std::string_view secret);
};
