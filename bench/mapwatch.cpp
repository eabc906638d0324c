// Starts a program and prints the milliseconds until its first window is
// on the screen, then ends the program with its whole process group.
//
// The moment is the X server's own: the watcher listens for windows being
// mapped on the root window, so it neither polls nor takes the processor
// from the program it measures (a polling loop of short-lived X clients
// does both, and on a machine with few cores that weighs on the measure).
// Under a window manager the window shown is the frame the manager maps
// around the program's window; it counts once the program's window,
// marked with the program's process id, is inside it.
//
// Usage: mapwatch [--timeout seconds] program [arguments]
// Exit status: 0 when the window came, 1 otherwise.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The process id a window carries, or 0.
long WindowPid(Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            == Success
        && data != nullptr && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data != nullptr)
        XFree(data);
    return pid;
}

// Whether the window or one of its descendants belongs to the process.
bool HoldsWindowOf(Display* display, Window window, Atom pidAtom, long pid, int depth = 0)
{
    if (WindowPid(display, window, pidAtom) == pid)
        return true;
    if (depth >= 3)
        return false;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = HoldsWindowOf(display, children[i], pidAtom, pid, depth + 1);
    if (children != nullptr)
        XFree(children);
    return found;
}

// A window gone between the event and the look at it is no error.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

void Stop(pid_t child)
{
    kill(-child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    double timeoutMs = 20000;
    if (argc > 2 && strcmp(argv[1], "--timeout") == 0) {
        timeoutMs = atof(argv[2]) * 1000;
        first = 3;
    }
    if (first >= argc) {
        fprintf(stderr, "usage: mapwatch [--timeout seconds] program [arguments]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        // Only the measure is printed on standard output.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        setpgid(0, 0);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    setpgid(child, child);

    double shown = -1;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    bool ended = false;
    while (shown < 0 && !ended && Now() - start < timeoutMs) {
        if (XPending(display) == 0) {
            poll(&connection, 1, 50);
            // A program that ends without a window is not waited for.
            int status = 0;
            ended = waitpid(child, &status, WNOHANG) == child;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        const double at = Now();
        if (HoldsWindowOf(display, event.xmap.window, pidAtom, child))
            shown = at;
    }
    if (!ended)
        Stop(child);
    XCloseDisplay(display);
    if (shown < 0) {
        fprintf(stderr, "mapwatch: no window from %s\n", argv[first]);
        return 1;
    }
    printf("%.0f\n", shown - start);
    return 0;
}
