// web-icons: the installable page's icons, drawn from the game's own art: a corner of the board
// with the striker about to hit a coin. Writes icon-192.png, icon-512.png and
// icon-maskable-512.png (full bleed, the picture inside the central safe circle).
//   web-icons ASSETS_DIR OUT_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

namespace {

SDL_Texture* Load(SDL_Renderer* r, const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "web-icons: cannot draw %s: %s\n", file.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    return t;
}

bool Draw(const std::string& assets, const std::string& out, int size, bool maskable) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) return false;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // The board's wood fills the square; a maskable icon keeps its picture in the middle 80%.
    const int board = size * 2;
    SDL_Texture* wood = Load(r, assets + "/BoardSprites/1.svg", board, board);
    const float inner = maskable ? 0.8f : 1.f;
    const int pad = static_cast<int>(size * (1 - inner) / 2);
    const int area = size - 2 * pad;
    SDL_Texture* striker = Load(r, assets + "/StrikerSprites/1.svg", area * 42 / 100, area * 42 / 100);
    SDL_Texture* coin = Load(r, assets + "/Sprites/Board/coin.svg", area * 30 / 100, area * 30 / 100);
    if (!wood || !striker || !coin) return false;
    SDL_Rect woodAt{-size / 2, -size / 2, board, board};
    SDL_RenderCopy(r, wood, nullptr, &woodAt);
    SDL_Rect coinAt{pad + area * 56 / 100, pad + area * 10 / 100, area * 30 / 100, area * 30 / 100};
    SDL_RenderCopy(r, coin, nullptr, &coinAt);
    SDL_Rect strikerAt{pad + area * 12 / 100, pad + area * 46 / 100, area * 42 / 100, area * 42 / 100};
    SDL_RenderCopy(r, striker, nullptr, &strikerAt);
    SDL_RenderPresent(r);
    bool ok = IMG_SavePNG(target, out.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "web-icons: cannot write %s: %s\n", out.c_str(), SDL_GetError());
    SDL_DestroyTexture(wood);
    SDL_DestroyTexture(striker);
    SDL_DestroyTexture(coin);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web-icons ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    std::string assets = argv[1], out = argv[2];
    bool ok = Draw(assets, out + "/icon-192.png", 192, false) && Draw(assets, out + "/icon-512.png", 512, false) &&
              Draw(assets, out + "/icon-maskable-512.png", 512, true);
    return ok ? 0 : 1;
}
