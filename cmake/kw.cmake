# kw_library(<target> [DEPS <libs...>])
# A static library made of every .cpp/.h below the calling folder.
function(kw_library target)
  cmake_parse_arguments(KW "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${KW_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# kw_test(<name> SOURCES <files...> LIBS <libs...>)
# One GoogleTest program, run headless on a temporary program folder.
function(kw_test name)
  cmake_parse_arguments(KW "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${KW_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE kw_testsupport ${KW_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KW_DATA_DIR=${CMAKE_BINARY_DIR}/data;KW_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 300)
endfunction()
