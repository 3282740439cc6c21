// Waiting routines as C++20 coroutines. A routine's first step runs at once, up to its first
// co_await; the frame loop resumes it in the Update phase once its wait is over.
//
//   Routine Fade() { co_await WaitForSeconds{0.5f}; ...; co_await NextFrame{}; co_await Other(); }
//   StartRoutine(Fade());
#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

/// Resume after this many seconds of scaled game time.
struct WaitForSeconds {
    float seconds = 0;
};
/// Resume in the next frame.
struct NextFrame {};
/// Resume in the first frame in which the predicate holds (checked once per frame).
/// With a predicate that owns state (captures a shared_ptr), write it as a named local and
/// `co_await std::move(wait)`: g++ 12 destroys such a temporary inside co_await twice.
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Seconds, Frame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        long frame = 0;
        std::function<bool()> predicate;
        Handle child;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(NextFrame);
        // Taken by reference and emptied: g++ 12 may destroy a co_await operand's temporary twice,
        // which is harmless only for an empty one.
        std::suspend_always await_transform(WaitUntil&& w);
        struct ChildAwaiter {
            promise_type& self;
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            void await_suspend(std::coroutine_handle<>) noexcept {
                self.wait = Wait::Child;
                self.child = child;
                child = {};
            }
            void await_resume() noexcept {
                if (child) child.destroy();
            }
        };
        ChildAwaiter await_transform(Routine&& r);
        /// Anything with a done() member behind a pointer (an HTTP request, a tween) can be awaited.
        template <class P>
            requires requires(P p) {
                { p->done() } -> std::convertible_to<bool>;
            }
        std::suspend_always await_transform(const P& p) {
            wait = Wait::Until;
            predicate = [p] { return static_cast<bool>(p->done()); };
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool done() const { return !h_ || h_.done(); }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

struct RoutineEntry;
/// Identifies a started routine, for StopRoutine. Empty once the routine has ended.
struct RoutineHandle {
    std::weak_ptr<RoutineEntry> entry;
    bool running() const;
};

} // namespace engine
