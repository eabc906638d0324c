// What the status bar says when a run stops: why, where (address and source
// line) and after how many microinstructions.
#ifndef KESTREL_STOPMESSAGE_H
#define KESTREL_STOPMESSAGE_H

#include <cstdint>

#include <wx/string.h>

#include "debug/runsession.h"

class StopMessage {
public:
    // line is the source line of the address the stop names, 0 for none;
    // cycles the machine's count since the start.
    static wxString Describe(const RunSession::Result& result, int line, std::uint64_t cycles,
                             std::uint64_t maxCycles);
    // "0007 (line 18)", or "0007" without a line.
    static wxString Where(unsigned address, int line);

private:
    static wxString FaultText(const Fault& fault);
};

#endif
