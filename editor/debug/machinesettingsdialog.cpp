/*
 * Turns a RunSettings into text fields and back. Fill() writes the fields and GetSettings() parses
 * them again; nothing is stored here, so the caller reads the result after OK. OK makes the
 * toolkit call Validate(), whose checks go through Refuse() at the first wrong field; its false
 * keeps the dialog open. PathIn() is the one reading of a file field, shared by the check, the
 * Browse button and the result, so that all three mean the same file.
 */
#include "debug/machinesettingsdialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "instructionmap.h"
#include "debug/loaderrortext.h"
#include "machinestate.h"
#include "memoryimage.h"

namespace {
// Wide enough for a path of a few folders; longer ones scroll in the field.
const int kFieldWidth = 260;
// The notes below the fields wrap to this, within a 640-pixel screen.
const int kNoteWidth = 480;
}

MachineSettingsDialog::MachineSettingsDialog(wxWindow* parent, const RunSettings& settings, const wxString& sourcePath)
    : wxDialog(parent, wxID_ANY, _("Machine Settings")), source(sourcePath)
{
    grid = new wxFlexGridSizer(3, 6, 8);
    grid->AddGrowableCol(1);
    // Untranslated: file names.
    auto besideName = [this](const char* extension) {
        // A document never saved has no name to build on, so the hints and the note show NAME. as
        // a pattern.
        return source.empty() ? wxString("NAME.") + extension
                              : wxFileName(RunSettings::Beside(source, extension)).GetFullName();
    };
    const wxString memoryName = besideName("mem");
    const wxString mapName = besideName("map");
    memory = AddField(_("&Memory image:"), "memory", new wxButton(this, ID_BROWSE_MEMORY, _("&Browse...")));
    memory->SetHint(wxString::Format(_("%s beside the source"), memoryName));
    map = AddField(_("Instruction ma&p:"), "map", new wxButton(this, ID_BROWSE_MAP, _("B&rowse...")));
    map->SetHint(wxString::Format(_("%s beside the source"), mapName));
    values = AddField(_("Starting re&gisters:"), "values", new wxStaticText(this, wxID_ANY, _("NAME=VALUE ...")));
    values->SetHint(_("for example r1=7, q=0x10"));
    start = AddField(_("Start &address:"), "start",
                     new wxStaticText(this, wxID_ANY, wxString::Format(_("0 to %lld"), RunBounds::kLastAddress)));
    stack = AddField(_("S&tack depth:"), "stack",
                     new wxStaticText(this, wxID_ANY, wxString::Format(_("0 to %u"), MachineState::kMaxStackDepth)));
    cycles = AddField(_("C&ycle limit:"), "cycles", new wxStaticText(this, wxID_ANY, _("per command")));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    wxStaticText* note = new wxStaticText(this, wxID_ANY,
        wxString::Format(_("Empty file fields use %s and %s beside the source, when they exist. Numbers are "
                           "decimal, or hexadecimal after 0x; a register also takes a negative value. Changes "
                           "apply from the next start of the program."),
                         memoryName, mapName));
    // Wrapped before SetSizerAndFit(), which takes the dialog's width from it; unwrapped, the note
    // would be one very long line.
    note->Wrap(kNoteWidth);
    sizer->Add(note, 0, wxLEFT | wxRIGHT, 10);
    error = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "error");
    error->SetForegroundColour(wxColour(170, 0, 0));
    sizer->Add(error, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_DEFAULTS, _("&Defaults")), 0, wxALIGN_CENTER_VERTICAL);
    buttons->AddStretchSpacer();
    buttons->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Browse(memory, _("Choose a Memory Image"), _("Memory images (*.mem)|*.mem|All files|*"));
    }, ID_BROWSE_MEMORY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Browse(map, _("Choose an Instruction Map"), _("Instruction maps (*.map)|*.map|All files|*"));
    }, ID_BROWSE_MAP);
    // Only the fields change: the defaults count once OK is pressed, and Cancel still drops them.
    // An error shown for the old contents no longer applies and goes too.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Fill(RunSettings());
        errorText.clear();
        error->SetLabel(wxEmptyString);
    }, ID_DEFAULTS);
    Fill(settings);
    memory->SetFocus();
}

wxTextCtrl* MachineSettingsDialog::AddField(const wxString& label, const wxString& name, wxWindow* beside)
{
    wxTextCtrl* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kFieldWidth, -1),
                                       0, wxDefaultValidator, name);
    // The caller made beside before this call, so by creation the order would be beside, field,
    // caption; the two moves turn it round.
    wxStaticText* caption = new wxStaticText(this, wxID_ANY, label);
    // Row by row for Tab: the label's letter, then the field, then a button.
    caption->MoveBeforeInTabOrder(field);
    beside->MoveAfterInTabOrder(field);
    // The grid has three columns and fills them in the order of adding, so each call must add
    // exactly these three, in this order.
    grid->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(beside, 0, wxALIGN_CENTER_VERTICAL);
    return field;
}

void MachineSettingsDialog::Fill(const RunSettings& settings)
{
    // ChangeValue(), unlike SetValue(), sends no text event.
    memory->ChangeValue(settings.memoryFile);
    map->ChangeValue(settings.mapFile);
    values->ChangeValue(settings.startValues);
    // Written with its 0x so that ParseNumber() reads it back as hexadecimal: 26 shows as 0x01A.
    start->ChangeValue(wxString::Format("0x%03X", settings.startAddress));
    stack->ChangeValue(wxString::Format("%u", settings.stackDepth));
    cycles->ChangeValue(wxString::Format("%llu", static_cast<unsigned long long>(settings.maxCycles)));
}

// Empty or blank text stays empty, which stands for the default beside the source. With the source
// /work/prog.txt, "data/a.mem" becomes /work/data/a.mem, while an absolute path keeps its folder.
// Without a source, the working directory is the base.
wxString MachineSettingsDialog::PathIn(const wxTextCtrl* field) const
{
    const wxString text = field->GetValue().Strip(wxString::both);
    if (text.empty())
        return text;
    wxFileName name(text);
    if (!source.empty())
        name.MakeAbsolute(wxFileName(source).GetPath());
    else
        name.MakeAbsolute();
    return name.GetFullPath();
}

void MachineSettingsDialog::Browse(wxTextCtrl* field, const wxString& title, const wxString& wildcard)
{
    const wxString chosen = PathIn(field);
    // An empty field opens the dialog in the source's folder, a filled one in the folder of its
    // file, with that file's name proposed.
    const wxString folder = chosen.empty() ? wxFileName(source).GetPath() : wxFileName(chosen).GetPath();
    wxFileDialog dialog(this, title, folder, chosen.empty() ? wxString() : wxFileName(chosen).GetFullName(),
                        wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    field->ChangeValue(dialog.GetPath());
    field->SetFocus();
}

// Always answers false, so that a check can show its message and fail in one return statement.
bool MachineSettingsDialog::Refuse(wxTextCtrl* field, const wxString& message)
{
    errorText = message;
    error->SetLabel(message);
    // Wrap() puts line breaks into the label itself, so it has to follow each SetLabel(). The
    // dialog is then fitted again, as the message may take more lines than before.
    error->Wrap(kNoteWidth);
    Layout();
    GetSizer()->Fit(this);
    field->SetFocus();
    field->SelectAll();
    return false;
}

bool MachineSettingsDialog::CheckFile(wxTextCtrl* field, bool isMemory)
{
    // An empty field passes without a look at the default file beside the source.
    const wxString path = PathIn(field);
    if (path.empty())
        return true;
    // Read as a run reads it, so that a wrong file is named now.
    LoadError fault;
    const std::string name(path.fn_str());
    // What is loaded goes into a temporary and is dropped at once; only the fault is of use here.
    const bool loaded = isMemory ? MemoryImage().Load(name, fault) : InstructionMap().Load(name, fault);
    if (loaded)
        return true;
    return Refuse(field, (isMemory ? _("Memory image: ") : _("Instruction map: ")) + LoadErrorText::Describe(fault));
}

// The number itself is not kept: GetSettings() parses the field again, so its bounds must stay the
// same as those Validate() passes here.
bool MachineSettingsDialog::CheckNumber(wxTextCtrl* field, long long maximum, const wxString& what)
{
    long long number = 0;
    if (RunSettings::ParseNumber(field->GetValue(), 0, maximum, number))
        return true;
    return Refuse(field, wxString::Format(_("%s takes a number from 0 to %lld (decimal or 0x hexadecimal): %s"),
                                          what, maximum, field->GetValue()));
}

bool MachineSettingsDialog::Validate()
{
    // Cleared first, so that a message from an earlier try does not outlive the mistake it named.
    errorText.clear();
    error->SetLabel(wxEmptyString);
    if (!CheckFile(memory, true) || !CheckFile(map, false))
        return false;
    // Parsed only to find mistakes; the settings carry the text as typed, without the blanks
    // around it.
    std::vector<StartValue> parsed;
    wxString message;
    if (!RunSettings::ParseValues(values->GetValue(), parsed, message))
        return Refuse(values, _("Starting registers: ") + message);
    // && stops at the first refusal, so a later field cannot replace its message or take the
    // focus.
    return CheckNumber(start, RunBounds::kLastAddress, _("The start address"))
        && CheckNumber(stack, MachineState::kMaxStackDepth, _("The stack depth"))
        && CheckNumber(cycles, RunBounds::kMostCycles, _("The cycle limit"));
}

RunSettings MachineSettingsDialog::GetSettings() const
{
    // Starts from the defaults: a number that does not parse leaves its default in place, which is
    // why the result counts only after Validate().
    RunSettings settings;
    settings.memoryFile = PathIn(memory);
    settings.mapFile = PathIn(map);
    settings.startValues = values->GetValue().Strip(wxString::both);
    // Shared by the three fields, and read only after a parse that succeeded. Each range starts at
    // 0, so no negative number reaches the casts to unsigned types.
    long long number = 0;
    if (RunSettings::ParseNumber(start->GetValue(), 0, RunBounds::kLastAddress, number))
        settings.startAddress = static_cast<unsigned>(number);
    if (RunSettings::ParseNumber(stack->GetValue(), 0, MachineState::kMaxStackDepth, number))
        settings.stackDepth = static_cast<unsigned>(number);
    if (RunSettings::ParseNumber(cycles->GetValue(), 0, RunBounds::kMostCycles, number))
        settings.maxCycles = static_cast<std::uint64_t>(number);
    return settings;
}

wxString MachineSettingsDialog::GetError() const
{
    return errorText;
}
