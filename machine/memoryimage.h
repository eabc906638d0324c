// A memory image: the words the memory holds at the start of a run. Plain
// text, one entry a line, hexadecimal, ";" starting a comment that runs to
// the line's end, blank lines allowed:
//     ADDR: WORD WORD ...
// puts the words at ADDR, ADDR+1, ...; a later entry overwrites an earlier
// one. An address or word beyond FFFF, words running past FFFF, an entry
// without words or any other text is refused with the file and line.
#ifndef VESSA_MEMORYIMAGE_H
#define VESSA_MEMORYIMAGE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "loaderror.h"

class MemoryImage {
public:
    static constexpr unsigned long long kMaxFileBytes = 16ull << 20;

    bool Load(const std::string& path, LoadError& error);
    bool Parse(std::string_view text, const std::string& fileName, LoadError& error);

    void Set(unsigned address, std::uint16_t word);

    // (address, word) in the order the file gave them; a later pair for the
    // same address wins when they are applied in order.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>>& Words() const { return words_; }

private:
    std::vector<std::pair<std::uint16_t, std::uint16_t>> words_;
};

#endif
