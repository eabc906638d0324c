// Watches windows on the X server from a connection of its own, as a user
// looks at the screen: when a window is mapped, when its pixels change and
// what they are, and types keys as the keyboard does (XTest). A program
// under measure is neither asked nor interrupted: the watcher learns of
// each change from the server's damage reports, so it takes no processor
// while nothing happens.
#ifndef KESTREL_BENCH_SCREENWATCH_H
#define KESTREL_BENCH_SCREENWATCH_H

#include <cstdint>
#include <sys/types.h>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

// A window's pixels as far as they are on the screen, in blocks of 16 by
// 16: a checksum per block, and what tells a painted window from one the
// program has not drawn yet (on this server, unpainted means pure black).
// Starts argv in a process group of its own, its standard output sent to
// /dev/null so that only the measures are printed.
pid_t Spawn(char** argv);

struct Picture {
    std::vector<uint32_t> blocks;
    int unpaintedBlocks = 0;  // blocks of nothing but pure black
    int edgePixels = 0;       // sharp steps in brightness, as text has
    bool valid = false;

    // Something drawn in every block, and some text among it unless the
    // window is meant to be empty.
    bool Painted(bool withText = true) const
    {
        return valid && unpaintedBlocks == 0 && (!withText || edgePixels >= 40);
    }
    // Blocks that differ from another picture of the same window.
    int Differences(const Picture& other) const;
    // The same as another, but for a caret or a short status text.
    bool LooksLike(const Picture& other) const;
};

class ScreenWatch {
public:
    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Whether the display and its damage, shared memory and test
    // extensions are there; Error() says what is missing otherwise.
    bool Ok() const { return display != nullptr && error.empty(); }
    const std::string& Error() const { return error; }

    // Milliseconds on a monotonic clock.
    static double Now();

    // The first window mapped from now on that belongs to the process (a
    // top-level window marked with its id, or a frame holding one), or any
    // override-redirect window (a popup) when pid is 0; None by deadline.
    Window WaitForMap(long pid, double deadline);
    // The same for a program started after the call, but found from the
    // creation of its top-level windows, and the one mapped already
    // watched: its first paint is reported as it comes, instead of after
    // the round trips that find a window inside its frame, which the
    // server answers only once it has drawn what the program sent.
    Window WaitForCreatedAndMapped(long pid, double deadline);
    // Starts reporting the window's changes to WaitForChange.
    void Watch(Window window);
    void Unwatch(Window window);
    // Waits until a watched window's pixels change or the deadline passes;
    // the window changed, or None.
    Window WaitForChange(double deadline);
    // The window's pixels as on the screen now.
    Picture Take(Window window);
    // Writes the pixels of the last picture taken as a PPM image, for a
    // look at what a measure ended on.
    bool SaveLast(const std::string& path) const;
    // How many pixels of the last picture taken have exactly this colour
    // (0xRRGGBB): a mark the program draws in a colour of its own.
    int CountInLast(uint32_t rgb) const;
    // Whether the window is mapped and on the screen.
    bool Viewable(Window window);
    // The window's title, as the window manager shows it.
    std::string Title(Window window);

    // Keys as typed: a keysym name ("Return", "ctrl+o", "a") or each
    // character of a text.
    void Key(const std::string& combination);
    void Type(const std::string& text);
    // Lets the screen settle: handles (and forgets) events for a while.
    void Idle(double ms);

private:
    struct Watched {
        Window window;
        Damage damage;
    };
    bool NextEvent(XEvent& event, double deadline);
    Window ClientOf(Window window, long pid, int depth = 0);
    long OwnerOf(Window window);
    void KeyCode(const std::string& name, bool press);

    Display* display = nullptr;
    std::string error;
    int damageEvent = 0;
    Atom pidAtom = None, netName = None, utf8 = None;
    std::vector<Watched> watched;
    XShmSegmentInfo shm{};
    XImage* image = nullptr;
};

#endif
