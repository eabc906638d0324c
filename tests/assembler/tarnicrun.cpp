/*
 * Runs tarnic as a child process in a temporary folder that lives as long as its object, and
 * gathers the exit status, the streams and the output files into one result. Assemble writes the
 * source, clears earlier outputs and goes through Run, which forks, feeds standard input, waits
 * and reads the captured streams back. The limits and closed descriptors set on the object stay in
 * force for later runs and are applied in the child just before exec, so the test process keeps
 * its own.
 */
#include "tarnicrun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>


TarnicRun::TarnicRun()
{
    char name[] = "/tmp/tarnic-test-XXXXXX";
    if (mkdtemp(name) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    folder = name;
}

TarnicRun::~TarnicRun()
{
    // Deleting an entry needs write permission on its folder, so permission is restored first in
    // case a test took it away.
    const std::string command = "chmod -R u+w '" + folder + "' && rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0) {
        // Leftovers in /tmp are harmless.
    }
}

void TarnicRun::WriteFile(const std::string& name, const std::string& bytes) const
{
    std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string TarnicRun::ReadFile(const std::string& name) const
{
    // A file that cannot be opened gives an empty string, so callers needing to tell missing from
    // empty must check existence separately.
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TarnicResult TarnicRun::Run(const std::vector<std::string>& args, const std::string& input) const
{
    // Both streams go to files beside the sources, so that no pipe can fill up.
    const std::string outPath = Path(".stdout");
    const std::string errPath = Path(".stderr");
    int toChild[2];
    if (pipe(toChild) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 127 reports a child that could not be set up or started; _exit keeps it from flushing
        // buffers copied from the parent.
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0)
            _exit(127);
        dup2(toChild[0], 0);
        close(toChild[0]);
        // If the child kept this writing end, its own standard input would never reach end of
        // file.
        close(toChild[1]);
        dup2(out, 1);
        dup2(err, 2);
        int closedOutput[2];
        if (outputClosed && pipe(closedOutput) == 0) {
            dup2(closedOutput[1], 1);
            close(closedOutput[0]);
            close(closedOutput[1]);
        }
        // Closed after all the redirections, which would otherwise open these numbers again.
        for (const int descriptor : closedDescriptors)
            close(descriptor);
        // As a shell starts it, whatever this process ignores.
        signal(SIGXFSZ, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        for (const auto& [resource, bytes] : {std::pair{RLIMIT_FSIZE, fileSizeLimit}, std::pair{RLIMIT_AS, memoryLimit}}) {
            const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
            if (bytes > 0)
                setrlimit(resource, &limit);
        }
        // A pending alarm survives exec, so the time runs on in tarnic.
        if (timeLimit > 0)
            alarm(timeLimit);
        std::vector<char*> argv{const_cast<char*>(TARNIC_PATH)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(TARNIC_PATH, argv.data());
        _exit(127);
    }
    close(toChild[0]);
    // tarnic may stop reading early; that must not end the tests.
    signal(SIGPIPE, SIG_IGN);
    for (std::size_t sent = 0; sent < input.size();) {
        const ssize_t n = write(toChild[1], input.data() + sent, input.size() - sent);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    // This must come before waiting: a child reading to the end of its input would otherwise never
    // finish.
    close(toChild[1]);
    int status = 0;
    waitpid(child, &status, 0);
    TarnicResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadFile(".stdout");
    result.err = ReadFile(".stderr");
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

TarnicResult TarnicRun::Assemble(const std::string& source, bool listing) const
{
    WriteFile("prog.src", source);
    // Without this, outputs of an earlier run could pass for this one's.
    std::remove(Path("prog.mic").c_str());
    std::remove(Path("prog.lst").c_str());
    TarnicResult result = Run(listing ? std::vector<std::string>{"-l", "prog.src"}
                                      : std::vector<std::string>{"prog.src"});
    result.micExists = access(Path("prog.mic").c_str(), F_OK) == 0;
    result.mic = ReadFile("prog.mic");
    result.lstExists = access(Path("prog.lst").c_str(), F_OK) == 0;
    result.lst = ReadFile("prog.lst");
    return result;
}

std::string DescribeCase(const char* name, const std::string& source)
{
    const std::size_t kShown = 160;
    std::string text = std::string(name) + " \"";
    // The limit counts source bytes, not escaped characters: a 200-byte source shows its first 160
    // bytes, then "... (200 bytes)".
    for (std::size_t i = 0; i < source.size() && i < kShown; ++i) {
        // Unsigned, so that byte 0xF1 prints as \xF1 rather than as a sign-extended negative
        // number.
        const unsigned char c = static_cast<unsigned char>(source[i]);
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (c == '"' || c == '\\')
            text += std::string("\\") + static_cast<char>(c);
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else
            text += static_cast<char>(c);
    }
    text += "\"";
    if (source.size() > kShown)
        text += "... (" + std::to_string(source.size()) + " bytes)";
    return text;
}
