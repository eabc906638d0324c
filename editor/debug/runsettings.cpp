/*
 * Turns what the user typed or chose for a run into checked values and file names. ParseValues and
 * ParseNumber leave the number forms to NumberText, and FileToRead builds on Beside to find the
 * default files.
 */
#include "debug/runsettings.h"

#include <sys/stat.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include "numbertext.h"

bool RunSettings::operator==(const RunSettings& other) const
{
    // IsDefault rests on this too, so a new setting has to be compared here. The start values are
    // compared as typed: "r1=7" and "r1=0x7" differ.
    return memoryFile == other.memoryFile && mapFile == other.mapFile && startValues == other.startValues
        && startAddress == other.startAddress && stackDepth == other.stackDepth && maxCycles == other.maxCycles;
}

bool RunSettings::ParseValues(const wxString& text, std::vector<StartValue>& values, wxString& error)
{
    values.clear();
    // Separators in a row give no empty items, so blank text is a success with no values. A space
    // also splits, so "r1 = 7" fails at "r1".
    for (const wxString& item : wxStringTokenize(text, ", \t", wxTOKEN_STRTOK)) {
        const std::string utf8 = item.utf8_string();
        const std::size_t equals = utf8.find('=');
        // Without an equals sign the whole item is looked up as the name; the test below refuses
        // it before the value is cut out.
        const auto field = StateField::Settable(std::string_view(utf8).substr(0, equals));
        if (equals == std::string::npos || !field) {
            error = wxString::Format(_("%s: give NAME=VALUE, NAME one of r0-r63, q, mar, ir, uflag, mflag, counter"),
                                     item);
            return false;
        }
        unsigned value = 0;
        if (!NumberText::ParseWord(std::string_view(utf8).substr(equals + 1), field->Maximum(), value)) {
            error = wxString::Format(_("%s: the value must be a number from 0 to %u (decimal or 0x hexadecimal)"),
                                     item, field->Maximum());
            return false;
        }
        values.push_back({*field, value});
    }
    return true;
}

bool RunSettings::ParseNumber(const wxString& text, long long minimum, long long maximum, long long& value)
{
    return NumberText::Parse(text.Strip(wxString::both).utf8_string(), minimum, maximum, value);
}

wxString RunSettings::Beside(const wxString& source, const wxString& extension)
{
    if (source.empty())
        return wxString();
    wxFileName name(source);
    name.SetExt(extension);
    return name.GetFullPath();
}

wxString RunSettings::FileToRead(const wxString& chosen, const wxString& source, const wxString& extension)
{
    // A chosen file is not looked for here, so a missing one is not quietly replaced by the
    // default.
    if (!chosen.empty())
        return chosen;
    const wxString beside = Beside(source, extension);
    struct stat info {};
    if (beside.empty() || stat(beside.fn_str(), &info) != 0)
        return wxString();
    return beside;
}
