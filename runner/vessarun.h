// The vessa-run program: reads its command line, loads the program (a
// .mic file, or a source assembled by tarnic), the memory image and the
// instruction map, runs it once or runs the cases of a test file, and
// reports. Main answers the exit code.
#ifndef VESSA_RUN_VESSARUN_H
#define VESSA_RUN_VESSARUN_H

#include <csignal>
#include <string>

#include "commandline.h"
#include "instructionmap.h"
#include "loadedprogram.h"
#include "memoryimage.h"

class VessaRun {
public:
    static constexpr int kHalted = 0;
    static constexpr int kUsage = 1;
    static constexpr int kUnreadable = 2;
    static constexpr int kUnwritable = 3;
    static constexpr int kTestFailed = 6;
    static constexpr int kReaderGone = 128 + SIGPIPE;

    int Main(int argc, char* argv[]);

private:
    // Each answers 0 when it succeeded, else the exit code.
    int LoadProgram();
    int LoadMicFile();
    int AssembleSource();
    int LoadData();
    int RunOnce();
    int RunTests();
    // Whether output is the same file as the program or another input.
    bool ReplacesAnInput(const std::string& output) const;
    // Writes out standard output; kUnwritable if it could not be written,
    // kReaderGone if its reader went away.
    int Finish(int code);
    // The exit code of an output that failed with the system's error; said
    // with format, unless it was a reader that went away.
    int Unwritable(const char* format, int error);

    RunOptions options_;
    LoadedProgram program_;
    MemoryImage memory_;
    InstructionMap map_;
};

#endif
