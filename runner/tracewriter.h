// --trace: one line for each microinstruction carried out,
//     CYCLE ADDR LINE  CHANGES   (see StepText)
// the cycle from 1, the address in hexadecimal, the source line ("-" when
// unknown), and each part of the state it changed with its new value
// (r3=002A, mem[0010]=0007, uflag=1, push 0008, pop 0008), then "-> ADDR"
// when it does not go on to the next address.
#ifndef VESSA_RUN_TRACEWRITER_H
#define VESSA_RUN_TRACEWRITER_H

#include <cstdio>
#include <string>

#include "loadedprogram.h"
#include "steprecord.h"

class TraceWriter : public StepObserver {
public:
    TraceWriter(std::FILE* stream, const LoadedProgram& program) : stream_(stream), program_(program) {}

    void OnStep(const StepRecord& record) override;
    // A line of its own before each test case's trace.
    void Heading(const std::string& text);
    // Whether a line could not be written; the run is then asked to stop.
    bool Failed() const { return failed_; }
    // The system's error of that write.
    int Error() const { return error_; }

private:
    void Put(const char* text, std::size_t length);

    std::FILE* stream_;
    const LoadedProgram& program_;
    bool failed_ = false;
    int error_ = 0;
};

#endif
