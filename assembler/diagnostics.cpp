/*
 * Error lines go straight to stderr or, while one flag is set, into a buffer. In that state
 * ShowFirstPassError and yyerror throw instead of reporting, so the caller has to catch and then
 * release or drop the buffer; both clear the flag.
 */
#include "diagnostics.h"

#include <cstdio>
#include <string>

#include "consoletext.h"
#include "driver.h"

namespace {

bool deferring = false;
std::string deferred;

// More than this and the messages are not worth keeping: the pass is
// given up, and both passes run as usual.
constexpr std::size_t kMaxDeferred = std::size_t{1} << 20;

}  // namespace

void ShowError(const char* message)
{
    if (deferring) {
        // The line number becomes text now, because line will have moved on when the buffer is
        // released.
        deferred += "error:";
        deferred += std::to_string(line);
        deferred += ':';
        deferred += message;
        deferred += '\n';
        if (deferred.size() > kMaxDeferred)
            throw FirstPassNeeded{};
        return;
    }
    std::fprintf(stderr, "error:%lld:", line);
    ConsoleText::Put(stderr, message);
    std::putc('\n', stderr);
}

void ShowFirstPassError(const char* message)
{
    FirstPassFindsSomething();
    ShowError(message);
}

void FirstPassFindsSomething()
{
    if (deferring)
        throw FirstPassNeeded{};
}

void yyerror(const char* /*message*/)
{
    if (deferring)
        throw FirstPassStops{};
    ShowError(msg::kParseError);
}

void DeferMessages()
{
    deferring = true;
    deferred.clear();
}

bool MessagesDeferred()
{
    return deferring;
}

void ReleaseMessages()
{
    deferring = false;
    ConsoleText::Put(stderr, deferred.c_str());
    // Swapping with an empty string gives the buffer's memory back, which clear() need not do.
    std::string().swap(deferred);
}

void DropMessages()
{
    deferring = false;
    std::string().swap(deferred);
}
