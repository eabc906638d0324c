/*
 * Keeps the machine settings of each file in a wxConfig, one group per path under a common parent.
 * Load starts from default settings and replaces only what it can read and accept, so its result
 * is usable whatever the entry held, and problems come back as lines in notes. Save writes a
 * file's group afresh with the highest sequence number, then drops the groups with the lowest
 * ones. Both find the group through GroupOf and treat an empty path as having no entry.
 */
#include "debug/machinesettingsstore.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include <wx/config.h>
#include <wx/intl.h>

#include "debug/breakpointstore.h"

namespace {
// Untranslated: settings keys.
const char kGroup[] = "/MachineSettings";

wxString GroupOf(const wxString& path)
{
    return wxString(kGroup) + "/" + BreakpointStore::Key(path);
}

// A chosen file as it is now: kept when it is a regular file, else gone
// with a note.
void Check(wxString& file, const wxString& goneNote, const wxString& notFileNote, wxArrayString& notes)
{
    if (file.empty())
        return;
    struct stat info {};
    // stat also fails for a file that exists but cannot be reached, and that gets the same note as
    // a missing one.
    if (stat(file.fn_str(), &info) != 0)
        notes.push_back(wxString::Format(goneNote, file));
    else if (!S_ISREG(info.st_mode))
        notes.push_back(wxString::Format(notFileNote, file));
    else
        return;
    file.clear();
}

// A number stored as text, within its bounds; false leaves value alone.
bool ReadNumber(wxConfigBase& config, const wxString& key, long long maximum, long long& value)
{
    wxString text;
    // A missing key is no error: value keeps the default the caller put into it.
    if (!config.Read(key, &text))
        return true;
    long long number = 0;
    if (!RunSettings::ParseNumber(text, 0, maximum, number))
        return false;
    value = number;
    return true;
}
}

RunSettings MachineSettingsStore::Load(wxConfigBase& config, const wxString& path, wxArrayString& notes)
{
    RunSettings settings;
    const wxString group = GroupOf(path);
    // The path is stored too, so that two paths with one key are told apart.
    if (path.empty() || !config.HasGroup(group) || config.Read(group + "/Path", wxString()) != path)
        return settings;
    settings.memoryFile = config.Read(group + "/Memory", wxString());
    settings.mapFile = config.Read(group + "/Map", wxString());
    settings.startValues = config.Read(group + "/Values", wxString());
    long long start = settings.startAddress, stack = settings.stackDepth;
    long long cycles = static_cast<long long>(settings.maxCycles);
    std::vector<StartValue> values;
    wxString error;
    // Joined with & and not &&, because each check has to run: a short circuit would leave the
    // numbers after the first bad one unread. With a bad Start and a good Stack, stack still takes
    // its stored value.
    const bool valid = ReadNumber(config, group + "/Start", RunBounds::kLastAddress, start)
        & ReadNumber(config, group + "/Stack", MachineState::kMaxStackDepth, stack)
        & ReadNumber(config, group + "/Cycles", RunBounds::kMostCycles, cycles)
        & RunSettings::ParseValues(settings.startValues, values, error);
    if (!valid) {
        notes.push_back(_("Some machine settings kept for this file were not valid and are back to their defaults"));
        // valid does not tell which check failed, so the values are parsed again and cleared only
        // when they are at fault themselves.
        if (!RunSettings::ParseValues(settings.startValues, values, error))
            settings.startValues.clear();
    }
    settings.startAddress = static_cast<unsigned>(start);
    settings.stackDepth = static_cast<unsigned>(stack);
    settings.maxCycles = static_cast<std::uint64_t>(cycles);
    Check(settings.memoryFile, _("The memory image %s chosen in Machine Settings is gone: the default is used"),
          _("The memory image %s chosen in Machine Settings is no longer a regular file: the default is used"),
          notes);
    Check(settings.mapFile, _("The instruction map %s chosen in Machine Settings is gone: the default is used"),
          _("The instruction map %s chosen in Machine Settings is no longer a regular file: the default is used"),
          notes);
    return settings;
}

void MachineSettingsStore::Save(wxConfigBase& config, const wxString& path, const RunSettings& settings)
{
    if (path.empty())
        return;
    const wxString group = GroupOf(path);
    // The files stored longest ago go first; the sequence orders them.
    std::vector<std::pair<long, wxString>> others;
    long last = 0;
    const wxString old = config.GetPath();
    config.SetPath(kGroup);
    wxString name;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie)) {
        const long sequence = config.Read(name + "/Sequence", 0L);
        // The file's own old sequence counts here too, though its group stays out of others and so
        // cannot be dropped below.
        last = std::max(last, sequence);
        if (wxString(kGroup) + "/" + name != group)
            others.emplace_back(sequence, name);
    }
    config.SetPath(old);
    // Deleted ahead of the test for defaults, which is how a file set back to its defaults loses
    // its entry.
    config.DeleteGroup(group);
    if (settings.IsDefault())
        return;
    config.Write(group + "/Path", path);
    config.Write(group + "/Sequence", last + 1);
    config.Write(group + "/Memory", settings.memoryFile);
    config.Write(group + "/Map", settings.mapFile);
    config.Write(group + "/Values", settings.startValues);
    config.Write(group + "/Start", wxString::Format("%u", settings.startAddress));
    config.Write(group + "/Stack", wxString::Format("%u", settings.stackDepth));
    config.Write(group + "/Cycles", wxString::Format("%llu", static_cast<unsigned long long>(settings.maxCycles)));
    std::sort(others.begin(), others.end());
    // Leaves room for the entry just written. With 50 others, i = 0 gives 50 < 51 and the oldest
    // goes; i = 1 gives 51 < 51 and the loop ends, so 49 others and this one remain. A group
    // without a sequence was read as 0 and goes among the first.
    for (std::size_t i = 0; i + kMaxFiles < others.size() + 1; ++i)
        config.DeleteGroup(wxString(kGroup) + "/" + others[i].second);
}
