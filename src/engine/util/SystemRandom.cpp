#include "engine/util/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <stdexcept>

namespace Engine::SystemRandom {

// Straight from the kernel: no library state to set up on first use, safe from any thread.
void Fill(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("no random bytes from the system");
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace Engine::SystemRandom
