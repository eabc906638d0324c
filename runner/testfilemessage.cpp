#include "testfilemessage.h"

#include "loadmessage.h"
#include "translation.h"

std::string TestFileMessage::Describe(const TestFileError& error)
{
    switch (error.kind) {
    case TestFileError::Kind::unreadable: return LoadMessage::Describe(error.load);
    case TestFileError::Kind::noCase:
        return Format(_("%s: no case in this file (a case starts with \"case NAME\")"), error.file.c_str());
    default: break;
    }
    return Format("%s:%d: %s", error.file.c_str(), error.line, LineMessage(error).c_str());
}

std::string TestFileMessage::LineMessage(const TestFileError& error)
{
    using Kind = TestFileError::Kind;
    const char* subject = error.subject.c_str();
    const int length = static_cast<int>(error.text.size());
    const char* text = error.text.data();
    switch (error.kind) {
    case Kind::caseWithoutName: return _("a case needs a name: case NAME");
    case Kind::caseNamedTwice: return Format(_("a case named \"%s\" is already on line %d"), subject, error.otherLine);
    case Kind::notALine:
        return Format(_("\"%s\" is not a line of a test file: case, set or expect is needed"), subject);
    case Kind::beforeFirstCase: return Format(_("\"%s\" before the first case"), subject);
    case Kind::nothingGiven: return Format(_("%s needs NAME = VALUE"), subject);
    case Kind::notAnItem:
        return error.subject == "set" ? Format(_("set needs NAME = VALUE: %.*s"), length, text)
                                      : Format(_("expect needs NAME = VALUE: %.*s"), length, text);
    case Kind::givenTwice: return Format(_("%s is given twice in this case"), subject);
    case Kind::badAddress: return Format(_("%s: the address must be a number from 0 to 65535"), subject);
    case Kind::badOperationCode: return Format(_("%s: the operation code must be a number from 0 to 255"), subject);
    case Kind::badNumber:
        return Format(_("%s = %.*s: a number from 0 to %llu is needed (decimal or 0x hexadecimal)"), subject, length, text,
                      error.maximum);
    case Kind::noWords: return Format(_("%s needs at least one word"), subject);
    case Kind::wordsPastEnd: return Format(_("%s: the words run past address FFFF"), subject);
    case Kind::cannotSet:
        return Format(_("%s cannot be set: r0-r63, q, mar, ir, uflag, mflag, counter, mem[ADDR], "
                        "map[CODE], start, break or max-cycles"),
                      subject);
    case Kind::cannotExpect:
        return Format(_("%s cannot be expected: r0-r63, q, mar, ir, uflag, mflag, counter, pc, "
                        "mem[ADDR], stack, stop, address or cycles"),
                      subject);
    case Kind::onlyEqual: return Format(_("%s can only be compared with =; <= and >= are for cycles"), subject);
    case Kind::noStackEntries: return _("stack = ADDR ... (oldest first), or stack = empty");
    case Kind::badStop:
        return Format(_("stop = %.*s: halt, break, cycle-limit, fault or interrupted is needed"), length,
                      text);
    case Kind::none:
    case Kind::unreadable:
    case Kind::noCase: break;
    }
    return "";
}
