/*
 * Points the standard error descriptor at a temporary file, so that text from C libraries is
 * caught too, and assigns it to tests. OnTestStart drains what came earlier, OnTestEnd drains the
 * test's own text and fails it on a match, and the destructor passes on the rest before it
 * restores the stream. The field consumed marks how far TakeNew has read.
 */
#include "stderrwatch.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Critical messages of any library (Gtk, Gdk, GdkPixbuf, GLib-GObject), the
// toolkit's warnings, and the program's own report of a failed check.
const std::regex kComplaint("-CRITICAL \\*\\*|Gtk-WARNING|Gdk-WARNING|pixman_|Kestrel: assertion failed");
}

StderrWatch::StderrWatch()
{
    char name[] = "/tmp/kestrel-stderr-XXXXXX";
    captured = mkstemp(name);
    if (captured < 0)
        return;
    // The open descriptor keeps the file alive, so no name stays behind in /tmp.
    unlink(name);
    fflush(stderr);
    realStderr = dup(STDERR_FILENO);
    dup2(captured, STDERR_FILENO);
}

StderrWatch::~StderrWatch()
{
    if (captured < 0)
        return;
    TakeNew();
    fflush(stderr);
    dup2(realStderr, STDERR_FILENO);
    close(realStderr);
    close(captured);
}

std::string StderrWatch::Complaints(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line))
        if (std::regex_search(line, kComplaint))
            found += line + "\n";
    return found;
}

std::string StderrWatch::TakeNew()
{
    fflush(stderr);
    std::string text;
    char buffer[4096];
    ssize_t got;
    // After dup2 both descriptors share one file offset. pread leaves it alone, so writers go on
    // at the end.
    while ((got = pread(captured, buffer, sizeof buffer, consumed)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        consumed += got;
    }
    if (!text.empty() && write(realStderr, text.data(), text.size()) < 0)
        perror("copying standard error");
    return text;
}

void StderrWatch::OnTestStart(const ::testing::TestInfo&)
{
    if (captured >= 0)
        TakeNew();
}

void StderrWatch::OnTestEnd(const ::testing::TestInfo&)
{
    if (captured < 0)
        return;
    const std::string complaints = Complaints(TakeNew());
    if (!complaints.empty())
        ADD_FAILURE() << "the toolkit complained on standard error:\n" << complaints;
}
