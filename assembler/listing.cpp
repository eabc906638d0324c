#include "listing.h"

#include <cstring>

#include "driver.h"
#include "hexdigits.h"

OutputFile listing;

std::string ListingFileName(const std::string& source)
{
    return ReplaceExtension(source, ".lst");
}

void WriteListingHeader()
{
    // ASCII only, every line behind a ";", so that programs skip it.
    listing.Write("; Each line: the source lines on which a statement starts and ends,\n"
                  "; then the address, control word and constant of its .mic line.\n"
                  "; first    last  addr  control word  const\n");
}

namespace {

// value as printf's "%*d" with this width would write it; answers the end.
// A value that fits the width, as nearly every line number does, is
// written from the right into a field of blanks stored at once, without
// a copy of a length known only at run time.
char* PutDecimal(char* out, long long value, int width)
{
    constexpr int kField = 8;
    constexpr unsigned long long kPowersOfTen[kField + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000,
                                                             10000000, 100000000};
    // The magnitude as unsigned, so that the most negative value has one too.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const int room = width - (value < 0 ? 1 : 0);
    if (width <= kField && room > 0 && magnitude < kPowersOfTen[room]) {
        std::memcpy(out, "        ", kField);
        char* digit = out + width;
        do {
            *--digit = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            *--digit = '-';
        return out + width;
    }
    char digits[24];
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = '-';
    const int length = static_cast<int>(digits + sizeof digits - first);
    for (int pad = width - length; pad > 0; --pad)
        *out++ = ' ';
    std::memcpy(out, first, static_cast<std::size_t>(length));
    return out + length;
}

}  // namespace

void ListInstruction(long long firstLine, long long lastLine, const EncodedInstruction& encoded)
{
    // "%7lld %7lld  %04X  %012llX  %04X\n", formatted straight into the
    // file's buffer; the address and the constant are 16 bits, the word 48.
    constexpr std::size_t kLongestRow = 2 * 20 + 1 + 2 + 4 + 2 + 12 + 2 + 4 + 1;
    char* const row = listing.Reserve(kLongestRow);
    char* out = PutDecimal(row, firstLine, 7);
    *out++ = ' ';
    out = PutDecimal(out, lastLine, 7);
    std::memcpy(out, "  ", 2);
    PutHex(out + 2, encoded.address, 2);
    std::memcpy(out + 6, "  ", 2);
    PutHex(out + 8, encoded.word, 6);
    std::memcpy(out + 20, "  ", 2);
    PutHex(out + 22, encoded.constant, 2);
    out[26] = '\n';
    listing.Commit(static_cast<std::size_t>(out + 27 - row));
}
