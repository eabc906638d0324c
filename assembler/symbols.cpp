#include "symbols.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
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

// Symbols by number, in blocks that never move, so that a growing table is
// neither copied nor spread over new memory pages that each cost a page
// fault; the blocks are large, so that finding one costs no miss either.
constexpr int kBlockBits = 12;
constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
std::vector<std::unique_ptr<Symbol[]>> blocks;
std::size_t symbolCount = 0;

Symbol& At(int number)
{
    const auto index = static_cast<std::size_t>(number);
    return blocks[index >> kBlockBits][index & (kBlockSize - 1)];
}

// FNV-1a; InternName computes the same as it lowers a name.
std::uint32_t Hash(const char* key)
{
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < kMaxName && key[i] != '\0'; ++i)
        hash = (hash ^ static_cast<unsigned char>(key[i])) * 16777619u;
    return hash;
}

// Symbol numbers in an open-addressing hash index (-1: empty slot), which
// stays at most half full: four bytes a slot, so that a large table takes
// as few cache lines as it can.
std::vector<int> slots(1024, -1);
// The constants of the current pass, so that clearing them is cheap.
std::vector<int> constants;

// The names met lately, by the low bits of their hash: a name is mostly
// used near where it was defined or last used, and this small table stays
// in the fastest cache where the index and the symbols of a large program
// do not. A key of zeros is no name's, so an empty entry never matches.
struct RecentName {
    std::uint64_t words[2];
    int number;
};
constexpr std::size_t kRecentNames = 256;
RecentName recent[kRecentNames] = {};

void Grow()
{
    slots.assign(slots.size() * 2, -1);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t number = 0; number < symbolCount; ++number) {
        std::size_t at = Hash(At(static_cast<int>(number)).key) & mask;
        while (slots[at] >= 0)
            at = (at + 1) & mask;
        slots[at] = static_cast<int>(number);
    }
}

int Add(const char* key, std::size_t at)
{
    if ((symbolCount & (kBlockSize - 1)) == 0)
        blocks.emplace_back(new Symbol[kBlockSize]);  // left uninitialised: Add fills each
    const int number = static_cast<int>(symbolCount++);
    Symbol& symbol = At(number);
    symbol = Symbol{};
    std::memcpy(symbol.key, key, sizeof symbol.key);
    slots[at] = number;
    if (symbolCount * 2 > slots.size())
        Grow();
    return number;
}

}  // namespace

int InternName(const char* text, int length)
{
    // The key is lowered and hashed (FNV-1a) in one go, and compared as two
    // words.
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
    RecentName& seen = recent[hash & (kRecentNames - 1)];
    if (seen.words[0] == words[0] && seen.words[1] == words[1])
        return seen.number;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        int number = slots[at];
        if (number < 0)
            number = Add(key, at);
        else {
            std::uint64_t stored[2];
            std::memcpy(stored, At(number).key, sizeof stored);
            if (stored[0] != words[0] || stored[1] != words[1])
                continue;
        }
        seen = RecentName{{words[0], words[1]}, number};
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
    Symbol& entry = At(symbol);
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
    const Symbol& entry = At(symbol);
    if (!entry.isConstant)
        return 0;
    *kind = entry.kind;
    *number = entry.number;
    return 1;
}

void ClearIdentifiers()
{
    for (const int symbol : constants)
        At(symbol).isConstant = false;
    constants.clear();
}

int InsertLabel(int symbol, int address)
{
    Symbol& entry = At(symbol);
    if (entry.isLabel)
        return 0;
    entry.isLabel = true;
    entry.address = address;
    return 1;
}

int TranslateLabel(int symbol)
{
    const Symbol& entry = At(symbol);
    return entry.isLabel ? entry.address : -1;
}

void ClearSymbols()
{
    blocks.clear();
    symbolCount = 0;
    constants.clear();
    slots.assign(1024, -1);
    std::fill(std::begin(recent), std::end(recent), RecentName{});
}
