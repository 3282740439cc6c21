// svg-to-png IN_DIR OUT_DIR: every IN_DIR/<name>.svg becomes OUT_DIR/<name>.png at the SVG's own
// size. The served cross-promotion pictures must be PNG or JPEG, while the art is drawn as SVG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: svg-to-png IN_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path in = argv[1], out = argv[2];
    fs::create_directories(out);
    int failures = 0, written = 0;
    for (const auto& e : fs::directory_iterator(in)) {
        if (e.path().extension() != ".svg") continue;
        SDL_Surface* s = IMG_Load(e.path().c_str());
        const fs::path target = out / (e.path().stem().string() + ".png");
        if (!s || IMG_SavePNG(s, target.c_str()) != 0) {
            std::fprintf(stderr, "%s: %s\n", e.path().c_str(), IMG_GetError());
            ++failures;
        } else {
            std::printf("%s (%dx%d)\n", target.c_str(), s->w, s->h);
            ++written;
        }
        if (s) SDL_FreeSurface(s);
    }
    return failures || !written ? 1 : 0;
}
