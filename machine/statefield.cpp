/*
 * Connects the names users write with members of MachineState. Named turns text into a kind and,
 * for a register, an index; Get and Set then switch on that kind to reach the member, and Name
 * turns it back into text. Maximum gives the width that Set cuts values to.
 */
#include "statefield.h"

#include <cctype>

namespace {

// One fixed name and its kind. Registers have no entry in the table, as their names are worked out
// from the index.
struct NamedKind {
    const char* name;
    StateField::Kind kind;
};

// Untranslated: the names users write, as the assembler's language has them.
const NamedKind kNames[] = {
    {"q", StateField::Kind::q},         {"mar", StateField::Kind::mar},
    {"ir", StateField::Kind::ir},       {"uflag", StateField::Kind::uflag},
    {"mflag", StateField::Kind::mflag}, {"counter", StateField::Kind::counter},
    {"pc", StateField::Kind::pc},
};

// The cast to unsigned char matters: a plain char may be negative for bytes above 7F, which
// std::tolower does not accept.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

// Tries the fixed names first, then the register pattern. "R12" is lowered and gives register 12;
// "r07" fails on its leading zero and "r64" on the range, while "r0" passes because the zero rule
// looks at three-character names only.
std::optional<StateField> StateField::Named(std::string_view text)
{
    const std::string name = Lower(text);
    for (const NamedKind& named : kNames)
        if (name == named.name)
            return StateField(named.kind, 0);
    // r0 to r63, without leading zeros.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'r' || (name.size() == 3 && name[1] == '0'))
        return std::nullopt;
    unsigned number = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
        number = number * 10 + static_cast<unsigned>(name[i] - '0');
    }
    if (number >= MachineState::kRegisters)
        return std::nullopt;
    return StateField(Kind::reg, number);
}

std::optional<StateField> StateField::Settable(std::string_view name)
{
    const auto field = Named(name);
    if (field && field->kind() == Kind::pc)
        return std::nullopt;
    return field;
}

// Each result is all ones in binary, which lets Set use it as a mask.
unsigned StateField::Maximum() const
{
    switch (kind_) {
    case Kind::uflag:
    case Kind::mflag:
        return 0xF;
    case Kind::pc:
        return 0xFFF;
    default:
        return 0xFFFF;
    }
}

unsigned StateField::Get(const MachineState& state) const
{
    switch (kind_) {
    // index_ is within the array because the constructor is private and Named refuses numbers from
    // 64 up.
    case Kind::reg: return state.registers[index_];
    case Kind::q: return state.q;
    case Kind::mar: return state.mar;
    case Kind::ir: return state.ir;
    case Kind::uflag: return state.uflag;
    case Kind::mflag: return state.mflag;
    case Kind::counter: return state.counter;
    case Kind::pc: return state.pc;
    }
    return 0;
}

void StateField::Set(MachineState& state, unsigned value) const
{
    // Bits beyond the field's width are dropped, not refused: 1F written to uflag stores F.
    const auto word = static_cast<std::uint16_t>(value & Maximum());
    switch (kind_) {
    case Kind::reg: state.registers[index_] = word; break;
    case Kind::q: state.q = word; break;
    case Kind::mar: state.mar = word; break;
    case Kind::ir: state.ir = word; break;
    case Kind::uflag: state.uflag = static_cast<std::uint8_t>(word); break;
    case Kind::mflag: state.mflag = static_cast<std::uint8_t>(word); break;
    case Kind::counter: state.counter = word; break;
    case Kind::pc: state.pc = word; break;
    }
}

std::string StateField::Name() const
{
    if (kind_ == Kind::reg)
        return "r" + std::to_string(index_);
    // The table covers each kind but reg, so this finds the name, and Named would turn it back
    // into the same field.
    for (const NamedKind& named : kNames)
        if (named.kind == kind_)
            return named.name;
    return "";
}
