// first_frame [--timeout SECONDS] COMMAND [ARGS...]: starts COMMAND on the X display of $DISPLAY and prints
// two times in milliseconds from the launch (just before fork): when its first top-level window was mapped,
// and when that window first showed drawn content (not all one colour). Both games of the peer bench are
// measured by this one program, the same way. The window is found by its _NET_WM_PID; the content is read
// back with XGetImage each time the window was drawn into (DAMAGE events; polled every millisecond where
// the server lacks the extension); the time is when the copy that showed content arrived.
// The command is ended (SIGTERM) once it has drawn.
// Exit status 1 when no drawn window appears in time.
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0; // a window can vanish or change between our calls
}

long WindowPid(Display* d, Window w) {
    static const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// True when at least 1 % of the window's pixels differ from its first pixel; *read is set to when the
// server's copy of the window arrived (the content existed by then; the scan afterwards is ours, not the
// game's, and is left out of the figure).
bool HasContent(Display* d, Window w, Clock::time_point* read) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 8 || a.height < 8)
        return false;
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    *read = Clock::now();
    if (!img)
        return false;
    const unsigned long first = XGetPixel(img, 0, 0);
    long differ = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2)
            differ += XGetPixel(img, x, y) != first;
    XDestroyImage(img);
    return differ * 100 > (static_cast<long>(a.width / 2) * (a.height / 2));
}

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

int main(int argc, char** argv) {
    int arg = 1;
    double timeout = 20;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--timeout") == 0) {
        timeout = std::atof(argv[arg + 1]);
        arg += 2;
    }
    if (arg >= argc) {
        std::fprintf(stderr, "usage: first_frame [--timeout SECONDS] COMMAND [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const Clock::time_point t0 = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[arg], argv + arg);
        std::perror("first_frame: exec");
        _exit(127);
    }

    // With the DAMAGE extension the window is read back only after something drew into it: polling a
    // full-window XGetImage every millisecond would keep the X server busy while the game presents.
    int damageEvent = 0, damageError = 0;
    const bool haveDamage = XDamageQueryExtension(d, &damageEvent, &damageError);
    Damage damage = 0;
    bool damaged = false;
    Window win = 0;
    double mapped = -1, drawn = -1;
    while (Ms(t0, Clock::now()) < timeout * 1000) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "first_frame: %s exited before drawing\n", argv[arg]);
            return 1;
        }
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !win && !e.xmap.override_redirect &&
                WindowPid(d, e.xmap.window) == child) {
                win = e.xmap.window;
                mapped = Ms(t0, Clock::now());
                if (haveDamage)
                    damage = XDamageCreate(d, win, XDamageReportNonEmpty);
                damaged = true; // it may have drawn before we watched
            } else if (haveDamage && e.type == damageEvent + XDamageNotify) {
                damaged = true;
            }
        }
        Clock::time_point read;
        if (win && (damaged || !haveDamage)) {
            if (damage)
                XDamageSubtract(d, damage, None, None);
            damaged = false;
            if (HasContent(d, win, &read)) {
                drawn = Ms(t0, read);
                break;
            }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 1);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(d);
    if (drawn < 0) {
        std::fprintf(stderr, "first_frame: no drawn window within %.0f s\n", timeout);
        return 1;
    }
    std::printf("%.1f %.1f\n", mapped, drawn);
    return 0;
}
