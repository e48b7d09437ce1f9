// The floor the window benchmarks are held against: a bare SDL window of the game's size that
// copies one full-window texture and presents it every frame, as any SDL game must at the
// least. With --frames N it ends after N presents (the first-frame measure uses 1 and then
// waits to be ended); without, it runs until closed.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("window_floor: %s", SDL_GetError());
        return 1;
    }
    const int w = 1280;
    const int h = 720;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w, h, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STATIC, w, h)
                                    : nullptr;
    if (!texture) {
        SDL_Log("window_floor: %s", SDL_GetError());
        return 1;
    }
    // A sky-blue picture, so a screen watcher sees it arrive.
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h, 0xff5090d0u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    bool running = true;
    long presented = 0;
    Uint64 next = SDL_GetPerformanceCounter();
    const Uint64 step = SDL_GetPerformanceFrequency() / 60;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            running = running && event.type != SDL_QUIT;
        }
        if (frames >= 0 && presented >= frames) {
            SDL_Delay(10);
            continue;
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        ++presented;
        // Paced to 60 a second where the display does not wait for its refresh.
        next += step;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        } else {
            next = now;
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
