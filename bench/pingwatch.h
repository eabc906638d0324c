// Measures how long a program's window thread is held, from outside it:
// a thread of its own, on a connection of its own to the X server, sends
// the window manager's ping (_NET_WM_PING) to a top-level window every
// 10 ms, and times each answer, which the toolkit gives from its main
// loop. The longest round trip is the longest the window could not react.
#ifndef KESTREL_BENCH_PINGWATCH_H
#define KESTREL_BENCH_PINGWATCH_H

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

class PingWatch {
public:
    explicit PingWatch(unsigned long window);
    ~PingWatch();
    PingWatch(const PingWatch&) = delete;
    PingWatch& operator=(const PingWatch&) = delete;

    bool IsOk() const { return display != nullptr; }
    // Starts a new span of measure.
    void Reset();
    // The longest round trip, in ms, of the pings sent in the span, a
    // ping still unanswered counting by its age; and how many answered.
    double Longest() const;
    int Answered() const;

private:
    void Run();
    void Send(long stamp);

    void* display = nullptr;  // Display*, kept out of this header
    unsigned long window;
    unsigned long root = 0;
    unsigned long protocols = 0;
    unsigned long ping = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::map<long, double> sent;  // stamp to the time it was sent, unanswered
    long spanStart = 0;           // first stamp of the span
    double longest = 0;
    int answered = 0;
};

#endif
