// A lazy sequence made by a coroutine: nothing runs until the sequence is walked, and each step
// runs the coroutine up to its next co_yield. Walk it once with a range-for.
#pragma once
#include <coroutine>
#include <exception>
#include <iterator>
#include <utility>

namespace Engine {

// Hands out values one at a time from a suspended coroutine frame. The Generator owns that frame
// and destroys it, while iterators hold only a copy of the handle, so the Generator must outlive
// the walk. Each step resumes the body, yield_value parks the next value in the promise, and the
// iterator reads it from there.
template <class T> class Generator {
public:
    struct promise_type {
        T current{};
        std::exception_ptr error;

        Generator get_return_object() { return Generator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so done() and the stored error can
        // still be read; the owning Generator frees it.
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(T value) {
            current = std::move(value);
            return {};
        }
        void return_void() {}
        // The exception ends the body but waits here until Advance rethrows it to the walker, out
        // of begin() or ++.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(Handle h) : handle_(h) { Advance(); }
        // The reference holds only until the next step overwrites current.
        const T& operator*() const { return handle_.promise().current; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        bool operator==(std::default_sentinel_t) const { return !handle_ || handle_.done(); }

    private:
        void Advance() {
            handle_.resume();
            if (handle_.done() && handle_.promise().error) {
                std::rethrow_exception(std::exchange(handle_.promise().error, nullptr));
            }
        }
        Handle handle_;
    };

    Generator() = default;
    explicit Generator(Handle h) : handle_(h) {}
    Generator(Generator&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Generator& operator=(Generator&& other) noexcept {
        // Without this test a self-move would destroy the frame it is about to keep.
        if (this != &other) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;
    ~Generator() {
        if (handle_) {
            handle_.destroy();
        }
    }

    // Starts the walk; a sequence can be walked only once.
    iterator begin() { return handle_ ? iterator(handle_) : iterator(); }
    std::default_sentinel_t end() const { return {}; }

private:
    Handle handle_;
};

} // namespace Engine
