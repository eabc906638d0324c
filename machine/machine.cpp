/*
 * Carries out predecoded microinstructions and keeps what is needed to stop, trace and undo them.
 * The constructor bounds the settings and decodes the whole control store; Run brings edited state
 * into range and picks one of four RunLoop instances, and Step is a Run of one cycle. RunLoop
 * works on local copies of the scalar registers, and each pass goes from fetch through sequencer
 * faults, ALU and journal entry to the writes and the trace record. Its stops leave through done,
 * which stores the locals and the journal position back, so that StepBack finds them in agreement.
 */
#include "machine.h"

#include <algorithm>

#include "decoded.h"
#include "journal.h"

namespace {

constexpr unsigned kStoreSize = ControlStore::kSize;
// How many microinstructions run between two looks at the stop request;
// fewer when each is traced, as a trace line takes far longer.
constexpr std::uint64_t kChunk = 1 << 16;
constexpr std::uint64_t kTracedChunk = 1 << 8;

using D = Machine::Decoded;

// Sets what every fault has; the caller adds target, code or field and value where the kind needs
// them.
Stop FaultStop(std::uint16_t address, Fault::Kind kind)
{
    Stop stop;
    stop.kind = StopKind::fault;
    stop.address = address;
    stop.fault.kind = kind;
    return stop;
}

// The parts of the state a trace compares before and after.
struct Snapshot {
    unsigned reg, regIndex, q, mar, ir, memory, uflag, mflag, counter, depth;
};

// Appends at record.count, which the caller must have set to 0; a part written with the value it
// already had leaves no change.
void AddChange(StepRecord& record, StateChange::Part part, unsigned index, unsigned before, unsigned after)
{
    if (before != after)
        record.changes[record.count++] = {part, index, before, after};
}

}  // namespace

Machine::Machine(const ControlStore& store, const MachineSettings& settings)
    : settings_(settings), program_(new Decoded[kStoreSize]), breakpoints_(kStoreSize, false)
{
    // RunLoop indexes and shifts by these without checking again. A capacity within kMaxStackDepth
    // keeps a push inside the array, and a field shift of at most 12 keeps a 4-bit field within
    // the 16-bit ir (12 + 4 = 16).
    settings_.stackCapacity = std::min(settings_.stackCapacity, MachineState::kMaxStackDepth);
    settings_.opcodeBits = std::min(settings_.opcodeBits, 8u);
    settings_.opcodeShift = std::min(settings_.opcodeShift, 15u);
    settings_.fieldAShift = std::min(settings_.fieldAShift, 12u);
    settings_.fieldBShift = std::min(settings_.fieldBShift, 12u);
    for (unsigned address = 0; address < kStoreSize; ++address)
        program_[address] = Decoded::From(store.At(address), address);
    Reset();
}

Machine::~Machine() = default;

void Machine::Reset()
{
    state_ = MachineState{};
    state_.pc = settings_.startAddress;
    cycles_ = 0;
    if (journal_)
        journal_->Clear();
}

MachineState& Machine::EditState()
{
    // The journal is emptied at this call, not at the write, so after a run the reference has to
    // be asked for again before editing.
    if (journal_)
        journal_->Clear();
    return state_;
}

void Machine::LoadMemory(const MemoryImage& image)
{
    MachineState& state = EditState();
    for (const auto& [address, word] : image.Words())
        state.memory[address] = word;
}

void Machine::SetBreakpoint(unsigned address, bool on)
{
    if (address >= kStoreSize)
        return;
    // Kept twice: breakpoints_ answers HasBreakpoint, the bit in slow is what RunLoop tests. The
    // other bits of slow must survive both changes.
    breakpoints_[address] = on;
    if (on)
        program_[address].slow |= Decoded::kBreakpoint;
    else
        program_[address].slow &= static_cast<std::uint8_t>(~Decoded::kBreakpoint);
}

bool Machine::HasBreakpoint(unsigned address) const
{
    return address < kStoreSize && breakpoints_[address];
}

void Machine::ClearBreakpoints()
{
    for (unsigned address = 0; address < kStoreSize; ++address)
        SetBreakpoint(address, false);
}

void Machine::EnableJournal(bool on, std::size_t maxSteps)
{
    if (!on)
        journal_.reset();
    else if (!journal_ || journal_->Capacity() != maxSteps)
        journal_ = std::make_unique<Journal>(maxSteps);
}

std::size_t Machine::JournalDepth() const
{
    return journal_ ? journal_->Depth() : 0;
}

std::size_t Machine::StepBack(std::size_t count)
{
    if (!journal_)
        return 0;
    // Asking for 10 with 3 entries undoes 3. Pop hands entries out newest first, the order Undo
    // needs.
    const std::size_t undo = std::min(count, journal_->Depth());
    for (std::size_t i = 0; i < undo; ++i) {
        Journal::Undo(journal_->Pop(), state_);
        --cycles_;
    }
    return undo;
}

std::optional<Stop> Machine::Step(StepObserver* observer)
{
    RunLimits one;
    one.maxCycles = 1;
    one.passBreakpointAtStart = true;
    const Stop stop = Run(one, observer);
    // The limit of one is noticed only after the microinstruction has ended without a halt or a
    // fault, so this stop means that it simply ran.
    if (stop.kind == StopKind::cycleLimit)
        return std::nullopt;
    return stop;
}

Stop Machine::Run(const RunLimits& limits, StepObserver* observer)
{
    // The state may have been edited into values the loop relies on not
    // seeing: keep every index in its array.
    if (state_.pc >= kStoreSize) {
        Stop stop = FaultStop(state_.pc, Fault::Kind::addressOutOfRange);
        stop.fault.target = state_.pc;
        return stop;
    }
    state_.uflag &= 0xF;
    state_.mflag &= 0xF;
    state_.stackDepth = std::min<std::uint16_t>(state_.stackDepth, MachineState::kMaxStackDepth);
    // Journal and observer are template arguments, so a plain run carries no test for either
    // inside the loop.
    const bool journal = journal_ != nullptr;
    const bool skipFirstBreakpoint = limits.passBreakpointAtStart;
    if (journal && observer)
        return RunLoop<true, true>(limits.maxCycles, limits.stopRequest, skipFirstBreakpoint, observer);
    if (journal)
        return RunLoop<true, false>(limits.maxCycles, limits.stopRequest, skipFirstBreakpoint, nullptr);
    if (observer)
        return RunLoop<false, true>(limits.maxCycles, limits.stopRequest, skipFirstBreakpoint, observer);
    return RunLoop<false, false>(limits.maxCycles, limits.stopRequest, skipFirstBreakpoint, nullptr);
}

template <bool kJournal, bool kObserve>
Stop Machine::RunLoop(std::uint64_t maxCycles, const std::atomic<bool>* stopRequest, bool skipFirstBreakpoint,
                      StepObserver* observer)
{
    const Decoded* const program = program_.get();
    std::uint16_t* const regs = state_.registers.data();
    std::uint16_t* const memory = state_.memory.data();
    std::uint16_t* const stack = state_.stack.data();
    Journal* const journal = journal_.get();
    Journal::Entry* const journalEntries = kJournal ? journal->Entries() : nullptr;
    const std::size_t journalCapacity = kJournal ? journal->Capacity() : 0;
    std::size_t journalHead = kJournal ? journal->Head() : 0;
    std::size_t journalCount = kJournal ? journal->Depth() : 0;
    const unsigned capacity = settings_.stackCapacity;
    const unsigned opcodeShift = settings_.opcodeShift;
    // 8 bits give (1 << 8) - 1 = 0xFF; 0 bits give a mask of 0, so every jmap looks up code 0.
    const unsigned opcodeMask = (1u << settings_.opcodeBits) - 1;
    const unsigned aShift = settings_.fieldAShift;
    const unsigned bShift = settings_.fieldBShift;

    // The scalar registers live in locals while the loop runs: written
    // through the state, every store to the memory array (the same type)
    // would make the compiler read them all again.
    unsigned q = state_.q, mar = state_.mar, ir = state_.ir, uflag = state_.uflag, mflag = state_.mflag,
             pc = state_.pc, counter = state_.counter, depth = state_.stackDepth;
    std::uint64_t cycles = cycles_;
    // False for the first microinstruction at most: it is set to true once that one is past the
    // checks, so a loop coming back to the same address stops there.
    bool breakpointsHonoured = !skipFirstBreakpoint;
    Stop stop;
    std::uint64_t remaining = maxCycles;

    // The outer loop looks at the stop request and the limit, the inner one runs a chunk without
    // either. An untraced limit of 100000 runs as 65536 and then 34464.
    for (;;) {
        if (stopRequest && stopRequest->load(std::memory_order_relaxed)) {
            stop.kind = StopKind::interrupted;
            stop.address = static_cast<std::uint16_t>(pc);
            goto done;
        }
        // Tested before the first chunk too, so a limit of 0 runs nothing.
        if (remaining == 0) {
            stop.kind = StopKind::cycleLimit;
            stop.address = static_cast<std::uint16_t>(pc);
            goto done;
        }
        const std::uint64_t chunk = std::min(remaining, kObserve ? kTracedChunk : kChunk);
        for (std::uint64_t left = chunk; left != 0; --left) {
            const Decoded& e = program[pc];
            // One test covers all the rare cases. A breakpoint comes before the faults, and one
            // that is passed still falls through to them.
            if (__builtin_expect(e.slow != 0, 0)) {
                if ((e.slow & Decoded::kBreakpoint) && breakpointsHonoured) {
                    stop.kind = StopKind::breakpoint;
                    stop.address = static_cast<std::uint16_t>(pc);
                    goto done;
                }
                if (e.slow & Decoded::kEmpty) {
                    stop = FaultStop(static_cast<std::uint16_t>(pc), Fault::Kind::emptyAddress);
                    goto done;
                }
                if (e.slow & Decoded::kNotSimulated) {
                    stop = FaultStop(static_cast<std::uint16_t>(pc), Fault::Kind::notSimulated);
                    stop.fault.field = static_cast<Fault::Field>(e.faultField);
                    stop.fault.value = e.faultValue;
                    goto done;
                }
            }
            breakpointsHonoured = true;

            // Register addresses and the values read, all from the state
            // as the microinstruction finds it.
            const unsigned a = e.regA | ((ir >> aShift) & e.irMaskA);
            const unsigned b = e.regB | ((ir >> bShift) & e.irMaskB);
            const unsigned portA = regs[a];
            const unsigned portB = regs[b];
            const unsigned memoryWord = memory[mar];
            // Operands are chosen by AND masks instead of branches: a source whose mask is 0
            // contributes nothing.
            const unsigned d = (memoryWord & e.dFromMemory) | (e.constant & e.dFromConstant)
                | (uflag & e.dFromUflag) | (mflag & e.dFromMflag);
            const unsigned r = (portA & e.rFromA) | (d & e.rFromD);
            const unsigned s = (q & e.sFromQ) | (portB & e.sFromB) | (portA & e.sFromA);

            // The sequencer first: a fault must come before any write.
            const bool holds = (e.conditionMask >> (e.conditionOnM ? mflag : uflag)) & 1;
            // holds uses the four flag bits as a bit number: flags 0101 look at bit 5 of
            // conditionMask. The new values stay in locals until no fault can come any more.
            unsigned next = e.next;
            unsigned newCounter = counter;
            unsigned newDepth = depth;
            switch (e.sequence) {
            case D::kContinue:
                break;
            case D::kJump:
                if (holds)
                    next = e.constant;
                break;
            case D::kCall:
                if (holds) {
                    if (depth >= capacity) {
                        stop = FaultStop(static_cast<std::uint16_t>(pc), Fault::Kind::stackFull);
                        goto done;
                    }
                    // The return address is checked here because the range check below sees only
                    // the address jumped to.
                    if (e.next >= kStoreSize) {
                        stop = FaultStop(static_cast<std::uint16_t>(pc), Fault::Kind::addressOutOfRange);
                        stop.fault.target = e.next;
                        goto done;
                    }
                    newDepth = depth + 1;
                    next = e.constant;
                }
                break;
            case D::kReturn:
                if (holds) {
                    if (depth == 0) {
                        stop = FaultStop(static_cast<std::uint16_t>(pc), Fault::Kind::stackEmpty);
                        goto done;
                    }
                    // depth counts the entries in use, so with depth 3 the top is stack[2].
                    newDepth = depth - 1;
                    next = stack[newDepth];
                }
                break;
            case D::kLoop:
                // Tests before counting down: a counter of 2 jumps twice and falls through the
                // third time, so a body ending in this loop runs three times.
                if (counter != 0) {
                    newCounter = counter - 1;
                    next = e.constant;
                }
                break;
            case D::kLoadCount:
                newCounter = e.constant;
                break;
            case D::kMap: {
                const unsigned code = (ir >> opcodeShift) & opcodeMask;
                next = map_.Target(code);
                // Must come before the range check below, which would report kNoEntry (0xFFFF) as
                // an address out of range.
                if (next == InstructionMap::kNoEntry) {
                    stop = FaultStop(static_cast<std::uint16_t>(pc), Fault::Kind::noMapEntry);
                    stop.fault.code = code;
                    goto done;
                }
                break;
            }
            default:  // kToZero
                next = 0;
                break;
            }
            // The last place a fault can arise; the journal entry and the writes all come after
            // it.
            if (__builtin_expect(next >= kStoreSize, 0)) {
                stop = FaultStop(static_cast<std::uint16_t>(pc), Fault::Kind::addressOutOfRange);
                stop.fault.target = next;
                goto done;
            }

            // The ALU: the three additions share one adder, their inverted
            // operand chosen by the function; 3-7 leave C and V at 0.
            const unsigned rIn = r ^ e.rInvert;
            // Subtraction is addition of the inverted operand plus a carry: 5 - 3 is 5 + 0xFFFC +
            // 1 = 0x10002, so the result is 2 and the carry out is 1.
            const unsigned sIn = s ^ e.sInvert;
            const unsigned sum = rIn + sIn + e.carry;
            // Each logic mask stands for one pair of input bits: AND needs logic11 alone,
            // exclusive OR needs logic01 and logic10.
            const unsigned notR = ~r & 0xFFFF, notS = ~s & 0xFFFF;
            const unsigned logic = (e.logic00 & notR & notS) | (e.logic01 & notR & s) | (e.logic10 & r & notS)
                | (e.logic11 & r & s);
            // The sum can reach bit 16; the arithmetic mask cuts it to the word.
            const unsigned result = (sum & e.arithmetic) | logic;
            const unsigned carryOverflow =
                ((((rIn ^ sum) & (sIn ^ sum)) >> 15 & 1) << 2 | (sum >> 16 & 1) << 3) & e.arithmetic;
            // Bit 0 is zero, bit 1 the sign, bit 2 overflow, bit 3 carry. 0x7FFF + 1 = 0x8000 sets
            // sign and overflow: 0110.
            const unsigned aluFlags = (result == 0) | (result >> 15) << 1 | carryOverflow;

            Snapshot before{};
            if constexpr (kObserve)
                before = {portB, b, q, mar, ir, memoryWord, uflag, mflag, counter, depth};
            if constexpr (kJournal) {
                // Filled before the writes, as Undo needs the old values. A full ring overwrites
                // its oldest entry while the count stays at the capacity. The packing must match
                // Undo: pc 0x123 with uflag 5 becomes 0x5123.
                Journal::Entry& entry = journalEntries[journalHead];
                journalHead = journalHead + 1 == journalCapacity ? 0 : journalHead + 1;
                journalCount += journalCount < journalCapacity;
                entry.pcAndUflag = static_cast<std::uint16_t>(pc | uflag << 12);
                entry.reg = static_cast<std::uint16_t>(portB);
                entry.regAndMflag = static_cast<std::uint16_t>(b | mflag << 6);
                entry.q = static_cast<std::uint16_t>(q);
                entry.mar = static_cast<std::uint16_t>(mar);
                entry.ir = static_cast<std::uint16_t>(ir);
                entry.memory = static_cast<std::uint16_t>(memoryWord);
                entry.counter = static_cast<std::uint16_t>(counter);
                entry.stackDepth = static_cast<std::uint16_t>(depth);
                // At the greatest depth there is no slot to save; slot 0 is a filler that Undo
                // does not write back.
                entry.stackSlot = stack[depth < MachineState::kMaxStackDepth ? depth : 0];
            }

            // Every write, together. The writes are branches, not masks:
            // most microinstructions write little, and an unconditional
            // store would tie each step to the one before through memory.
            if (e.writeF | e.writeRight | e.writeLeft)
                regs[b] = static_cast<std::uint16_t>((result & e.writeF)
                                                     | (((result >> 1) | (result & e.signKeep)) & e.writeRight)
                                                     | ((result << 1) & e.writeLeft));
            // q and mar take the result unshifted, also when the register gets it shifted.
            if (e.writeQ)
                q = result;
            // Has to precede the load of mar, since the store goes to the old address. ir below
            // gets memoryWord, read before this store.
            if (e.storeF | e.storeConstant)
                memory[mar] = static_cast<std::uint16_t>((result & e.storeF) | (e.constant & e.storeConstant));
            if (e.loadIr)
                ir = memoryWord;
            if (e.loadMar)
                mar = result;
            if (e.uflagFromAlu | e.uflagFromBus | e.mflagFromAlu | e.mflagFromBus) {
                // The masks work bit by bit, and bits that neither source loads are kept. ALU
                // flags 0110 under an ALU mask of 0011, with uflag 1000 and no bus bits, give
                // 1010.
                const unsigned fromBus = (result & e.busFromF) | (e.constant & e.busFromConstant);
                uflag = (aluFlags & e.uflagFromAlu) | (fromBus & e.uflagFromBus)
                    | (uflag & ~(e.uflagFromAlu | e.uflagFromBus) & 0xF);
                mflag = (aluFlags & e.mflagFromAlu) | (fromBus & e.mflagFromBus)
                    | (mflag & ~(e.mflagFromAlu | e.mflagFromBus) & 0xF);
            }
            // Pushes at the old depth, so it must run before depth changes.
            if (newDepth > depth)
                stack[depth] = static_cast<std::uint16_t>(e.next);
            depth = newDepth;
            counter = newCounter;
            const unsigned address = pc;
            pc = next;
            ++cycles;

            if constexpr (kObserve) {
                StepRecord record;
                // cycles is already counted up, so the first microinstruction after a reset is
                // cycle 1.
                record.cycle = cycles;
                record.address = static_cast<std::uint16_t>(address);
                record.next = static_cast<std::uint16_t>(next);
                record.count = 0;
                AddChange(record, StateChange::Part::reg, before.regIndex, before.reg, regs[b]);
                AddChange(record, StateChange::Part::q, 0, before.q, q);
                AddChange(record, StateChange::Part::mar, 0, before.mar, mar);
                AddChange(record, StateChange::Part::ir, 0, before.ir, ir);
                // Compared at the old mar: mar itself may have changed by now.
                AddChange(record, StateChange::Part::memory, before.mar, before.memory, memory[before.mar]);
                AddChange(record, StateChange::Part::uflag, 0, before.uflag, uflag);
                AddChange(record, StateChange::Part::mflag, 0, before.mflag, mflag);
                AddChange(record, StateChange::Part::counter, 0, before.counter, counter);
                // Bypasses AddChange, which would drop a push or pop of the value 0 as no change.
                // The index is the depth after the operation.
                if (depth > before.depth)
                    record.changes[record.count++] = {StateChange::Part::push, depth, 0, stack[depth - 1]};
                else if (depth < before.depth)
                    record.changes[record.count++] = {StateChange::Part::pop, depth, stack[depth], 0};
                // During this call registers, memory and stack in state_ are current, but pc, q,
                // the flags and the other scalars still have their values from before the run.
                observer->OnStep(record);
            }

            // pc already points at the next microinstruction, so another Run goes on behind the
            // halt, while the stop names the halting address.
            if (e.halt) {
                stop.kind = StopKind::halt;
                stop.address = static_cast<std::uint16_t>(address);
                goto done;
            }
        }
        // Reached only after a full chunk; the other stops leave the loop and need no count.
        remaining -= chunk;
    }

// A fault arrives with the locals as its microinstruction found them, so pc stays on the faulting
// address and cycles does not count it.
done:
    if constexpr (kJournal)
        journal->SetPosition(journalHead, journalCount);
    state_.q = static_cast<std::uint16_t>(q);
    state_.mar = static_cast<std::uint16_t>(mar);
    state_.ir = static_cast<std::uint16_t>(ir);
    state_.uflag = static_cast<std::uint8_t>(uflag);
    state_.mflag = static_cast<std::uint8_t>(mflag);
    state_.pc = static_cast<std::uint16_t>(pc);
    state_.counter = static_cast<std::uint16_t>(counter);
    state_.stackDepth = static_cast<std::uint16_t>(depth);
    cycles_ = cycles;
    return stop;
}
