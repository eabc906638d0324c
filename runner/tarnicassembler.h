// Assembles a source with tarnic -l on a copy in a private temporary
// folder, so that nothing is written beside the source, and gives back the
// .mic and listing texts and tarnic's messages. The folder goes when the
// assembler goes, also after an interruption, which ends tarnic.
#ifndef VESSA_RUN_TARNICASSEMBLER_H
#define VESSA_RUN_TARNICASSEMBLER_H

#include <string>
#include <vector>

#include "loaderror.h"
#include "temporaryfolder.h"

class TarnicAssembler {
public:
    enum class Outcome {
        assembled,
        sourceErrors,  // tarnic reported errors: messages holds them
        unreadable,    // the source cannot be read: error says why
        failed,        // tarnic could not be found, run or write: problem says why
        interrupted,
    };

    // Larger sources are refused, as tarnic refuses what it cannot rewind.
    static constexpr unsigned long long kMaxSourceBytes = 64ull << 20;
    // What is kept of tarnic's output on each stream.
    static constexpr unsigned long long kMaxMessageBytes = 1ull << 20;

    Outcome Assemble(const std::string& source);

    const std::string& MicText() const { return mic_; }
    const std::string& ListingText() const { return listing_; }
    // Error lines as "SOURCE:LINE: message", then other notes, in the
    // locale's character set.
    const std::vector<std::string>& Messages() const { return messages_; }
    const LoadError& Error() const { return error_; }
    const std::string& Problem() const { return problem_; }

private:
    bool RunTarnic(const std::string& tarnic, const std::string& copy, int& status);
    void CollectMessages(const std::string& source);
    bool ReadOutput(const std::string& name, unsigned long long limit, std::string& text);
    std::string ReadStart(const std::string& name);

    TemporaryFolder folder_;
    std::string mic_;
    std::string listing_;
    std::vector<std::string> messages_;
    bool errorsReported_ = false;
    LoadError error_;
    std::string problem_;
};

#endif
