/*
 * Keeps each source file's breakpoint lines as one settings entry, named by a hash of the path and
 * holding a sequence number, the lines and the path itself. Save gives the entry the highest
 * sequence number so far plus one, then deletes the entries with the lowest numbers beyond the
 * limit. Load accepts an entry only if its stored path matches, and filters the lines against the
 * current line count.
 */
#include "debug/breakpointstore.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include <wx/config.h>
#include <wx/tokenzr.h>

namespace {
// Untranslated: settings keys.
const char kGroup[] = "/Breakpoints";

// An entry's value: a sequence number, the lines, then the path:
// "12 3,7,20 /home/ana/prog.src".
struct Entry {
    long sequence = 0;
    wxString lines;
    wxString path;
};

// Only the first two spaces separate, so a path may itself contain spaces. Fails when a space is
// missing or the sequence is not a number.
bool Parse(const wxString& value, Entry& entry)
{
    const int first = value.Find(' ');
    if (first == wxNOT_FOUND)
        return false;
    const wxString rest = value.Mid(first + 1);
    const int second = rest.Find(' ');
    if (second == wxNOT_FOUND || !value.Left(first).ToLong(&entry.sequence))
        return false;
    entry.lines = rest.Left(second);
    entry.path = rest.Mid(second + 1);
    return true;
}

// Enumeration works on the config's current path, so that is switched to the group and restored
// afterwards. Entries that do not parse are left out, and so are never counted or pruned by Save.
std::map<wxString, Entry> ReadAll(wxConfigBase& config)
{
    std::map<wxString, Entry> entries;
    const wxString old = config.GetPath();
    config.SetPath(kGroup);
    wxString key;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(key, cookie); more; more = config.GetNextEntry(key, cookie)) {
        Entry entry;
        if (Parse(config.Read(key, wxString()), entry))
            entries[key] = entry;
    }
    config.SetPath(old);
    return entries;
}
}

// The result names stored entries: changing the computation would leave existing ones unfound.
wxString BreakpointStore::Key(const wxString& path)
{
    // A name of letters and digits: a path holds the separators of the
    // settings' own keys. The path is in the value, so a clash is seen.
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char byte : path.utf8_string()) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return wxString::Format("f%016llx", static_cast<unsigned long long>(hash));
}

std::vector<int> BreakpointStore::Load(wxConfigBase& config, const wxString& path, int lineCount)
{
    std::vector<int> lines;
    Entry entry;
    if (path.empty() || !Parse(config.Read(wxString(kGroup) + "/" + Key(path), wxString()), entry)
        || entry.path != path)
        return lines;
    // Lines count from 0. With a line count of 20, "7,3,40,3" yields 3 and 7: 40 is out of range,
    // and sorting brings the duplicates together for std::unique.
    for (const wxString& item : wxStringTokenize(entry.lines, ",")) {
        long line = 0;
        if (item.ToLong(&line) && line >= 0 && line < lineCount)
            lines.push_back(static_cast<int>(line));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

void BreakpointStore::Save(wxConfigBase& config, const wxString& path, const std::vector<int>& lines)
{
    if (path.empty())
        return;
    const std::map<wxString, Entry> entries = ReadAll(config);
    const wxString key = Key(path);
    const wxString fullKey = wxString(kGroup) + "/" + key;
    // A file without breakpoints keeps no entry, so it takes up none of the limit.
    if (lines.empty()) {
        if (entries.count(key))
            config.DeleteEntry(fullKey);
        return;
    }
    long sequence = 0;
    for (const auto& [name, entry] : entries)
        sequence = std::max(sequence, entry.sequence);
    wxString text;
    for (int line : lines)
        text += wxString::Format(text.empty() ? "%d" : ",%d", line);
    config.Write(fullKey, wxString::Format("%ld %s %s", sequence + 1, text, path));
    // The files whose breakpoints were stored longest ago go first.
    std::vector<std::pair<long, wxString>> bySequence;
    for (const auto& [name, entry] : entries)
        if (name != key)
            bySequence.emplace_back(entry.sequence, name);
    std::sort(bySequence.begin(), bySequence.end());
    // The added 1 counts the entry just written, which the list excludes. If kMaxFiles were 3 with
    // three other files, only index 0, the oldest, would go. Adding on the left avoids an unsigned
    // subtraction that would wrap when there are few files.
    for (std::size_t i = 0; i + kMaxFiles < bySequence.size() + 1; ++i)
        config.DeleteEntry(wxString(kGroup) + "/" + bySequence[i].second);
}
