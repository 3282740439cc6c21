// Linked into every test program: headless SDL drivers, and no leak report at exit (SDL_image
// and the audio and font libraries keep small allocations for the process's lifetime).
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
} // namespace
