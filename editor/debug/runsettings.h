// How a document's microprogram is started: the memory image and the
// instruction map (by default NAME.mem and NAME.map beside the source), the
// starting values of registers, the start address, the stack's depth and
// the cycle limit. The numbers mean what vessa-run's options mean and take
// the same forms: decimal, negative decimal for a register, or 0x hex.
#ifndef KESTREL_RUNSETTINGS_H
#define KESTREL_RUNSETTINGS_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "runbounds.h"
#include "statefield.h"

struct RunSettings {
    wxString memoryFile;  // empty: NAME.mem beside the source, when it is there
    wxString mapFile;     // empty: NAME.map
    // As typed: "r1=7, q=0x10", items apart by commas or spaces.
    wxString startValues;
    unsigned startAddress = 0;
    unsigned stackDepth = RunBounds::kDefaultStackDepth;
    std::uint64_t maxCycles = RunBounds::kDefaultMaxCycles;

    bool operator==(const RunSettings& other) const;
    bool operator!=(const RunSettings& other) const { return !(*this == other); }
    bool IsDefault() const { return *this == RunSettings(); }

    // The starting values in text; on a wrong item false, with the reason
    // in the user's language.
    static bool ParseValues(const wxString& text, std::vector<StartValue>& values, wxString& error);
    // A number within [minimum, maximum], decimal or 0x hexadecimal.
    static bool ParseNumber(const wxString& text, long long minimum, long long maximum, long long& value);
    // NAME.<extension> beside the source; empty for a document never saved.
    static wxString Beside(const wxString& source, const wxString& extension);
    // The file a run reads: the chosen one, else the one beside the source
    // when there is something of that name (a folder there is an error to
    // report, not a file to pass over); empty for none.
    static wxString FileToRead(const wxString& chosen, const wxString& source, const wxString& extension);
};

#endif
