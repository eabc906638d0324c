#include "tracewriter.h"

#include <cerrno>
#include <cstring>

#include "interrupt.h"

namespace {

// Appends to out at end; answers the new end.
char* Append(char* out, const char* text)
{
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

void TraceWriter::Put(const char* text, std::size_t length)
{
    if (failed_)
        return;
    if (std::fwrite(text, 1, length, stream_) != length || std::ferror(stream_)) {
        failed_ = true;
        error_ = errno;
        Interrupt::RequestStop();
    }
}

void TraceWriter::OnStep(const StepRecord& record)
{
    // One line of at most some 300 bytes: 10 changes of under 24 each.
    char line[512];
    const int line_number = program_.Line(record.address);
    char source[16] = "-";
    if (line_number > 0)
        std::snprintf(source, sizeof source, "%d", line_number);
    char* out = line + std::snprintf(line, 64, "%8llu %04X %5s", static_cast<unsigned long long>(record.cycle),
                                     record.address, source);
    // Two blanks before the changes, none after the last column.
    if (record.count > 0 || record.next != ((record.address + 1u) & 0xFFFFu))
        *out++ = ' ';
    for (int i = 0; i < record.count && i < StepRecord::kMaxChanges; ++i) {
        const StateChange& change = record.changes[i];
        char item[48];
        switch (change.part) {
        case StateChange::Part::reg: std::snprintf(item, sizeof item, " r%u=%04X", change.index, change.after); break;
        case StateChange::Part::q: std::snprintf(item, sizeof item, " q=%04X", change.after); break;
        case StateChange::Part::mar: std::snprintf(item, sizeof item, " mar=%04X", change.after); break;
        case StateChange::Part::ir: std::snprintf(item, sizeof item, " ir=%04X", change.after); break;
        case StateChange::Part::memory:
            std::snprintf(item, sizeof item, " mem[%04X]=%04X", change.index, change.after);
            break;
        case StateChange::Part::uflag: std::snprintf(item, sizeof item, " uflag=%X", change.after); break;
        case StateChange::Part::mflag: std::snprintf(item, sizeof item, " mflag=%X", change.after); break;
        case StateChange::Part::counter: std::snprintf(item, sizeof item, " counter=%04X", change.after); break;
        case StateChange::Part::push: std::snprintf(item, sizeof item, " push %04X", change.after); break;
        case StateChange::Part::pop: std::snprintf(item, sizeof item, " pop %04X", change.before); break;
        }
        out = Append(out, item);
    }
    if (record.next != ((record.address + 1u) & 0xFFFFu))
        out += std::snprintf(out, 16, " -> %04X", record.next);
    *out++ = '\n';
    Put(line, static_cast<std::size_t>(out - line));
}

void TraceWriter::Heading(const std::string& text)
{
    const std::string line = "# " + text + "\n";
    Put(line.data(), line.size());
}
