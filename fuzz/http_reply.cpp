// HTTP replies as a server's bytes arrive: the first byte chooses where the rest is cut into two
// reads and whether the reply answers a HEAD.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/HttpReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool head = data[0] & 0x80;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    const std::size_t cut = length == 0 ? 0 : (data[0] & 0x7f) % (length + 1);
    Engine::Http::ReplyReader reader(head);
    auto result = reader.Feed(text, cut);
    if (result == Engine::Http::ReplyReader::Result::More) {
        result = reader.Feed(text + cut, length - cut);
    }
    if (result == Engine::Http::ReplyReader::Result::More) {
        result = reader.End();
    }
    // What a finished reply holds came from the input.
    if (result == Engine::Http::ReplyReader::Result::Done && reader.body.size() > length) {
        std::abort();
    }
    return 0;
}
