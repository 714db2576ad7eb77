# SPDX-License-Identifier: GPL-3.0-or-later
# The unit tests that need no display (tests/unit/<area>/*.cpp), each area
# one program as in the Linux build, run under Wine (the toolchain's
# emulator) in a Turkish and a neutral locale.
#
# A test is left out while it reaches what has no Windows side yet: it
# calls POSIX itself, uses the tests' helpers for registers and for the
# reader module (support/test_support.h, support/io_test_helpers.h), or
# tests a source left out above. The known ones with their reasons:
set(rd_reasons
  hostile/workbook_package_test.cpp "workbooks read through the reader module's loader (dlopen, /proc/self/exe) and the .xls child (fork), while the readers themselves are held against the Linux build's below"
  io/okuyucu_test.cpp "the readers through the module's loader (dlopen, /proc/self/exe) and the .xls child (fork), while the readers themselves are held against the Linux build's below"
  io/disa_aktarma_test.cpp "the export's copy (io/disa_aktarma.cpp: open, link, fsync, POSIX permission bits)")
set(rd_test_helpers support/io_test_helpers.h)

add_library(rd_win_test_main STATIC ${RD_ROOT}/tests/support/locale_main.cpp
  ${RD_ROOT}/tests/support/test_support.cpp)
target_link_libraries(rd_win_test_main PUBLIC rd_win_gtest rd_store rd_text)
target_include_directories(rd_win_test_main PUBLIC ${RD_ROOT}/tests)
get_property(rd_libraries GLOBAL PROPERTY RD_LIBRARIES)

set(rd_left_out_text "")
file(GLOB areas LIST_DIRECTORIES true RELATIVE ${RD_ROOT}/tests/unit ${RD_ROOT}/tests/unit/*)
foreach(area ${areas})
  if(NOT IS_DIRECTORY ${RD_ROOT}/tests/unit/${area})
    continue()
  endif()
  file(GLOB srcs RELATIVE ${RD_ROOT}/tests/unit ${RD_ROOT}/tests/unit/${area}/*.cpp)
  set(kept "")
  foreach(s ${srcs})
    set(why "")
    file(STRINGS ${RD_ROOT}/tests/unit/${s} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "${rd_posix_include}")
        set(why "calls POSIX (${line})")
      elseif(line MATCHES "\"([^\"]+)\"" AND CMAKE_MATCH_1 IN_LIST rd_test_helpers)
        set(why "uses ${CMAKE_MATCH_1}, whose helpers call POSIX")
      elseif(line MATCHES "\"([^\"]+)\"" AND CMAKE_MATCH_1 IN_LIST rd_posix_headers)
        set(why "tests ${CMAKE_MATCH_1}, whose source calls POSIX")
      endif()
    endforeach()
    list(FIND rd_reasons ${s} i)
    if(NOT i EQUAL -1 AND why)
      math(EXPR j "${i} + 1")
      list(GET rd_reasons ${j} why)
    endif()
    if(why)
      string(APPEND rd_left_out_text "  tests/unit/${s}: ${why}\n")
    else()
      list(APPEND kept ${RD_ROOT}/tests/unit/${s})
    endif()
  endforeach()
  if(NOT kept)
    continue()
  endif()
  set(exe unit_${area}_tests)
  add_executable(${exe} ${kept})
  # Every library: only what the tests use is linked from them.
  target_link_libraries(${exe} PRIVATE rd_win_test_main ${rd_libraries} rd_win_okuyucular)
  target_include_directories(${exe} PRIVATE ${RD_ROOT}/tests)
  foreach(loc tr_TR.UTF-8 C.UTF-8)
    add_test(NAME ${exe}_${loc} COMMAND ${exe})
    set_tests_properties(${exe}_${loc} PROPERTIES ENVIRONMENT "LC_ALL=${loc}")
  endforeach()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/disarida_kalanlar.txt "${rd_left_out_text}")
