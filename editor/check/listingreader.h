// Reads the listing that "tarnic -l" writes beside the .mic file: one line
// per microinstruction with the source lines its statement spans, its
// address, its control word and its constant. Lines starting with ";" are
// for people and skipped.
#ifndef KESTREL_LISTINGREADER_H
#define KESTREL_LISTINGREADER_H

#include <cstdint>
#include <string>
#include <vector>

struct ListingEntry {
    int firstLine;  // source lines counted from 1, as the assembler counts
    int lastLine;
    unsigned address;
    std::uint64_t word;
    unsigned constant;
};

class ListingReader {
public:
    // The entries of a listing's text, in the order written. Returns false,
    // with the entries read so far, at the first line that is neither a
    // comment nor a well-formed entry.
    static bool Parse(const std::string& text, std::vector<ListingEntry>& entries);

    // Indexes of the entries whose statements span line, in order; entries
    // are in source order, so they are found by binary search.
    static std::vector<std::size_t> EntriesOnLine(const std::vector<ListingEntry>& entries,
                                                  int line);
};

#endif
