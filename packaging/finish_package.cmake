# Run by CPack once it has staged the package's files, before it builds the
# package from them: the steps debhelper would take for a Debian package, and
# the time the package's files carry.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# CPack stamps the members of the package and every file in them with
# SOURCE_DATE_EPOCH: given, or the last commit's time, or the changelog's.
include("${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake")
trudgemere_source_date_epoch("${CPACK_TRUDGEMERE_SOURCE_DIR}" "${CPACK_TRUDGEMERE_SOURCE_DIR}/packaging/changelog"
                             epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

# The Debian changelog, which every package carries beside its copyright file;
# `cmake --install` leaves it out.
file(COPY "${CPACK_TRUDGEMERE_CHANGELOG}" DESTINATION "${root}/share/doc/trudgemere"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Documents over 4 kB compressed with gzip -9n as dh_compress compresses them;
# never the copyright file.
file(GLOB documents "${root}/share/doc/trudgemere/*")
foreach(document ${documents})
  file(SIZE "${document}" size)
  if(size GREATER 4096 AND NOT document MATCHES "/copyright$|\\.gz$")
    execute_process(COMMAND gzip -9n "${document}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

# Stripped as dh_strip strips: the debugging symbols and the compiler's notes.
file(GLOB programs RELATIVE "${root}/games" "${root}/games/*")
foreach(program ${programs})
  execute_process(
    COMMAND "${CPACK_TRUDGEMERE_STRIP}" --remove-section=.comment --remove-section=.note
            --strip-unneeded "${root}/games/${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
