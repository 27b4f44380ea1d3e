# Run by CPack on each package it has written (CPACK_POST_BUILD_SCRIPTS).
#
# CPack gives a package maintainer scripts that call ldconfig (newer CMake, an ldconfig trigger)
# as soon as it holds a shared object under /usr/lib. Ours are the sound and window modules, private plugins in the
# program's folder that the program opens by their full paths: no library search looks there, so ldconfig has
# nothing to do for them and the package needs no maintainer script at all. The .deb is
# unpacked, CPack's scripts (and only those) are taken out, and dpkg-deb packs it again.

# The lines of the scripts CPack writes; a script with any other line is left as it is.
set(lineas_de_cpack "^(|#!/bin/sh|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|\tldconfig|fi|activate-noawait ldconfig)$")

foreach(paquete IN LISTS CPACK_PACKAGE_FILES)
    if(NOT paquete MATCHES "[.]deb$")
        continue()
    endif()
    set(arbol "${paquete}.arbol")
    file(REMOVE_RECURSE "${arbol}")
    execute_process(COMMAND dpkg-deb --raw-extract "${paquete}" "${arbol}" COMMAND_ERROR_IS_FATAL ANY)
    set(cambiado FALSE)
    foreach(guion postinst postrm triggers)
        set(ruta "${arbol}/DEBIAN/${guion}")
        if(NOT EXISTS "${ruta}")
            continue()
        endif()
        file(STRINGS "${ruta}" lineas)
        list(FILTER lineas EXCLUDE REGEX "${lineas_de_cpack}")
        if(lineas STREQUAL "")
            file(REMOVE "${ruta}")
            set(cambiado TRUE)
        endif()
    endforeach()
    if(cambiado)
        execute_process(COMMAND dpkg-deb --root-owner-group --build "${arbol}" "${paquete}"
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(REMOVE_RECURSE "${arbol}")
endforeach()
