/*
 * Cuts a text into lines and takes tokens off the current one. NextLine sets current_ and puts at_
 * at its start; the reading calls then move at_ along, each skipping blanks first, so NextLine
 * must have answered true before they have anything to read.
 */
#include "hexlinescanner.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool HexLineScanner::NextLine()
{
    if (next_ >= text_.size())
        return false;
    std::size_t end = text_.find('\n', next_);
    if (end == std::string_view::npos)
        end = text_.size();
    current_ = text_.substr(next_, end - next_);
    // For a last line without a newline this gives size + 1, which is why the test above is >= and
    // not ==.
    next_ = end + 1;
    ++line_;
    const std::size_t comment = current_.find(';');
    if (comment != std::string_view::npos)
        current_ = current_.substr(0, comment);
    else if (!current_.empty() && current_.back() == '\r')
        current_.remove_suffix(1);
    at_ = 0;
    return true;
}

void HexLineScanner::SkipBlanks()
{
    while (at_ < current_.size() && (current_[at_] == ' ' || current_[at_] == '\t'))
        ++at_;
}

bool HexLineScanner::AtEnd()
{
    SkipBlanks();
    return at_ == current_.size();
}

bool HexLineScanner::Accept(char c)
{
    SkipBlanks();
    if (at_ < current_.size() && current_[at_] == c) {
        ++at_;
        return true;
    }
    return false;
}

bool HexLineScanner::ReadNumber(unsigned maxValue, unsigned& value, bool& tooLarge)
{
    SkipBlanks();
    tooLarge = false;
    std::size_t p = at_;
    unsigned long long read = 0;
    for (; p < current_.size() && HexValue(current_[p]) >= 0; ++p) {
        read = read * 16 + static_cast<unsigned>(HexValue(current_[p]));
        if (read > maxValue)
            tooLarge = true;
        if (read > 0xFFFFFFFFull)
            read = 0xFFFFFFFFull + 1;  // stays too large without overflowing
    }
    // On failure at_ stays before the digits and value is untouched. "1F" with maxValue 0xFF gives
    // 1 * 16 + 15 = 31.
    if (p == at_ || tooLarge)
        return false;
    at_ = p;
    value = static_cast<unsigned>(read);
    return true;
}
