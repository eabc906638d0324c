#include "check/checkcoordinator.h"

#include <wx/intl.h>
#include <wx/stc/stc.h>

#include "check/checkdecorator.h"
#include "check/checkreport.h"
#include "files/documentcodec.h"

using State = MicroinstructionPanel::State;

CheckCoordinator::CheckCoordinator(wxStyledTextCtrl& stc, MicroinstructionPanel& microPanel,
                                   const DocumentCodec& documentCodec,
                                   std::function<void(const wxString&)> statusText)
    : editor(stc),
      panel(microPanel),
      codec(documentCodec),
      status(std::move(statusText)),
      decorator(std::make_unique<CheckDecorator>(stc)),
      runner(std::make_unique<CheckRunner>(
          [this] { return Source(); },
          [this](const CheckRunner::Result& result) { OnFinished(result); })),
      margin(stc)
{
    // An empty document holds no statement, and needs no check to say so.
    SetListing({});
    editor.Bind(wxEVT_STC_MODIFIED, &CheckCoordinator::OnModified, this);
    editor.Bind(wxEVT_STC_UPDATEUI, &CheckCoordinator::OnEditorUpdateUI, this);
}

CheckCoordinator::~CheckCoordinator()
{
    editor.Unbind(wxEVT_STC_MODIFIED, &CheckCoordinator::OnModified, this);
    editor.Unbind(wxEVT_STC_UPDATEUI, &CheckCoordinator::OnEditorUpdateUI, this);
}

void CheckCoordinator::SetAssembler(const wxString& program)
{
    runner->SetAssembler(program);
}

void CheckCoordinator::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    if (!(event.GetModificationType() & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)))
        return;
    // New lines move every statement below them: the old listing would
    // show the wrong one until the next check.
    const int added = event.GetLinesAdded();
    if (added != 0)
        margin.LinesMoved(editor.LineFromPosition(event.GetPosition()), added);
    ScheduleCheck(added != 0);
}

void CheckCoordinator::TextReplaced()
{
    // The control drops the margin's texts with the old text; whatever is
    // left on the lines that had one is cleared with the listing.
    ScheduleCheck(true);
}

void CheckCoordinator::OnEditorUpdateUI(wxStyledTextEvent& event)
{
    event.Skip();
    UpdateMicroinstruction();
}

void CheckCoordinator::ScheduleCheck(bool linesMoved)
{
    if (!checking)
        return;
    if (editor.GetLength() == 0) {
        // Nothing written yet is no error worth a mark.
        runner->Cancel();
        decorator->Clear();
        SetListing({});
        return;
    }
    if (PauseForLength())
        return;
    if (linesMoved)
        DropListing(State::Checking);
    runner->Schedule();
}

bool CheckCoordinator::PauseForLength()
{
    // Far beyond any microprogram, a check at every pause would copy and
    // assemble the whole text for nothing; the length is known at no cost.
    const bool tooLong = static_cast<std::size_t>(editor.GetLength()) > CheckRunner::kMaxSourceBytes;
    if (tooLong && !paused) {
        Stop(State::Failed);
        status(_("The text is too long to check while typing"));
        // Taken back by the first check once the text is short again.
        failureShown = true;
    }
    paused = tooLong;
    return tooLong;
}

void CheckCoordinator::SetChecking(bool on)
{
    checking = on;
    failureShown = false;
    if (!on) {
        Stop(State::Off);
        return;
    }
    paused = false;
    // An empty text gets its empty listing at once and a text too long to
    // check pauses the check (see ScheduleCheck).
    ScheduleCheck(true);
    if (editor.GetLength() > 0 && !paused)
        runner->RunNow();
}

void CheckCoordinator::SetAddressesShown(bool shown)
{
    margin.SetShown(shown);
    margin.SetListing(listing);
}

void CheckCoordinator::Stop(State state)
{
    runner->Cancel();
    decorator->Clear();
    DropListing(state);
}

void CheckCoordinator::SetListing(const std::vector<ListingEntry>& entries)
{
    listing = entries;
    panel.SetListing(listing);
    margin.SetListing(listing);
}

void CheckCoordinator::DropListing(State state)
{
    listing.clear();
    panel.SetState(state);
    margin.Clear();
}

int CheckCoordinator::AddressAtLine(int line) const
{
    const std::vector<std::size_t> found = ListingReader::EntriesOnLine(listing, line + 1);
    return found.empty() ? -1 : static_cast<int>(listing[found.front()].address);
}

void CheckCoordinator::UpdateMicroinstruction()
{
    if (!panel.IsShownOnScreen())
        return;
    const int pos = editor.GetCurrentPos();
    const int line = editor.LineFromPosition(pos);
    const wxCharBuffer text = editor.GetLineRaw(line);
    panel.ShowCaret(line + 1, std::string(text.data(), text.length()),
                    pos - editor.PositionFromLine(line));
}

std::string CheckCoordinator::Source() const
{
    // One copy, straight from the control's buffer.
    std::string text(editor.GetCharacterPointer(), static_cast<std::size_t>(editor.GetLength()));
    // Assembled as it would be saved; a character that Latin-1 cannot hold
    // leaves the text as UTF-8, where the assembler reports it anyway.
    if (codec.GetEncoding() == DocumentCodec::Encoding::Latin1) {
        std::string bytes;
        std::size_t bad = 0;
        if (DocumentCodec::Utf8ToLatin1(text, bytes, bad))
            return bytes;
    }
    return text;
}

void CheckCoordinator::OnFinished(const CheckRunner::Result& result)
{
    if (result.status != CheckRunner::Result::Status::Done) {
        ShowFailure(result);
        return;
    }
    if (failureShown)
        status(wxEmptyString);
    failureShown = false;
    // A run ends only while the text is as it was assembled: an edit stops it.
    const CheckReport report(result.errors, result.listing,
                             std::string_view(editor.GetCharacterPointer(),
                                              static_cast<std::size_t>(editor.GetLength())));
    decorator->Show(report.GetDiagnostics());
    if (report.SecondPassStopped())
        DropListing(State::SecondPassStopped);
    else if (!report.ListingValid())
        DropListing(State::Failed);
    else
        SetListing(report.GetEntries());
    UpdateMicroinstruction();
}

void CheckCoordinator::ShowFailure(const CheckRunner::Result& result)
{
    decorator->Clear();
    DropListing(State::Failed);
    // Said once, not after every pause in typing.
    if (!failureShown)
        status(result.status == CheckRunner::Result::Status::TooLong
                   ? _("The text is too long to check while typing")
                   : wxString::Format(_("Checking while typing failed: %s"), result.reason));
    failureShown = true;
}
