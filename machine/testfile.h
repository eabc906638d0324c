// A test file: plain text, "#" starting a comment that runs to the line's
// end, one case a block:
//
//     case seven times six
//         set r1 = 7, r2 = 6
//         expect stop = halt, r3 = 42
//         expect cycles <= 100
//
// "case NAME" starts a case (names are unique); "set" lines give starting
// values (r0-r63, q, mar, ir, uflag, mflag, counter, mem[ADDR] = WORD ...,
// map[CODE] = ADDR, start, break, max-cycles), "expect" lines what must
// hold at the stop (the same registers, pc, mem[ADDR] = WORD ..., stack =
// ADDR ... or empty, stop = NAME, address, cycles with =, <= or >=).
// Numbers are decimal or 0x hexadecimal; a status register's value may also
// be its flags by name ("Z C", "-" for none). Anything else is refused with
// the file and line, as data for the program that shows it to word.
#ifndef VESSA_TESTFILE_H
#define VESSA_TESTFILE_H

#include <string>
#include <string_view>
#include <vector>

#include "testcase.h"
#include "testfileerror.h"

class TestFile {
public:
    static constexpr unsigned long long kMaxFileBytes = 16ull << 20;

    // On failure answers false with what is wrong and where.
    bool Load(const std::string& path, TestFileError& error);
    bool Parse(std::string_view text, const std::string& fileName, TestFileError& error);

    const std::vector<TestCase>& Cases() const { return cases_; }

private:
    bool ParseLine(std::string_view line, TestFileError& error);
    bool ParseSet(std::string_view item, TestFileError& error);
    bool ParseExpect(std::string_view item, TestFileError& error);
    bool Once(const std::string& what, TestFileError& error);

    std::vector<TestCase> cases_;
    std::vector<std::string> given_;  // what the current case names, to catch repeats
    int line_ = 0;
};

#endif
