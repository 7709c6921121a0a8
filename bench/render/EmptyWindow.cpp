// The baseline of the start-up measurement: the smallest SDL2 + OpenGL 3.3
// program with a window of the given size. It clears, presents one frame,
// says when (on the monotonic clock, like the app), then waits to be closed.
// Its window asks for what the app's asks for (double-buffered, no depth).
//   empty_window WIDTHxHEIGHT
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>

#include "engine/backend/sdl/GlApi.h"

int main(int argc, char** argv) {
    int w = 1280, h = 800;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &w, &h);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer, as the app asks: the reference holds what the app holds.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* win = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL);
    if (!win) return 1;
    SDL_GLContext gl = SDL_GL_CreateContext(win);
    if (!gl) return 1;
    glClearColor(0.1f, 0.1f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(win);
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::printf("First frame presented at %.6f s (monotonic)\n", now);
    std::fflush(stdout);
    for (bool quit = false; !quit;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_QUIT) quit = true;
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
