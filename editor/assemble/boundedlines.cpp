/*
 * Cuts incoming bytes into lines, whatever the sizes of the pieces they arrive in. Append gathers
 * the unfinished line in current, and EndLine stores or counts it at each newline. Finish must
 * follow the last piece, or a final line without a newline is missed.
 */
#include "assemble/boundedlines.h"

#include <cstring>

BoundedLines::BoundedLines(std::size_t maxLines, std::size_t maxLineLength, Keep keep)
    : maxLines(maxLines), maxLineLength(maxLineLength), keep(keep)
{
}

void BoundedLines::Append(const char* data, std::size_t size)
{
    const char* const end = data + size;
    while (data < end) {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', end - data));
        const char* pieceEnd = newline ? newline : end;
        // Once the first lines are all kept, the rest are only counted.
        const bool keeping = keep == Keep::Last || lines.size() < maxLines;
        if (keeping && current.size() < maxLineLength) {
            // With a maximum of 5, "abc" followed by "defg" leaves room for 2 and keeps "abcde".
            const std::size_t room = maxLineLength - current.size();
            const std::size_t length = static_cast<std::size_t>(pieceEnd - data);
            current.append(data, length < room ? length : room);
        }
        // Set even when the bytes were discarded, so that Finish still counts the line.
        inLine = inLine || pieceEnd > data;
        if (!newline)
            return;
        inLine = true;
        EndLine();
        data = newline + 1;
    }
}

void BoundedLines::Finish()
{
    if (inLine)
        EndLine();
}

void BoundedLines::Clear()
{
    lines.clear();
    current.clear();
    inLine = false;
    dropped = 0;
}

void BoundedLines::EndLine()
{
    if (!current.empty() && current.back() == '\r')
        current.pop_back();
    if (lines.size() < maxLines) {
        lines.push_back(std::move(current));
    } else if (keep == Keep::Last && maxLines > 0) {
        // Keeping the last 2 of a, b, c leaves b and c with one dropped. A maximum of 0 goes to
        // the branch below, as there is no front to pop.
        lines.pop_front();
        lines.push_back(std::move(current));
        ++dropped;
    } else {
        ++dropped;
    }
    // A moved-from string has no guaranteed content, so it is emptied before the next line.
    current.clear();
    inLine = false;
}

std::vector<std::string> BoundedLines::GetLines() const
{
    return std::vector<std::string>(lines.begin(), lines.end());
}
