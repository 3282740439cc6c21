// carrom: the game. Opens the home screen in a portrait window; see README.md for the flags.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

#include "engine/app/App.h"

int main(int argc, char** argv) {
    engine::AppOptions o;
    CLI::App cli{"Carrom: trick-shot levels and classic carrom"};
    std::string size = "540x960";
    std::string dataDir, assetsDir, screenshot, bake;
    cli.add_option("--data-dir", dataDir, "Folder for progress, settings and caches (default $XDG_DATA_HOME/carrom)");
    cli.add_option("--assets-dir", assetsDir, "Folder of the shipped assets (default: found beside the binary)");
    // CLI11 takes an empty string from a check as acceptance and other text as the error to show.
    // The whole value must match, so 540x960 passes and 540x960px does not. The std::stoi calls
    // below rely on this: with two to five digits a side they can neither throw nor overflow.
    cli.add_option("--size", size, "Window size in pixels, WxH (portrait)")->check([](const std::string& s) {
        return std::regex_match(s, std::regex(R"(\d{2,5}x\d{2,5})")) ? std::string{} : std::string("expected WxH, e.g. 540x960");
    });
    cli.add_flag("--headless", o.headless, "Run without a window (software drawing)");
    cli.add_option("--frames", o.frames, "Stop after N frames");
    cli.add_option("--scene", o.scene, "Start in this scene (name or build index)");
    cli.add_option("--level", o.level, "Trick-shot level to open (with --scene)");
    cli.add_option("--screenshot", screenshot, "Save the last frame as PNG (with --frames)");
    cli.add_option("--set", o.sets, "Override a configuration value, key.path=value (repeatable)");
    cli.add_option("--bake-rasters", bake, "Write the pictures rasterised in this run to DIR (the build's baked set)");
    cli.add_flag("--quiet", o.quietLog, "Only warnings and errors on the console");
    // On a parse error or --help this macro prints and returns from main, so the engine is not
    // started.
    CLI11_PARSE(cli, argc, argv);

    // The default has the checked form too: x is at index 3, which gives 540 and 960.
    auto x = size.find('x');
    o.width = std::stoi(size.substr(0, x));
    o.height = std::stoi(size.substr(x + 1));
    o.dataDir = dataDir;
    o.assetsDir = assetsDir;
    o.screenshot = screenshot;
    o.bakeRasters = bake;
    if (!engine::App::Init(o)) {
        std::fprintf(stderr, "carrom: start-up failed; see the log above\n");
        // Shutdown follows a failed Init as well, so it must cope with a start that got only part
        // of the way.
        engine::App::Shutdown();
        return 1;
    }
    int rc = engine::App::Run();
    engine::App::Shutdown();
    return rc;
}
