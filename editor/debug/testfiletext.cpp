/*
 * Turns the error found in a test file into one translated sentence for the window. Describe is
 * the way in and splits the errors three ways: a file that could not be loaded goes to FileText, a
 * file without cases gets its own sentence, and the rest are put as file, line and the reason from
 * LineText. The methods keep no state, so the text depends on the error, the file's name and the
 * language in use.
 */
#include "debug/testfiletext.h"

#include <cstring>

#include <wx/intl.h>

#include "debug/testcaselist.h"

wxString TestFileText::Describe(const TestFileError& error, const wxString& name)
{
    // The first two kinds concern the file as a whole and are answered without a line number. A
    // kind added later falls to the default, so it needs a line and a case in LineText.
    switch (error.kind) {
    case TestFileError::Kind::unreadable: return FileText(error.load, name);
    case TestFileError::Kind::noCase:
        return wxString::Format(_("The test file %s holds no case (a case starts with \"case NAME\")"), name);
    default: break;
    }
    return wxString::Format(_("The test file %s, line %d: %s"), name, error.line, LineText(error));
}

// Words a failure to load. This is not TestCaseList::FileText, which decodes text taken from the
// test file.
wxString TestFileText::FileText(const LoadError& error, const wxString& name)
{
    switch (error.kind) {
    case LoadError::Kind::notRegularFile:
        return wxString::Format(_("The test file %s is not a regular file"), name);
    case LoadError::Kind::tooLarge:
        return wxString::Format(_("The test file %s is larger than %llu bytes"), name, error.limit);
    default: break;
    }
    // sysError is read only for the kinds not handled above. strerror answers in the locale's
    // encoding, hence wxConvLocal rather than the decoding used for the test file's own text.
    return wxString::Format(_("The test file %s cannot be read: %s"), name,
                            wxString(std::strerror(error.sysError), wxConvLocal));
}

wxString TestFileText::LineText(const TestFileError& error)
{
    using Kind = TestFileError::Kind;
    // The test file's own names and values, as written there.
    const wxString subject = TestCaseList::FileText(error.subject);
    // Both go into the messages as %s arguments, never as part of the format, so a percent sign in
    // the test file is shown as it stands.
    const wxString text = TestCaseList::FileText(error.text);
    switch (error.kind) {
    case Kind::caseWithoutName: return _("a case needs a name: case NAME");
    case Kind::caseNamedTwice:
        return wxString::Format(_("a case named \"%s\" is already on line %d"), subject, error.otherLine);
    case Kind::notALine:
        return wxString::Format(_("\"%s\" is not a line of a test file: case, set or expect is needed"), subject);
    case Kind::beforeFirstCase: return wxString::Format(_("\"%s\" before the first case"), subject);
    case Kind::nothingGiven: return wxString::Format(_("%s needs NAME = VALUE"), subject);
    case Kind::notAnItem: return wxString::Format(_("%s needs NAME = VALUE: %s"), subject, text);
    case Kind::givenTwice: return wxString::Format(_("%s is given twice in this case"), subject);
    case Kind::badAddress: return wxString::Format(_("%s: the address must be a number from 0 to 65535"), subject);
    case Kind::badOperationCode:
        return wxString::Format(_("%s: the operation code must be a number from 0 to 255"), subject);
    case Kind::badNumber:
        // The limit comes with the error instead of standing in the message: r3 with the text
        // 0x10000 and a maximum of 65535 reads "r3 = 0x10000: a number from 0 to 65535 is needed".
        return wxString::Format(_("%s = %s: a number from 0 to %llu is needed (decimal or 0x hexadecimal)"),
                                subject, text, error.maximum);
    case Kind::noWords: return wxString::Format(_("%s needs at least one word"), subject);
    case Kind::wordsPastEnd: return wxString::Format(_("%s: the words run past address FFFF"), subject);
    case Kind::cannotSet:
        // This list and the next differ: map, start, break and max-cycles can only be set, while
        // pc, stack, stop, address and cycles can only be expected.
        return wxString::Format(_("%s cannot be set: r0-r63, q, mar, ir, uflag, mflag, counter, mem[ADDR], "
                                  "map[CODE], start, break or max-cycles"),
                                subject);
    case Kind::cannotExpect:
        return wxString::Format(_("%s cannot be expected: r0-r63, q, mar, ir, uflag, mflag, counter, pc, "
                                  "mem[ADDR], stack, stop, address or cycles"),
                                subject);
    case Kind::onlyEqual:
        return wxString::Format(_("%s can only be compared with =; <= and >= are for cycles"), subject);
    case Kind::noStackEntries: return _("stack = ADDR ... (oldest first), or stack = empty");
    case Kind::badStop:
        return wxString::Format(_("stop = %s: halt, break, cycle-limit, fault or interrupted is needed"), text);
    // Describe answers unreadable and noCase before it gets here. The kinds are listed without a
    // default so that a compiler checking enum switches can point out a missing one.
    case Kind::none:
    case Kind::unreadable:
    case Kind::noCase: break;
    }
    return wxString();
}
