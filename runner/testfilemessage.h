// What is wrong with a test file, worded for the user in the user's
// language: "FILE:LINE: ..." for a line, the file alone for the rest.
#ifndef VESSA_RUN_TESTFILEMESSAGE_H
#define VESSA_RUN_TESTFILEMESSAGE_H

#include <string>

#include "testfileerror.h"

class TestFileMessage {
public:
    static std::string Describe(const TestFileError& error);

private:
    static std::string LineMessage(const TestFileError& error);
};

#endif
