// The start-up floor: a bare SDL program that initialises what the game's headless start did
// when this was written (timers, events, audio on the dummy driver with the mixer and Ogg, the
// image and font libraries, a software renderer on a surface of the game's size), clears one
// frame, presents it and marks it on stdout as the game does. The start-up benchmark compares
// the game against it. It is kept as it was: the game now opens the image and font libraries
// only on first use, which a start from the caches never makes, and the mixer on a thread while
// its first scene builds; those savings are the game's.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int w = 540, h = 960;
    if (argc > 2) w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return 1;
    Mix_AllocateChannels(32);
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 30, 40, 70, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_RenderFlush(r);
    if (std::getenv("CARROM_FIRST_FRAME_MARK")) {
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    TTF_Quit();
    IMG_Quit();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}
