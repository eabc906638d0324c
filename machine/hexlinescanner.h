// Walks a plain text file of hexadecimal entries line by line: ";" starts
// a comment that runs to the line's end, blanks and tabs separate numbers,
// a line may end in CR LF. The memory image and the instruction map share
// this form.
#ifndef VESSA_HEXLINESCANNER_H
#define VESSA_HEXLINESCANNER_H

#include <cstddef>
#include <string_view>

class HexLineScanner {
public:
    explicit HexLineScanner(std::string_view text) : text_(text) {}

    // Moves to the next line; false at the end of the text.
    bool NextLine();
    int LineNumber() const { return line_; }

    // Skips blanks; true when nothing but blanks is left on the line.
    bool AtEnd();
    // Reads a hexadecimal number of at most maxValue; false, reading
    // nothing, when there is no digit at this place. tooLarge tells a
    // number beyond maxValue from a missing one.
    bool ReadNumber(unsigned maxValue, unsigned& value, bool& tooLarge);
    // Reads the character c when it comes next (after blanks).
    bool Accept(char c);

private:
    void SkipBlanks();

    std::string_view text_;
    std::size_t next_ = 0;      // where the next line starts
    std::string_view current_;  // the current line, comment and CR cut off
    std::size_t at_ = 0;
    int line_ = 0;
};

#endif
