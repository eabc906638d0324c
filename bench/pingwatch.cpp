/*
 * Keeps the unanswered pings in a map from stamp to send time, which a worker thread fills as it
 * sends and empties as answers arrive. The map and the span's figures are shared with the caller's
 * thread under one mutex. The X connection has no lock: the constructor finishes with it before
 * the thread starts, and the destructor closes it only after the join.
 */
#include "pingwatch.h"

#include <algorithm>
#include <ctime>

#include <poll.h>

#include <X11/Xlib.h>

namespace {

const double kEveryMs = 10;

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

} // namespace

PingWatch::PingWatch(unsigned long target) : window(target)
{
    Display* x = XOpenDisplay(nullptr);
    if (!x)
        return;
    display = x;
    root = DefaultRootWindow(x);
    protocols = XInternAtom(x, "WM_PROTOCOLS", False);
    ping = XInternAtom(x, "_NET_WM_PING", False);
    // The answer is sent to the root window, to those who listen there.
    XSelectInput(x, root, SubstructureNotifyMask);
    XFlush(x);
    thread = std::thread([this] { Run(); });
}

PingWatch::~PingWatch()
{
    stop = true;
    if (thread.joinable())
        thread.join();
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}

void PingWatch::Reset()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Pings still out belong to the old span: with stamps 7 and 8 unanswered the span starts at 9,
    // and their late answers are erased uncounted.
    spanStart = sent.empty() ? spanStart : sent.rbegin()->first + 1;
    longest = 0;
    answered = 0;
}

double PingWatch::Longest() const
{
    std::lock_guard<std::mutex> lock(mutex);
    double worst = longest;
    const double now = Now();
    for (const auto& [stamp, at] : sent)
        if (stamp >= spanStart)
            worst = std::max(worst, now - at);
    return worst;
}

int PingWatch::Answered() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return answered;
}

void PingWatch::Send(long stamp)
{
    Display* x = static_cast<Display*>(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
}

void PingWatch::Run()
{
    Display* x = static_cast<Display*>(display);
    long stamp = 1;
    double next = Now();
    while (!stop) {
        if (Now() >= next) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                sent[stamp] = Now();
            }
            Send(stamp++);
            // Steps from the due time, not from now, so a late turn does not shift the schedule.
            next += kEveryMs;
        }
        pollfd fd{ConnectionNumber(x), POLLIN, 0};
        // Clamped at zero because poll takes a negative timeout as waiting without end.
        poll(&fd, 1, std::max(0, static_cast<int>(next - Now())));
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            // The root window can bring other clients' messages too, so protocol, ping atom and
            // target must all match.
            if (event.type != ClientMessage || event.xclient.message_type != protocols
                || static_cast<unsigned long>(event.xclient.data.l[0]) != ping
                || static_cast<unsigned long>(event.xclient.data.l[2]) != window)
                continue;
            std::lock_guard<std::mutex> lock(mutex);
            const auto it = sent.find(event.xclient.data.l[1]);
            if (it == sent.end())
                continue;
            if (it->first >= spanStart) {
                longest = std::max(longest, Now() - it->second);
                ++answered;
            }
            sent.erase(it);
        }
    }
}
