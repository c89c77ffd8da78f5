# furrow_library(NAME DIR [DEPS ...]): a static library from every .cpp under DIR (not recursive
# into folders that are libraries of their own: list those in EXCLUDE).
function(furrow_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(${name} PRIVATE ${FURROW_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# furrow_test_suite(NAME DIR DEPS... [LABELS...] [COST n]): one GoogleTest program from every
# .cpp under DIR. COST puts its tests first in a run that has no timings of its own yet (a fresh
# build): the long game scenarios then run beside the short tests instead of after them.
function(furrow_test_suite name dir)
  cmake_parse_arguments(ARG "" "COST" "DEPS;LABELS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${FURROW_WARNINGS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} furrow_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    FURROW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FURROW_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES LABELS "${ARG_LABELS}" COST ${ARG_COST}
    DISCOVERY_TIMEOUT 60)
endfunction()
