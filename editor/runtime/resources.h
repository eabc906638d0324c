// Images compiled into the program: every PNG of the resources folder is
// available under its file name without extension, in any letter case
// ("BMP_NEW" is bmp_new.png). Nothing is read from the disk.
#ifndef KESTREL_RESOURCES_H
#define KESTREL_RESOURCES_H

#include <cstddef>

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

struct EmbeddedResource {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

// The bitmap of that name; an invalid bitmap, reported through the log,
// when there is none.
wxBitmap LoadResourceBitmap(const wxString& name);

// All sizes of an icon: the resources named name_<size> ("APP_ICON" is
// app_icon_16.png, app_icon_32.png, ...), or the one named name.
wxIconBundle LoadResourceIcons(const wxString& name);

// Decodes every image on another thread, while the toolkit starts; the two
// functions above then take an image from there (waiting for the thread)
// instead of decoding it. Once, after the image handlers are registered and
// the locale is set: decoding converts texts by the locale.
void StartDecodingResources();
// Waits for that thread and drops the images nobody took: before the
// toolkit is cleaned up.
void StopDecodingResources();

#endif
