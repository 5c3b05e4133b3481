/*
 * Runs web requests as shared records in one list, with a limit on how many are active at once.
 * Create starts a record or queues it, and Begin sends it or answers it from the bundle cache;
 * either way the reply is only stored in the record. Update later walks the list, finishes
 * answered records and starts queued ones, so callbacks run from Update or from CancelWWWRequest,
 * not from the transport's completion handler. A slot is taken in Begin and given back in Finish
 * or on cancelling.
 */
#include "server/OrvNetwork.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/platform/BundleCache.h"
#include "engine/platform/Screen.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace OrvCore {

namespace {

// Works on bytes, so a space becomes "%20" and a two-byte UTF-8 character becomes two groups. The
// unsigned type keeps bytes above 127 valid for isalnum and two digits long in hex.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

// Keys and values are escaped before joining, so a "&" or "=" inside them cannot split a pair: a =
// "1 2" and b = "x&y" give "a=1%202&b=x%26y".
std::string OrvNetwork::FormBody(const Form& form) {
    std::string body;
    for (const auto& [key, value] : form) {
        body += (body.empty() ? "" : "&") + Escaped(key) + "=" + Escaped(value);
    }
    return body;
}

int OrvNetwork::WWWRequestResult::GetErrorID() const {
    // The order of the reply's members matters: the id counts only when ERROR_ID comes first and
    // ERROR_MSG second. An id sent as a JSON number has no value here, because ParseResult keeps
    // text only.
    if (entries.size() < 2 || entries[0].key != "ERROR_ID" || entries[1].key != "ERROR_MSG" || !entries[0].value) {
        return kNoErrorId;
    }
    const std::string& text = *entries[0].value;
    int id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be the number: "12" gives 12, while "12a", an empty text or one too
    // large for int gives kNoErrorId.
    return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? id : kNoErrorId;
}

OrvNetwork* OrvNetwork::GetInstance() {
    // Without a running engine nothing is looked up or created, and the answer is null unless an
    // instance is already held. An object found in the scene is preferred to a new one, which is
    // made to survive scene changes.
    if (!the_instance && Engine::Runtime::Current()) {
        the_instance.Reset(Engine::FindObjectOfType<OrvNetwork>());
        if (!the_instance) {
            Engine::GameObject* host = Engine::GameObject::Create("AutomaticallyCreatedOrvNetwork");
            Engine::DontDestroyOnLoad(host);
            the_instance.Reset(host->AddComponent<OrvNetwork>());
        }
    }
    return the_instance.Get();
}

void OrvNetwork::OnDestroy() {
    // Destroying a second component must not drop the reference to the shared one.
    if (the_instance.Get() == this) {
        the_instance.Reset();
    }
}

std::shared_ptr<OrvNetwork::WWWInfo> OrvNetwork::SendWWWRequest(const std::string& url, RequestCallback callback,
                                                               std::any callbackParam) {
    return SendWWWRequestWithForm(std::nullopt, url, std::move(callback), std::move(callbackParam));
}

std::shared_ptr<OrvNetwork::WWWInfo> OrvNetwork::SendWWWRequestWithForm(
    std::optional<Form> form, const std::string& url, RequestCallback callback, std::any callbackParam,
    bool rawrequest, std::optional<std::string> postData, std::optional<std::map<std::string, std::string>> headers) {
    auto info = std::make_shared<WWWInfo>();
    info->callback = std::move(callback);
    info->callbackParam = std::move(callbackParam);
    info->url = url;
    info->form = std::move(form);
    info->rawRequest = rawrequest;
    info->postData = std::move(postData);
    info->headers = std::move(headers);
    return Create(std::move(info));
}

std::shared_ptr<OrvNetwork::WWWInfo> OrvNetwork::LoadFromCacheOrDownload(const std::string& url, int version,
                                                                        RequestCallback callback,
                                                                        std::any callbackParam) {
    auto info = std::make_shared<WWWInfo>();
    info->callback = std::move(callback);
    info->callbackParam = std::move(callbackParam);
    info->url = url;
    // Raw, so that Finish does not try to parse the bundle's bytes as JSON.
    info->rawRequest = true;
    // A version of 0 or more is what makes Begin and the completion handler use the bundle cache,
    // so a negative one is raised to 0.
    info->version = std::max(0, version);
    return Create(std::move(info));
}

// Even a reply found in the cache waits for Update, so the caller holds its record before the
// callback runs.
std::shared_ptr<OrvNetwork::WWWInfo> OrvNetwork::Create(std::shared_ptr<WWWInfo> info) {
    if (activeRequestCount_ < MAX_CONCURRENT_WWW_REQUEST_COUNT) {
        Begin(info);
    } else {
        info->queued = true;
    }
    wwwList_.push_back(info);
    return info;
}

void OrvNetwork::Begin(const std::shared_ptr<WWWInfo>& info) {
    info->queued = false;
    info->active = true;
    ++activeRequestCount_;
    // A bundle that the cache keeps for its version is answered from there, in the next frame's walk.
    if (info->version >= 0) {
        // A cache hit still occupies its slot until Finish, like a request on the network.
        if (auto cached = Engine::BundleCache::ReadNumbered(info->url, std::uint32_t(info->version), 0)) {
            Engine::Http::Response response;
            response.status = 200;
            response.body.assign(cached->begin(), cached->end());
            info->response = std::move(response);
            return;
        }
    }
    Engine::Http::Request request;
    request.url = info->url;
    // Both parts are needed for this branch and it wins over a form; otherwise the form is sent,
    // or a GET when there is none.
    if (info->postData && info->headers) {
        request.body = *info->postData;
        for (const auto& [name, value] : *info->headers) {
            request.headers.emplace_back(name, value);
        }
    } else if (info->form) {
        request.body = FormBody(*info->form);
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    } else {
        request.method = "GET";
    }
    // Held weakly so that a request under way does not keep a dropped record alive; a late reply
    // then finds nothing to write to.
    std::weak_ptr<WWWInfo> held = info;
    auto done = [held](const Engine::Http::Response& response) {
        if (auto record = held.lock()) {
            record->response = response;
            // A downloaded bundle is kept for its version, so the next ask reads no network.
            if (record->version >= 0 && response.HasReply() && response.status < 400) {
                const std::vector<std::uint8_t> bytes(response.body.begin(), response.body.end());
                Engine::BundleCache::StoreNumbered(record->url, std::uint32_t(record->version), bytes);
            }
        }
    };
    if (send) {
        send(std::move(request), std::move(done));
    } else {
        Engine::Http::SendAsync(std::move(request), std::move(done));
    }
}

// Text that is not JSON gives null and fills error; JSON that is not an object gives null and
// leaves error as it was.
std::unique_ptr<OrvNetwork::WWWRequestResult> OrvNetwork::ParseResult(const std::string& url, const std::string& text,
                                                                      std::optional<std::string>* error) {
    Engine::Debug::Log("resultText=" + text);
    const auto parsed = Engine::Json::TryParse(text);
    if (!parsed) {
        Engine::Debug::Log("exception: not JSON www.text: " + text);
        if (error) {
            *error = "Error parsing JSON: " + url + "\n\nexception: not JSON\n\nwww.text:\n" + text;
        }
        return nullptr;
    }
    Engine::Debug::Log("o=" + Engine::Json::Write(*parsed));
    if (!parsed->is_object()) {
        return nullptr;
    }
    Engine::Debug::Log("dict=" + Engine::Json::Write(*parsed));
    auto result = std::make_unique<WWWRequestResult>();
    for (const auto& member : parsed->as_object()) {
        OrvDictionaryEntry entry;
        entry.key = member.key();
        // Values of other types keep their key but no value: {"A":"x","B":3} gives A with "x" and
        // B with none.
        if (member.value().is_string()) {
            entry.value = std::string(member.value().as_string());
        }
        Engine::Debug::Log("key=" + entry.key + " value=" + entry.value.value_or(""));
        result->entries.push_back(std::move(entry));
    }
    result->CreateDictionary();
    return result;
}

// Needs a record whose response is set. The caller's own pointer must keep it alive, because it
// leaves the list before the callback.
void OrvNetwork::Finish(const std::shared_ptr<WWWInfo>& info) {
    const Engine::Http::Response& response = *info->response;
    const bool failed = !response.HasReply() || response.status >= 400;
    std::optional<std::string> error;
    if (failed) {
        error = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
    }
    std::unique_ptr<WWWRequestResult> result;
    if (!failed && !info->rawRequest) {
        result = ParseResult(info->url, response.body, &error);
    }
    // The record and its slot are released before the callback, so a request sent from there can
    // start at once and cancelling this record there does not call back a second time.
    std::erase(wwwList_, info);
    activeRequestCount_ = std::max(0, activeRequestCount_ - 1);
    if (info->callback) {
        info->callback(*info, result.get(), error, info->callbackParam);
    }
}

void OrvNetwork::Update() {
    const int wanted = wwwList_.empty() ? -2 : -1;
    // Applied only on a change between an empty and a filled list, not on each frame.
    if (wanted != currSleepTimeout_) {
        currSleepTimeout_ = wanted;
        if (applySleepTimeout) {
            applySleepTimeout(wanted);
        } else {
            Engine::Screen::SetSleepTimeout(wanted);
        }
    }
    // Newest first: among waiting records the newest starts first.
    for (std::size_t i = wwwList_.size(); i-- > 0;) {
        // A callback run by Finish may cancel other records and shorten the list, so the index is
        // checked again.
        if (i >= wwwList_.size()) {
            continue;
        }
        // A copy, not a reference, since Finish erases this element while still using the record.
        const std::shared_ptr<WWWInfo> info = wwwList_[i];
        if (info->active && info->response) {
            Finish(info);
        } else if (info->queued && activeRequestCount_ < MAX_CONCURRENT_WWW_REQUEST_COUNT) {
            Begin(info);
        }
    }
}

void OrvNetwork::CancelWWWRequest(const std::shared_ptr<WWWInfo>& info) {
    if (!info) {
        return;
    }
    const auto at = std::find(wwwList_.begin(), wwwList_.end(), info);
    // A finished or already cancelled record is no longer listed, so cancelling it again changes
    // no count and calls nothing.
    if (at == wwwList_.end()) {
        return;
    }
    if (info->active) {
        activeRequestCount_ = std::max(0, activeRequestCount_ - 1);
    }
    wwwList_.erase(at);
    // Read before the flags are cleared. The transport is not told: a late reply may still be
    // stored in the record, but Update no longer sees it.
    const bool wasOn = info->active || info->queued;
    info->active = info->queued = false;
    if (wasOn && info->callback) {
        info->callback(*info, nullptr, std::nullopt, info->callbackParam);
    }
}

} // namespace OrvCore
