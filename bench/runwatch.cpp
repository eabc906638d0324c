// Times the Run commands as a user sees them, from the outside: a key
// typed through the X server's test extension to the window showing the
// machine stopped, which is the moment the margin's arrow for the next
// statement (a green of its own, drawn only while the machine stands
// still) is on the screen. The program is started in a process group of
// its own and ended with it.
//
//   runwatch run PROGRAM [ARGS]
//       F5 to the stop shown: the program assembled and run to its end
//   runwatch pause|stop|close PROGRAM [ARGS]
//       F5, then for 1.3 seconds the run goes on (the arrow must stay
//       away; the repaints of the last second are counted, changes less
//       than 20 ms apart as one, a blink of the caret among them); then
//       Pause (F6), Stop (Shift+F5) or Exit (Ctrl+Q) to the stop shown, or
//       for close to the window gone from the screen, and also to the
//       process's exit
//   runwatch exec PROGRAM [ARGS]
//       a program without a window (the peer, vessa-run), from its start
//       to its exit, on the same clock
//
// Prints the milliseconds, then for pause, stop and close the repaints per
// second while running, and for close the milliseconds to the exit. Exit status: 0 when measured, 1 otherwise, 2 on wrong use.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "screenwatch.h"

namespace {

// The arrow's fill (RunCommands' CURRENT_ARROW): some pixels of it.
constexpr uint32_t kArrow = 0x28aa46;
constexpr int kArrowPixels = 10;
// The run goes on this long before the key; its repaints are counted in
// the last second of it, after what F5 itself changed on the screen.
constexpr double kRunningMs = 1300;
constexpr double kCountedMs = 1000;
// Damage reports closer than this belong to one repaint of the views.
constexpr double kOneRepaintMs = 20;

bool Exited(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

void End(pid_t child)
{
    kill(-child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (Exited(child))
            return;
        usleep(10000);
    }
    kill(-child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

bool ShowsArrow(ScreenWatch& watch, Window window)
{
    return watch.Take(window).valid && watch.CountInLast(kArrow) >= kArrowPixels;
}

// The moment the arrow is on the screen, or a negative one by the deadline.
double WaitForArrow(ScreenWatch& watch, Window window, double deadline)
{
    for (;;) {
        if (ShowsArrow(watch, window))
            return ScreenWatch::Now();
        if (watch.WaitForChange(deadline) == None && ScreenWatch::Now() >= deadline)
            return -1;
    }
}

bool WaitForPaint(ScreenWatch& watch, Window window, double deadline)
{
    while (!watch.Take(window).Painted()) {
        if (watch.WaitForChange(deadline) == None)
            return false;
    }
    return true;
}

int Exec(char** argv)
{
    const double start = ScreenWatch::Now();
    const pid_t child = Spawn(argv);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        std::fprintf(stderr, "runwatch: %s did not run\n", argv[0]);
        return 1;
    }
    std::printf("%.1f\n", ScreenWatch::Now() - start);
    return 0;
}

int Measure(ScreenWatch& watch, const std::string& mode, char** argv)
{
    const double start = ScreenWatch::Now();
    const pid_t child = Spawn(argv);
    const Window window = watch.WaitForMap(child, start + 20000);
    if (window == None) {
        End(child);
        std::fprintf(stderr, "runwatch: no window\n");
        return 1;
    }
    watch.Watch(window);
    if (!WaitForPaint(watch, window, start + 20000)) {
        End(child);
        std::fprintf(stderr, "runwatch: the window was never painted\n");
        return 1;
    }
    // Checking while typing and the first layout have settled.
    watch.Idle(1500);
    const double key = ScreenWatch::Now();
    watch.Key("F5");
    if (mode == "run") {
        const double at = WaitForArrow(watch, window, key + 60000);
        End(child);
        if (at < 0) {
            std::fprintf(stderr, "runwatch: the stop was never shown\n");
            return 1;
        }
        std::printf("%.1f\n", at - key);
        return 0;
    }

    // The run goes on: its pictures come and go, the arrow stays away.
    int changes = 0;
    double lastChange = -kOneRepaintMs;
    const double runningUntil = key + kRunningMs;
    for (double now = key; now < runningUntil; now = ScreenWatch::Now()) {
        if (watch.WaitForChange(runningUntil) != window)
            continue;
        const double at = ScreenWatch::Now();
        if (at >= runningUntil - kCountedMs) {
            changes += at - lastChange >= kOneRepaintMs;
            lastChange = at;
        }
        if (ShowsArrow(watch, window) && ScreenWatch::Now() > key + 300) {
            End(child);
            std::fprintf(stderr, "runwatch: the run stopped by itself\n");
            return 1;
        }
    }
    const double typed = ScreenWatch::Now();
    watch.Key(mode == "pause" ? "F6" : mode == "stop" ? "shift+F5" : "ctrl+q");
    double at = -1, exited = -1;
    if (mode == "close") {
        while (at < 0 && ScreenWatch::Now() < typed + 20000) {
            if (!watch.Viewable(window))
                at = ScreenWatch::Now();
            else
                usleep(500);
        }
        while (exited < 0 && ScreenWatch::Now() < typed + 20000) {
            if (Exited(child))
                exited = ScreenWatch::Now();
            else
                usleep(500);
        }
        if (exited < 0)
            End(child);
    } else {
        at = WaitForArrow(watch, window, typed + 20000);
        End(child);
    }
    if (at < 0) {
        std::fprintf(stderr, "runwatch: no answer in time\n");
        return 1;
    }
    std::printf("%.1f %.1f", at - typed, changes * 1000.0 / kCountedMs);
    if (mode == "close")
        std::printf(" %.1f", exited - typed);
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "exec")
        return Exec(argv + 2);
    if (mode != "run" && mode != "pause" && mode != "stop" && mode != "close") {
        std::fprintf(stderr, "usage: runwatch run|pause|stop|close|exec PROGRAM [ARGS]\n");
        return 2;
    }
    ScreenWatch watch;
    if (!watch.Ok()) {
        std::fprintf(stderr, "runwatch: %s\n", watch.Error().c_str());
        return 2;
    }
    return Measure(watch, mode, argv + 2);
}
