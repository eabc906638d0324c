// Opens a FIFO for writing after a while and closes it again, so that a
// reader stuck in open() gets free. A test of code that must not wait on a
// FIFO then fails instead of hanging.
#ifndef KESTREL_TESTS_FIFOUNBLOCKER_H
#define KESTREL_TESTS_FIFOUNBLOCKER_H

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

class FifoUnblocker {
public:
    explicit FifoUnblocker(const std::string& path, int afterMs = 3000)
        : worker([this, path, afterMs] {
              const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(afterMs);
              while (!done && std::chrono::steady_clock::now() < until)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              // Non-blocking: succeeds only while somebody waits to read.
              const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) {
                  rescued = true;
                  close(fd);
              }
          })
    {
    }
    ~FifoUnblocker() { Rescued(); }
    // Whether a reader was found waiting.
    bool Rescued()
    {
        done = true;
        if (worker.joinable())
            worker.join();
        return rescued;
    }

private:
    std::atomic<bool> done{false};
    std::atomic<bool> rescued{false};
    std::thread worker;
};

#endif
