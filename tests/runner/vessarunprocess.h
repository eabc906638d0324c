// Runs the built vessa-run as a process in a private folder and collects
// what it produces; and reads its JSON back into paths and values.
#ifndef VESSA_RUN_TESTS_VESSARUNPROCESS_H
#define VESSA_RUN_TESTS_VESSARUNPROCESS_H

#include <map>
#include <string>
#include <vector>

struct RunResult {
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

class VessaRunProcess {
public:
    VessaRunProcess();
    ~VessaRunProcess();
    VessaRunProcess(const VessaRunProcess&) = delete;
    VessaRunProcess& operator=(const VessaRunProcess&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // Copies an example (examples/NAME) into the folder.
    void CopyExample(const std::string& name) const;
    // The names in the folder, sorted, without the run's own output files.
    std::vector<std::string> Names() const;

    // Environment for later runs: NAME=VALUE added or replacing, or NAME
    // alone to remove it. LC_ALL=C and LANGUAGE unset unless changed.
    void SetEnvironment(const std::string& setting) { environment_.push_back(setting); }
    // Later runs get this signal after the delay (then SIGKILL after 20 s).
    void SignalAfter(int signal, unsigned milliseconds) { signal_ = signal, signalDelay_ = milliseconds; }
    // The program to run instead of the built vessa-run.
    void UseProgram(const std::string& path) { program_ = path; }
    // Later runs write this descriptor (1 or 2) into a pipe whose reader
    // has already gone, as after "| head" has ended.
    void ReaderGone(int descriptor) { readerGone_ = descriptor; }

    RunResult Run(const std::vector<std::string>& args) const;

private:
    std::string folder_;
    std::string program_;
    std::vector<std::string> environment_;
    int signal_ = 0;
    unsigned signalDelay_ = 0;
    int readerGone_ = 0;
};

// A JSON document as "path" -> value: {"a": {"b": [1, "x"]}} gives
// "a/b/0" -> "1" and "a/b/1" -> "\"x\"" (strings keep their quotes,
// unescaped inside); objects and arrays also list their member count as
// "a/b/#" -> "2". Throws std::runtime_error on anything that is not JSON.
std::map<std::string, std::string> FlattenJson(const std::string& text);

// Whether text is a well-formed XML document with one root element (tags
// balanced, attributes quoted, "&" only in the five entities); else the
// reason.
std::string XmlProblem(const std::string& text);

#endif
