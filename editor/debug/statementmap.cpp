/*
 * Searches the listing both ways, from a line to an address and from an address to its statement.
 * The order of the entries decides both searches, so they must stay in source order.
 */
#include "debug/statementmap.h"

#include <algorithm>

StatementMap::StatementMap(std::vector<ListingEntry> listing) : entries(std::move(listing)) {}

int StatementMap::AddressForLine(int line) const
{
    // Source order keeps the last lines in order too.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [line](const ListingEntry& entry) { return entry.lastLine >= line; });
    return found == entries.end() ? -1 : static_cast<int>(found->address);
}

const ListingEntry* StatementMap::EntryOf(unsigned address) const
{
    // An address given twice runs what its last statement made.
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [address](const ListingEntry& entry) { return entry.address == address; });
    return found == entries.rend() ? nullptr : &*found;
}

std::size_t StatementMap::IndexOnFirstLine(const ListingEntry& entry) const
{
    // The entry is recognised by its place in memory, so it must come from EntryOf on this map; a
    // copy gives 0.
    const std::vector<std::size_t> onLine = ListingReader::EntriesOnLine(entries, entry.firstLine);
    for (std::size_t i = 0; i < onLine.size(); ++i)
        if (&entries[onLine[i]] == &entry)
            return i;
    return 0;
}
