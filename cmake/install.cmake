# SPDX-License-Identifier: GPL-3.0-or-later
# Where `make install` and the Debian package put the program. The program
# looks for its spreadsheet reader module beside itself and then in
# ../lib/rudodedi/, so the module goes to lib/rudodedi/ under the prefix;
# that folder is fixed by the loader, not by the platform's libdir.
set(RD_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS rudodedi RUNTIME DESTINATION bin)
if(TARGET rd_tablo_okuyucu)
  # Loaded with dlopen, never run: no execute bit, as for any shared library.
  install(TARGETS rd_tablo_okuyucu LIBRARY DESTINATION lib/rudodedi
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

install(FILES ${RD_PACKAGING}/rudodedi.desktop DESTINATION share/applications)
install(FILES ${RD_PACKAGING}/icons/rudodedi.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${RD_PACKAGING}/icons/rudodedi-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME rudodedi.png)
endforeach()

# The user guide with its screenshots.
install(FILES ${CMAKE_SOURCE_DIR}/docs/kullanim-kilavuzu.md DESTINATION share/doc/rudodedi)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/img DESTINATION share/doc/rudodedi
        FILES_MATCHING PATTERN "*.png")

# Manual pages, compressed as man-db and Debian expect them.
find_program(RD_GZIP gzip REQUIRED)
set(rd_man_out ${CMAKE_BINARY_DIR}/man)
set(rd_man_pages)
foreach(pair "rudodedi.1|man1" "rudodedi.tr.1|tr/man1")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 dir)
  set(out ${rd_man_out}/${dir}/rudodedi.1.gz)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rd_man_out}/${dir}
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${RD_GZIP} ${RD_PACKAGING}/man/${src} ${out}
    DEPENDS ${RD_PACKAGING}/man/${src}
    VERBATIM)
  list(APPEND rd_man_pages ${out})
  install(FILES ${out} DESTINATION share/man/${dir})
endforeach()
# Built with the program, so that an install after a plain build finds them.
add_custom_target(rd_man_pages ALL DEPENDS ${rd_man_pages})

# The package check and the screenshot driver.
add_subdirectory(${RD_PACKAGING} ${CMAKE_BINARY_DIR}/packaging)
