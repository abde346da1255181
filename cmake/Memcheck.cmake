# The memcheck tier: every test executable runs under valgrind memcheck, as its test and as its
# test discovery. Any memory error, and any leak that is not memory still reachable at exit,
# fails the test through valgrind's exit code. The tests replace operator new and delete to
# count and fail allocations: nouserintercepts keeps valgrind from replacing them in turn (it
# still sees every malloc beneath them). The suppressions are leaks that a test causes on purpose.
if(CORVANE_SANITIZE)
  message(FATAL_ERROR "valgrind cannot run sanitizer builds: configure memcheck without CORVANE_SANITIZE")
endif()
find_program(VALGRIND valgrind REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${VALGRIND} --tool=memcheck --quiet --error-exitcode=99 --leak-check=full
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible
    --num-callers=30 --soname-synonyms=somalloc=nouserintercepts
    --suppressions=${PROJECT_SOURCE_DIR}/tests/suppressions/valgrind.supp)
