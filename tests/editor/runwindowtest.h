// The main window with the built tarnic, for the tests of the Run menu and
// the views it fills: the machine as it stands between commands, the keys
// as a student types them, and what a command line prints.
#ifndef KESTREL_TESTS_RUNWINDOWTEST_H
#define KESTREL_TESTS_RUNWINDOWTEST_H

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <wx/string.h>

class Machine;
class MainFrame;
class RunCommands;
class Stc;

// Everything command prints on standard output.
std::string CommandOutput(const std::string& command);

class RunWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Stc* editor() const;
    RunCommands& run() const;
    // The machine while no run goes on, else null.
    const Machine* machine() const;
    bool AtCycle(std::uint64_t cycles) const;
    // The status bar's first field.
    wxString Status() const;

    void Key(int code, int modifiers = 0);
    void SetText(const char* text);
    void Open(const wxString& path);

    MainFrame* frame = nullptr;
};

#endif
