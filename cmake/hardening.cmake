# Compiler and linker hardening as Debian builds its packages: stack
# protector, fortified C library calls, format checks, read-only relocations
# bound at start-up, and position-independent executables. The flags come
# from dpkg-buildflags where it is installed (so DEB_BUILD_MAINT_OPTIONS and
# DEB_*FLAGS_APPEND still apply); elsewhere from the same list written here.
# Optimisation and debug information stay with the build type, and the
# path mapping (for reproducible builds, not hardening) is left out: the
# stripped package holds no paths, and it would keep work trees from
# sharing compiler cache results.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

function(kestrel_buildflags kind fallback out)
  set(flags ${fallback})
  if(DPKG_BUILDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(status EQUAL 0)
      separate_arguments(flags UNIX_COMMAND "${answer}")
    endif()
  endif()
  list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

kestrel_buildflags(CPPFLAGS "-Wdate-time;-D_FORTIFY_SOURCE=2" cppflags)
kestrel_buildflags(CXXFLAGS "-fstack-protector-strong;-Wformat;-Werror=format-security" cxxflags)
kestrel_buildflags(CFLAGS "-fstack-protector-strong;-Wformat;-Werror=format-security" cflags)
kestrel_buildflags(LDFLAGS "-Wl,-z,relro;-Wl,-z,now" ldflags)

# The C library warns that fortifying needs optimisation, so a Debug build
# (-O0) goes without it and stays free of warnings.
list(TRANSFORM cppflags REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
add_compile_options(${cppflags}
                    "$<$<COMPILE_LANGUAGE:CXX>:${cxxflags}>"
                    "$<$<COMPILE_LANGUAGE:C>:${cflags}>")
add_link_options(${ldflags})

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
