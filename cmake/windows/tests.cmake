# SPDX-License-Identifier: GPL-3.0-or-later
# The unit tests that need no display (tests/unit/<area>/*.cpp), each area
# one program as in the Linux build, run under Wine (the toolchain's
# emulator) in a Turkish and a neutral locale.
#
# A test that calls POSIX itself is left out, and listed with the reason
# (build-win/disarida_kalanlar.txt, shown by the test run): a test holds on
# both systems through the file layer or the helpers of tests/support, and
# a case that cannot hold on Windows is skipped there with its reason.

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
      elseif(line MATCHES "\"([^\"]+)\"" AND CMAKE_MATCH_1 IN_LIST rd_posix_headers)
        set(why "tests ${CMAKE_MATCH_1}, whose source calls POSIX")
      endif()
    endforeach()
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
  target_include_directories(${exe} SYSTEM PRIVATE ${RD_WIN_LIBHARU}/include)
  foreach(loc tr_TR.UTF-8 C.UTF-8)
    add_test(NAME ${exe}_${loc} COMMAND ${exe})
    set_tests_properties(${exe}_${loc} PROPERTIES ENVIRONMENT "LC_ALL=${loc}")
  endforeach()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/disarida_kalanlar.txt "${rd_left_out_text}")
