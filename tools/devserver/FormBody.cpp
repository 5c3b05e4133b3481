#include "devserver/FormBody.h"

#include <httplib.h>

namespace Devserver {

FormRead ReadFormBody(const httplib::ContentReader& reader, httplib::Response& res, std::string& body) {
    body.clear();
    const int status = res.status;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, std::size_t size) {
        if (size > kFormLimit - body.size()) {
            tooLarge = true;
            return false; // stops the inflater too: nothing past the limit is produced
        }
        body.append(data, size);
        return true;
    });
    // A declared length over the server's payload limit is refused by httplib before any byte
    // reaches the receiver, with 413.
    const bool declaredTooLarge = !complete && res.status == 413;
    res.status = status;
    if (complete) {
        return FormRead::Complete;
    }
    body.clear();
    return tooLarge || declaredTooLarge ? FormRead::TooLarge : FormRead::Unreadable;
}

} // namespace Devserver
