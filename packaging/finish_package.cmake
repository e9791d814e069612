# Run by CPack once it has staged the package's files, before it builds the
# package from them: the two steps debhelper would take for a Debian package.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# The Debian changelog, which every package carries beside its copyright file;
# `cmake --install` leaves it out.
file(COPY "${CPACK_TRUDGEMERE_CHANGELOG}" DESTINATION "${root}/share/doc/trudgemere"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Stripped as dh_strip strips: the debugging symbols and the compiler's notes.
foreach(program trudgemere trudgemere-lab)
  execute_process(
    COMMAND "${CPACK_TRUDGEMERE_STRIP}" --remove-section=.comment --remove-section=.note
            --strip-unneeded "${root}/games/${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
