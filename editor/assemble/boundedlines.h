// Splits a stream of bytes into lines and keeps only a bounded part of them:
// the first lines or the last ones, each cut to a maximum length, with a
// count of the lines that were not kept.
#ifndef KESTREL_BOUNDEDLINES_H
#define KESTREL_BOUNDEDLINES_H

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class BoundedLines {
public:
    enum class Keep { First, Last };

    BoundedLines(std::size_t maxLines, std::size_t maxLineLength, Keep keep);

    void Append(const char* data, std::size_t size);
    // Ends the stream: a last line without a line end counts as a line.
    void Finish();
    void Clear();

    // The kept lines in order, without their line ends ("\n" or "\r\n").
    std::vector<std::string> GetLines() const;
    std::size_t GetLineCount() const { return lines.size(); }
    // Lines seen but not kept.
    std::size_t GetDroppedCount() const { return dropped; }

private:
    void EndLine();

    std::size_t maxLines;
    std::size_t maxLineLength;
    Keep keep;
    std::deque<std::string> lines;
    std::string current;
    // The current line has bytes, even if none of them are kept.
    bool inLine = false;
    std::size_t dropped = 0;
};

#endif
