// The labels and named constants of the editor's text, read once per
// change and shared by everything that offers or finds names. A short text
// is read when it is asked for; a long one on a thread of its own, so that
// the window never waits for the whole text to be read.
#ifndef KESTREL_DOCUMENTSYMBOLS_H
#define KESTREL_DOCUMENTSYMBOLS_H

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "assist/sourcesymbols.h"

class wxStyledTextCtrl;
class wxStyledTextEvent;

class DocumentSymbols {
public:
    // Texts longer than this are read on another thread.
    static constexpr std::size_t kReadHereBytes = 64 * 1024;

    explicit DocumentSymbols(wxStyledTextCtrl& stc);
    ~DocumentSymbols();
    DocumentSymbols(const DocumentSymbols&) = delete;
    DocumentSymbols& operator=(const DocumentSymbols&) = delete;

    // The latest reading, never null; of an older text while IsCurrent()
    // is false.
    std::shared_ptr<const SourceSymbols> Latest() const { return latest; }
    bool IsCurrent() const { return readGeneration == generation; }
    // Reads the text if it changed since the latest reading: a short text
    // at once, a long one on its thread (unless a reading is already
    // under way).
    void Refresh();
    // Calls done with a reading of the text as it is now: at once when
    // there is one, else once the reading under way ends.
    void WhenCurrent(std::function<void(const SourceSymbols&)> done);
    // Called after every reading that ends on this thread.
    void SetOnRead(std::function<void()> onRead) { this->onRead = std::move(onRead); }

private:
    void StartReading();
    void Landed(std::shared_ptr<const SourceSymbols> symbols, unsigned long readOf);
    void Installed();
    void OnModified(wxStyledTextEvent& event);
    void OnSavePoint(wxStyledTextEvent& event);

    wxStyledTextCtrl& stc;
    std::shared_ptr<const SourceSymbols> latest;
    // Counts the changes of the text; the reading is of readGeneration.
    unsigned long generation = 1;
    unsigned long readGeneration = 0;
    std::thread reader;
    // Takes the reader's result to this thread.
    wxEvtHandler mail;
    bool reading = false;
    // Asked for while a reading of an older text was under way.
    bool readAgain = false;
    std::vector<std::function<void(const SourceSymbols&)>> waiting;
    std::function<void()> onRead;
};

#endif
