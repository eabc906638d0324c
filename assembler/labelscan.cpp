#include "labelscan.h"

#include <cstring>
#include <initializer_list>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// What a byte is to the scan; letters in either case, as the scanner's.
enum ByteClass : unsigned char {
    kOther, kBlank, kLetter, kDigit, kUnderscore, kDollar, kPercent, kSemicolon, kColon, kOpenBrace
};

struct ByteClasses {
    unsigned char of[256];
};

constexpr ByteClasses MakeByteClasses()
{
    ByteClasses classes{};
    for (int c = 'a'; c <= 'z'; ++c)
        classes.of[c] = classes.of[c - 'a' + 'A'] = kLetter;
    for (int c = '0'; c <= '9'; ++c)
        classes.of[c] = kDigit;
    for (const char c : {' ', '\t', '\n', '\r'})
        classes.of[static_cast<unsigned char>(c)] = kBlank;
    classes.of['_'] = kUnderscore;
    classes.of['$'] = kDollar;
    classes.of['%'] = kPercent;
    classes.of[';'] = kSemicolon;
    classes.of[':'] = kColon;
    classes.of['{'] = kOpenBrace;
    return classes;
}

constexpr ByteClasses kClasses = MakeByteClasses();

unsigned char ClassOf(char c)
{
    return kClasses.of[static_cast<unsigned char>(c)];
}

bool InWord(char c)
{
    const unsigned char byteClass = ClassOf(c);
    return byteClass == kLetter || byteClass == kDigit || byteClass == kUnderscore;
}

// A digit's value in base (10, 16 or 8), or -1.
int DigitOf(char c, int base)
{
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        digit = (c | 0x20) - 'a' + 10;
    return digit < base ? digit : -1;
}

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && ClassOf(*p) == kBlank)
        ++p;
    return p;
}

const char* SkipWord(const char* p, const char* end)
{
    while (p < end && InWord(*p))
        ++p;
    return p;
}

int LengthOfName(const char* begin, const char* end)
{
    return end - begin > kMaxName ? kMaxName : static_cast<int>(end - begin);
}

// The value of the number at p (decimal, "$" hexadecimal, "%" octal), as
// the scanner computes it; answers false when there is none.
bool ReadNumber(const char* p, const char* end, std::uint32_t* value)
{
    int base = 10;
    if (p < end && (*p == '$' || *p == '%')) {
        base = *p == '$' ? 16 : 8;
        ++p;
    }
    *value = 0;
    bool any = false;
    for (int digit; p < end && (digit = DigitOf(*p, base)) >= 0; ++p, any = true)
        *value = *value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    return any;
}

// Takes the plain instructions from p (the start of a statement) on, those
// whose ";" comes before any ":" or "{" and whose first word is neither
// "equ" nor "org", and adds their number to count; answers the start of
// the first statement left for the full reading. The bytes are compared
// 16 at a time, block after block, and the statements ending in a block
// are taken from its mask of ";": no step waits for the statement before
// it to be found, as a search from each statement's start would.
const char* PlainInstructions(const char* p, const char* end, unsigned* count)
{
#ifdef __SSE2__
    const __m128i semicolons = _mm_set1_epi8(';');
    const __m128i colons = _mm_set1_epi8(':');
    const __m128i braces = _mm_set1_epi8('{');
    const char* start = p;
    for (const char* block = p; end - block >= 16; block += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolons)));
        const unsigned others = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, colons), _mm_cmpeq_epi8(bytes, braces))));
        // Only the statements that end before a ":" or "{" are plain.
        if (others != 0)
            ends &= (1u << __builtin_ctz(others)) - 1;
        for (; ends != 0; ends &= ends - 1) {
            const char* const stop = block + __builtin_ctz(ends);
            const char* const first = SkipBlanks(start, stop);
            const char lowered = static_cast<char>(*first | 0x20);
            if (first < stop && (lowered == 'e' || lowered == 'o'))
                return start;
            ++*count;
            start = stop + 1;
        }
        if (others != 0)
            break;
    }
    return start;
#else
    (void)end;
    (void)count;
    return p;
#endif
}

bool IsKeyword(const char* word, int length, const char* keyword)
{
    if (length != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if ((word[i] | 0x20) != keyword[i])
            return false;
    return true;
}

}  // namespace

bool LabelScan::Run(std::FILE* source)
{
    static char buffer[1 << 17];
    LabelScan scan;
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, source)) > 0)
        if (!scan.Scan(buffer, got))
            return false;
    return !std::ferror(source);
}

// Tokens may be cut between two reads: the state says where the latest one
// stopped.
bool LabelScan::Scan(const char* text, std::size_t size)
{
    const char* p = text;
    const char* const end = text + size;
    // The first "{" from where it was looked for, or end.
    const char* brace = static_cast<const char*>(std::memchr(text, '{', size));
    if (brace == nullptr)
        brace = end;
    while (p < end) {
        switch (state) {
        case State::kComment: {
            const void* close = std::memchr(p, '}', static_cast<std::size_t>(end - p));
            if (close == nullptr)
                return true;
            p = static_cast<const char*>(close) + 1;
            state = State::kBetween;
            break;
        }
        case State::kWord:
            for (; p < end && InWord(*p); ++p)
                if (wordLength < kMaxName)
                    word[wordLength++] = *p;
            if (p == end)
                return true;
            EndWord();
            break;
        case State::kDecimal:
            for (; p < end && ClassOf(*p) == kDigit; ++p)
                number = number * 10u + static_cast<std::uint32_t>(*p - '0');
            if (p == end)
                return true;
            EndNumber();
            break;
        case State::kHex:
        case State::kOctal: {
            const int base = state == State::kHex ? 16 : 8;
            int digit;
            for (; p < end && (digit = DigitOf(*p, base)) >= 0; ++p)
                number = number * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
            if (p == end)
                return true;
            EndNumber();
            break;
        }
        case State::kBody:
            // Past its first token, only a statement's end matters, and
            // a comment, which may hold a ";".
            for (; p < end; ++p) {
                const unsigned char byteClass = ClassOf(*p);
                if (byteClass == kSemicolon || byteClass == kOpenBrace)
                    break;
            }
            if (p == end)
                return true;
            if (*p == '{') {
                state = State::kBodyComment;
            } else {
                state = State::kBetween;
                Semicolon();
            }
            ++p;
            break;
        case State::kBodyComment: {
            const void* close = std::memchr(p, '}', static_cast<std::size_t>(end - p));
            if (close == nullptr)
                return true;
            p = static_cast<const char*>(close) + 1;
            state = State::kBody;
            break;
        }
        case State::kBetween:
            if (atStatementStart) {
                atStatementStart = false;
                p = WholeStatements(p, end, brace);
                if (duplicate)
                    return false;
                break;
            }
            if (afterName && !decided && ClassOf(*p) != kBlank && ClassOf(*p) != kColon &&
                ClassOf(*p) != kOpenBrace && DecideStatement())
                break;  // the body takes this byte
            switch (ClassOf(*p)) {
            case kBlank:
                break;
            case kLetter:
                state = State::kWord;
                word[0] = *p;
                wordLength = 1;
                break;
            case kDigit:
                state = State::kDecimal;
                number = static_cast<std::uint32_t>(*p - '0');
                break;
            case kDollar:
                state = State::kHex;
                number = 0;
                break;
            case kPercent:
                state = State::kOctal;
                number = 0;
                break;
            case kSemicolon:
                Semicolon();
                break;
            case kColon:
                if (!Colon())
                    return false;
                break;
            case kOpenBrace:
                state = State::kComment;  // a comment stands between tokens
                break;
            default:
                afterName = false;
                break;
            }
            ++p;
            break;
        }
    }
    return true;
}

// The statements from p on that end in this read and hold no comment, all
// at once: their labels, their first words and, after "org", the number.
// Answers where the byte by byte scan goes on: at the start of the first
// statement it has to read itself.
const char* LabelScan::WholeStatements(const char* p, const char* end, const char*& brace)
{
    for (;;) {
        unsigned plain = 0;
        p = PlainInstructions(p, end, &plain);
        // An instruction changes nothing but the address (see Semicolon).
        address = static_cast<int>(static_cast<unsigned>(address) + plain);
        const void* found = std::memchr(p, ';', static_cast<std::size_t>(end - p));
        if (found == nullptr)
            return p;
        const char* const semicolon = static_cast<const char*>(found);
        if (brace < p) {
            brace = static_cast<const char*>(std::memchr(p, '{', static_cast<std::size_t>(end - p)));
            if (brace == nullptr)
                brace = end;
        }
        if (brace < semicolon)
            return p;
        const char* word = SkipBlanks(p, semicolon);
        while (word < semicolon && ClassOf(*word) == kLetter) {
            const char* const wordEnd = SkipWord(word, semicolon);
            const char* const after = SkipBlanks(wordEnd, semicolon);
            if (after < semicolon && *after == ':') {
                if (InsertLabel(InternName(word, LengthOfName(word, wordEnd)), address) == 0) {
                    duplicate = true;
                    return end;
                }
                word = SkipBlanks(after + 1, semicolon);
                continue;
            }
            const int length = static_cast<int>(wordEnd - word);
            if (IsKeyword(word, length, "equ")) {
                statement = Statement::kEqu;
            } else if (IsKeyword(word, length, "org")) {
                statement = Statement::kOrg;
                orgNumberTaken = ReadNumber(after, semicolon, &number);
                origin = orgNumberTaken ? static_cast<int>(number) : 0;
            }
            break;
        }
        // An instruction changes nothing but the address (see Semicolon).
        if (statement == Statement::kInstruction)
            address = static_cast<int>(static_cast<unsigned>(address) + 1u);
        else
            Semicolon();
        atStatementStart = false;
        p = semicolon + 1;
    }
}

// The word before the current token was the statement's first after its
// labels: true when the rest is an instruction's body.
bool LabelScan::DecideStatement()
{
    if (firstStatement)
        return false;
    decided = true;
    if (statement != Statement::kInstruction)
        return false;
    state = State::kBody;
    return true;
}

void LabelScan::EndWord()
{
    state = State::kBetween;
    afterName = true;
    if (!firstStatement && decided)
        return;
    if (IsKeyword(word, wordLength, "equ"))
        statement = Statement::kEqu;
    else if (IsKeyword(word, wordLength, "org"))
        statement = Statement::kOrg;
}

void LabelScan::EndNumber()
{
    state = State::kBetween;
    afterName = false;
    if (statement == Statement::kOrg && !orgNumberTaken) {
        origin = static_cast<int>(number);
        orgNumberTaken = true;
    }
}

// In a source that parses, a ":" follows a label's name and nothing else.
bool LabelScan::Colon()
{
    const bool wasName = afterName;
    afterName = false;
    return !wasName || InsertLabel(InternName(word, wordLength), address) != 0;
}

// A statement ends: an instruction takes an address, "org" sets the next.
void LabelScan::Semicolon()
{
    afterName = false;
    if (statement == Statement::kOrg)
        address = origin;
    else if (statement == Statement::kInstruction)
        address = static_cast<int>(static_cast<unsigned>(address) + 1u);
    statement = Statement::kInstruction;
    firstStatement = false;
    decided = false;
    atStatementStart = true;
    orgNumberTaken = false;
    origin = 0;
}
