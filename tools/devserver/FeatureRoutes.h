// The game features' endpoints: POST /<feature>/<operation>/ with a signed form. The signature is
// checked with the request-signing secret of the data set's server settings; the reply comes from
// the scripted file data/devserver/<feature>/<operation>.json, so a test or the sample data
// decides what the operation answers. A repeated unique_nonce gets the kept reply again, for the
// same player, path and form only; the form may be as long as kFormLimit (FormBody.h).
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddFeatureRoutes(httplib::Server& http, const ServerOptions& options, ReplayCache& replay, Store& store);
// Signed posts answered from data/devserver/<match 1>/<match 2>.json, as the features' are.
void AddScriptedPosts(httplib::Server& http, const std::string& pattern, const ServerOptions& options,
                      ReplayCache& replay, Store& store);

// A form-encoded body as name -> value ("+" as a blank, %xx decoded). False for a malformed body
// (a bad escape or an entry without "=").
bool ParseForm(std::string_view body, std::map<std::string, std::string>& out);

// The signature a client makes for the form: every entry but "signature" (and "request_id",
// which goes out unsigned), sorted by name, each
// name followed by its value, then the nonce; HMAC-SHA256 under the secret; Base64 with "+" as "-"
// and "/" as "_".
std::string FormSignature(const std::map<std::string, std::string>& form, std::string_view nonce,
                          std::string_view secret);

// Whether the form's "signature" is the one FormSignature makes (compared in constant time).
bool SignatureValid(const std::map<std::string, std::string>& form, std::string_view nonce, std::string_view secret);

// "request_signing_secret" of <dataDir>/settings/server_settings.json; empty when absent.
std::string ReadSigningSecret(const std::filesystem::path& dataDir);

} // namespace Devserver
