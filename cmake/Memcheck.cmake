# The memcheck tier: every test executable runs whole, once, under valgrind memcheck, as the test
# memcheck.<executable>. Any memory error, and any leak that is not memory still reachable at
# exit, fails it through valgrind's exit code. One run per executable rather than per test case
# keeps the tier quick: valgrind's start-up is most of its cost.
#
# The tests replace operator new and delete to count and fail allocations: nouserintercepts
# keeps valgrind from replacing them in turn (it still sees every malloc beneath them).
if(CORVANE_SANITIZE)
  message(FATAL_ERROR "valgrind cannot run sanitizer builds: configure memcheck without CORVANE_SANITIZE")
endif()
find_program(VALGRIND valgrind REQUIRED)
set(CORVANE_MEMCHECK_COMMAND
    ${VALGRIND} --tool=memcheck --error-exitcode=99 --leak-check=full
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible
    --num-callers=30 --soname-synonyms=somalloc=nouserintercepts)

# The executable targets defined in `dir` and the directories below it.
function(corvane_collect_executables dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  foreach(subdirectory IN LISTS subdirectories)
    corvane_collect_executables(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once tests/ is defined. The stress test is left out: it runs natively in this tier,
# where it measures the resident set of an uninstrumented build. So are the live window tier's
# helpers, which are no tests of their own: its picture comparison, which that tier runs on the
# pictures it made, and the window manager's close message, which it sends to a window it opened.
function(corvane_add_memcheck_tests)
  corvane_collect_executables(${PROJECT_SOURCE_DIR}/tests executables)
  list(REMOVE_ITEM executables stress_tests live_glass_compare close_window)
  foreach(executable IN LISTS executables)
    add_test(NAME memcheck.${executable} COMMAND ${CORVANE_MEMCHECK_COMMAND} $<TARGET_FILE:${executable}>)
    set_tests_properties(memcheck.${executable} PROPERTIES LABELS memcheck TIMEOUT 900)
  endforeach()
endfunction()
