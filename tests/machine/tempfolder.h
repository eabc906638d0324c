// A private folder for a test's files, removed with everything in it.
#ifndef VESSA_TEST_TEMPFOLDER_H
#define VESSA_TEST_TEMPFOLDER_H

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // Writes bytes as the file name; answers its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Runs tarnic -l on a copy of source in the folder; answers the exit
    // code (the .mic and .lst are then Path(stem + ".mic") and ".lst").
    int Assemble(const std::string& source, const std::string& stem) const;

private:
    std::string folder_;
};

#endif
