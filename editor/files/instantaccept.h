// A file dialog's Open or Save button, chosen by Return, a double click or
// a name typed in, answers at once. Left alone, the toolkit shows the
// button pressed for a quarter of a second before it answers, and does so
// twice for a name typed into the dialog: half a second of every File >
// Open spent on a picture of a button. Return right after a typed name
// is not lost while the dialog has yet to light its button.
#ifndef KESTREL_INSTANTACCEPT_H
#define KESTREL_INSTANTACCEPT_H

class wxFileDialog;

class InstantAccept {
public:
    // Before the dialog is shown.
    static void Apply(wxFileDialog& dialog);
};

#endif
