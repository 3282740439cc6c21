// Whether work may run off the main thread here. The browser build has a single thread (no
// shared memory without cross-origin isolation, which a plain static host does not give).
#pragma once

namespace engine::platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kBackgroundThreads = false;
#else
inline constexpr bool kBackgroundThreads = true;
#endif

} // namespace engine::platform
