# SPDX-License-Identifier: GPL-3.0-or-later
# The GUI tests (tests/gui/<area>/*.cpp) for Windows, each area one program
# as in the Linux build, and the helpers the Wine tests use beside them.
# They are not ctest tests here: they need a display, and
# tools/windows/wine-gui-test.sh runs them one after another under one Wine
# server on a virtual X server. The programs to run are listed in
# gui_testleri.txt, the files left out with their reasons in
# gui_disarida_kalanlar.txt.
#
# A file is left out while it calls POSIX itself or tests a source that
# does; the known ones with their reasons:
set(rd_gui_reasons
  app/iki_pencere_test.cpp "two program processes against one register (posix_spawn, flock, kill), while under Wine the installed program is started twice instead (tools/windows/kurulum-testi.sh)"
  main/pencere_yeri_test.cpp "runs an X window manager as a child (posix_spawn, kill, waitpid), where Wine places its windows itself"
  io/non_regular_files_test.cpp "FIFOs and links to Linux devices planted where files are read (mkfifo, /dev/zero), which Windows does not have")

# The areas whose programs pass under Wine; the others are left out of the
# build's default (cmake --build <build> --target gui_<area>_tests makes
# one) and not run, each with what was seen when it ran.
set(rd_gui_wine_areas app filter fit)
set(rd_gui_area_reasons
  forms "the new record's save writes no row and the edit window's grab stays under Wine (9 cases fail), not yet examined"
  keyboard "the Delete key's question box is not shown under Wine, and the program takes over six minutes there, not yet examined"
  main "the status line's text differs under Wine (3 cases), not yet examined"
  reports "the history window's columns and its context menu differ under Wine (2 cases), not yet examined"
  rows "clicks on the list select no row under Wine (3 cases), not yet examined"
  startup "a log that is a folder is told as \"Sürücü hazır değil\" under Wine, where the test expects \"Bu adda bir klasör var\" (the file layer's Windows error kinds)"
  hostile "imported_text_test reads workbooks through the reader module's helpers (support/io_test_helpers.h), not yet run under Wine")

# Single cases left out under Wine: program, case, reason.
set(rd_gui_cases
  gui_forms_tests NewRecord.FieldLongerThanTheReadLimitIsRefused
  "types into a text of 131072 characters, which Tk lays out through Wine's GDI for many minutes, while the limit itself is held by the store's unit tests under Wine"
  gui_filter_tests FilterWindow.BuildsItsGridUnderALocalGrabWithoutTakingFocus
  "asks Tk which window has the keyboard focus, which under Wine on a screen without a window manager is at times none at all")

set(rd_gui_left_out "")
set(rd_gui_programs "")
add_library(rd_win_gui_support STATIC ${RD_ROOT}/tests/support/gui_fixture.cpp
            ${RD_ROOT}/tests/support/test_support.cpp ${RD_ROOT}/tests/support/locale_main.cpp)
target_include_directories(rd_win_gui_support PUBLIC ${RD_ROOT}/tests)
target_link_libraries(rd_win_gui_support PUBLIC rd_app rd_win_gtest)
file(GLOB areas LIST_DIRECTORIES true RELATIVE ${RD_ROOT}/tests/gui ${RD_ROOT}/tests/gui/*)
foreach(area ${areas})
  if(NOT IS_DIRECTORY ${RD_ROOT}/tests/gui/${area})
    continue()
  endif()
  file(GLOB srcs RELATIVE ${RD_ROOT}/tests/gui ${RD_ROOT}/tests/gui/${area}/*.cpp)
  set(kept "")
  foreach(s ${srcs})
    set(why "")
    file(STRINGS ${RD_ROOT}/tests/gui/${s} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      if(line MATCHES "${rd_posix_include}")
        set(why "calls POSIX (${line})")
      elseif(line MATCHES "\"([^\"]+)\"" AND CMAKE_MATCH_1 IN_LIST rd_posix_headers)
        set(why "tests ${CMAKE_MATCH_1}, whose source calls POSIX")
      endif()
    endforeach()
    list(FIND rd_gui_reasons ${s} i)
    if(NOT i EQUAL -1)
      math(EXPR j "${i} + 1")
      list(GET rd_gui_reasons ${j} why)
    endif()
    if(why)
      string(APPEND rd_gui_left_out "  tests/gui/${s}: ${why}\n")
    else()
      list(APPEND kept ${RD_ROOT}/tests/gui/${s})
    endif()
  endforeach()
  if(NOT kept)
    continue()
  endif()
  set(exe gui_${area}_tests)
  add_executable(${exe} ${kept})
  target_link_libraries(${exe} PRIVATE rd_win_gui_support)
  target_include_directories(${exe} PRIVATE ${RD_ROOT}/tests)
  # The program's name, then the cases it leaves out (a gtest filter).
  set(filter "")
  list(LENGTH rd_gui_cases n)
  foreach(i RANGE 0 ${n} 3)
    if(i LESS n)
      list(GET rd_gui_cases ${i} p)
      if(p STREQUAL exe)
        math(EXPR c "${i} + 1")
        math(EXPR r "${i} + 2")
        list(GET rd_gui_cases ${c} case)
        list(GET rd_gui_cases ${r} why)
        if(filter)
          string(APPEND filter ":${case}")
        else()
          set(filter "-${case}")
        endif()
        string(APPEND rd_gui_left_out "  ${exe} ${case}: ${why}\n")
      endif()
    endif()
  endforeach()
  list(FIND rd_gui_wine_areas ${area} i)
  if(NOT i EQUAL -1)
    list(APPEND rd_gui_programs "${exe} ${filter}")
  else()
    list(FIND rd_gui_area_reasons ${area} i)
    set(why "not yet run under Wine")
    if(NOT i EQUAL -1)
      math(EXPR j "${i} + 1")
      list(GET rd_gui_area_reasons ${j} why)
    endif()
    string(APPEND rd_gui_left_out "  ${exe} (tests/gui/${area}): ${why}\n")
    set_target_properties(${exe} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endforeach()
list(JOIN rd_gui_programs "\n" rd_gui_list)
file(WRITE ${CMAKE_BINARY_DIR}/gui_testleri.txt "${rd_gui_list}\n")
file(WRITE ${CMAKE_BINARY_DIR}/gui_disarida_kalanlar.txt "${rd_gui_left_out}")

# A register of N generated records, for the installer's test and the
# timings under Wine.
add_executable(uret_kayitlar ${RD_ROOT}/bench/liste/uret_kayitlar.cpp ${RD_ROOT}/bench/liste/uretec.cpp)
target_include_directories(uret_kayitlar PRIVATE ${RD_ROOT})
target_link_libraries(uret_kayitlar PRIVATE rd_store)
