/*
 * Replaces regex matches by running std::regex in a short-lived thread whose large stack can hold
 * the matcher's recursion. Replace checks the size, bundles its arguments into a Job, lets Run
 * fill in the result or an error, and waits. On failure the caller gets a copy of its input back.
 */
#include "engine/platform/Regex.h"

#include <spdlog/spdlog.h>

#include <regex>

#if defined(__unix__) || defined(__ANDROID__) || defined(__APPLE__)
#include <pthread.h>
#define CARROM_HAVE_PTHREAD 1
#endif

namespace engine {

namespace {

// The inputs are references into Replace's arguments, valid because Replace joins the thread
// before it returns.
struct Job {
    const std::string& input;
    const std::string& pattern;
    const std::string& replacement;
    std::string output;
    std::string error;
};

// Exceptions must stop here: one escaping a thread's entry function would end the process.
void Run(Job& job) {
    try {
        std::regex re(job.pattern, std::regex::ECMAScript);
        job.output = std::regex_replace(job.input, re, job.replacement);
    } catch (const std::exception& e) { // regex_error, or bad_alloc on a huge input
        job.error = e.what();
    }
}

} // namespace

std::string Regex::Replace(const std::string& input, const std::string& pattern, const std::string& replacement) {
    if (input.size() > kMaxInput) {
        spdlog::error("Regex: input of {} bytes is over the {} byte limit; left unchanged", input.size(), kMaxInput);
        return input;
    }
    Job job{input, pattern, replacement, {}, {}};
#ifdef CARROM_HAVE_PTHREAD
    // The stack is reserved address space; only the pages a match touches are ever used.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kStackBytes);
    pthread_t thread;
    auto entry = [](void* p) -> void* {
        Run(*static_cast<Job*>(p));
        return nullptr;
    };
    int rc = pthread_create(&thread, &attr, entry, &job);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        spdlog::error("Regex: cannot start the matching thread; input left unchanged");
        return input;
    }
    // Only after the join may job be read, or leave scope.
    pthread_join(thread, nullptr);
#else
    Run(job);
#endif
    if (!job.error.empty()) {
        spdlog::error("Regex: pattern '{}' failed: {}", pattern, job.error);
        return input;
    }
    return std::move(job.output);
}

} // namespace engine
