// The sizes the user gave the main window's lower panes, kept in a group of
// the settings: the lower pane's share of the height and the
// microinstruction panel's share of the lower pane's width, and the machine
// view's share of the width it takes from the error list. Shares, so that
// both panes grow and shrink with the window.
#ifndef KESTREL_PANESIZES_H
#define KESTREL_PANESIZES_H

#include <wx/string.h>

class wxConfigBase;

struct PaneSizes {
    // The least the lower pane takes at the first start, when it is not
    // fitted to the panel's rows.
    static constexpr double kDefaultLowerShare = 0.45;
    static constexpr double kDefaultPanelShare = 0.5;
    // Neither the error list nor the panel is ever narrower than this share.
    static constexpr double kMinPanelShare = 0.3;
    static constexpr double kMaxPanelShare = 0.7;
    // The error list keeps a little of its width beside the machine view.
    static constexpr double kMinMachineShare = 0.3;
    static constexpr double kMaxMachineShare = 0.9;

    // -1 until one is stored: the lower pane is then fitted to the panel.
    double lowerShare = -1;
    double panelShare = kDefaultPanelShare;
    // -1 until one is stored: the machine view then takes the width it asks for.
    double machineShare = -1;

    // Reads what is stored; missing or unusable values keep the defaults.
    void Read(wxConfigBase& config, const wxString& group);
    void Write(wxConfigBase& config, const wxString& group) const;
};

#endif
