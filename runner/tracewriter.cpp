#include "tracewriter.h"

#include <cerrno>

#include "interrupt.h"
#include "steptext.h"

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
    // The columns, then the changes.
    char line[64 + StepText::kMaxLength + 2];
    const int line_number = program_.Line(record.address);
    char source[16] = "-";
    if (line_number > 0)
        std::snprintf(source, sizeof source, "%d", line_number);
    char* out = line + std::snprintf(line, 64, "%8llu %04X %5s", static_cast<unsigned long long>(record.cycle),
                                     record.address, source);
    // Two blanks before the changes, none after the last column.
    if (StepText::HasText(record))
        *out++ = ' ';
    out = StepText::Append(out, record);
    *out++ = '\n';
    Put(line, static_cast<std::size_t>(out - line));
}

void TraceWriter::Heading(const std::string& text)
{
    const std::string line = "# " + text + "\n";
    Put(line.data(), line.size());
}
