# The time every file of the package carries, in seconds since 1970, so that
# two builds of one commit give the same package byte for byte: the
# SOURCE_DATE_EPOCH the build is given, else the time of the last commit of
# the source tree, else (a tree that is not a git checkout, such as an
# unpacked archive) the date of the newest entry of the Debian changelog.
#
#   include(source_date_epoch.cmake)
#   trudgemere_source_date_epoch(SOURCE-FOLDER CHANGELOG RESULT-VARIABLE)
# or, to print it:
#   cmake -DSOURCE_DIR=... -DCHANGELOG=... -P source_date_epoch.cmake
function(trudgemere_source_date_epoch source_dir changelog result)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    # The last commit that holds the folder: none when the folder is not
    # tracked, even inside some other checkout.
    execute_process(COMMAND git -C "${source_dir}" log -1 --format=%ct -- .
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(epoch STREQUAL "")
    execute_process(COMMAND dpkg-parsechangelog -l "${changelog}" -S Timestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "packaging: \"${epoch}\" is no time in seconds since 1970")
  endif()
  set(${result} "${epoch}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  trudgemere_source_date_epoch("${SOURCE_DIR}" "${CHANGELOG}" epoch)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${epoch}")
endif()
