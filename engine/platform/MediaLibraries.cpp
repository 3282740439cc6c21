// The image, font and mixer libraries (and the three dozen libraries they bring: codecs,
// FreeType, HarfBuzz) are opened on their first call instead of by the loader at start: a start
// that copies its pictures and glyphs from the caches needs neither of the first two, and the
// mixer is opened on a thread once the first frame is drawn (see Audio::BeginInit). The game
// links only their headers; each function used is defined here and forwards to the library's
// own, resolved once. A missing library is logged once and its functions fail as the library's
// do (null, -1), with SDL_GetError saying why.
#if !defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

namespace {

// One library and the state of its opening. Symbol opens it and sets handle; Opened only reads
// handle.
struct Library {
    const char* file;
    std::once_flag once;
    // Atomic because Opened reads it without going through once, possibly while another thread is
    // opening the library.
    std::atomic<void*> handle = nullptr;
};

// The handles are never closed, so the function pointers resolved from them stay valid until the
// process ends.
Library g_image{"libSDL2_image-2.0.so.0", {}, nullptr};
Library g_ttf{"libSDL2_ttf-2.0.so.0", {}, nullptr};
Library g_mixer{"libSDL2_mixer-2.0.so.0", {}, nullptr};

// Finds a function by name, opening its library if this is the first request for it. Returns null,
// with SDL's error set, when either the library or the function is missing.
void* Symbol(Library& lib, const char* name) {
    // Threads that arrive together wait here until one has finished opening. A failed open counts
    // as done too: it is logged once and not tried again.
    std::call_once(lib.once, [&] {
        // RTLD_LOCAL keeps the library's names out of the global lookup, where they would meet the
        // functions of the same name defined here.
        lib.handle = dlopen(lib.file, RTLD_LAZY | RTLD_LOCAL);
        if (!lib.handle.load()) spdlog::error("cannot load {} ({}); what it draws or plays is missing", lib.file, dlerror());
    });
    void* handle = lib.handle.load();
    // The null test is needed: on Linux a null handle means RTLD_DEFAULT, the global search, which
    // could find the forwarder itself and make it call itself forever. With a real handle only
    // that library and its dependencies are searched.
    void* fn = handle ? dlsym(handle, name) : nullptr;
    if (!fn) SDL_SetError("%s: %s is not available", lib.file, name);
    return fn;
}

// False before the first open as well as after a failed one; asking never opens anything.
bool Opened(const Library& lib) { return lib.handle.load() != nullptr; }

} // namespace

// Defines one library function as a forwarder. params and args carry their own parentheses, so
// their commas stay inside one macro argument: Mix_Volume with (channel, volume) ends as
// fn(channel, volume). The type comes from the header's declaration through decltype. fn is
// static, so its lookup runs once, guarded against racing threads; a null result is kept too, and
// every later call then returns failed.
#define CARROM_FORWARD(lib, ret, name, params, args, failed)                                 \
    extern "C" ret SDLCALL name params {                                                     \
        using Fn = decltype(&name);                                                          \
        static const Fn fn = reinterpret_cast<Fn>(Symbol(lib, #name));                       \
        if (!fn) return failed;                                                              \
        return fn args;                                                                      \
    }

// The last argument is what callers get without the library, so it must be a value they already
// treat as failure or as nothing there: null for pointers, -1 or 0 for the int functions. When
// adding one, take that value from the function's own contract.
CARROM_FORWARD(g_image, SDL_Surface*, IMG_Load, (const char* file), (file), nullptr)
CARROM_FORWARD(g_image, SDL_Surface*, IMG_Load_RW, (SDL_RWops* src, int freesrc), (src, freesrc), nullptr)
CARROM_FORWARD(g_image, SDL_Surface*, IMG_LoadSVG_RW, (SDL_RWops* src), (src), nullptr)
CARROM_FORWARD(g_image, SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops* src, int width, int height), (src, width, height), nullptr)
CARROM_FORWARD(g_image, int, IMG_isSVG, (SDL_RWops* src), (src), 0)
CARROM_FORWARD(g_image, int, IMG_SavePNG, (SDL_Surface* surface, const char* file), (surface, file), -1)
CARROM_FORWARD(g_image, int, IMG_SavePNG_RW, (SDL_Surface* surface, SDL_RWops* dst, int freedst), (surface, dst, freedst), -1)
CARROM_FORWARD(g_image, const SDL_version*, IMG_Linked_Version, (void), (), nullptr)

CARROM_FORWARD(g_ttf, int, TTF_Init, (void), (), -1)
CARROM_FORWARD(g_ttf, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize), nullptr)
CARROM_FORWARD(g_ttf, int, TTF_FontAscent, (const TTF_Font* font), (font), 0)
CARROM_FORWARD(g_ttf, int, TTF_FontHeight, (const TTF_Font* font), (font), 0)
CARROM_FORWARD(g_ttf, int, TTF_FontLineSkip, (const TTF_Font* font), (font), 0)
CARROM_FORWARD(g_ttf, int, TTF_GlyphIsProvided32, (TTF_Font* font, Uint32 ch), (font, ch), 0)
CARROM_FORWARD(g_ttf, int, TTF_GlyphMetrics32, (TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance),
               (font, ch, minx, maxx, miny, maxy, advance), -1)
CARROM_FORWARD(g_ttf, SDL_Surface*, TTF_RenderGlyph32_Blended, (TTF_Font* font, Uint32 ch, SDL_Color fg), (font, ch, fg), nullptr)
CARROM_FORWARD(g_ttf, int, TTF_SizeUTF8, (TTF_Font* font, const char* text, int* w, int* h), (font, text, w, h), -1)
CARROM_FORWARD(g_ttf, const SDL_version*, TTF_Linked_Version, (void), (), nullptr)

CARROM_FORWARD(g_mixer, int, Mix_Init, (int flags), (flags), 0)
CARROM_FORWARD(g_mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
               (frequency, format, channels, chunksize), -1)
CARROM_FORWARD(g_mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels), 0)
CARROM_FORWARD(g_mixer, int, Mix_AllocateChannels, (int numchans), (numchans), 0)
CARROM_FORWARD(g_mixer, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops* src, int freesrc), (src, freesrc), nullptr)
CARROM_FORWARD(g_mixer, Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
CARROM_FORWARD(g_mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)
CARROM_FORWARD(g_mixer, int, Mix_PlayMusic, (Mix_Music* music, int loops), (music, loops), -1)
CARROM_FORWARD(g_mixer, int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
CARROM_FORWARD(g_mixer, int, Mix_VolumeMusic, (int volume), (volume), 0)
CARROM_FORWARD(g_mixer, int, Mix_HaltChannel, (int channel), (channel), 0)
CARROM_FORWARD(g_mixer, int, Mix_HaltMusic, (void), (), 0)
CARROM_FORWARD(g_mixer, int, Mix_Playing, (int channel), (channel), 0)
CARROM_FORWARD(g_mixer, int, Mix_PlayingMusic, (void), (), 0)

// Nothing was opened, so nothing is initialised, playing or to close: these never load the library.
extern "C" void SDLCALL Mix_Quit(void) {
    // This test has to stand before the static below. An early call then returns without fixing
    // fn, and a call made after the library was opened still resolves it.
    if (!Opened(g_mixer)) return;
    using Fn = decltype(&Mix_Quit);
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_mixer, "Mix_Quit"));
    // Null here means the library opened but lacks the function; the call then does nothing.
    if (fn) fn();
}

extern "C" void SDLCALL Mix_CloseAudio(void) {
    // A run that never opened the audio can still call this at shutdown without loading the mixer
    // just to close it.
    if (!Opened(g_mixer)) return;
    using Fn = decltype(&Mix_CloseAudio);
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_mixer, "Mix_CloseAudio"));
    if (fn) fn();
}

extern "C" void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    // A chunk from Mix_LoadWAV_RW implies an open library, so returning early when it is not open
    // leaves none of its chunks behind.
    if (!chunk || !Opened(g_mixer)) return;
    using Fn = decltype(&Mix_FreeChunk);
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_mixer, "Mix_FreeChunk"));
    if (fn) fn(chunk);
}

extern "C" void SDLCALL Mix_FreeMusic(Mix_Music* music) {
    // The same holds for music from Mix_LoadMUS.
    if (!music || !Opened(g_mixer)) return;
    using Fn = decltype(&Mix_FreeMusic);
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_mixer, "Mix_FreeMusic"));
    if (fn) fn(music);
}

extern "C" int SDLCALL TTF_WasInit(void) {
    // 0 means not initialised, which is true of a library that was never opened. Once it is open,
    // its own answer is passed on.
    if (!Opened(g_ttf)) return 0;
    using Fn = decltype(&TTF_WasInit);
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_ttf, "TTF_WasInit"));
    return fn ? fn() : 0;
}

extern "C" void SDLCALL TTF_CloseFont(TTF_Font* font) {
    // A font comes from TTF_OpenFont, which opened the library, so without the library there is
    // none to close.
    if (!font || !Opened(g_ttf)) return;
    using Fn = decltype(&TTF_CloseFont);
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_ttf, "TTF_CloseFont"));
    if (fn) fn(font);
}

extern "C" void SDLCALL TTF_SetFontStyle(TTF_Font* font, int style) {
    using Fn = decltype(&TTF_SetFontStyle);
    // No Opened test here: a caller with a font has the library open already. If the function is
    // missing, the style is left unchanged.
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_ttf, "TTF_SetFontStyle"));
    if (fn) fn(font, style);
}

extern "C" void SDLCALL TTF_GetFreeTypeVersion(int* major, int* minor, int* patch) {
    using Fn = decltype(&TTF_GetFreeTypeVersion);
    // Unlike the functions above, this opens the library if need be, since only the library knows
    // the version.
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_ttf, "TTF_GetFreeTypeVersion"));
    // Returning the void call skips the zeros below. Without the function the version reads 0.0.0,
    // and there all three pointers are written unchecked, so none may be null.
    if (fn) return fn(major, minor, patch);
    *major = *minor = *patch = 0;
}

extern "C" void SDLCALL TTF_GetHarfBuzzVersion(int* major, int* minor, int* patch) {
    using Fn = decltype(&TTF_GetHarfBuzzVersion);
    // The library may open and still be too old to have this function; dlsym then gives null and
    // the version reads 0.0.0 as well.
    static const Fn fn = reinterpret_cast<Fn>(Symbol(g_ttf, "TTF_GetHarfBuzzVersion"));
    if (fn) return fn(major, minor, patch);
    *major = *minor = *patch = 0;
}

#endif
