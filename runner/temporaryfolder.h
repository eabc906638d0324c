// A private folder (mode 0700) in $TMPDIR or /tmp, removed with everything
// in it when the object goes, also after an interruption.
#ifndef VESSA_RUN_TEMPORARYFOLDER_H
#define VESSA_RUN_TEMPORARYFOLDER_H

#include <string>

class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Answers false with errno set when no folder can be made.
    bool Create();
    const std::string& Path() const { return path_; }
    void Remove();

private:
    std::string path_;
};

#endif
