// The socket backend of WebRequest.h, shared by its files: addresses, the cookie jar and the TLS
// pieces that the transfers (WebRequest.sockets.cpp) use. Engine use only.
#pragma once
#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Http::Sockets {

// ---- addresses (WebRequestAddress.sockets.cpp) ---------------------------------------------------
// ASCII lower case.
std::string Lower(std::string_view text);

struct Url {
    bool tls = false;
    std::string host;    // lower case; an IPv6 address keeps its brackets
    std::string address; // what is resolved: the host without brackets
    std::uint16_t port = 0;
    bool defaultPort = true;
    std::string target; // path and query as sent, "/" at least
    std::string path;   // the path alone, for cookies

    std::string Key() const {
        return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(port);
    }
    std::string HostHeader() const { return defaultPort ? host : host + ":" + std::to_string(port); }
};

enum class UrlFault { None, Protocol, Malformed };

// The parts of an absolute http or https URL; none, with the fault, for anything else.
std::optional<Url> ParseUrl(std::string_view text, UrlFault& fault);
bool IsIpLiteral(const std::string& address);

// ---- the cookie jar (WebRequestCookies.sockets.cpp) ----------------------------------------------
// One jar for every transfer of the process; locked, as the worker writes it and a caller may ask
// it for a value. Bounded, whatever the servers send: a full domain or jar drops its oldest cookie.
class CookieJar {
public:
    static constexpr std::size_t kMaxPerDomain = 50;
    static constexpr std::size_t kMaxCookies = 3000;
    // A cookie's name and value together.
    static constexpr std::size_t kMaxCookieBytes = 4096;

    // Keeps (or, expired, drops) the cookie of one Set-Cookie header of a reply from url.
    void Take(const Url& url, std::string_view header);
    // The Cookie header's value for a request to url; empty when no cookie goes with it.
    std::string HeaderFor(const Url& url);
    // The value of the cookie of that name that would go to url (secure or not).
    std::optional<std::string> Value(const Url& url, const std::string& name);
    void Clear();
    std::size_t Count();

private:
    struct Cookie {
        std::string name, value, domain, path;
        bool hostOnly = true;
        bool secure = false;
        std::optional<std::time_t> expires;
        std::uint64_t order = 0; // when it was set: later cookies have higher numbers
    };
    using Bucket = std::vector<Cookie>;

    // The cookies that go to host and path, from the buckets of the host and of the domains above
    // it only.
    std::vector<const Cookie*> Matching(const std::string& host, const std::string& path, bool secure);
    void DropExpired(Bucket& bucket, std::time_t now);
    void Drop(Bucket& bucket, Bucket::iterator cookie);

    std::mutex mutex_;
    // Cookies by the domain they are kept for.
    std::unordered_map<std::string, Bucket> byDomain_;
    // Every cookie's order and domain, oldest first: the jar's next to go when it is full.
    std::map<std::uint64_t, std::string> byAge_;
    std::uint64_t lastOrder_ = 0;
};

// ---- TLS (WebRequestPinning.sockets.cpp) ---------------------------------------------------------
// The host a TLS connection is for, kept as the connection's application data.
struct TlsPeer {
    std::string host;
};

// The shared client context: the system's trust anchors and the extra ones, peers verified by the
// ordinary validation and then by the installed certificate check. The caller owns a reference.
SSL_CTX* ClientContext();
// Socket reads and writes for TLS records that never raise SIGPIPE on a closed peer.
const BIO_METHOD* SocketBioMethod();
// Makes the certificate settings, so that they are made before the worker and outlive it.
void KeepCertificateSettings();

} // namespace Engine::Http::Sockets
