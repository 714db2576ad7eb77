# SPDX-License-Identifier: GPL-3.0-or-later
# The program for Windows, rudodedi.exe: one file linked statically with
# Tcl/Tk and the spreadsheet readers, a GUI program (no console window),
# with its icon, version and manifest; and its installer
# (cmake --build <build> --target rudodedi-kurulum, `make windows`).

# The version, from the Debian changelog's first entry.
file(STRINGS ${RD_ROOT}/packaging/debian/changelog rd_changelog LIMIT_COUNT 1)
if(NOT rd_changelog MATCHES "\\(([0-9]+)\\.([0-9]+)\\.([0-9]+)\\)")
  message(FATAL_ERROR "packaging/debian/changelog: no version x.y.z in '${rd_changelog}'")
endif()
set(RD_VERSION_MAJOR ${CMAKE_MATCH_1})
set(RD_VERSION_MINOR ${CMAKE_MATCH_2})
set(RD_VERSION_PATCH ${CMAKE_MATCH_3})
set(RD_VERSION ${RD_VERSION_MAJOR}.${RD_VERSION_MINOR}.${RD_VERSION_PATCH})
set(RD_VERSION_QUAD ${RD_VERSION}.0)

# The icon, from the Linux build's PNG sizes that Windows uses.
set(rd_icon_pngs "")
foreach(size 16 24 32 48 64 128 256)
  list(APPEND rd_icon_pngs ${RD_ROOT}/packaging/icons/rudodedi-${size}.png)
endforeach()
find_program(RD_CONVERT convert REQUIRED)
set(rd_ico ${CMAKE_BINARY_DIR}/rudodedi.ico)
add_custom_command(OUTPUT ${rd_ico} COMMAND ${RD_CONVERT} ${rd_icon_pngs} ${rd_ico}
                   DEPENDS ${rd_icon_pngs} COMMENT "rudodedi.ico")
add_custom_target(rudodedi-simge DEPENDS ${rd_ico})
set(rd_win_packaging ${RD_ROOT}/packaging/windows)
configure_file(${rd_win_packaging}/rudodedi.exe.manifest ${CMAKE_BINARY_DIR}/rudodedi.exe.manifest @ONLY)

# The program's start needs the platform layer's Windows side; until
# src/app/main.cpp is free of POSIX calls it is left out like the others.
# tools/windows/test-windows.sh reads the reason from program_disarida.txt.
set(rd_program_out ${CMAKE_BINARY_DIR}/program_disarida.txt)
if(${RD_ROOT}/src/app/main.cpp IN_LIST rd_posix_only)
  set(why "src/app/main.cpp still calls POSIX")
  message(STATUS "rudodedi.exe: ${why}; the program, its installer and the GUI tests are not built")
  file(WRITE ${rd_program_out} "${why}\n")
  return()
endif()
file(REMOVE ${rd_program_out})

enable_language(RC)
if(NOT TARGET rd_app)
  add_library(rd_app STATIC ${RD_ROOT}/src/app/uygulama.cpp)
  target_link_libraries(rd_app PUBLIC rd_ui_io rd_io rd_ui_reports rd_ui_filter rd_ui_forms rd_ui_main
                                      rd_belge rd_store rd_tk rd_text rd_platform)
  rd_include_root(rd_app ${RD_ROOT}/src/app)
endif()

add_executable(rudodedi WIN32 ${RD_ROOT}/src/app/main.cpp ${RD_ROOT}/src/app/ozel_yazi_tipleri_win32.cpp
                              ${rd_win_packaging}/rudodedi.rc ${rd_ico})
target_link_libraries(rudodedi PRIVATE rd_app rd_win_okuyucular gdi32)
# main(), not WinMain(): MinGW's start-up calls main for a GUI program too.
target_link_options(rudodedi PRIVATE -mwindows)
set_source_files_properties(${rd_win_packaging}/rudodedi.rc PROPERTIES
  OBJECT_DEPENDS "${rd_ico};${CMAKE_BINARY_DIR}/rudodedi.exe.manifest;${rd_win_packaging}/rudodedi.exe.manifest"
  COMPILE_DEFINITIONS "RD_VERSION_MAJOR=${RD_VERSION_MAJOR};RD_VERSION_MINOR=${RD_VERSION_MINOR};RD_VERSION_PATCH=${RD_VERSION_PATCH}")
# windres finds the icon and manifest in the build folder, Tk's resources
# in the Tcl/Tk build's copy of them.
target_include_directories(rudodedi PRIVATE ${CMAKE_BINARY_DIR} ${RD_WIN_TCLTK}/lib/tk-res)

# The installer: the program's tree laid out and packed.
set(rd_setup ${CMAKE_BINARY_DIR}/rudodedi-${RD_VERSION}-kurulum.exe)
add_custom_command(
  OUTPUT ${rd_setup}
  COMMAND ${rd_win_packaging}/kurulum-olustur.sh $<TARGET_FILE:rudodedi> ${rd_ico} ${RD_WIN_TCLTK}
          ${RD_VERSION} ${CMAKE_BINARY_DIR} > ${CMAKE_BINARY_DIR}/kurulum-adi
  DEPENDS rudodedi ${rd_ico} ${rd_win_packaging}/kurulum-olustur.sh ${rd_win_packaging}/rudodedi.nsi
  COMMENT "rudodedi-${RD_VERSION}-kurulum.exe")
add_custom_target(rudodedi-kurulum DEPENDS ${rd_setup})
include(${CMAKE_CURRENT_LIST_DIR}/gui_tests.cmake)
