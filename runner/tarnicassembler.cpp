/*
 * Runs tarnic as a child process on a copy of the source and gathers what it leaves behind.
 * Assemble leads through the steps in order: read the source, find tarnic, make the folder, write
 * the copy, run, collect the messages, read the output. The first step that fails decides the
 * Outcome and sets error_ or problem_ to match. All files of the run lie in folder_, so its
 * removal clears them; after a failure that is left to its destructor.
 */
#include "tarnicassembler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "boundedfile.h"
#include "controlstore.h"
#include "interrupt.h"
#include "programlocation.h"
#include "translation.h"

extern char** environ;

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    // O_EXCL refuses a name that already exists, and 0600 keeps the copy to this user.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    // write may take fewer bytes than it was given: if 4096 of 10000 are written, the next call
    // goes on at byte 4096.
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t n = write(file, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(file);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Some write errors show only at close, so its result counts as well.
    return close(file) == 0;
}

// Empty lines are kept as "", a final line end adds none, and a last line without one still
// counts: "a\r\nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Serves one source per object: messages_ and errorsReported_ are added to and not reset here.
TarnicAssembler::Outcome TarnicAssembler::Assemble(const std::string& source)
{
    std::string text;
    if (!BoundedFile::Read(source, kMaxSourceBytes, text, error_))
        return Outcome::unreadable;
    const std::string tarnic = ProgramLocation::FindTarnic();
    if (tarnic.empty()) {
        problem_ = _("tarnic was found neither beside vessa-run nor on PATH");
        return Outcome::failed;
    }
    if (!folder_.Create()) {
        problem_ = Format(_("cannot make a temporary folder: %s"), std::strerror(errno));
        return Outcome::failed;
    }
    const std::string copy = folder_.Path() + "/program.src";
    if (!WriteWhole(copy, text)) {
        problem_ = Format(_("cannot write in %s: %s"), folder_.Path().c_str(), std::strerror(errno));
        return Outcome::failed;
    }
    int status = 0;
    const bool ran = RunTarnic(tarnic, copy, status);
    // Has to come before ran and status are looked at: the handler ends tarnic with SIGTERM, and
    // that would otherwise be reported as tarnic's own failure.
    if (Interrupt::Requested())
        return Outcome::interrupted;
    if (!ran) {
        problem_ = Format(_("%s could not be run: %s"), tarnic.c_str(), std::strerror(errno));
        return Outcome::failed;
    }
    // Collected before the exit code is judged, so that Messages() has tarnic's words for a failed
    // run too.
    CollectMessages(source);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem_ = WIFEXITED(status) ? Format(_("tarnic ended with exit code %d"), WEXITSTATUS(status))
                                     : Format(_("tarnic ended by signal %d"), WTERMSIG(status));
        return Outcome::failed;
    }
    // Reached only with exit code 0: errors in the source are known by what tarnic wrote to
    // stderr, not by its exit code.
    if (errorsReported_)
        return Outcome::sourceErrors;
    // The names follow from the copy's name, program.src.
    if (!ReadOutput("program.mic", ControlStore::kMaxFileBytes, mic_) ||
        !ReadOutput("program.lst", ControlStore::kMaxFileBytes, listing_)) {
        problem_ = _("tarnic wrote no readable .mic file and listing");
        return Outcome::failed;
    }
    // The texts are in memory now, so the folder can go early; the destructor then finds nothing
    // to do.
    folder_.Remove();
    return Outcome::assembled;
}

// Answers true when the child was started and waited for, however it ended, which status tells. On
// false errno holds the reason, which Assemble puts into its message.
bool TarnicAssembler::RunTarnic(const std::string& tarnic, const std::string& copy, int& status)
{
    const std::string out = folder_.Path() + "/stdout";
    const std::string err = folder_.Path() + "/stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // With an empty input tarnic cannot wait for the terminal.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A group of its own, so that an interruption ends it and whatever it
    // started, and it does not see the terminal's Ctrl+C before we do.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Interrupt::Install ignores SIGPIPE and SIGXFSZ, and ignored signals stay ignored in a new
    // program; SETSIGDEF gives tarnic the default actions back.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // 0 makes the child the leader of a new group whose number is its own process id, which is why
    // child can be passed to WatchChildGroup below.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    const char* arguments[] = {tarnic.c_str(), "-l", copy.c_str(), nullptr};
    pid_t child = 0;
    // posix_spawn does not search PATH; FindTarnic has done that already.
    const int started = posix_spawn(&child, tarnic.c_str(), &files, &attributes,
                                    const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) {
        // posix_spawn returns its error number and need not set errno, which the caller reads.
        errno = started;
        return false;
    }
    Interrupt::WatchChildGroup(child);
    pid_t ended;
    while ((ended = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    // Once waited for, the process id may be given to another process, so a later signal must not
    // be sent to that group.
    Interrupt::WatchChildGroup(0);
    return ended == child;
}

bool TarnicAssembler::ReadOutput(const std::string& name, unsigned long long limit, std::string& text)
{
    // The reason is dropped, since error_ is kept for the source; Assemble words one problem for
    // both output files.
    LoadError ignored;
    return BoundedFile::Read(folder_.Path() + "/" + name, limit, text, ignored);
}

std::string TarnicAssembler::ReadStart(const std::string& name)
{
    // A file that cannot be opened gives "", because gcount is then 0.
    std::ifstream in(folder_.Path() + "/" + name, std::ios::binary);
    std::string text(kMaxMessageBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A line cut by the bound is dropped whole.
    if (text.size() == kMaxMessageBytes)
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return text;
}

void TarnicAssembler::CollectMessages(const std::string& source)
{
    // Anything beyond the bound is left unread: the first messages are the
    // ones that matter.
    const std::string errors = ReadStart("stderr");
    const std::string notes = ReadStart("stdout");
    for (const std::string& line : Lines(errors)) {
        // "error:LINE:MESSAGE", shown as compilers show theirs.
        const auto colon = line.find(':', 6);
        // The search for the colon starts behind "error:", so "error:12:bad" finds the one at 8,
        // takes "12" as the line and gives "SOURCE:12: bad".
        if (line.compare(0, 6, "error:") == 0 && colon != std::string::npos) {
            messages_.push_back(source + ":" + line.substr(6, colon - 6) + ": " +
                                Translation::FromLatin1(line.substr(colon + 1)));
            errorsReported_ = true;
        } else if (!line.empty()) {
            // A line on stderr in another form counts as an error too, shown without a line
            // number; lines on stdout never do.
            messages_.push_back(source + ": " + Translation::FromLatin1(line));
            errorsReported_ = true;
        }
    }
    for (const std::string& line : Lines(notes))
        if (!line.empty())
            messages_.push_back(source + ": " + Translation::FromLatin1(line));
}
