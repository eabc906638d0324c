// Hexadecimal digits formatted by hand: the encoder and the listing write
// one line per statement, and printf cost them most of their time.
#ifndef TARNIC_HEXDIGITS_H
#define TARNIC_HEXDIGITS_H

#include <cstdint>
#include <cstring>

// "00" to "FF" for each byte value, two digits per look-up.
struct HexPairs {
    char digits[256][2];
};

constexpr HexPairs MakeHexPairs()
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    HexPairs pairs{};
    for (int byte = 0; byte < 256; ++byte) {
        pairs.digits[byte][0] = kDigits[byte >> 4];
        pairs.digits[byte][1] = kDigits[byte & 0xF];
    }
    return pairs;
}

inline constexpr HexPairs kHexPairs = MakeHexPairs();

// Writes the low `bytes` bytes of value as 2*bytes upper-case hexadecimal
// digits.
inline void PutHex(char* out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        std::memcpy(out + 2 * i, kHexPairs.digits[value & 0xFFu], 2);
        value >>= 8;
    }
}

#endif
