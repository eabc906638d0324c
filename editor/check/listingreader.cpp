#include "check/listingreader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>

namespace {

// Reads one number in base at p; fails on no digits or on overflow. Never
// reads past the line: the number must start on it.
bool ReadNumber(const char*& p, int base, std::uint64_t& value)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!std::isxdigit(static_cast<unsigned char>(*p)))
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long read = std::strtoull(p, &end, base);
    if (end == p || errno == ERANGE)
        return false;
    p = end;
    value = read;
    return true;
}

// The entry on the line from p to end, read in place.
bool ParseEntry(const char* p, const char* end, ListingEntry& entry)
{
    std::uint64_t first, last, address, word, constant;
    if (!ReadNumber(p, 10, first) || !ReadNumber(p, 10, last) || !ReadNumber(p, 16, address)
        || !ReadNumber(p, 16, word) || !ReadNumber(p, 16, constant))
        return false;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
        ++p;
    if (p != end || first == 0 || last < first || last > 0x7FFFFFFF || address > 0xFFFF
        || word > 0xFFFFFFFFFFFFull || constant > 0xFFFF)
        return false;
    entry = {static_cast<int>(first), static_cast<int>(last), static_cast<unsigned>(address),
             word, static_cast<unsigned>(constant)};
    return true;
}

} // namespace

bool ListingReader::Parse(const std::string& text, std::vector<ListingEntry>& entries)
{
    entries.clear();
    entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // The string ends in a NUL, so reading a number stops at the text's end.
    const char* p = text.c_str();
    const char* const textEnd = p + text.size();
    while (p < textEnd) {
        const char* end = static_cast<const char*>(std::memchr(p, '\n', textEnd - p));
        if (!end)
            end = textEnd;
        const char* const line = p;
        p = end + 1;
        if (line == end || *line == ';' || (end - line == 1 && *line == '\r'))
            continue;
        ListingEntry entry;
        if (!ParseEntry(line, end, entry))
            return false;
        entries.push_back(entry);
    }
    return true;
}

std::vector<std::size_t> ListingReader::EntriesOnLine(const std::vector<ListingEntry>& entries,
                                                      int line)
{
    // The first entry that ends on or after line; statements never overlap
    // out of order, so the ones that span line follow it.
    auto it = std::lower_bound(entries.begin(), entries.end(), line,
                               [](const ListingEntry& e, int l) { return e.lastLine < l; });
    std::vector<std::size_t> found;
    for (; it != entries.end() && it->firstLine <= line; ++it)
        if (it->lastLine >= line)
            found.push_back(static_cast<std::size_t>(it - entries.begin()));
    return found;
}
