// What the benchmarks that drive the real main window share: the toolkit
// started as the application starts it, a main window on the screen with
// a source loaded, and the clocks and statistics they print.
#ifndef KESTREL_BENCH_BENCHWINDOW_H
#define KESTREL_BENCH_BENCHWINDOW_H

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MainFrame;
class Stc;
class wxEventLoop;
class wxEventLoopActivator;

using BenchClock = std::chrono::steady_clock;

double Ms(BenchClock::time_point from);
// Processor time of this process (and of its reaped children, when asked),
// in ms: the work done, whatever else the machine is busy with meanwhile.
double CpuMs(bool withChildren);
double Median(std::vector<double> values);
// The largest value, 0 for none.
double Worst(const std::vector<double>& values);
// Runs the loop that is active (the main one, or a dialog's) until done,
// or for at most timeoutMs.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
// Runs the active loop for ms.
void Settle(int ms);
// Handles every pending event and the idle processing they cause.
void Pump();

struct Cost {
    double wall;
    double cpu;
};

// Types keys as the control receives them from the keyboard, each followed
// by the idle processing and painting it causes; the cost of one key.
Cost TypeKeys(Stc* editor, const std::string& keys, bool withChildren);

// Typing in blocks with a feature on and off in turn, so that both see the
// same machine load: block(on) types one block and returns its cost per
// key. Prints the cost of a keystroke each way and their ratio against
// the target (none when 0), and returns the ratio of the work.
double CompareKeystrokes(const char* feature, int rounds, double target,
                         const std::function<Cost(bool on)>& block);

class BenchWindow {
public:
    // Starts the toolkit and shows a main window, running the assembler
    // given (or the one it finds), with the text of the file at sourcePath
    // in its editor.
    BenchWindow(char** argv, const char* sourcePath, const char* assembler = nullptr);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // Whether the toolkit started and the window is up.
    bool Started() const { return frame != nullptr; }
    MainFrame* Frame() const { return frame; }
    Stc* Editor() const;
    void SetCheckWhileTyping(bool on);

private:
    // An active loop of our own, so that waiting for a check blocks in it
    // instead of spinning.
    std::unique_ptr<wxEventLoop> loop;
    std::unique_ptr<wxEventLoopActivator> activator;
    MainFrame* frame = nullptr;
};

#endif
