/*
 * Finds PNG images in a table compiled into the program and decodes them on request. Both loaders
 * walk the table ignoring letter case: the bitmap loader stops at the first match, the icon loader
 * gathers every matching size. Decoded images are not kept, so each call decodes again.
 */
#include "resources.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

// Generated at build time from the resources folder.
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

namespace {
wxImage DecodeResource(const EmbeddedResource& resource)
{
    wxMemoryInputStream stream(resource.data, resource.size);
    return wxImage(stream, wxBITMAP_TYPE_PNG);
}

bool IsNamed(const EmbeddedResource& resource, const wxString& name)
{
    return name.CmpNoCase(resource.name) == 0;
}
}

wxBitmap LoadResourceBitmap(const wxString& name)
{
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        if (IsNamed(kEmbeddedResources[i], name))
            return wxBitmap(DecodeResource(kEmbeddedResources[i]));
    }
    wxLogError(_("Resource \"%s\" not found."), name);
    return wxBitmap();
}

wxIconBundle LoadResourceIcons(const wxString& name)
{
    wxIconBundle bundle;
    const wxString sizedPrefix = name.Lower() + "_";
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& resource = kEmbeddedResources[i];
        const wxString resourceName = wxString(resource.name).Lower();
        wxString size;
        // For "APP_ICON" the prefix is "app_icon_": "app_icon_16" leaves "16" and counts as a
        // size, while "app_icon_big" leaves "big" and is passed over.
        const bool sized = resourceName.StartsWith(sizedPrefix, &size) && size.IsNumber();
        if (!sized && !IsNamed(resource, name))
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(DecodeResource(resource)));
        bundle.AddIcon(icon);
    }
    if (bundle.IsEmpty())
        wxLogError(_("Icon resource \"%s\" not found."), name);
    return bundle;
}
