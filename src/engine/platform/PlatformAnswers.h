// Answers of the platform's kits (a sign-in dialogue closing, a service starting) come later than
// the request, on the main thread: each at the start of the first frame whose real time has
// reached it, in the order they were posted. They belong to the runtime that was current when they
// were posted; a new runtime starts with none waiting.
#pragma once
#include <cstddef>
#include <functional>

namespace Engine::PlatformAnswers {

// Without a runtime the answer is dropped: no frame would ever deliver it.
void Post(double delaySeconds, std::function<void()> answer);
// Answers waiting in the current runtime.
std::size_t Pending();

} // namespace Engine::PlatformAnswers
