// Installs the desktop implementations of the device services: house ads drawn by the game, the
// analytics file in the data folder, drawn toasts and a review prompt that completes at once
// (a desktop has no store to rate in). The app calls it at start-up, after the configuration is
// read; tests keep the recorders unless they ask for these.
#pragma once

namespace engine::platform {

void InstallDesktopServices();

} // namespace engine::platform
