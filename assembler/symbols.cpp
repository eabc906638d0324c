#include "symbols.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace {

struct Symbol {
    char key[kMaxName + 1];  // lower case, zero-filled
    bool isConstant;
    bool isLabel;
    int kind;
    int number;
    int address;
};

// Symbols by number, and an open-addressing hash index over them
// (-1: empty slot); the index stays at most half full. The symbols are kept
// in blocks that never move, so that a growing table is neither copied nor
// spread over new memory pages that each cost a page fault.
std::deque<Symbol> symbols;
std::vector<int> slots(1024, -1);
// The constants of the current pass, so that clearing them is cheap.
std::vector<int> constants;

// FNV-1a; InternName computes the same as it lowers a name.
std::uint32_t Hash(const char* key)
{
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < kMaxName && key[i] != '\0'; ++i)
        hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
    return hash;
}

void Grow()
{
    slots.assign(slots.size() * 2, -1);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t number = 0; number < symbols.size(); ++number) {
        std::size_t slot = Hash(symbols[number].key) & mask;
        while (slots[slot] >= 0)
            slot = (slot + 1) & mask;
        slots[slot] = static_cast<int>(number);
    }
}

}  // namespace

int InternName(const char* text, int length)
{
    // The key is lowered and hashed in one go, and compared as two words.
    char key[kMaxName + 1] = {};
    if (length > kMaxName)
        length = kMaxName;
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        key[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
    }
    std::uint64_t words[2];
    static_assert(sizeof words == sizeof key, "a key is two words");
    std::memcpy(words, key, sizeof words);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int number = slots[slot];
        if (number < 0) {
            Symbol symbol{};
            std::memcpy(symbol.key, key, sizeof key);
            symbols.push_back(symbol);
            slots[slot] = static_cast<int>(symbols.size() - 1);
            if (symbols.size() * 2 > slots.size())
                Grow();
            return static_cast<int>(symbols.size() - 1);
        }
        std::uint64_t stored[2];
        std::memcpy(stored, symbols[number].key, sizeof stored);
        if (stored[0] == words[0] && stored[1] == words[1])
            return number;
    }
}

int RegisterNumber(const char* digits)
{
    long long value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        value = value * 10 + (*digits - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

int InsertIdentifier(int symbol, int kind, int number)
{
    Symbol& entry = symbols[symbol];
    if (entry.isConstant)
        return 0;
    entry.isConstant = true;
    entry.kind = kind;
    entry.number = number;
    constants.push_back(symbol);
    return 1;
}

int TranslateIdentifier(int symbol, int* kind, int* number)
{
    const Symbol& entry = symbols[symbol];
    if (!entry.isConstant)
        return 0;
    *kind = entry.kind;
    *number = entry.number;
    return 1;
}

void ClearIdentifiers()
{
    for (const int symbol : constants)
        symbols[symbol].isConstant = false;
    constants.clear();
}

int InsertLabel(int symbol, int address)
{
    Symbol& entry = symbols[symbol];
    if (entry.isLabel)
        return 0;
    entry.isLabel = true;
    entry.address = address;
    return 1;
}

int TranslateLabel(int symbol)
{
    const Symbol& entry = symbols[symbol];
    return entry.isLabel ? entry.address : -1;
}

void ClearSymbols()
{
    symbols.clear();
    constants.clear();
    slots.assign(1024, -1);
}
