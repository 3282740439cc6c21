// The browser's side of the app: the page's canvas at the device's pixel ratio, the frame loop
// driven by the browser, the browser's back gesture as the back key, and a small read-only view
// of the running game for the page's automation (browser tests and benchmarks).
#pragma once
#include "engine/app/App.h"

namespace engine::web {

/// Starts the app on the page's canvas and hands the frame loop to the browser. The data folder
/// (/data, kept in the browser's storage) and the assets (/assets) are set here. Returns false
/// when start-up failed; otherwise the loop runs on after this returns.
bool Start(AppOptions options);

} // namespace engine::web
