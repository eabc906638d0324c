# Credits of the About box, set per build. An empty name or institution
# line means the built-in one, shown in the interface language; an empty web
# address means the user guide installed beside the program, so that the
# link works offline.
set(KESTREL_DEVELOPER "" CACHE STRING "Developer named in the About box")
set(KESTREL_SUPERVISOR1 "" CACHE STRING "First supervisor named in the About box")
set(KESTREL_SUPERVISOR2 "" CACHE STRING "Second supervisor named in the About box")
set(KESTREL_INSTITUTION "" CACHE STRING "Institution line of the About box")
set(KESTREL_WEBSITE "" CACHE STRING "Web address opened from the About box")

set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/about.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    "KESTREL_DEVELOPER=\"${KESTREL_DEVELOPER}\""
    "KESTREL_SUPERVISOR1=\"${KESTREL_SUPERVISOR1}\""
    "KESTREL_SUPERVISOR2=\"${KESTREL_SUPERVISOR2}\""
    "KESTREL_INSTITUTION=\"${KESTREL_INSTITUTION}\""
    "KESTREL_WEBSITE=\"${KESTREL_WEBSITE}\"")
