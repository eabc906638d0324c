/*
 * Writes a stopped run as JSON by appending formatted pieces to one string. Object opens the
 * brace, takes the leading members from StopMembers, adds the machine's state and closes the
 * object. Numbers are decimal, except in the memory keys.
 */
#include "statejson.h"

#include "jsontext.h"
#include "textformat.h"

namespace {

const auto Format = TextFormat::Printf;

}  // namespace

std::string StateJson::StopMembers(const Stop& stop, std::uint64_t cycles, const ControlStore& store)
{
    // Presence is checked before At because a stop can be about an empty address. The 0 used then
    // is written as null below.
    const int line = store.IsPresent(stop.address) ? store.At(stop.address).firstLine : 0;
    // The pointer from std::to_string stays valid because the temporary string lives until the
    // whole statement ends. cycles is cast because %llu needs exactly that type, which
    // std::uint64_t need not be.
    std::string json = Format("\"stop\": %s, \"address\": %u, \"line\": %s, \"cycles\": %llu",
                              JsonText::String(StopKindName(stop.kind)).c_str(), stop.address,
                              line > 0 ? std::to_string(line).c_str() : "null",
                              static_cast<unsigned long long>(cycles));
    if (stop.kind == StopKind::fault) {
        const Fault& fault = stop.fault;
        json += Format(", \"fault\": {\"kind\": %s", JsonText::String(FaultKindName(fault.kind)).c_str());
        // At most one of these three tests holds, and other kinds add nothing: a full stack gives
        // just {"kind": "stack-full"}.
        if (fault.kind == Fault::Kind::notSimulated)
            json += Format(", \"field\": %s, \"value\": %u", JsonText::String(FaultFieldName(fault.field)).c_str(),
                           fault.value);
        if (fault.kind == Fault::Kind::addressOutOfRange)
            json += Format(", \"target\": %u", fault.target);
        if (fault.kind == Fault::Kind::noMapEntry)
            json += Format(", \"code\": %u", fault.code);
        json += "}";
    }
    return json;
}

std::string StateJson::Object(const Stop& stop, std::uint64_t cycles, const MachineState& state,
                              const ControlStore& store)
{
    std::string json = "{" + StopMembers(stop, cycles, store);
    json += Format(", \"pc\": %u, \"registers\": [", state.pc);
    for (unsigned r = 0; r < MachineState::kRegisters; ++r)
        json += Format(r == 0 ? "%u" : ", %u", state.registers[r]);
    json += Format("], \"q\": %u, \"mar\": %u, \"ir\": %u, \"uflag\": %u, \"mflag\": %u, \"counter\": %u, \"stack\": [",
                   state.q, state.mar, state.ir, state.uflag, state.mflag, state.counter);
    // Runs from the oldest entry up and stops at the depth, so an empty stack gives [].
    for (unsigned i = 0; i < state.stackDepth; ++i)
        json += Format(i == 0 ? "%u" : ", %u", state.stack[i]);
    json += "], \"memory\": {";
    // The address cannot tell whether a comma is due, since zero words are skipped. With only 0010
    // holding 7, the result is {"0010": 7}.
    bool first = true;
    for (unsigned address = 0; address < MachineState::kMemoryWords; ++address) {
        if (state.memory[address] == 0)
            continue;
        json += Format("%s\"%04X\": %u", first ? "" : ", ", address, state.memory[address]);
        first = false;
    }
    // The first brace closes memory, the second the whole object.
    return json + "}}\n";
}
