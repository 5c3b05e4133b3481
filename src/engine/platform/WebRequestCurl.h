// The libcurl backend of WebRequest.h, shared by its files: one transfer's state, and what the
// request building, the certificate check and the cookie jar give the transfer engine
// (WebRequest.curl.cpp). Engine use only; all of it runs on the transfer worker except GlobalInit
// and HostOf.
#pragma once
#include <curl/curl.h>

#include <optional>
#include <string>

#include "engine/platform/WebRequest.h"

namespace Engine::Http::Curl {

// Initialises libcurl once for the process.
void GlobalInit();

struct Transfer {
    RequestId id = 0;
    Request request;
    Completion completion;
    Response response;
    std::string host;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool tooLarge = false;
};

// ---- request building (WebRequestBuild.curl.cpp) ------------------------------------------------
// The host of a URL, lower-cased; empty when it has none.
std::string HostOf(const std::string& url);
// Sets the transfer's handle up from its request and adds it to multi; false, with the failure in
// the transfer's response, when it cannot start.
bool Begin(CURLM* multi, CURLSH* share, Transfer& t);
void Release(CURLM* multi, Transfer& t);
// Why a transfer that ended with rc brought no reply.
NoReply Classify(CURLcode rc);

// ---- the certificate check (WebRequestPinning.curl.cpp) -----------------------------------------
// Makes the certificate settings, so that they are made before the worker and outlive it.
void KeepCertificateSettings();
// Has the TLS connections of the transfer's handle decided by the installed certificate check.
void CheckCertificates(CURL* easy, Transfer& t);

// ---- the cookie jar (WebRequestCookies.curl.cpp) ------------------------------------------------
// One jar for every request: cookies a reply sets go out with later requests.
CURLSH* NewCookieJar();
void UseCookieJar(CURL* easy, CURLSH* jar);
// The value of the jar's cookie of that name for url (domain and path matched).
std::optional<std::string> FindCookie(CURLSH* jar, const std::string& url, const std::string& name);

} // namespace Engine::Http::Curl
