/*
 * Builds the sentence for the end of a run in the user's language. Describe picks it by the kind
 * of stop, with Where giving the place and FaultText the reason of a fault.
 */
#include "debug/stopmessage.h"

#include <wx/intl.h>

namespace {
wxString Count(std::uint64_t count)
{
    // The cast fits the argument to %llu whatever type the platform uses for 64 bits. Passing the
    // count on as text lets the translated sentences use a plain %s.
    return wxString::Format("%llu", static_cast<unsigned long long>(count));
}
}

wxString StopMessage::Where(unsigned address, int line)
{
    // At least four digits: address 7 becomes "0007".
    const wxString hex = wxString::Format("%04X", address);
    if (line <= 0)
        return hex;
    return wxString::Format(_("%s (line %d)"), hex, line);
}

wxString StopMessage::Describe(const RunSession::Result& result, int line, std::uint64_t cycles,
                               std::uint64_t maxCycles)
{
    const Stop& stop = result.stop;
    const wxString where = Where(stop.address, line);
    // Tested before the kind, which says nothing when the command got where it meant to. The
    // address is still taken from the stop.
    if (result.reached)
        return wxString::Format(_("Stopped before %s after %s cycles"), where, Count(cycles));
    switch (stop.kind) {
    case StopKind::halt:
        return wxString::Format(_("Halted by the halt bit at %s after %s cycles"), where, Count(cycles));
    case StopKind::breakpoint:
        return wxString::Format(_("Stopped at the breakpoint before %s after %s cycles"), where,
                                Count(cycles));
    case StopKind::cycleLimit:
        // Shows the limit rather than the cycles since the start, which may be higher after
        // several commands.
        return wxString::Format(_("Stopped at the cycle limit (%s cycles) before %s"), Count(maxCycles),
                                where);
    case StopKind::interrupted:
        return wxString::Format(_("Paused before %s after %s cycles"), where, Count(cycles));
    case StopKind::fault:
        return wxString::Format(_("Fault at %s: %s"), where, FaultText(stop.fault));
    }
    // Reached for a kind without a case above: the place alone is shown.
    return where;
}

wxString StopMessage::FaultText(const Fault& fault)
{
    // Each kind reads only the details that belong to it: target, code, or field and value. No
    // fault gives an empty text.
    switch (fault.kind) {
    case Fault::Kind::emptyAddress: return _("no microinstruction is assembled at this address");
    case Fault::Kind::addressOutOfRange:
        return wxString::Format(_("the next address %X lies beyond the last one, 0FFF"), fault.target);
    case Fault::Kind::stackFull: return _("a call with the subroutine stack full");
    case Fault::Kind::stackEmpty: return _("a return with the subroutine stack empty");
    case Fault::Kind::noMapEntry:
        return wxString::Format(_("jmap: the instruction map has no entry for operation code %02X"),
                                fault.code);
    case Fault::Kind::notSimulated:
        return wxString::Format(_("the field %s holds %u, a value the assembler never writes"),
                                FaultFieldName(fault.field), fault.value);
    case Fault::Kind::none: break;
    }
    return wxString();
}
