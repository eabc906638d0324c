/*
 * Turns a Stop into words and into an exit code. Sentence joins the stop's name, its place from
 * LoadedProgram::Where and the cycle count, and adds FaultReason for a fault alone. ExitCode
 * depends only on the kind of stop, except for an interruption, where the signal counts too.
 */
#include "stopdescription.h"

#include "translation.h"

std::string StopDescription::FaultReason(const Fault& fault)
{
    switch (fault.kind) {
    case Fault::Kind::none:
        break;
    case Fault::Kind::emptyAddress:
        return _("there is no microinstruction at this address");
    case Fault::Kind::addressOutOfRange:
        return Format(_("the next address %X lies beyond the control store (FFF)"), fault.target);
    case Fault::Kind::stackFull:
        return _("call with the subroutine stack full");
    case Fault::Kind::stackEmpty:
        return _("return with the subroutine stack empty");
    case Fault::Kind::noMapEntry:
        return Format(_("jmap: the instruction map has no entry for operation code %02X"), fault.code);
    case Fault::Kind::notSimulated:
        // The one reason that needs two members of the fault, the field's name and the value found
        // in it.
        return Format(_("not simulated: %s = %u, a value the assembler never writes"),
                      FaultFieldName(fault.field), fault.value);
    }
    return "";
}

std::string StopDescription::Sentence(const Stop& stop, std::uint64_t cycles, const LoadedProgram& program)
{
    const std::string where = program.Where(stop.address);
    // Without a known source line the address stands alone, with no empty brackets.
    const std::string place = where.empty() ? Format("%04X", stop.address)
                                            : Format("%04X (%s)", stop.address, where.c_str());
    // TRANSLATORS: the first %s is the stop's name (halt, break, cycle-limit,
    // fault, interrupted), which stays in English; the second its address
    // and source line.
    std::string sentence = Format(ngettext("%s at %s after %llu cycle", "%s at %s after %llu cycles",
                                           static_cast<unsigned long>(cycles)),
                                  StopKindName(stop.kind), place.c_str(), static_cast<unsigned long long>(cycles));
    // Added after the translated sentence, so the translators' format needs no variant for faults.
    if (stop.kind == StopKind::fault)
        sentence += ": " + FaultReason(stop.fault);
    return sentence;
}

int StopDescription::ExitCode(const Stop& stop, int signal)
{
    switch (stop.kind) {
    case StopKind::halt: return 0;
    case StopKind::cycleLimit: return 4;
    case StopKind::fault: return 5;
    case StopKind::breakpoint: return 7;
    // SIGTERM, 15, gives 143. A run ended by Interrupt::RequestStop has signal 0 and gets 130, as
    // for Ctrl+C.
    case StopKind::interrupted: return 128 + (signal > 0 ? signal : 2);
    }
    return 0;
}
