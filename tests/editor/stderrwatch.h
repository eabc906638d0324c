// Fails the running test when the toolkit complains on standard error
// (Gtk-CRITICAL, Gtk-WARNING, GdkPixbuf-CRITICAL, pixman) or a Kestrel it
// started reports a failed check of the toolkit: each such line means some window got
// a size or a state it should never have. Standard error goes to a file
// while a test runs and is copied to the real one after it, so the output
// stays where it was.
#ifndef KESTREL_TESTS_STDERRWATCH_H
#define KESTREL_TESTS_STDERRWATCH_H

#include <string>

#include <sys/types.h>

#include <gtest/gtest.h>

class StderrWatch : public ::testing::EmptyTestEventListener {
public:
    StderrWatch();
    ~StderrWatch() override;

    // The complaints in text, one line each; empty when there are none.
    static std::string Complaints(const std::string& text);

    // Output from before the test (start-up, the previous test's clean-up)
    // is passed on without blaming this one.
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    // What was written since the last call, copied to the real stream.
    std::string TakeNew();

    int realStderr = -1;
    int captured = -1;
    off_t consumed = 0;
};

#endif
