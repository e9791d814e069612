# The flags Debian builds its packages with, as dpkg-buildflags gives them with
# every hardening feature on: fortified C library calls (CPPFLAGS), the stack
# protector and the format checks (CXXFLAGS), a global offset table made
# read-only and bound at start (LDFLAGS). Every target of the native build gets
# them, so the tests run the code as it is packaged. dpkg-buildflags' own
# settings still apply: DEB_BUILD_MAINT_OPTIONS given to the build comes after
# "hardening=+all" and so wins, and DEB_CXXFLAGS_APPEND and the like add flags.
#
# Not for a Debug build (fortified calls need the optimiser, and -O2 would undo
# -O0), nor under the sanitizers or the fuzzers, which put their own checks in
# those calls.
# TRUDGEMERE_DEBIAN_FLAGS says which: the packaging tests check the hardening
# and the reproducibility of a build that has the flags.
set(TRUDGEMERE_DEBIAN_FLAGS OFF)
if(TRUDGEMERE_SANITIZE OR TRUDGEMERE_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()
set(TRUDGEMERE_DEBIAN_FLAGS ON)

find_program(TRUDGEMERE_DPKG_BUILDFLAGS dpkg-buildflags)
if(TRUDGEMERE_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, so that its -ffile-prefix-map names the sources
    # as "." wherever the tree is.
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env
              "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
              "${TRUDGEMERE_DPKG_BUILDFLAGS}" --get ${kind}
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags_${kind} UNIX_COMMAND "${flags}")
  endforeach()
else()
  # Without dpkg-dev: what dpkg-buildflags gives on Debian 12 for amd64.
  set(flags_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
  set(flags_CXXFLAGS -g -O2 "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." -fstack-protector-strong
      -Wformat -Werror=format-security)
  set(flags_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()

# A build folder outside the sources is named "build" in the debugging
# information too, so that two builds of one tree in different folders make
# the same program (the build ID is a digest of the program with that
# information, and stays after stripping). The later map wins for the paths
# that both cover. _FORTIFY_SOURCE is undefined first, as a compiler that
# defines it itself would warn of the second definition.
add_compile_options(-U_FORTIFY_SOURCE ${flags_CPPFLAGS} ${flags_CXXFLAGS}
                    "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
add_link_options(${flags_LDFLAGS})
string(JOIN " " shown ${flags_CPPFLAGS} ${flags_CXXFLAGS} ${flags_LDFLAGS})
message(STATUS "Debian build flags: ${shown}")
