// The instruction map: which microaddress `jmap` goes to for each
// operation code of the instruction register. Plain text, one entry a line,
// hexadecimal, ";" starting a comment, blank lines allowed:
//     OPCODE ADDR
// An operation code beyond FF, an address beyond FFF (the control store's
// last) or any other text is refused with the file and line; a later entry
// for the same code replaces the earlier one. A code without an entry has
// none: `jmap` on it is a fault.
#ifndef VESSA_INSTRUCTIONMAP_H
#define VESSA_INSTRUCTIONMAP_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "loaderror.h"

class InstructionMap {
public:
    static constexpr unsigned kCodes = 256;
    static constexpr std::uint16_t kNoEntry = 0xFFFF;
    static constexpr unsigned long long kMaxFileBytes = 1ull << 20;

    bool Load(const std::string& path, LoadError& error);
    bool Parse(std::string_view text, const std::string& fileName, LoadError& error);

    void Set(unsigned code, unsigned address) { targets_[code & 0xFF] = static_cast<std::uint16_t>(address & 0xFFF); }
    void Clear() { targets_.fill(kNoEntry); }

    // The microaddress for code, or kNoEntry.
    std::uint16_t Target(unsigned code) const { return code < kCodes ? targets_[code] : kNoEntry; }

private:
    std::array<std::uint16_t, kCodes> targets_ = [] {
        std::array<std::uint16_t, kCodes> none{};
        none.fill(kNoEntry);
        return none;
    }();
};

#endif
