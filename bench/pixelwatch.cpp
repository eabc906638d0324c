// Times a program as its user sees it, from the outside and by the same
// means for any program: from its start, or from a key typed through the
// X server's test extension, to its pixels on the screen. The program is
// started in a process group of its own and ended with it.
//
//   pixelwatch start PROGRAM [ARGS]
//       from the start to the first paint of its window: every part of
//       the window drawn (an unpainted window is pure black here) and
//       some text in it, timed by the damage report that brings it (the
//       window is watched from its creation)
//   pixelwatch open TITLE PROGRAM [ARGS]
//       from the start to the window showing what it shows once its
//       title names TITLE (a file being opened) and the window settled:
//       the first picture that looks like the settled one
//   pixelwatch complete WORD ROUNDS PROGRAM [ARGS]
//       on a fresh line at the end of the text, each round types WORD but
//       its last letter, then times that letter to the first popup (the
//       completion list) painted on the screen as it settles
//   pixelwatch box KEY PROGRAM [ARGS]
//       once the window has settled, times KEY to another window of the
//       program (a message box) painted
//   pixelwatch settle KEY PROGRAM [ARGS]
//       once the window has settled, times KEY to the window showing what
//       it shows once it has settled again
//   pixelwatch fileopen PATH TITLE PROGRAM [ARGS]
//       File > Open: Ctrl+O, PATH typed into the dialog, and Return timed
//       to the main window showing the file as it settles, its title
//       naming TITLE
//
// Options before the mode: --empty takes a window without any text (an
// empty frame) as painted; --shot FILE writes what the measure ended on as
// a PPM image.
// Prints the milliseconds, one line per measure (per round for complete).
// Exit status: 0 when measured, 1 otherwise, 2 on wrong use.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "screenwatch.h"

namespace {

constexpr double kSettleMs = 1500;
constexpr double kPopupSettleMs = 250;
bool withText = true;
const char* shot = nullptr;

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

// Waits until the window is painted; the moment, or a negative one. A
// window watched since before it was mapped has nothing on the screen
// until its first change is reported: reading its pixels before that would
// only hold up the server while the program draws.
double WaitForPaint(ScreenWatch& watch, Window window, double deadline, bool changedFirst = false)
{
    if (changedFirst && watch.WaitForChange(deadline) == None)
        return -1;
    double at = ScreenWatch::Now();
    while (!watch.Take(window).Painted(withText)) {
        if (watch.WaitForChange(deadline) == None)
            return -1;
        at = ScreenWatch::Now();
    }
    if (shot != nullptr)
        watch.SaveLast(shot);
    return at;
}

// The window's pictures as they change until its title holds the text and
// it has settled; the moment of the first one that looks like the last.
double WaitForSettled(ScreenWatch& watch, Window window, const std::string& title, double from,
                      double deadline)
{
    std::vector<std::pair<double, Picture>> seen;
    seen.emplace_back(ScreenWatch::Now(), watch.Take(window));
    double settleBy = -1;
    while (settleBy < 0 || ScreenWatch::Now() < settleBy) {
        const double now = ScreenWatch::Now();
        if (now > deadline)
            return -1;
        if (settleBy < 0 && watch.Title(window).find(title) != std::string::npos)
            settleBy = now + kSettleMs;
        const Window changed = watch.WaitForChange(settleBy < 0 ? now + 50 : settleBy);
        if (changed == window)
            seen.emplace_back(ScreenWatch::Now(), watch.Take(window));
    }
    const Picture last = watch.Take(window);
    if (!last.Painted())
        return -1;
    if (shot != nullptr)
        watch.SaveLast(shot);
    for (const auto& [at, picture] : seen)
        if (at >= from && picture.LooksLike(last))
            return at;
    return ScreenWatch::Now();
}

// Waits until the popup shows what it shows once it has settled; the
// moment of the first picture that looks like that one. A window just
// mapped can show whatever lay under it, which looks painted but is not
// the popup's own drawing.
double WaitForPopup(ScreenWatch& watch, Window popup, double deadline)
{
    std::vector<std::pair<double, Picture>> seen;
    seen.emplace_back(ScreenWatch::Now(), watch.Take(popup));
    while (!seen.back().second.Painted(withText)) {
        if (watch.WaitForChange(deadline) == None)
            return -1;
        seen.emplace_back(ScreenWatch::Now(), watch.Take(popup));
    }
    const double settleBy = ScreenWatch::Now() + kPopupSettleMs;
    while (watch.WaitForChange(settleBy) == popup)
        seen.emplace_back(ScreenWatch::Now(), watch.Take(popup));
    const Picture last = watch.Take(popup);
    if (shot != nullptr)
        watch.SaveLast(shot);
    for (const auto& [at, picture] : seen)
        if (picture.Painted(withText) && picture.LooksLike(last))
            return at;
    return -1;
}

struct Started {
    pid_t pid = -1;
    Window window = None;
    double start = 0;
};

Started StartProgram(ScreenWatch& watch, char** argv, double timeoutMs)
{
    Started s;
    s.start = ScreenWatch::Now();
    s.pid = Spawn(argv);
    s.window = watch.WaitForMap(s.pid, s.start + timeoutMs);
    if (s.window != None)
        watch.Watch(s.window);
    return s;
}

// The same, with the window watched from its creation: its first paint
// is timed as it reaches the screen.
Started StartProgramWatched(ScreenWatch& watch, char** argv, double timeoutMs)
{
    Started s;
    s.start = ScreenWatch::Now();
    s.pid = Spawn(argv);
    s.window = watch.WaitForCreatedAndMapped(s.pid, s.start + timeoutMs);
    return s;
}

int Report(double ms)
{
    if (ms < 0) {
        std::fprintf(stderr, "pixelwatch: nothing shown in time\n");
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}

int Start(ScreenWatch& watch, char** argv)
{
    Started s = StartProgramWatched(watch, argv, 20000);
    double at = -1;
    if (s.window != None)
        at = WaitForPaint(watch, s.window, s.start + 20000, true);
    Stop(s.pid);
    return Report(at < 0 ? -1 : at - s.start);
}

int Open(ScreenWatch& watch, const std::string& title, char** argv)
{
    Started s = StartProgram(watch, argv, 20000);
    double at = -1;
    if (s.window != None)
        at = WaitForSettled(watch, s.window, title, s.start, s.start + 60000);
    Stop(s.pid);
    return Report(at < 0 ? -1 : at - s.start);
}

int Complete(ScreenWatch& watch, const std::string& word, int rounds, char** argv)
{
    Started s = StartProgram(watch, argv, 20000);
    int status = 0;
    if (s.window == None || WaitForPaint(watch, s.window, s.start + 20000) < 0)
        status = 1;
    watch.Idle(kSettleMs);
    for (int round = 0; round < rounds && status == 0; ++round) {
        watch.Key("ctrl+End");
        watch.Key("Return");
        watch.Type(word.substr(0, word.size() - 1));
        watch.Idle(400);
        const double key = ScreenWatch::Now();
        watch.Key(word.substr(word.size() - 1));
        const Window popup = watch.WaitForMap(0, key + 5000);
        double at = -1;
        if (popup != None) {
            watch.Watch(popup);
            at = WaitForPopup(watch, popup, key + 5000);
            watch.Unwatch(popup);
        }
        status = Report(at < 0 ? -1 : at - key);
        watch.Idle(300);
        watch.Key("Escape");
        watch.Idle(200);
        for (std::size_t i = 0; i <= word.size(); ++i)
            watch.Key("BackSpace");
        watch.Idle(300);
    }
    Stop(s.pid);
    return status;
}

// The key typed into a settled window; from it to another window of the
// program painted, or to the main window settled again.
int AfterKey(ScreenWatch& watch, const std::string& key, bool toBox, char** argv)
{
    Started s = StartProgram(watch, argv, 20000);
    double at = -1;
    if (s.window != None && WaitForPaint(watch, s.window, s.start + 20000) >= 0) {
        // Long enough for what runs by itself after a pause.
        watch.Idle(2 * kSettleMs);
        const double typed = ScreenWatch::Now();
        watch.Key(key);
        if (toBox) {
            const Window box = watch.WaitForMap(s.pid, typed + 20000);
            if (box != None) {
                watch.Watch(box);
                at = WaitForPaint(watch, box, typed + 20000);
            }
        } else {
            at = WaitForSettled(watch, s.window, "", typed, typed + 60000);
        }
        if (at >= 0)
            at -= typed;
    }
    Stop(s.pid);
    return Report(at);
}

int FileOpen(ScreenWatch& watch, const std::string& path, const std::string& title, char** argv)
{
    Started s = StartProgram(watch, argv, 20000);
    double at = -1;
    if (s.window != None && WaitForPaint(watch, s.window, s.start + 20000) >= 0) {
        watch.Idle(kSettleMs);
        watch.Key("ctrl+o");
        const Window dialog = watch.WaitForMap(s.pid, ScreenWatch::Now() + 10000);
        if (dialog != None) {
            watch.Watch(dialog);
            WaitForPaint(watch, dialog, ScreenWatch::Now() + 10000);
            watch.Idle(1000);
            // The location field takes a typed path.
            watch.Key("ctrl+l");
            watch.Type(path);
            watch.Idle(1000);
            const double key = ScreenWatch::Now();
            watch.Key("Return");
            at = WaitForSettled(watch, s.window, title, key, key + 60000);
            if (at >= 0)
                at -= key;
        }
    }
    Stop(s.pid);
    return Report(at);
}

} // namespace

int main(int argc, char** argv)
{
    for (bool option = true; option && argc > 1;) {
        option = false;
        if (std::strcmp(argv[1], "--empty") == 0) {
            withText = false;
            option = true;
            --argc, ++argv;
        } else if (std::strcmp(argv[1], "--shot") == 0 && argc > 2) {
            shot = argv[2];
            option = true;
            argc -= 2, argv += 2;
        }
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    ScreenWatch watch;
    if (!watch.Ok()) {
        std::fprintf(stderr, "pixelwatch: %s\n", watch.Error().c_str());
        return 2;
    }
    if (mode == "start" && argc > 2)
        return Start(watch, argv + 2);
    if (mode == "open" && argc > 3)
        return Open(watch, argv[2], argv + 3);
    if (mode == "complete" && argc > 4 && std::strlen(argv[2]) > 0)
        return Complete(watch, argv[2], std::atoi(argv[3]), argv + 4);
    if ((mode == "box" || mode == "settle") && argc > 3)
        return AfterKey(watch, argv[2], mode == "box", argv + 3);
    if (mode == "fileopen" && argc > 4)
        return FileOpen(watch, argv[2], argv[3], argv + 4);
    std::fprintf(stderr, "usage: pixelwatch start PROGRAM [ARGS] | open TITLE PROGRAM [ARGS] |\n"
                         "       complete WORD ROUNDS PROGRAM [ARGS] | box KEY PROGRAM [ARGS] |\n"
                         "       settle KEY PROGRAM [ARGS] | fileopen PATH TITLE PROGRAM [ARGS]\n");
    return 2;
}
