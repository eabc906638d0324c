/*
 * Turns the text of a test file into test cases and stops at the first error. Parse cuts the text
 * into lines. ParseLine opens a case, or splits a set or expect line at its commas and hands each
 * item to ParseSet or ParseExpect, which add to the last case in cases_. Between these calls line_
 * holds the current line number and given_ the names the current case has used. The function that
 * finds an error fills in its kind and details and answers false, and Parse adds the file and line
 * on the way out.
 */
#include "testfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "boundedfile.h"
#include "numbertext.h"

namespace {

// Upper bound for start, break, map targets, stack entries and an expected address.
constexpr unsigned kLastAddress = 0xFFF;
// Bounds both a memory word's value and a memory address.
constexpr unsigned kLastWord = 0xFFFF;
// Fits in a signed long long, so the later casts to std::uint64_t lose nothing.
constexpr long long kMostCycles = 1ll << 62;

// The result is a view into the same characters, not a copy. The cast is needed because
// std::isspace is undefined for a negative char, which a byte above 0x7F can be.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Empty parts are kept: "r1 = 1,,r2 = 2" gives three, and SplitItem refuses the empty one. A
// doubled or trailing comma is therefore an error and not skipped.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(Trim(text.substr(0, at)));
        if (at == std::string_view::npos)
            return parts;
        // After a trailing separator the text is now empty, and the next round adds one empty part
        // before returning.
        text.remove_prefix(at + 1);
    }
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        // Blanks at the end of the text leave i equal to start, which must not become an empty
        // word.
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// "NAME OP VALUE": OP one of "<=", ">=", "=".
struct Item {
    std::string name;
    std::string op;
    // Points into the text being parsed, so an Item must not outlive that text; name and op are
    // copies.
    std::string_view value;
};

// The first of the three operator characters ends the name, so "Cycles <= 100" gives name
// "cycles", op "<=" and value "100". An empty value passes here, and the caller's value parser
// decides about it.
bool SplitItem(std::string_view text, Item& item)
{
    const auto at = text.find_first_of("<>=");
    if (at == std::string_view::npos)
        return false;
    // Only "<" or ">" can pair with a following "=". In "r1 == 5" the op is "=" and the value "=
    // 5", which then fails as a number.
    const bool two = at + 1 < text.size() && text[at + 1] == '=' && text[at] != '=';
    item.op = std::string(text.substr(at, two ? 2 : 1));
    if (item.op == "<" || item.op == ">")
        return false;
    item.name = Lower(Trim(text.substr(0, at)));
    item.value = Trim(text.substr(at + item.op.size()));
    return !item.name.empty();
}

// "mem[ADDR]" or "map[CODE]": the number between the brackets.
bool Indexed(const std::string& name, const char* prefix, unsigned maximum, unsigned& index)
{
    const std::string head = std::string(prefix) + "[";
    // A name that matches head is at least as long as head, so back() is not reached with an empty
    // name. The closing bracket also lies beyond head, which keeps the length computed below from
    // wrapping.
    if (name.compare(0, head.size(), head) != 0 || name.back() != ']')
        return false;
    long long number = 0;
    if (!NumberText::Parse(Trim(std::string_view(name).substr(head.size(), name.size() - head.size() - 1)), 0,
                           maximum, number))
        return false;
    index = static_cast<unsigned>(number);
    return true;
}

// Looks at the opening only, so that "mem[" with a bad or unclosed index is reported as a bad
// address and not as an unknown name.
bool HasIndex(const std::string& name, const char* prefix)
{
    return name.compare(0, std::string(prefix).size() + 1, std::string(prefix) + "[") == 0;
}

using Kind = TestFileError::Kind;

// Fills error (but for its file and line) and answers false, for the
// parsers to return at once.
bool Fail(TestFileError& error, Kind kind, const std::string& subject = "", std::string_view text = {},
          unsigned long long maximum = 0)
{
    // otherLine is left alone, so a caller may set it before calling.
    error.kind = kind;
    error.subject = subject;
    // Copied, because the view points into the input, which the error may outlive.
    error.text = std::string(text);
    error.maximum = maximum;
    return false;
}

bool ValueError(TestFileError& error, const std::string& what, std::string_view value, unsigned long long maximum)
{
    return Fail(error, Kind::badNumber, what, value, maximum);
}

bool ParseWords(const std::string& what, unsigned address, std::string_view text, MemoryWords& memory,
                TestFileError& error)
{
    // Whatever memory held is replaced. After a failure it may hold the words read before the bad
    // one, so callers drop it.
    memory.address = address;
    memory.words.clear();
    for (std::string_view word : Words(text)) {
        unsigned value = 0;
        if (!NumberText::ParseWord(word, kLastWord, value))
            return ValueError(error, what, word, kLastWord);
        memory.words.push_back(value);
    }
    if (memory.words.empty())
        return Fail(error, Kind::noWords, what);
    // The block may end exactly at the last address: two words at 0xFFFE make 65536 and fit, three
    // are refused. The sum is compared as a wide type, so it cannot wrap.
    if (address + memory.words.size() > kLastWord + 1ull)
        return Fail(error, Kind::wordsPastEnd, what);
    return true;
}

// A value of field: a number, or for a status register its set flags by
// name, "Z C" (blanks between them or not), "-" for none.
bool ParseValue(const StateField& field, std::string_view text, unsigned& value)
{
    // A plain number is tried first, for status registers too; only text that is no number in
    // range goes on to the flag letters.
    if (NumberText::ParseWord(text, field.Maximum(), value))
        return true;
    if (field.kind() != StateField::Kind::uflag && field.kind() != StateField::Kind::mflag)
        return false;
    if (text == "-") {
        value = 0;
        return true;
    }
    // A letter's position is its bit number, in the order TextFormat::FlagLetters uses: "Z C"
    // gives 1 | 8 = 9. Lower case is accepted, and a repeated letter sets the same bit again.
    static const char kLetters[] = "ZNVC";
    unsigned flags = 0;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        const char* letter = std::strchr(kLetters, std::toupper(static_cast<unsigned char>(c)));
        // std::strchr also finds the terminating zero, so a zero byte in the text would otherwise
        // count as a fifth flag.
        if (c == '\0' || letter == nullptr)
            return false;
        flags |= 1u << (letter - kLetters);
    }
    value = flags;
    // Empty text runs through the loop without an error and must still be refused.
    return !text.empty();
}

// Only the input is lowered, so a name from StopKindName has to be lower case to match. On failure
// stop keeps its value.
bool ParseStop(std::string_view text, StopKind& stop)
{
    for (StopKind kind : {StopKind::halt, StopKind::breakpoint, StopKind::cycleLimit, StopKind::fault,
                          StopKind::interrupted})
        if (Lower(text) == StopKindName(kind)) {
            stop = kind;
            return true;
        }
    return false;
}

}  // namespace

bool TestFile::Load(const std::string& path, TestFileError& error)
{
    std::string text;
    // Cleared before the read, because the read reports into error.load.
    error = TestFileError{};
    if (!BoundedFile::Read(path, kMaxFileBytes, text, error.load)) {
        error.kind = Kind::unreadable;
        error.file = path;
        return false;
    }
    return Parse(text, path, error);
}

bool TestFile::Parse(std::string_view text, const std::string& fileName, TestFileError& error)
{
    // Starting afresh lets one object parse several texts. given_ needs no clearing here, since
    // the first case line does it and nothing is recorded before one.
    cases_.clear();
    line_ = 0;
    error = TestFileError{};
    // The mark some editors put at the start of a UTF-8 file.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // A newline at the very end starts no further line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Counted before parsing, so the first line is 1; blank and comment lines count too.
        ++line_;
        if (!ParseLine(text.substr(start, end - start), error)) {
            error.file = fileName;
            error.line = line_;
            return false;
        }
        start = end + 1;
    }
    // A text of only blanks and comments ends here. The error's line stays 0, as no single line is
    // to blame.
    if (cases_.empty()) {
        error.kind = Kind::noCase;
        error.file = fileName;
        return false;
    }
    return true;
}

// Keys carry the keyword, as in "set r1" and "expect r1", so a case may both set and expect the
// same register. Callers check the value first, so a bad value is reported ahead of a repeat.
bool TestFile::Once(const std::string& what, TestFileError& error)
{
    // The subject is the key without its keyword: "set start" is reported as "start".
    if (std::find(given_.begin(), given_.end(), what) != given_.end())
        return Fail(error, Kind::givenTwice, what.substr(what.find(' ') + 1));
    given_.push_back(what);
    return true;
}

bool TestFile::ParseLine(std::string_view line, TestFileError& error)
{
    // The comment is cut off before anything else, so a case name cannot contain "#". Trimming
    // also removes the carriage return of a CRLF line end.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty())
        return true;
    std::size_t keywordEnd = 0;
    while (keywordEnd < line.size() && !std::isspace(static_cast<unsigned char>(line[keywordEnd])))
        ++keywordEnd;
    const std::string keyword = Lower(line.substr(0, keywordEnd));
    const std::string_view rest = Trim(line.substr(keywordEnd));
    if (keyword == "case") {
        if (rest.empty())
            return Fail(error, Kind::caseWithoutName);
        // Case names are compared exactly, while keywords and item names are lowered first: "Add"
        // and "add" are two cases.
        for (const TestCase& other : cases_)
            if (other.name == rest) {
                error.otherLine = other.line;
                return Fail(error, Kind::caseNamedTwice, other.name);
            }
        cases_.push_back({});
        cases_.back().name = std::string(rest);
        cases_.back().line = line_;
        // Each case may give the same names again.
        given_.clear();
        return true;
    }
    if (keyword != "set" && keyword != "expect")
        return Fail(error, Kind::notALine, keyword);
    // ParseSet and ParseExpect use cases_.back(), which is undefined on an empty vector.
    if (cases_.empty())
        return Fail(error, Kind::beforeFirstCase, keyword);
    if (rest.empty())
        return Fail(error, Kind::nothingGiven, keyword);
    // Items are stored from left to right, so those before a bad one are already in the case when
    // the line fails.
    for (std::string_view item : Split(rest, ','))
        if (!(keyword == "set" ? ParseSet(item, error) : ParseExpect(item, error)))
            return false;
    return true;
}

bool TestFile::ParseSet(std::string_view text, TestFileError& error)
{
    TestCase& current = cases_.back();
    Item item;
    if (!SplitItem(text, item) || item.op != "=")
        return Fail(error, Kind::notAnItem, "set", text);
    unsigned index = 0;
    if (HasIndex(item.name, "mem")) {
        if (!Indexed(item.name, "mem", kLastWord, index))
            return Fail(error, Kind::badAddress, item.name);
        MemoryWords words{0, {}};
        if (!ParseWords(item.name, index, item.value, words, error))
            return false;
        // Blocks are kept in the order written, and the same address may be given again, since
        // Once is not asked.
        current.memory.push_back(words);
        return true;
    }
    if (HasIndex(item.name, "map")) {
        if (!Indexed(item.name, "map", 0xFF, index))
            return Fail(error, Kind::badOperationCode, item.name);
        long long target = 0;
        if (!NumberText::Parse(item.value, 0, kLastAddress, target))
            return ValueError(error, item.name, item.value, kLastAddress);
        if (!Once("set " + item.name, error))
            return false;
        current.map.emplace_back(index, static_cast<unsigned>(target));
        return true;
    }
    long long number = 0;
    if (item.name == "start" || item.name == "break") {
        if (!NumberText::Parse(item.value, 0, kLastAddress, number))
            return ValueError(error, item.name, item.value, kLastAddress);
        // Breakpoints may be given many times, whereas start is allowed once.
        if (item.name == "break") {
            current.breakpoints.push_back(static_cast<unsigned>(number));
            return true;
        }
        // A key of what the case has given, not a text.
        if (!Once("set start", error))
            return false;
        current.start = static_cast<unsigned>(number);
        return true;
    }
    if (item.name == "max-cycles") {
        if (!NumberText::Parse(item.value, 0, kMostCycles, number))
            return ValueError(error, item.name, item.value, kMostCycles);
        // A key of what the case has given, not a text.
        if (!Once("set max-cycles", error))
            return false;
        current.maxCycles = static_cast<std::uint64_t>(number);
        return true;
    }
    const auto field = StateField::Named(item.name);
    // The pc can be expected but not set, so it is refused here and accepted by ParseExpect.
    if (!field || field->kind() == StateField::Kind::pc) {
        return Fail(error, Kind::cannotSet, item.name);
    }
    unsigned value = 0;
    if (!ParseValue(*field, item.value, value))
        return ValueError(error, item.name, item.value, field->Maximum());
    // The key uses the field's own name and not the text as typed, so all spellings that Named
    // maps to one field count as one.
    if (!Once("set " + field->Name(), error))
        return false;
    current.values.push_back({*field, value});
    return true;
}

// Fills one Expectation and adds it to the case only when everything about it has passed. For
// cycles the key given to Once includes the operator, so "cycles >= 10" and "cycles <= 100" may
// stand together as a range, but neither may be repeated.
bool TestFile::ParseExpect(std::string_view text, TestFileError& error)
{
    TestCase& current = cases_.back();
    Item item;
    if (!SplitItem(text, item))
        return Fail(error, Kind::notAnItem, "expect", text);
    // Only cycles may be compared with "<=" or ">=".
    if (item.op != "=" && item.name != "cycles")
        return Fail(error, Kind::onlyEqual, item.name);
    Expectation expectation;
    expectation.line = line_;
    unsigned index = 0;
    long long number = 0;
    if (HasIndex(item.name, "mem")) {
        if (!Indexed(item.name, "mem", kLastWord, index))
            return Fail(error, Kind::badAddress, item.name);
        expectation.kind = Expectation::Kind::memory;
        if (!ParseWords(item.name, index, item.value, expectation.memory, error))
            return false;
    } else if (item.name == "stack") {
        expectation.kind = Expectation::Kind::stack;
        // "empty" leaves the list of words empty, and that is how an empty stack is expected. A
        // missing value must therefore be an error below, or it would mean the same.
        if (Lower(item.value) != "empty") {
            for (std::string_view word : Words(item.value)) {
                if (!NumberText::Parse(word, 0, kLastAddress, number))
                    return ValueError(error, item.name, word, kLastAddress);
                // Stack entries share the memory member's word list, with addresses as the words;
                // its address is not set here.
                expectation.memory.words.push_back(static_cast<unsigned>(number));
            }
            if (expectation.memory.words.empty())
                return Fail(error, Kind::noStackEntries, item.name);
        }
    } else if (item.name == "stop") {
        expectation.kind = Expectation::Kind::stop;
        if (!ParseStop(item.value, expectation.stop))
            return Fail(error, Kind::badStop, item.name, item.value);
    } else if (item.name == "address" || item.name == "cycles") {
        const long long maximum = item.name == "address" ? kLastAddress : kMostCycles;
        if (!NumberText::Parse(item.value, 0, maximum, number))
            return ValueError(error, item.name, item.value, static_cast<unsigned long long>(maximum));
        expectation.kind = item.name == "address" ? Expectation::Kind::address : Expectation::Kind::cycles;
        expectation.number = static_cast<std::uint64_t>(number);
        // "cycles <= 100" becomes atMost with number 100. An address arrives here only with "=",
        // so it gets equal.
        expectation.relation = item.op == "<=" ? Expectation::Relation::atMost
                               : item.op == ">=" ? Expectation::Relation::atLeast
                                                 : Expectation::Relation::equal;
    } else {
        const auto field = StateField::Named(item.name);
        if (!field) {
            return Fail(error, Kind::cannotExpect, item.name);
        }
        unsigned value = 0;
        if (!ParseValue(*field, item.value, value))
            return ValueError(error, item.name, item.value, field->Maximum());
        // Replaces the typed name so that the key for Once is the field's own name, as in
        // ParseSet.
        item.name = field->Name();
        expectation.kind = Expectation::Kind::field;
        expectation.field = field;
        expectation.number = value;
    }
    // A memory word may be expected by several entries; all else once.
    if (expectation.kind != Expectation::Kind::memory && !Once("expect " + item.name + (item.name == "cycles" ? item.op : ""), error))
        return false;
    current.expectations.push_back(expectation);
    return true;
}
