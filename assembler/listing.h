// The listing written beside the .mic file on request: a header of lines
// that begin with ";" for human readers, then one line per microinstruction
// of the second pass with the source lines on which its statement starts
// and ends, and the address, control word and constant of its .mic line.
#ifndef TARNIC_LISTING_H
#define TARNIC_LISTING_H

#include <string>

#include "instruction.h"
#include "outputfile.h"

extern OutputFile listing;  // open only when a listing is asked for

// The source path with its extension replaced by ".lst" (the .mic rule).
std::string ListingFileName(const std::string& source);

// Writes the header lines to the listing.
void WriteListingHeader();

// Writes the line of one microinstruction to the listing.
void ListInstruction(long long firstLine, long long lastLine, const EncodedInstruction& encoded);

#endif
