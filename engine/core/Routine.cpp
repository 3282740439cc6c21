/*
 * Turns each co_await in a routine into a wait record on its promise (a kind plus a due time,
 * frame number or predicate), which World::RunRoutines tests before resuming it.
 */
#include "engine/core/Routine.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// Logs and swallows the exception: the coroutine then reaches its final suspend and counts as
// done, so an awaiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("routine ended by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("routine ended by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    until = Time::timeAsDouble() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    frame = Time::frameCount();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil&& w) {
    wait = Wait::Until;
    predicate = std::move(w.predicate);
    w.predicate = nullptr;
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& r) {
    return ChildAwaiter{*this, r.release()};
}

bool RoutineHandle::running() const {
    auto e = entry.lock();
    return e && !e->stopped && e->handle && !e->handle.done();
}

RoutineEntry::~RoutineEntry() {
    if (handle) handle.destroy();
}

} // namespace engine
