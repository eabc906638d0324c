#include "assist/documentsymbols.h"

#include <string>
#include <utility>

#include <wx/stc/stc.h>

DocumentSymbols::DocumentSymbols(wxStyledTextCtrl& control)
    : stc(control), latest(std::make_shared<const SourceSymbols>("", 0))
{
    stc.Bind(wxEVT_STC_MODIFIED, &DocumentSymbols::OnModified, this);
    // A file is loaded without change notices, and ends at a save point.
    stc.Bind(wxEVT_STC_SAVEPOINTREACHED, &DocumentSymbols::OnSavePoint, this);
}

DocumentSymbols::~DocumentSymbols()
{
    stc.Unbind(wxEVT_STC_MODIFIED, &DocumentSymbols::OnModified, this);
    stc.Unbind(wxEVT_STC_SAVEPOINTREACHED, &DocumentSymbols::OnSavePoint, this);
    // The reader posts to mail, which goes after it.
    if (reader.joinable())
        reader.join();
}

void DocumentSymbols::Refresh()
{
    if (IsCurrent())
        return;
    if (reading) {
        readAgain = true;
        return;
    }
    const std::size_t length = static_cast<std::size_t>(stc.GetLength());
    if (length > kReadHereBytes) {
        StartReading();
        return;
    }
    latest = std::make_shared<const SourceSymbols>(stc.GetCharacterPointer(), length);
    readGeneration = generation;
    Installed();
}

void DocumentSymbols::WhenCurrent(std::function<void(const SourceSymbols&)> done)
{
    Refresh();
    if (IsCurrent()) {
        done(*latest);
        return;
    }
    waiting.push_back(std::move(done));
}

void DocumentSymbols::StartReading()
{
    reading = true;
    // The reader works on a copy: the control's text moves as it is edited.
    std::string text(stc.GetCharacterPointer(), static_cast<std::size_t>(stc.GetLength()));
    const unsigned long readOf = generation;
    if (reader.joinable())
        reader.join();
    reader = std::thread([this, text = std::move(text), readOf] {
        auto symbols = std::make_shared<const SourceSymbols>(text.data(), text.size());
        mail.CallAfter([this, symbols, readOf] { Landed(symbols, readOf); });
    });
}

void DocumentSymbols::Landed(std::shared_ptr<const SourceSymbols> symbols, unsigned long readOf)
{
    reading = false;
    latest = std::move(symbols);
    readGeneration = readOf;
    // Changed meanwhile, and wanted as it is now: once more.
    if (!IsCurrent() && (readAgain || !waiting.empty()))
        StartReading();
    readAgain = false;
    Installed();
}

void DocumentSymbols::Installed()
{
    if (IsCurrent()) {
        std::vector<std::function<void(const SourceSymbols&)>> done;
        done.swap(waiting);
        for (const auto& call : done)
            call(*latest);
    }
    if (onRead)
        onRead();
}

void DocumentSymbols::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    if (!(event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)))
        return;
    ++generation;
    // A line ended or joined: a name on it may be finished. A long text is
    // read for it now, on its thread, so that the name is there when it is
    // wanted; never from within the control's notice.
    if (event.GetLinesAdded() != 0 && static_cast<std::size_t>(stc.GetLength()) > kReadHereBytes)
        mail.CallAfter([this] { Refresh(); });
}

void DocumentSymbols::OnSavePoint(wxStyledTextEvent& event)
{
    event.Skip();
    // Perhaps another text altogether.
    ++generation;
}
