// Saves review frames of a trick-shot level at phone sizes: at rest, mid-drag (guide and power
// bar showing) and with the result popup after the level's stored solution.
//   screenshots --out build/frames [--level 1]
#include <CLI/CLI.hpp>
#include <fstream>

#include "LevelPlay.h"
#include "engine/data/Json.h"
#include "game/trickshot/Coin.h"

int main(int argc, char** argv) {
    CLI::App cli{"Review frames of a trick-shot level"};
    std::string out = "build/frames";
    std::string solutions = std::string(CARROM_SOURCE_DIR) + "/tools/level-solver/solutions.json";
    int level = 1;
    cli.add_option("--out", out, "Folder for the PNG files");
    cli.add_option("--level", level, "Level to show");
    cli.add_option("--solutions", solutions, "Stored solutions");
    CLI11_PARSE(cli, argc, argv);
    std::filesystem::create_directories(out);

    std::ifstream in(solutions);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto table = engine::ParseObject(text, nullptr);
    const engine::Json* s = table ? engine::Member(*table, "Level" + std::to_string(level)) : nullptr;
    if (!s) {
        std::fprintf(stderr, "no stored solution for level %d in %s\n", level, solutions.c_str());
        return 1;
    }
    levelplay::Shot shot{{(*s)["drag"][0].get<float>(), (*s)["drag"][1].get<float>()},
                         s->value("releaseFrame", levelplay::kFirstReleaseFrame)};

    struct Size {
        int w, h;
    };
    int failures = 0;
    for (Size size : {Size{1080, 1920}, Size{1536, 2048}, Size{1080, 2340}}) {
        engine::testing::HarnessOptions o;
        o.width = size.w;
        o.height = size.h;
        o.scene = "HomeScene";
        engine::testing::Harness h(o);
        if (!h.ok() || !levelplay::EnterTrickShot(h)) return 1;
        std::string tag = "level" + std::to_string(level) + "_" + std::to_string(size.w) + "x" + std::to_string(size.h);

        levelplay::LoadBoard(h, level);
        h.Step(30);
        h.SaveFrame(std::filesystem::path(out) / (tag + "_rest.png"));

        // Mid-drag: pressed and pulled back, not yet released.
        engine::Vector2 from = h.WorldToScreen({0, -2, 0});
        engine::Vector2 to = h.WorldToScreen({-shot.drag.x * 0.2f, -2 - 4.5f, 0});
        h.Press(from);
        h.Step();
        for (int i = 1; i <= 6; ++i) {
            h.Move(from + (to - from) * (i / 6.f));
            h.Step();
        }
        h.SaveFrame(std::filesystem::path(out) / (tag + "_drag.png"));
        h.Release();
        h.Step();

        levelplay::Outcome r = levelplay::Play(h, level, shot);
        std::printf("%s: stored shot gives %d star(s)\n", tag.c_str(), r.stars);
        // The stored shots are for 1080 x 1920; a squat screen shrinks the board to 80 %, so look
        // near the stored shot for one that still earns three stars there.
        for (int k = 0; r.stars < 3 && k < 40; ++k) {
            float scale = 0.70f + 0.01f * static_cast<float>(k);
            levelplay::Shot near{shot.drag * scale, shot.releaseFrame};
            r = levelplay::Play(h, level, near);
            if (r.stars == 3) std::printf("%s: %.2f of the stored pull gives 3 stars\n", tag.c_str(), scale);
        }
        if (r.stars < 3) ++failures;
        // The popup opens 2 s after the result, then the stars appear half a second apart.
        h.StepSeconds(5.5f);
        h.SaveFrame(std::filesystem::path(out) / (tag + "_popup.png"));
    }
    return failures == 0 ? 0 : 2;
}
