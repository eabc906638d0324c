/*
 * Gives tests a scratch folder under /tmp, starts a program in it with a controlled environment
 * and captured output, and checks JSON and XML text. The environment, signal and closed-reader
 * settings are stored on the object and read by Run, so they have to be set before the run they
 * are meant for. Run forks, sends the child's streams to two hidden files in the folder, waits for
 * it to end and reads those files back into the result. The two parsers don't depend on the
 * process part: the JSON one throws at the first problem, while the XML one returns it as text,
 * empty when there is none.
 */
#include "vessarunprocess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

VessaRunProcess::VessaRunProcess() : program_(VESSA_RUN_PATH)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char name[] = "/tmp/vessa-run-test-XXXXXX";
    if (mkdtemp(name) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    folder_ = name;
}

VessaRunProcess::~VessaRunProcess()
{
    // Write permission comes back first, since rm cannot empty a directory that a test or the
    // program made read-only.
    const std::string command = "chmod -R u+w '" + folder_ + "' && rm -rf '" + folder_ + "'";
    if (std::system(command.c_str()) != 0) {
        // Leftovers in /tmp are harmless.
    }
}

void VessaRunProcess::WriteFile(const std::string& name, const std::string& bytes) const
{
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a following Run starts the program. Earlier content is replaced.
    std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string VessaRunProcess::ReadFile(const std::string& name) const
{
    // A missing file reads as an empty string, just like an empty one; Exists tells them apart.
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool VessaRunProcess::Exists(const std::string& name) const
{
    return access(Path(name).c_str(), F_OK) == 0;
}

void VessaRunProcess::CopyExample(const std::string& name) const
{
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    // Checked here because ReadFile-style reading would turn a mistyped example name into an empty
    // file.
    if (!in)
        throw std::runtime_error("no example " + name);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    WriteFile(name, bytes.str());
}

std::vector<std::string> VessaRunProcess::Names() const
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(folder_.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != ".stdout" && name != ".stderr")
                names.push_back(name);
        }
        closedir(folder);
    }
    // readdir promises no order, so sorting is what lets callers compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

RunResult VessaRunProcess::Run(const std::vector<std::string>& args) const
{
    // Both streams go to files, so that no pipe can fill up.
    const std::string outPath = Path(".stdout");
    const std::string errPath = Path(".stderr");
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    // Defaults come before the caller's settings and each setting replaces earlier ones of its
    // name, so SetEnvironment can override LC_ALL=C. An entry without '=' only removes.
    std::vector<std::string> settings = {"LC_ALL=C", "LANGUAGE", "LANG", "LC_MESSAGES"};
    settings.insert(settings.end(), environment_.begin(), environment_.end());
    for (const std::string& setting : settings) {
        const std::string name = setting.substr(0, setting.find('='));
        // The '=' is part of the comparison, so removing LANG tests for "LANG=" and leaves
        // LANGUAGE=de alone.
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                                         [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; }),
                          environment.end());
        if (setting.find('=') != std::string::npos)
            environment.push_back(setting);
    }
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        // Setup failures in the child end with 127, as does a failed execve below, so the caller
        // sees them as an exit code. _exit skips the exit handlers and stream buffers copied from
        // the parent.
        if (out < 0 || err < 0 || in < 0 || chdir(folder_.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        int pipeEnds[2];
        // Has to follow the dup2 calls above, as it replaces the file just put on that descriptor.
        // With the only read end closed, a write there raises SIGPIPE or fails with EPIPE, and the
        // matching output file stays empty.
        if (readerGone_ != 0) {
            if (pipe(pipeEnds) != 0)
                _exit(127);
            close(pipeEnds[0]);
            dup2(pipeEnds[1], readerGone_);
        }
        // As a shell starts it, whatever this process ignores.
        for (const int s : {SIGINT, SIGTERM, SIGPIPE, SIGXFSZ})
            signal(s, SIG_DFL);
        // The pointers refer to strings owned by program_, args and environment, which all stay
        // alive until execve. Both arrays must end in a null pointer.
        std::vector<char*> argv{const_cast<char*>(program_.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        execve(program_.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    // The child has not been waited for yet, so one that ended during the delay still holds its
    // process id and the signal has no effect on it. The 20 seconds below start only after this
    // delay.
    if (signal_ != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(signalDelay_));
        kill(child, signal_);
    }
    // No run of these tests takes long: one that hangs is ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Blocks until the killed child is collected, so status then reports SIGKILL and the
            // result has exitCode -1 and signal 9.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Both files must be read before they are removed; removing them keeps one run's output from
    // being taken for that of the next.
    result.out = ReadFile(".stdout");
    result.err = ReadFile(".stderr");
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

namespace {

// Recursive descent over the text: at_ is the shared position, and each method leaves it just past
// what it consumed. Value calls itself with a longer path for every member and collects all
// results in one flat map. The text is held by reference and must outlive the reader.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    std::map<std::string, std::string> Read()
    {
        Value("");
        Blanks();
        // Value stops after one complete value, so without this check "{} x" would be accepted.
        if (at_ != text_.size())
            Fail("text after the document");
        return values_;
    }

private:
    [[noreturn]] void Fail(const char* what) const
    {
        throw std::runtime_error(std::string("not JSON: ") + what + " at " + std::to_string(at_));
    }

    void Blanks()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    bool Take(char c)
    {
        // Blanks are skipped even when the character then doesn't match, which lets callers ignore
        // spacing between tokens.
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    std::string String()
    {
        if (!Take('"'))
            Fail("a string expected");
        std::string value;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (static_cast<unsigned char>(text_[at_]) < 0x20)
                Fail("a control character in a string");
            if (text_[at_] == '\\') {
                ++at_;
                if (at_ >= text_.size())
                    Fail("an unfinished escape");
                const char e = text_[at_];
                if (e == 'u') {
                    value += "\\u" + text_.substr(at_ + 1, 4);
                    at_ += 4;
                } else {
                    value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
            } else {
                value += text_[at_];
            }
            ++at_;
        }
        if (!Take('"'))
            Fail("an unfinished string");
        return value;
    }

    void Value(const std::string& path)
    {
        Blanks();
        if (at_ >= text_.size())
            Fail("a value expected");
        const char c = text_[at_];
        const std::string prefix = path.empty() ? "" : path + "/";
        if (c == '{') {
            ++at_;
            int count = 0;
            if (!Take('}')) {
                do {
                    const std::string key = String();
                    // A container leaves "key/#" in the map and a plain value leaves "key", so
                    // both are looked up. In {"a": {}, "a": 1} the second "a" is caught through
                    // "a/#".
                    if (values_.count(prefix + key + "/#") || values_.count(prefix + key))
                        Fail("a key given twice");
                    if (!Take(':'))
                        Fail("':' expected");
                    Value(prefix + key);
                    ++count;
                } while (Take(','));
                if (!Take('}'))
                    Fail("'}' expected");
            }
            values_[prefix + "#"] = std::to_string(count);
        } else if (c == '[') {
            ++at_;
            int count = 0;
            if (!Take(']')) {
                // The counter is both index and total: [7, 8] stores "0" -> 7, "1" -> 8 and
                // finally "#" -> 2. After a trailing comma Value meets ']' and fails on an empty
                // word.
                do
                    Value(prefix + std::to_string(count++));
                while (Take(','));
                if (!Take(']'))
                    Fail("']' expected");
            }
            values_[prefix + "#"] = std::to_string(count);
        } else if (c == '"') {
            // The added quotes keep the string "1" distinct from the number 1, and "true" from
            // true.
            values_[path] = "\"" + String() + "\"";
        } else {
            const std::size_t start = at_;
            // Takes the whole word before judging it, so 1.5 is refused as one word instead of
            // being read as 1 with text left over.
            while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-' ||
                                          text_[at_] == '.' || text_[at_] == '+'))
                ++at_;
            const std::string word = text_.substr(start, at_ - start);
            const bool number = !word.empty() && word.find_first_not_of("-0123456789") == std::string::npos;
            if (!number && word != "true" && word != "false" && word != "null")
                Fail("a value expected");
            values_[path] = word;
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
    std::map<std::string, std::string> values_;
};

}  // namespace

std::map<std::string, std::string> FlattenJson(const std::string& text)
{
    return JsonReader(text).Read();
}

namespace {

bool EntityAt(const std::string& text, std::size_t at)
{
    // Each entity is compared with its semicolon, so "&amp" without one doesn't count, nor do
    // numeric references such as &#10;.
    for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        if (text.compare(at, std::strlen(entity), entity) == 0)
            return true;
    return false;
}

bool NameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

}  // namespace

std::string XmlProblem(const std::string& text)
{
    // Names of the elements still open, innermost last; a closing tag must match the last one.
    std::vector<std::string> open;
    int roots = 0;
    std::size_t at = 0;
    // A declaration that never ends skips the whole text, which then fails for having no root.
    if (text.compare(0, 5, "<?xml") == 0)
        at = text.find("?>") == std::string::npos ? text.size() : text.find("?>") + 2;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '&' && !EntityAt(text, at))
            return "a bare & at " + std::to_string(at);
        if (c != '<') {
            if (open.empty() && !std::isspace(static_cast<unsigned char>(c)))
                return "text outside the root at " + std::to_string(at);
            ++at;
            continue;
        }
        const bool closing = at + 1 < text.size() && text[at + 1] == '/';
        std::size_t i = at + (closing ? 2 : 1);
        const std::size_t nameStart = i;
        while (i < text.size() && NameChar(text[i]))
            ++i;
        const std::string name = text.substr(nameStart, i - nameStart);
        // "<!" and "<?" also end here, so comments, DOCTYPE and processing instructions after the
        // declaration are refused.
        if (name.empty())
            return "a tag without a name at " + std::to_string(at);
        if (closing) {
            if (open.empty() || open.back() != name || i >= text.size() || text[i] != '>')
                return "</" + name + "> does not close the open element";
            open.pop_back();
            at = i + 1;
            continue;
        }
        // Reads one attribute per round until '>' or "/>". At the end of the text no name can be
        // read, which is reported as a malformed attribute.
        for (;;) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            if (i < text.size() && (text[i] == '>' || text.compare(i, 2, "/>") == 0))
                break;
            const std::size_t attributeStart = i;
            while (i < text.size() && NameChar(text[i]))
                ++i;
            if (i == attributeStart || text.compare(i, 2, "=\"") != 0)
                return "a malformed attribute in <" + name + ">";
            i += 2;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '<' || (text[i] == '&' && !EntityAt(text, i)))
                    return "a bare < or & in an attribute of <" + name + ">";
                ++i;
            }
            if (i >= text.size())
                return "an unfinished attribute in <" + name + ">";
            ++i;
        }
        if (i >= text.size())
            return "an unfinished tag <" + name;
        // Counted before the push, while the stack still shows whether this element is at the top
        // level: <a/><b/> gives 2 and is refused.
        if (open.empty())
            ++roots;
        // A self-closed element is never pushed, as no closing tag will follow; its "/>" takes two
        // characters to step over instead of one.
        if (text[i] == '>')
            open.push_back(name);
        at = i + (text[i] == '>' ? 1 : 2);
    }
    if (!open.empty())
        return "<" + open.back() + "> is not closed";
    return roots == 1 ? "" : "not one root element";
}
