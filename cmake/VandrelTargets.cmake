# Helpers that keep the build free of central file lists: a library is every .cpp under its folder,
# a test executable is every *Test.cpp of one folder under tests/.

# vandrel_glob_library(NAME DIR [LIBS...]): a shared library of every .cpp under DIR. Shared, so that
# every class registration in it runs at load time even when nothing references it by symbol.
function(vandrel_glob_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    set(stub "${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp")
    file(WRITE "${stub}" "// ${name} has no sources yet\n")
    set(sources "${stub}")
  endif()
  add_library(${name} SHARED ${sources})
  target_link_options(${name} PUBLIC "LINKER:--no-as-needed")
  target_include_directories(${name} PUBLIC "${dir}/..")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Links our libraries (flash, preloader, standin, host) into a target.
function(vandrel_link target)
  get_target_property(type ${target} TYPE)
  set(scope PRIVATE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "STATIC_LIBRARY")
    set(scope PUBLIC)
  endif()
  target_link_libraries(${target} ${scope} ${ARGN})
endfunction()

# vandrel_test_tree(ROOT LIBS...): one GoogleTest executable per folder under ROOT holding *Test.cpp.
function(vandrel_test_tree root)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${root}/*Test.cpp")
  set(dirs "")
  foreach(t IN LISTS tests)
    get_filename_component(d "${t}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${d}")
    string(REPLACE "/" "_" exe "test_${rel}")
    file(GLOB sources CONFIGURE_DEPENDS "${d}/*.cpp")
    add_executable(${exe} ${sources})
    target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    vandrel_link(${exe} ${ARGN})
    target_link_libraries(${exe} PRIVATE testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${exe} PRIVATE
      VANDREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VANDREL_BINARY_DIR="${CMAKE_BINARY_DIR}"
      VANDREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output/${rel}")
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
      PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
