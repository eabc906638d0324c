// A load error or note worded for the user, in the user's language, with
// the file and, where there is one, the line.
#ifndef VESSA_RUN_LOADMESSAGE_H
#define VESSA_RUN_LOADMESSAGE_H

#include <string>

#include "loaderror.h"

class LoadMessage {
public:
    static std::string Describe(const LoadError& error);
    static std::string Describe(const LoadNote& note);
};

#endif
