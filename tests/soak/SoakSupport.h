// Shared by the soak suites: their size from the environment (make soak sets it large), and the
// process's resident memory.
#pragma once
#include <cstdlib>
#include <fstream>
#include <string>

namespace soak {

/// The integer in environment variable `name`, or `def` when unset or not a positive number.
inline int Scale(const char* name, int def) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : def;
}

/// VmRSS of this process in MB (Linux); 0 where unknown.
inline double ResidentMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

} // namespace soak
