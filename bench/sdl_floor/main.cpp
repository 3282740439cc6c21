// The start-up floor: a bare SDL program that initialises what the game's headless start did
// when this was written (timers, events, audio on the dummy driver with the mixer and Ogg, the
// image and font libraries, a software renderer on a surface of the game's size), clears one
// frame, presents it and marks it on stdout as the game does. The start-up benchmark compares
// the game against it. It is kept as it was: the game now opens the image and font libraries
// only on first use, which a start from the caches never makes, and the mixer on a thread while
// its first scene builds; those savings are the game's.
//
// Built with CARROM_FLOOR_CORE it is the harder floor: SDL alone (timers, events, the software
// renderer), without the audio, image, mixer and font libraries, so the game's start is also
// shown against what no SDL game can go below.
#include <SDL.h>
#ifndef CARROM_FLOOR_CORE
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#endif

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int w = 540, h = 960;
    if (argc > 2) w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return 1;
#ifndef CARROM_FLOOR_CORE
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return 1;
    Mix_AllocateChannels(32);
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) return 1;
#endif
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
#ifndef CARROM_FLOOR_CORE
    TTF_Quit();
    IMG_Quit();
    Mix_CloseAudio();
    Mix_Quit();
#endif
    SDL_Quit();
    return 0;
}
