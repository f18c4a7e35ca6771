# kw_common_cfg: the warnings every kw_* library compiles with (linked privately by the functions
# below). kw_strict_strings: those warnings and the strict string definitions (no implicit conversion
# between char* and QString, so a text literal is written QStringLiteral("..."), a character u'x');
# every library and program of src/ compiles with it.
if(NOT TARGET kw_common_cfg)
  add_library(kw_common_cfg INTERFACE)
  target_compile_options(kw_common_cfg INTERFACE -Wall -Wextra -Wno-unused-parameter)
  add_library(kw_strict_strings INTERFACE)
  target_compile_definitions(kw_strict_strings INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                             QT_NO_CAST_FROM_BYTEARRAY)
  target_link_libraries(kw_strict_strings INTERFACE kw_common_cfg)
endif()

# kw_library(<target> [DEPS <libs...>])
# A static library made of every .cpp/.h below the calling folder.
function(kw_library target)
  cmake_parse_arguments(KW "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${KW_DEPS})
  target_link_libraries(${target} PRIVATE kw_strict_strings)
endfunction()

# kw_test(<name> [CORE] SOURCES <files...> LIBS <libs...>)
# One GoogleTest program, run headless on a temporary program folder. CORE: a test of rules libraries
# that runs in a QCoreApplication and links no widgets (the build fails when its libraries do).
# DESKTOP: a window test that needs a real window manager; it starts its own Xvfb and openbox and runs
# on the xcb platform (tests/support/desktop). SCREEN <width>x<height> gives its desktop that size.
function(kw_test name)
  cmake_parse_arguments(KW "CORE;DESKTOP" "SCREEN" "SOURCES;LIBS" ${ARGN})
  if(KW_DESKTOP)
    list(APPEND KW_SOURCES ${CMAKE_SOURCE_DIR}/tests/support/desktop/DesktopTestMain.cpp)
  endif()
  add_executable(${name} ${KW_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(KW_CORE)
    target_link_libraries(${name} PRIVATE kw_testsupport_core kw_testmain_core ${KW_LIBS})
    set_property(GLOBAL APPEND PROPERTY KW_RULES_LIBRARIES ${name})
  else()
    target_link_libraries(${name} PRIVATE kw_testsupport ${KW_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KW_DATA_DIR=${CMAKE_BINARY_DIR}/data;KW_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT 300)
  if(KW_SCREEN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KW_DESKTOP_SCREEN=${KW_SCREEN}")
  endif()
endfunction()

# A program that draws windows into PNG files for a person to look at (run it under Xvfb with
# KW_SHOT_DIR naming a folder). It is built with the tests on their fixtures, but it checks nothing, so
# it is no test: ctest never runs it.
function(kw_shots name)
  cmake_parse_arguments(KW "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${KW_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE kw_testsupport ${KW_LIBS})
endfunction()

# A subsystem folder holds two libraries: its rules (records, SQL, calculations; Qt Core and SQLite only)
# in the folder itself, and its windows in the folder's ui/ below it.
#   kw_rules_library(kw_staff DEPS kw_core ...)      every .cpp/.h of the folder except ui/
#   kw_ui_library(kw_staff_ui DEPS kw_staff ...)     every .cpp/.h below ui/
# kw_check_no_widgets() at the end of the top-level file fails the configure step when a rules library
# reaches Qt Widgets through its links.
set_property(GLOBAL PROPERTY KW_RULES_LIBRARIES "")

function(kw_rules_library target)
  cmake_parse_arguments(KW "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/ui/")
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${KW_DEPS})
  target_link_libraries(${target} PRIVATE kw_strict_strings)
  set_property(GLOBAL APPEND PROPERTY KW_RULES_LIBRARIES ${target})
endfunction()

function(kw_ui_library target)
  cmake_parse_arguments(KW "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${KW_DEPS})
  target_link_libraries(${target} PRIVATE kw_strict_strings)
endfunction()

# Walks the link libraries of a target (recursively) into the variable named by out.
function(_kw_collect_links target out)
  set(seen ${${out}})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(libs ${target} LINK_LIBRARIES)
  endif()
  if(NOT libs)
    return()
  endif()
  foreach(lib ${libs})
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib})
      get_target_property(aliased ${lib} ALIASED_TARGET)
      if(aliased)
        list(APPEND seen ${aliased})
        _kw_collect_links(${aliased} seen)
      elseif(NOT lib MATCHES "^Qt6::")
        _kw_collect_links(${lib} seen)
      endif()
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The check is on once the core itself links no widgets (KW_CORE_WIDGET_FREE, set by the top-level file).
function(kw_check_no_widgets)
  if(NOT KW_CORE_WIDGET_FREE)
    return()
  endif()
  get_property(rules GLOBAL PROPERTY KW_RULES_LIBRARIES)
  foreach(t ${rules})
    set(links "")
    _kw_collect_links(${t} links)
    foreach(w Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt::Widgets)
      if(w IN_LIST links)
        message(FATAL_ERROR "${t} is a rules library but links ${w}")
      endif()
    endforeach()
  endforeach()
endfunction()
