/*
 * Turns the X server's damage events into waits, window contents into block checksums, and key
 * names into XTest events. The constructor makes one shared-memory image as large as the screen;
 * Take() reshapes and fills it, and CountInLast() and SaveLast() read what the last Take() left
 * there. Waits go through NextEvent(), take absolute deadlines on the clock of Now(), and drop the
 * events they are not looking for. A window must be given to Watch() before WaitForChange() can
 * name it.
 */
#include "screenwatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// Side of a checksum block in pixels; a partial block at the right or bottom edge counts as a
// whole one.
constexpr int kBlock = 16;

// A window gone between an event and the look at it is no error.
int IgnoreErrors(Display*, XErrorEvent*)
{
    // Xlib's default handler would end the process; with this one a failed request shows only in
    // the result of the call that made it.
    return 0;
}

} // namespace

pid_t Spawn(char** argv)
{
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        // Set here and again in the parent: whichever runs first, the group exists before the
        // parent can signal it with kill(-child).
        setpgid(0, 0);
        // An ignored signal stays ignored across exec, so the default is put back for the program.
        signal(SIGINT, SIG_DFL);
        execvp(argv[0], argv);
        // The status shells use for a command that cannot be run. _exit() leaves the stdio buffers
        // copied from the parent unwritten.
        _exit(127);
    }
    setpgid(child, child);
    return child;
}

int Picture::Differences(const Picture& other) const
{
    // Pictures with different numbers of blocks count as wholly different: 1200 against 1000 gives
    // 1200.
    if (blocks.size() != other.blocks.size())
        return static_cast<int>(std::max(blocks.size(), other.blocks.size()));
    int count = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        count += blocks[i] != other.blocks[i];
    return count;
}

// One block in a hundred may differ, but at least 4: a 1280 by 800 window has 80 * 50 = 4000
// blocks and is allowed 40.
bool Picture::LooksLike(const Picture& other) const
{
    // A caret, a blinking cursor or a status field: a few blocks.
    return Differences(other) <= std::max<int>(4, static_cast<int>(blocks.size() / 100));
}

ScreenWatch::ScreenWatch()
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = "cannot open the display";
        return;
    }
    XSetErrorHandler(IgnoreErrors);
    int damageError = 0, ignored = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        error = "the display has no damage extension";
    else if (!XShmQueryExtension(display))
        error = "the display has no shared memory extension";
    else if (!XTestQueryExtension(display, &ignored, &ignored, &ignored, &ignored))
        error = "the display has no test extension";
    if (!error.empty())
        return;
    pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    netName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8 = XInternAtom(display, "UTF8_STRING", False);
    const int screen = DefaultScreen(display);
    // As large as the screen, so that the visible part of any window fits without a new segment.
    image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                            ZPixmap, nullptr, &shm, DisplayWidth(display, screen),
                            DisplayHeight(display, screen));
    // Take() and its readers go through the pixels as uint32_t.
    if (image == nullptr || image->bits_per_pixel != 32) {
        error = "the display is not a 32-bit true colour one";
        return;
    }
    shm.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    // Creation and mapping of the root's children are reported from here on; WaitForMap() and
    // WaitForCreatedAndMapped() depend on it.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // A round trip, so that the server has handled the attach before the segment is marked for
    // removal.
    XSync(display, False);
    // Marked for removal now: it goes when both sides have let it go.
    shmctl(shm.shmid, IPC_RMID, nullptr);
}

ScreenWatch::~ScreenWatch()
{
    if (display == nullptr)
        return;
    for (const Watched& w : watched)
        XDamageDestroy(display, w.damage);
    if (image != nullptr) {
        XShmDetach(display, &shm);
        // The pixels lie in the shared segment, not on the heap: they are cut loose from the image
        // here and let go by shmdt().
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(shm.shmaddr);
    }
    XCloseDisplay(display);
}

double ScreenWatch::Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// An event already queued is returned even when the deadline has passed; false means that the
// queue was empty and the time was up.
bool ScreenWatch::NextEvent(XEvent& event, double deadline)
{
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (XPending(display) == 0) {
        const double left = deadline - Now();
        if (left <= 0)
            return false;
        // Sleeps in short stretches and looks at the queue again after each. The 1 added rounds
        // up: 0.4 ms left would become a timeout of 0 and a busy loop, and so becomes 1.
        poll(&connection, 1, static_cast<int>(std::min(left, 50.0)) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

long ScreenWatch::OwnerOf(Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long owner = 0;
    // Xlib hands over 32-bit items as an array of long, even where long has 64 bits, hence the
    // cast. Without a usable mark the owner stays 0.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            == Success
        && data != nullptr && format == 32 && count == 1)
        owner = *reinterpret_cast<long*>(data);
    if (data != nullptr)
        XFree(data);
    return owner;
}

// Looks at the window itself, then depth first at up to three levels below it, since a window
// manager may have put the marked window inside a frame. pid must not be 0, which OwnerOf() gives
// for a window without a mark.
Window ScreenWatch::ClientOf(Window window, long pid, int depth)
{
    if (OwnerOf(window) == pid)
        return window;
    if (depth >= 3)
        return None;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &n) == 0)
        return None;
    Window found = None;
    for (unsigned int i = 0; i < n && found == None; ++i)
        found = ClientOf(children[i], pid, depth + 1);
    if (children != nullptr)
        XFree(children);
    return found;
}

Window ScreenWatch::WaitForMap(long pid, double deadline)
{
    XEvent event;
    while (NextEvent(event, deadline)) {
        if (event.type != MapNotify)
            continue;
        // Handled before ClientOf(), where 0 would match any unmarked window.
        if (pid == 0) {
            if (event.xmap.override_redirect)
                return event.xmap.window;
            continue;
        }
        const Window client = ClientOf(event.xmap.window, pid);
        if (client != None)
            return client;
    }
    return None;
}

Window ScreenWatch::WaitForCreatedAndMapped(long pid, double deadline)
{
    // Every top-level window of the process: a toolkit also makes some
    // that are never mapped (a client leader).
    std::vector<Window> candidates;
    // Called at a window's creation and again when its mark changes, so it takes a window only
    // once and only when the mark is the process's.
    const auto consider = [&](Window window) {
        if (std::find(candidates.begin(), candidates.end(), window) != candidates.end()
            || OwnerOf(window) != pid)
            return;
        candidates.push_back(window);
        Watch(window);
    };
    XEvent event;
    Window mapped = None;
    while (mapped == None && NextEvent(event, deadline)) {
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)
            && !event.xcreatewindow.override_redirect) {
            const Window window = event.xcreatewindow.window;
            // Its mark may come after its creation; asked for first, so
            // that a mark set meanwhile is read below.
            XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
            consider(window);
        } else if (event.type == PropertyNotify && event.xproperty.atom == pidAtom) {
            consider(event.xproperty.window);
        } else if (event.type == MapNotify
                   && std::find(candidates.begin(), candidates.end(), event.xmap.window)
                          != candidates.end()) {
            // The window's own StructureNotifyMask brings this event even when it is mapped inside
            // a frame.
            mapped = event.xmap.window;
        } else if (event.type == damageEvent + XDamageNotify) {
            // Drawn while unmapped: nothing on the screen yet; reported
            // again at the next change.
            XDamageSubtract(display, reinterpret_cast<XDamageNotifyEvent&>(event).damage, None,
                            None);
        }
    }
    // After a deadline mapped is None, so all the candidates are let go.
    for (const Window window : candidates)
        if (window != mapped)
            Unwatch(window);
    return mapped;
}

void ScreenWatch::Watch(Window window)
{
    // Reports only when the damage goes from empty to not empty: whoever reads a report must
    // subtract it, or the window is not reported again.
    watched.push_back({window, XDamageCreate(display, window, XDamageReportNonEmpty)});
    // Once this returns the server keeps the damage, so later changes are not missed.
    XSync(display, False);
}

void ScreenWatch::Unwatch(Window window)
{
    for (auto it = watched.begin(); it != watched.end(); ++it) {
        if (it->window == window) {
            XDamageDestroy(display, it->damage);
            watched.erase(it);
            // The erase has made the iterator invalid, so the loop must not go on.
            return;
        }
    }
}

// The damage is subtracted before the caller looks at the pixels, so a change during that look
// brings a new report instead of being lost.
Window ScreenWatch::WaitForChange(double deadline)
{
    XEvent event;
    while (NextEvent(event, deadline)) {
        if (event.type != damageEvent + XDamageNotify)
            continue;
        const auto& notice = reinterpret_cast<const XDamageNotifyEvent&>(event);
        // Reported again only once it changes after this.
        XDamageSubtract(display, notice.damage, None, None);
        // A report queued before Unwatch() matches no entry here, and the wait goes on.
        for (const Watched& w : watched)
            if (w.damage == notice.damage)
                return w.window;
    }
    return None;
}

// On an early return the picture is not valid and the shared image may still hold an older one, so
// check valid before using CountInLast() or SaveLast().
Picture ScreenWatch::Take(Window window)
{
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return picture;
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    // Only what is on the screen can be read.
    const int screenW = DisplayWidth(display, DefaultScreen(display));
    const int screenH = DisplayHeight(display, DefaultScreen(display));
    // left and top are what the screen's edges cut off. A window 500 wide at x = -30 on a screen
    // 1920 wide gives left = 30 and width = min(500, 1950) - 30 = 470.
    const int left = std::max(0, -x), top = std::max(0, -y);
    const int width = std::min(attributes.width, screenW - x) - left;
    const int height = std::min(attributes.height, screenH - y) - top;
    if (width <= 0 || height <= 0)
        return picture;
    // The image is reshaped to rows without padding. It stays within the segment, as the clipped
    // size never exceeds the screen's.
    image->width = width;
    image->height = height;
    image->bytes_per_line = width * 4;
    if (!XShmGetImage(display, window, image, left, top, AllPlanes))
        return picture;
    // Rounded up: 470 pixels make (470 + 15) / 16 = 30 blocks.
    const int across = (width + kBlock - 1) / kBlock;
    const int down = (height + kBlock - 1) / kBlock;
    picture.blocks.assign(static_cast<std::size_t>(across) * down, 2166136261u);
    std::vector<int> lit(picture.blocks.size(), 0);
    for (int row = 0; row < height; ++row) {
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(image->data + row * image->bytes_per_line);
        // No pixel to the left yet, so a row's first pixel is never counted as an edge.
        int before = -1;
        for (int col = 0; col < width; ++col) {
            // The top byte carries no colour and must not alter the checksum.
            const uint32_t p = pixels[col] & 0xffffff;
            const std::size_t block = static_cast<std::size_t>(row / kBlock) * across + col / kBlock;
            // Multiplying after each xor makes the checksum depend on the order of the pixels, not
            // just on which colours occur.
            picture.blocks[block] = (picture.blocks[block] ^ p) * 16777619u;
            lit[block] |= p != 0;
            const int r = p >> 16, g = (p >> 8) & 0xff, b = p & 0xff;
            // Weighted brightness from 0 to 255. Black beside white is a step of 255 and counts as
            // an edge; grey 128 beside grey 192 is a step of 64 and does not.
            const int brightness = (r * 3 + g * 6 + b) / 10;
            picture.edgePixels += before >= 0 && std::abs(brightness - before) > 80;
            before = brightness;
        }
    }
    picture.unpaintedBlocks = static_cast<int>(std::count(lit.begin(), lit.end(), 0));
    picture.valid = true;
    return picture;
}

bool ScreenWatch::SaveLast(const std::string& path) const
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int row = 0; row < image->height; ++row) {
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(image->data + row * image->bytes_per_line);
        for (int col = 0; col < image->width; ++col) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixels[col] >> 16),
                                          static_cast<unsigned char>(pixels[col] >> 8),
                                          static_cast<unsigned char>(pixels[col])};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    // Buffered bytes may be written only now, so a full disk can show up here.
    return std::fclose(out) == 0;
}

// Compares without the top byte, so rgb must have its own top byte clear to match anything.
int ScreenWatch::CountInLast(uint32_t rgb) const
{
    int count = 0;
    for (int row = 0; row < image->height; ++row) {
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(image->data + row * image->bytes_per_line);
        for (int col = 0; col < image->width; ++col)
            count += (pixels[col] & 0xffffff) == rgb;
    }
    return count;
}

// False also for a window already destroyed, as the query then fails; a wait for a window to go
// ends either way.
bool ScreenWatch::Viewable(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::string ScreenWatch::Title(Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 32-bit units, so up to 4096 bytes are read, while count is in bytes.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data)
            == Success
        && data != nullptr)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return title;
}

void ScreenWatch::KeyCode(const std::string& name, bool press)
{
    KeySym sym = XStringToKeysym(name.c_str());
    // XStringToKeysym() knows "slash" but not "/"; for a printable Latin-1 character the keysym
    // equals its code.
    if (sym == NoSymbol && name.size() == 1)
        sym = static_cast<unsigned char>(name[0]);
    // The method hides Xlib's type of the same name, hence the leading colons.
    const ::KeyCode code = XKeysymToKeycode(display, sym);
    // A character on the shifted level of its key is typed with Shift.
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != sym;
    const ::KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    // Shift goes down before the key and up after it: "A" differs from the "a" on its key's first
    // level and so needs it.
    if (press && shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, press, CurrentTime);
    if (!press && shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
}

void ScreenWatch::Key(const std::string& combination)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The search starts one past the part's first character, so a plus sign can be a key itself:
    // "ctrl++" gives "ctrl" and "+".
    for (std::size_t plus; (plus = combination.find('+', from + 1)) != std::string::npos; from = plus + 1)
        parts.push_back(combination.substr(from, plus - from));
    parts.push_back(combination.substr(from));
    const char* modifiers[][2] = {{"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"}};
    for (std::string& part : parts)
        for (const auto& m : modifiers)
            if (part == m[0])
                part = m[1];
    for (const std::string& part : parts)
        KeyCode(part, true);
    // Released in reverse, so that the modifiers are still held when the key itself comes up.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        KeyCode(*it, false);
    XFlush(display);
}

// Each character makes a combination of its own, so a plus sign in the text is typed, not taken as
// a separator.
void ScreenWatch::Type(const std::string& text)
{
    for (char c : text)
        Key(c == ' ' ? std::string("space") : std::string(1, c));
}

void ScreenWatch::Idle(double ms)
{
    const double until = Now() + ms;
    XEvent event;
    // Damage is subtracted here too, or a watched window that changed meanwhile would stay silent
    // in WaitForChange().
    while (NextEvent(event, until))
        if (event.type == damageEvent + XDamageNotify)
            XDamageSubtract(display, reinterpret_cast<XDamageNotifyEvent&>(event).damage, None, None);
}
