/*
 * Turns the text of a listing into entries and finds the ones that touch a source line. Parse
 * walks the text line by line and ParseEntry reads five numbers from each: first and last line in
 * decimal, then address, word and constant in hexadecimal. One malformed line fails the whole
 * parse.
 */
#include "listingreader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Reads one number in base at p; fails on no digits or on overflow.
bool ReadNumber(const char*& p, int base, std::uint64_t& value)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    // strtoull accepts a sign and wraps a negative number, so "-1" would come back as a huge
    // value.
    if (*p == '-' || *p == '+')
        return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but never clears it, so an old ERANGE would look like a
    // failure.
    errno = 0;
    const unsigned long long read = std::strtoull(p, &end, base);
    if (end == p || errno == ERANGE)
        return false;
    p = end;
    value = read;
    return true;
}

bool ParseEntry(const std::string& line, ListingEntry& entry)
{
    const char* p = line.c_str();
    std::uint64_t first, last, address, word, constant;
    if (!ReadNumber(p, 10, first) || !ReadNumber(p, 10, last) || !ReadNumber(p, 16, address)
        || !ReadNumber(p, 16, word) || !ReadNumber(p, 16, constant))
        return false;
    while (*p == ' ' || *p == '\t' || *p == '\r')
        ++p;
    // Nothing may follow the fifth number. The limits make the casts below lossless and hold the
    // word to 48 bits, the address and constant to 16.
    if (*p != '\0' || first == 0 || last < first || last > 0x7FFFFFFF || address > 0xFFFF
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
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == ';' || line == "\r")
            continue;
        ListingEntry entry;
        if (!ParseEntry(line, entry))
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
