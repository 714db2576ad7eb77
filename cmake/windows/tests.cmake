# SPDX-License-Identifier: GPL-3.0-or-later
# The unit tests that need no display, each area one program as in the
# Linux build, run under Wine (the toolchain's emulator) in a Turkish and a
# neutral locale.

# Left out under Wine, with the reason. Each reaches the sources above that
# still call POSIX directly, so it has nothing to run until they have a
# Windows side; the rest of its area runs.
set(rd_left_out
  store/depo_test.cpp "the register's read, save and lock (store/depo.cpp, dosya.cpp: open, flock, rename, link, getrandom, libuuid)"
  store/kilit_test.cpp "the register's lock between processes (flock in store/depo.cpp, dosya.cpp)"
  store/tablo_bicimi_test.cpp "registers read and saved through store/depo.cpp and dosya.cpp, and POSIX permission bits"
  store/yedek_test.cpp "the backups (store/yedek.cpp: open, link, fsync; the test sets Linux file attributes through ioctl)"
  hostile/register_test.cpp "hostile registers read and written back through store/depo.cpp"
  hostile/workbook_package_test.cpp "workbooks read through the reader module's loader (dlopen, /proc/self/exe) and the .xls child (fork)"
  io/okuyucu_test.cpp "the readers through the module's loader (dlopen, /proc/self/exe) and the .xls child (fork)"
  io/disa_aktarma_test.cpp "the export's copy (io/disa_aktarma.cpp: open, link, fsync, POSIX permission bits)")

add_library(rd_win_test_main STATIC ${RD_ROOT}/tests/support/locale_main.cpp)
target_link_libraries(rd_win_test_main PUBLIC rd_win_gtest)

set(lib_text rd_text)
set(lib_store rd_store)
set(lib_main rd_ui_main)
set(lib_rows rd_ui_main)
set(lib_forms rd_ui_forms)
set(lib_filter rd_ui_filter)
set(lib_reports rd_ui_reports)
set(lib_io rd_io)
set(lib_hostile rd_io rd_store)
set(rd_win_tests "")
set(rd_win_left_out_text "")
foreach(area text store main rows forms filter reports io hostile)
  file(GLOB srcs CONFIGURE_DEPENDS RELATIVE ${RD_ROOT}/tests/unit ${RD_ROOT}/tests/unit/${area}/*.cpp)
  set(kept "")
  foreach(s ${srcs})
    list(FIND rd_left_out ${s} i)
    if(i EQUAL -1)
      list(APPEND kept ${RD_ROOT}/tests/unit/${s})
    else()
      math(EXPR j "${i} + 1")
      list(GET rd_left_out ${j} why)
      string(APPEND rd_win_left_out_text "  tests/unit/${s}: ${why}\n")
    endif()
  endforeach()
  if(NOT kept)
    continue()
  endif()
  set(exe unit_${area}_tests)
  add_executable(${exe} ${kept})
  target_link_libraries(${exe} PRIVATE rd_win_test_main ${lib_${area}})
  target_include_directories(${exe} PRIVATE ${RD_ROOT}/tests)
  foreach(loc tr_TR.UTF-8 C.UTF-8)
    add_test(NAME ${exe}_${loc} COMMAND ${exe})
    set_tests_properties(${exe}_${loc} PROPERTIES ENVIRONMENT "LC_ALL=${loc}")
  endforeach()
endforeach()
target_sources(unit_io_tests PRIVATE ${RD_ROOT}/src/io/okuyucu/paket.cpp)
target_include_directories(unit_io_tests PRIVATE ${CMAKE_BINARY_DIR}/include/rd_io)
file(WRITE ${CMAKE_BINARY_DIR}/disarida_kalanlar.txt "${rd_win_left_out_text}")
target_sources(unit_io_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/dosya_yer_tutucu.cpp)
