// Where the statements of the program that runs sit in the text: the
// microinstruction a line stands for (for breakpoints and Run to Cursor)
// and the statement of an address (to show where the machine is). A line
// with no microinstruction of its own (a comment, a blank line, a
// directive) stands for the next statement after it, as a debugger puts a
// breakpoint on the next line with code.
#ifndef KESTREL_STATEMENTMAP_H
#define KESTREL_STATEMENTMAP_H

#include <cstddef>
#include <vector>

#include "check/listingreader.h"

class StatementMap {
public:
    StatementMap() = default;
    // entries in source order, as the listing gives them.
    explicit StatementMap(std::vector<ListingEntry> entries);

    // The address of the first statement that spans line (from 1) or comes
    // after it; -1 when none does.
    int AddressForLine(int line) const;
    // The listing entry of address, nullptr when the listing has none.
    const ListingEntry* EntryOf(unsigned address) const;
    // Which of the statements spanning the entry's first line it is, from 0.
    std::size_t IndexOnFirstLine(const ListingEntry& entry) const;

    bool Empty() const { return entries.empty(); }

private:
    std::vector<ListingEntry> entries;
};

#endif
