#include "listing.h"

#include "driver.h"

FILE* listing = nullptr;

std::string ListingFileName(const std::string& source)
{
    return ReplaceExtension(source, ".lst");
}

void WriteListingHeader()
{
    // ASCII only, every line behind a ";", so that programs skip it.
    std::fputs("; Each line: the source lines on which a statement starts and ends,\n"
               "; then the address, control word and constant of its .mic line.\n"
               "; first    last  addr  control word  const\n",
               listing);
}

void ListInstruction(int firstLine, int lastLine, const EncodedInstruction& encoded)
{
    std::fprintf(listing, "%7d %7d  %04X  %012llX  %04X\n", firstLine, lastLine, encoded.address,
                 static_cast<unsigned long long>(encoded.word), encoded.constant);
}
