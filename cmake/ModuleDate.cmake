# The module's build date, as ModuleDate() hands it to the host ("Mmm dd yyyy", the form of
# __DATE__, which the host logs and reads with Date2Int): the date of the sources rather than of
# the build, so that the same sources make the same binary on any day, in any time zone. In UTC,
# from the first of:
#   1. SOURCE_DATE_EPOCH in the environment of the configure step (seconds since 1970), the
#      reproducible-builds convention for builds that set the date themselves;
#   2. the committer date of the checked-out commit, when the source folder is a git checkout;
#   3. cmake/source-date-epoch, which `git archive` fills in with the commit's date (the file's
#      export-subst attribute), for a tree unpacked from such an archive.
# Otherwise the configure step fails and says to set SOURCE_DATE_EPOCH.
#
# The date is worked out when CMake configures. In a checkout, a commit or a checkout moves HEAD
# and its log, which this build depends on, so the next build reconfigures by itself and only the
# file that holds the date is compiled again. A changed SOURCE_DATE_EPOCH takes a new configure.

# `out`: "Mmm dd yyyy" of the UTC day of `epoch`, the day's tens a space below 10.
function(corvane_date_text epoch out)
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})  # string(TIMESTAMP) reads the time from it when set
  string(TIMESTAMP month "%m" UTC)
  string(TIMESTAMP day "%d" UTC)
  string(TIMESTAMP year "%Y" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  string(REGEX REPLACE "^0" " " day "${day}")
  set(${out} "${month_name} ${day} ${year}" PARENT_SCOPE)
endfunction()

# `epoch_out`: the committer date of HEAD when `source` is the top of a git checkout, else empty;
# `depends_out`: the files of the checkout that move when HEAD does.
function(corvane_git_commit_epoch source epoch_out depends_out)
  set(${epoch_out} "" PARENT_SCOPE)
  set(${depends_out} "" PARENT_SCOPE)
  find_program(CORVANE_GIT git)
  if(NOT CORVANE_GIT)
    return()
  endif()
  # Read without git's ownership check: a checkout made by another user (a CI container's, say)
  # is refused by git otherwise, and building it runs its CMake code anyway, so reading its dates
  # trusts it no further.
  set(git ${CORVANE_GIT} -c safe.directory=*)
  execute_process(COMMAND ${git} rev-parse --show-toplevel WORKING_DIRECTORY ${source}
                  OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
  file(REAL_PATH "${source}" real_source)
  if(failed OR NOT top)
    return()
  endif()
  file(REAL_PATH "${top}" real_top)
  if(NOT real_top STREQUAL real_source)
    return()  # a tree inside someone else's checkout: that checkout's dates are not its own
  endif()
  execute_process(COMMAND ${git} log -1 --format=%ct WORKING_DIRECTORY ${source}
                  OUTPUT_VARIABLE epoch RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    return()  # no commit yet
  endif()
  execute_process(COMMAND ${git} rev-parse --path-format=absolute --git-path HEAD
                          --git-path logs/HEAD --git-path packed-refs
                  WORKING_DIRECTORY ${source} OUTPUT_VARIABLE paths OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
  execute_process(COMMAND ${git} symbolic-ref -q HEAD WORKING_DIRECTORY ${source}
                  OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(branch)
    execute_process(COMMAND ${git} rev-parse --path-format=absolute --git-path ${branch}
                    WORKING_DIRECTORY ${source} OUTPUT_VARIABLE branch_path
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(APPEND paths "\n${branch_path}")
  endif()
  string(REPLACE "\n" ";" paths "${paths}")
  set(depends "")
  foreach(path IN LISTS paths)
    # Only files that exist: one that does not would make every build reconfigure.
    if(path AND EXISTS "${path}")
      list(APPEND depends "${path}")
    endif()
  endforeach()
  set(${epoch_out} ${epoch} PARENT_SCOPE)
  set(${depends_out} "${depends}" PARENT_SCOPE)
endfunction()

function(corvane_find_module_date)
  set(source ${PROJECT_SOURCE_DIR})
  set(archive_file ${source}/cmake/source-date-epoch)
  set_property(DIRECTORY ${source} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${archive_file})
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(origin "SOURCE_DATE_EPOCH")
    if(NOT epoch MATCHES "^[0-9]+$" OR epoch GREATER 253402300799)
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${epoch}': it must be the seconds since "
                          "1970-01-01 UTC of a day before the year 10000")
    endif()
  else()
    corvane_git_commit_epoch(${source} epoch depends)
    set(origin "the commit's date")
    if(epoch)
      set_property(DIRECTORY ${source} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${depends})
    else()
      file(READ ${archive_file} epoch)
      string(STRIP "${epoch}" epoch)
      set(origin "${archive_file}")
      if(NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR
                "The module's build date comes from the sources, and ${source} is not a git "
                "checkout (or git cannot read it) and no git archive: set SOURCE_DATE_EPOCH to the "
                "date of the sources in seconds since 1970-01-01 UTC, e.g. "
                "SOURCE_DATE_EPOCH=$(date -u -d YYYY-MM-DD +%s) cmake --preset ...")
      endif()
    endif()
  endif()
  corvane_date_text(${epoch} date)
  message(STATUS "CorvaneMFD's ModuleDate: \"${date}\" (from ${origin})")
  # Worked out afresh at every configure: a global property lasts one configure, a cache entry
  # would keep the first date.
  set_property(GLOBAL PROPERTY CORVANE_MODULE_DATE "${date}")
endfunction()

# The build date for a target that compiles the module's sources: on the one file that holds it.
function(corvane_set_module_date target)
  get_property(date GLOBAL PROPERTY CORVANE_MODULE_DATE)
  if(NOT date)
    corvane_find_module_date()
    get_property(date GLOBAL PROPERTY CORVANE_MODULE_DATE)
  endif()
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/module/core/EntryPoints.cpp TARGET_DIRECTORY ${target}
               APPEND PROPERTY COMPILE_DEFINITIONS "CORVANE_MODULE_DATE=\"${date}\"")
endfunction()
