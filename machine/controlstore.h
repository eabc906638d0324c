// The control store as a .mic file gives it: 4,096 addresses, each empty
// or holding a 48-bit control word and a 16-bit constant, and, when the
// assembler's listing is read too, the source lines of the statement that
// produced it.
//
// A .mic line is "AAAA WWWWWWWWWWWWCCCC" (address, control word, constant,
// hexadecimal, either case), ending in LF or CR LF. Lines are taken in
// order: a later line for the same address replaces the earlier one and
// leaves a note. Anything else, an address beyond 4095, a file that is not
// a regular file or one larger than kMaxFileBytes is refused with the
// file and line. The listing has one line per .mic line, in the same
// order and with the same address, word and constant: a listing left over
// from an older assembly is refused rather than shown against the wrong
// lines. An address takes the lines of its last .mic line.
#ifndef VESSA_CONTROLSTORE_H
#define VESSA_CONTROLSTORE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loaderror.h"

class ControlStore {
public:
    static constexpr unsigned kSize = 4096;
    static constexpr unsigned long long kMaxFileBytes = 64ull << 20;
    static constexpr std::size_t kMaxNotes = 100;

    struct Entry {
        bool present = false;
        std::uint64_t word = 0;  // the 48-bit control word
        unsigned constant = 0;   // the 16-bit constant field
        int firstLine = 0;       // source lines from the listing, 0 without one
        int lastLine = 0;
        int micLine = 0;         // the .mic line that gave it
    };

    // Reads the .mic file at micPath and, when listingPath is not empty, the
    // listing. On failure answers false with error filled and the store as
    // it was.
    bool Load(const std::string& micPath, const std::string& listingPath, LoadError& error);

    // The same from texts already read; fileName is what errors name.
    bool ParseMic(std::string_view text, const std::string& fileName, LoadError& error);
    bool ParseListing(std::string_view text, const std::string& fileName, LoadError& error);

    // Puts one microinstruction in place, for programs built in memory.
    void Set(unsigned address, std::uint64_t word, unsigned constant);
    void Clear();

    const Entry& At(unsigned address) const { return entries_[address]; }
    bool IsPresent(unsigned address) const { return address < kSize && entries_[address].present; }

    // Addresses replaced by later lines in the last parse: the first
    // kMaxNotes of them, and how many there were in all.
    const std::vector<LoadNote>& Notes() const { return notes_; }
    std::size_t ReplacedCount() const { return replaced_; }

private:
    // One .mic line: the listing's lines follow them one for one.
    struct MicLine {
        std::uint16_t address;
        unsigned constant;
        std::uint64_t word;
    };

    std::array<Entry, kSize> entries_{};
    std::vector<MicLine> micLines_;
    std::vector<LoadNote> notes_;
    std::size_t replaced_ = 0;
};

#endif
