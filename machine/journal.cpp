#include "journal.h"

#include <algorithm>

// new without an initialiser leaves the entries untouched, so the pages
// behind them are only mapped as history fills them.
Journal::Journal(std::size_t capacity)
    : entries_(new Entry[std::max<std::size_t>(capacity, 1)]), capacity_(std::max<std::size_t>(capacity, 1))
{
}
