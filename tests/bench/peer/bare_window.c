/* bare_window: the least an SDL2 program does to show a drawn 1366 x 768 window, the way Tablora draws
 * (SDL's software renderer straight onto the window surface): the floor under Tablora's first frame,
 * measured by first_frame in the same run. It links SDL2 alone, fills the window with a felt colour and a
 * lighter panel (content the probe sees as drawn, not one colour), presents, and waits for SDL_QUIT
 * (SIGTERM). */
#include <SDL.h>

static void Draw(SDL_Renderer* renderer) {
    const SDL_Rect panel = {383, 192, 600, 384};
    SDL_SetRenderDrawColor(renderer, 14, 92, 52, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 220, 200, 120, 255);
    SDL_RenderFillRect(renderer, &panel);
    SDL_RenderPresent(renderer);
}

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("bare_window: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1366, 768,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (!renderer) {
        SDL_Log("bare_window: %s", SDL_GetError());
        return 1;
    }
    Draw(renderer);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT)
            break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            Draw(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
