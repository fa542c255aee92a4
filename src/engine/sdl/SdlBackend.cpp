// SDL2 backend (window, renderer, input, audio) lives here.
