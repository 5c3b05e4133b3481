// The process-wide server settings, read from the two files packed with the app, and the values
// derived from them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OrvCore {

// One pin of the game server's certificate: upper-case hex of the DER public keys.
struct PinnedCertificate {
    std::string certPublicKey;
    std::string caPublicKey;
};

class HXSettings {
public:
    // "server_url" of server_settings.json; the file must give it.
    static inline std::string SERVER_URL;
    // The lower-cased host of SERVER_URL.
    static inline std::string SERVER_DOMAIN_NAME;
    static inline std::optional<std::string> VERSION_URL;
    static inline std::string ODL_VERSION_URL;
    static inline std::string ODB_VERSION_URL;
    // Nothing connects to the broker; the values are kept for the settings' readers.
    static inline std::string BROKKEL_SERVER = "127.0.0.1:5672";
    static inline std::string BROKKEL_USER = "orvuser";
    static inline std::optional<std::string> BROKKEL_PASS;
    // "save_interval" of global_settings.json; the file must give it.
    static inline int SAVE_INTERVAL = 0;
    static inline int PATCHING_FILE_LIMIT = 10;
    // "http_max_reply_bytes" of global_settings.json: the most reply body bytes any request takes
    // unless it names its own limit (a bundle download of a known size does); the transport's
    // default for every request of the process.
    static inline std::uint64_t HTTP_MAX_REPLY_BYTES = 64ull * 1024 * 1024;
    static inline bool DebugDisplayControllers = false;
    // "faction_debug_mode" and "faction_debug_member_count" of global_settings.json: the faction
    // manager's development switch (off) and its number of placeholder members (20).
    static inline bool FACTION_DEBUG_MODE = false;
    static inline int FACTION_DEBUG_MEMBER_COUNT = 20;
    // "basketball_match" of global_settings.json: whether the basketball match is built into the
    // run (its feature registers and the shared tables take basketball rows). Off when absent.
    static inline bool BASKETBALL_MATCH = false;
    // "basketball_period_view": the view a match shows its simulated stretches on, "quickstart"
    // (when absent or unknown), "start" or "simulation".
    static inline std::string BASKETBALL_PERIOD_VIEW = "quickstart";
    static inline std::string BundleIdentifier = "com.quillfen.client";
    static inline std::string BundleVersion = "1.0.0.0";
    static inline std::string BundleShortVersion = "1.0";
    static inline std::string PERSISTENT_ASSETS_PATH;
    // "request_signing_secret" of server_settings.json: the key every request signature is made
    // with; it must equal the server's. Never logged.
    static inline std::string REQUEST_SIGNING_SECRET;
    // The pins of the game server's certificate ("pinned_certificates": a list of records with
    // "cert_public_key" and "ca_public_key"), and the subject text that marks the pinned
    // authority in a chain ("ca_certificate_cn").
    static inline std::vector<PinnedCertificate> PINNED_CERTIFICATES;
    // The outside services' access values: "attribution_dev_key" (the attribution service's
    // developer key), "marketing_app_id" and "marketing_client_key" (the marketing service's
    // application and its production client key; no application id, no marketing service).
    // Secrets of the build: never logged.
    static inline std::string ATTRIBUTION_DEV_KEY;
    static inline std::string MARKETING_APP_ID;
    static inline std::string MARKETING_CLIENT_KEY;
    // "marketing_development_key": the marketing service's development client key (the variable
    // fetch outside production mode); "social_graph_url": the social graph's address for
    // pictures; "apple_sample_id_token": the identity token a development build's simulated
    // Apple sign-in starts from. Never logged.
    static inline std::string MARKETING_DEVELOPMENT_KEY;
    static inline std::string SOCIAL_GRAPH_URL;
    static inline std::string APPLE_SAMPLE_ID_TOKEN;
    // The analytics services' settings: "cloud_identity_pool_id" and "cloud_app_id" (the cloud
    // analytics sign-in and application), "cloud_events_url" and "ip_check_url" (where event
    // batches go and the address echo; the game server's "dev/analytics/events" and "dev/ip" when
    // not given), "attribution_app_token", "attribution_app_secret" (five numbers) and
    // "attribution_event_tokens" (milestone event name -> token). Secrets of the build: never
    // logged.
    static inline std::string CLOUD_IDENTITY_POOL_ID;
    static inline std::string CLOUD_APP_ID;
    static inline std::string CLOUD_EVENTS_URL;
    static inline std::string IP_CHECK_URL;
    static inline std::string ATTRIBUTION_APP_TOKEN;
    static inline std::vector<long long> ATTRIBUTION_APP_SECRET;
    static inline std::vector<std::pair<std::string, std::string>> ATTRIBUTION_EVENT_TOKENS;
    static inline std::string CA_CERTIFICATE_CN;
    // The player-support account and the legal pages: settings of the deployment, empty unless the
    // settings give them (the buttons that use them then do nothing).
    static inline std::string SUPPORT_API_KEY;
    static inline std::string SUPPORT_DOMAIN;
    static inline std::string SUPPORT_APP_ID;
    static inline std::string PRIVACY_URL;
    static inline std::string TOS_URL;
    static inline bool isInited = false;

    static const std::string& serverUrl() { return SERVER_URL; }

    // Reads settingsDir/server_settings.json and settingsDir/global_settings.json. A missing or
    // unreadable file, or a missing required value, is logged as an error and answers false;
    // what could be read is kept.
    // Reads both settings files once: a later call keeps what the first read (and what was
    // switched since, such as a legacy server or a --server override). The files come from the
    // packed settings folder only, never from the downloaded content folder: a settings file
    // there would let downloaded content redirect the server and replace the signing secret.
    static bool Init(const std::string& settingsDir);
    // Reads the settings again, from another folder, even when they were read before.
    static bool Reload(const std::string& settingsDir);
    // Sets SERVER_URL (with a "/" added when it has none at the end) and SERVER_DOMAIN_NAME.
    static void SetServerUrl(const std::string& url);
    // Points the client at another server; a version file under the old server moves with it.
    static void DebugOverrideServerUrl(const std::string& url);
    // The game server address given on the command line replaces the file's.
    static void OverrideServerUrl(const std::string& url) { DebugOverrideServerUrl(url); }
    // Everything left of the host's last two labels ("a.b" for a.b.example.org); none for a host
    // of fewer than three labels or an IP address.
    static std::optional<std::string> SERVER_SUBDOMAIN_NAME();
    // The lower-cased host of a URL; none when it has none.
    static std::optional<std::string> HostOf(const std::string& url);
    // A file packed inside the app that is addressed as a URL, read to its end on the calling
    // thread (start-up only). Raises Engine::Files::IoError when it cannot be read.
    static std::string getJsonPath(const std::string& filePath);
};

} // namespace OrvCore
