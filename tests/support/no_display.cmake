# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the program adds the toolkit's reason to the error log,
# keeping what it held, opens no window and exits with 1.
set(dir ${CMAKE_CURRENT_BINARY_DIR}/no_display_run)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/home)
file(WRITE ${dir}/hata_log.txt "[CSV OKUMA HATASI] eski satır\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY HOME=${dir}/home ${PROGRAM}
                WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc TIMEOUT 30)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit status ${rc}, expected 1")
endif()
file(READ ${dir}/hata_log.txt log)
if(NOT log MATCHES "^\\[CSV OKUMA HATASI\\] eski satır\n\\[BAŞLATMA HATASI\\] no display name and no \\$DISPLAY environment variable\n$")
  message(FATAL_ERROR "log holds: '${log}'")
endif()
