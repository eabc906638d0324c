// The sizes the user gave the main window's lower panes, kept in a group of
// the settings: the lower pane's share of the height and the width of the
// microinstruction panel.
#ifndef KESTREL_PANESIZES_H
#define KESTREL_PANESIZES_H

#include <wx/string.h>

class wxConfigBase;

struct PaneSizes {
    // Enough for the heading and most of the panel's rows at the first start.
    static constexpr double kDefaultLowerShare = 0.45;

    double lowerShare = kDefaultLowerShare;
    // -1: none stored, the panel takes half of the lower pane.
    int panelWidth = -1;

    // Reads what is stored; missing or unusable values keep the defaults.
    void Read(wxConfigBase& config, const wxString& group);
    void Write(wxConfigBase& config, const wxString& group) const;
};

#endif
