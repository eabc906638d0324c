/*
 * Gives the stop and fault enumerators their fixed report names. The switches have no default, so
 * a compiler that warns about unhandled enumerators can point out a new one without a name; the
 * return after each covers values outside the enumeration.
 */
#include "stop.h"

const char* StopKindName(StopKind kind)
{
    switch (kind) {
    case StopKind::halt: return "halt";
    // Shorter than the enumerator's own name, so the two cannot be derived from each other.
    case StopKind::breakpoint: return "break";
    case StopKind::cycleLimit: return "cycle-limit";
    case StopKind::fault: return "fault";
    case StopKind::interrupted: return "interrupted";
    }
    return "";
}

const char* FaultFieldName(Fault::Field field)
{
    switch (field) {
    case Fault::Field::none: return "";
    case Fault::Field::seq: return "seq";
    case Fault::Field::y: return "y";
    case Fault::Field::shift: return "shift";
    case Fault::Field::flag: return "flag";
    // Keeps its capital, unlike the hyphenated names of the fault kinds.
    case Fault::Field::aluDst: return "aluDst";
    }
    return "";
}

const char* FaultKindName(Fault::Kind kind)
{
    switch (kind) {
    case Fault::Kind::none: return "";
    case Fault::Kind::emptyAddress: return "empty-address";
    case Fault::Kind::addressOutOfRange: return "address-out-of-range";
    case Fault::Kind::stackFull: return "stack-full";
    case Fault::Kind::stackEmpty: return "stack-empty";
    case Fault::Kind::noMapEntry: return "no-map-entry";
    case Fault::Kind::notSimulated: return "not-simulated";
    }
    return "";
}
