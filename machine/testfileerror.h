// What is wrong with a test file, as data: the program that shows it
// (console or window, in the user's language) words the message itself.
#ifndef VESSA_TESTFILEERROR_H
#define VESSA_TESTFILEERROR_H

#include <string>

#include "loaderror.h"

struct TestFileError {
    enum class Kind {
        none,
        unreadable,       // the file itself could not be read: load says why
        noCase,           // the file holds no case at all
        caseWithoutName,  // "case" alone
        caseNamedTwice,   // subject: the name; otherLine: the case that has it
        notALine,         // subject: the line's first word
        beforeFirstCase,  // subject: set or expect
        nothingGiven,     // subject: set or expect, with nothing after it
        notAnItem,        // subject: set or expect; text: the item that is no NAME = VALUE
        givenTwice,       // subject: what the case names twice
        badAddress,       // subject: mem[...] as written
        badOperationCode, // subject: map[...] as written
        badNumber,        // subject: the name; text: the value; maximum: the largest allowed
        noWords,          // subject: mem[...]
        wordsPastEnd,     // subject: mem[...]
        cannotSet,        // subject: the name
        cannotExpect,     // subject: the name
        onlyEqual,        // subject: the name compared with <= or >=
        noStackEntries,   // "stack =" with nothing after it
        badStop,          // text: the stop named
    };

    Kind kind = Kind::none;
    std::string file;  // the path as given
    int line = 0;      // from 1; 0 for unreadable and noCase
    std::string subject;
    std::string text;
    unsigned long long maximum = 0;
    int otherLine = 0;
    LoadError load;  // for unreadable

    explicit operator bool() const { return kind != Kind::none; }
};

#endif
