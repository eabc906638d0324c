#include "listing.h"

#include <cstdio>

#include "driver.h"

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

void ListInstruction(int firstLine, int lastLine, const EncodedInstruction& encoded)
{
    char row[64];
    const int length = std::snprintf(row, sizeof row, "%7d %7d  %04X  %012llX  %04X\n", firstLine, lastLine,
                                     encoded.address, static_cast<unsigned long long>(encoded.word),
                                     encoded.constant);
    listing.Write(row, static_cast<std::size_t>(length));
}
