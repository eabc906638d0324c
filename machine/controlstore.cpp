/*
 * Parses the .mic text into a table of entries indexed by address, then uses the listing to attach
 * source lines to them. ParseMic also keeps every line it read, in order, because ParseListing
 * pairs the listing with those lines by position and so must come after it. Each parser gathers
 * its results in locals and changes the store only once the whole text has been accepted. Load
 * adds the same guarantee across both files by working on a separate store.
 */
#include "controlstore.h"

#include <memory>

#include "boundedfile.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a field of hexadecimal digits, every character a digit.
bool ReadHex(std::string_view text, std::uint64_t& value)
{
    // Nothing here guards against overflow or empty text: the callers pass fields of 4 and 16
    // digits, and 16 digits just fill the 64 bits.
    value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return true;
}

// Splits text into lines at LF, each without a CR before the LF; a final
// LF ends the last line rather than starting an empty one.
template <typename Visit>
bool ForEachLine(std::string_view text, Visit visit)
{
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Steps over the LF. After a last line without one, this lands past the end, which ends
        // the loop as well.
        at = end + 1;
        // Lines count from 1, and the first refusal by visit stops the walk.
        if (!visit(++number, line))
            return false;
    }
    return true;
}

// "%7d %7d  %04X  %012llX  %04X": five numbers, two decimal, three hex.
bool ReadListingNumber(std::string_view line, std::size_t& at, int base, std::uint64_t maxValue,
                       std::uint64_t& value)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    const std::size_t first = at;
    value = 0;
    for (; at < line.size(); ++at) {
        const int digit = HexDigit(line[at]);
        // A character that is no digit of this base ends the number without failing: in base 10,
        // "12A" gives 12 and leaves at on the A, for the caller to judge.
        if (digit < 0 || digit >= base)
            break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Tested after each digit, so value is at most maxValue before the next multiplication and
        // cannot overflow: the widest limit used has 48 bits, and one more hexadecimal digit makes
        // 52.
        if (value > maxValue)
            return false;
    }
    // False when no digit was found, so a missing column is an error and not a zero.
    return at > first;
}

}  // namespace

bool ControlStore::Load(const std::string& micPath, const std::string& listingPath, LoadError& error)
{
    std::string text;
    if (!BoundedFile::Read(micPath, kMaxFileBytes, text, error))
        return false;
    // Both files or neither: a bad listing leaves the store as it was.
    auto read = std::make_unique<ControlStore>();
    if (!read->ParseMic(text, micPath, error))
        return false;
    if (!listingPath.empty()) {
        // The buffer can be reused because ParseMic kept numbers, not views into the text.
        if (!BoundedFile::Read(listingPath, kMaxFileBytes, text, error)
            || !read->ParseListing(text, listingPath, error))
            return false;
    }
    *this = std::move(*read);
    return true;
}

bool ControlStore::ParseMic(std::string_view text, const std::string& fileName, LoadError& error)
{
    // Filled aside so that a bad line leaves entries_ untouched, and on the heap because 4,096
    // entries are large for a stack frame.
    auto entries = std::make_unique<std::array<Entry, kSize>>();
    std::vector<MicLine> lines;
    std::vector<LoadNote> notes;
    std::size_t replaced = 0;
    const bool read = ForEachLine(text, [&](int number, std::string_view line) {
        // "AAAA WWWWWWWWWWWWCCCC"
        std::uint64_t address = 0;
        std::uint64_t wordAndConstant = 0;
        // 4 address digits, a space and 16 more digits make 21 characters; an empty line is
        // therefore malformed too.
        if (line.size() != 21 || line[4] != ' ' || !ReadHex(line.substr(0, 4), address)
            || !ReadHex(line.substr(5), wordAndConstant))
            return LineError(error, fileName, number, LoadError::Kind::malformedLine);
        // Four digits reach FFFF, but the store ends at 0FFF.
        if (address >= kSize)
            return LineError(error, fileName, number, LoadError::Kind::addressOutOfRange,
                             static_cast<unsigned>(address));
        Entry& entry = (*entries)[address];
        // Every replacement is counted, but only the first kMaxNotes get a note. This must precede
        // the assignment below, which overwrites the earlier line number the note carries.
        if (entry.present && ++replaced <= kMaxNotes)
            notes.push_back({LoadNote::Kind::addressReplaced, fileName, number,
                             static_cast<unsigned>(address), entry.micLine});
        // The low 16 bits are the constant, the rest the word: 123456789ABC00FF splits into
        // 123456789ABC and 00FF. The source lines start at 0 until a listing sets them.
        entry = Entry{true, wordAndConstant >> 16, static_cast<unsigned>(wordAndConstant & 0xFFFF), 0, 0,
                      number};
        // Replaced lines are kept as well, since the listing has a line for them too.
        lines.push_back({static_cast<std::uint16_t>(address), entry.constant, entry.word});
        return true;
    });
    if (!read)
        return false;
    entries_ = *entries;
    micLines_ = std::move(lines);
    notes_ = std::move(notes);
    replaced_ = replaced;
    error = LoadError{};
    return true;
}

bool ControlStore::ParseListing(std::string_view text, const std::string& fileName, LoadError& error)
{
    // The listing has one line per .mic line, in the same order; the lines
    // of an address are those of its last .mic line, the one that counts.
    std::vector<std::pair<int, int>> spans;
    spans.reserve(micLines_.size());
    int lastNumber = 0;
    const bool read = ForEachLine(text, [&](int number, std::string_view line) {
        lastNumber = number;
        // Blank and comment lines add no span, so they do not shift the pairing with the .mic
        // lines.
        if (line.empty() || line[0] == ';')
            return true;
        std::size_t at = 0;
        std::uint64_t first, last, address, word, constant;
        // The decimal limit is the largest 32-bit int, so the casts to int below lose nothing.
        if (!ReadListingNumber(line, at, 10, 0x7FFFFFFF, first) || !ReadListingNumber(line, at, 10, 0x7FFFFFFF, last)
            || !ReadListingNumber(line, at, 16, 0xFFFF, address)
            || !ReadListingNumber(line, at, 16, 0xFFFFFFFFFFFFull, word)
            || !ReadListingNumber(line, at, 16, 0xFFFF, constant))
            return LineError(error, fileName, number, LoadError::Kind::malformedLine);
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        // Source lines count from 1, as 0 in an entry means that there is none.
        if (at != line.size() || first == 0 || last < first)
            return LineError(error, fileName, number, LoadError::Kind::malformedLine);
        // The number of spans so far is the position of the .mic line this one must match.
        const std::size_t index = spans.size();
        if (index >= micLines_.size() || micLines_[index].address != address || micLines_[index].word != word
            || micLines_[index].constant != constant)
            return LineError(error, fileName, number, LoadError::Kind::listingMismatch,
                             static_cast<unsigned>(address));
        spans.emplace_back(static_cast<int>(first), static_cast<int>(last));
        return true;
    });
    if (!read)
        return false;
    // Extra lines were refused above, so a difference means the listing ended early and the index
    // is valid: with 10 .mic lines and 8 spans, the error names the address of the ninth.
    if (spans.size() != micLines_.size())
        return LineError(error, fileName, lastNumber + 1, LoadError::Kind::listingMismatch,
                         micLines_[spans.size()].address);
    // Goes in file order, so for a repeated address the last span stays, matching the entry that
    // ParseMic kept.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        Entry& entry = entries_[micLines_[i].address];
        entry.firstLine = spans[i].first;
        entry.lastLine = spans[i].second;
    }
    error = LoadError{};
    return true;
}

void ControlStore::Set(unsigned address, std::uint64_t word, unsigned constant)
{
    // Addresses wrap round, so 4097 sets entry 1. Source and .mic line numbers stay as they were,
    // and micLines_ does not learn of the change.
    Entry& entry = entries_[address % kSize];
    entry.present = true;
    entry.word = word & 0xFFFFFFFFFFFFull;
    entry.constant = constant & 0xFFFF;
}

void ControlStore::Clear()
{
    entries_.fill(Entry{});
    micLines_.clear();
    notes_.clear();
    replaced_ = 0;
}
