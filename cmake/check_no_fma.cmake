# cmake -DOBJDUMP=… -DFILE=… -P check_no_fma.cmake
# Fails when the disassembly of FILE (an object or an archive) holds a fused
# multiply-add of any form: FMA3 (vfmadd231pd, vfnmsub213sd, vfmaddsub…) or
# FMA4 (vfmaddpd).
if(NOT OBJDUMP OR NOT FILE)
  message(FATAL_ERROR "check_no_fma: OBJDUMP and FILE must be set")
endif()
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${FILE}
  OUTPUT_VARIABLE disassembly RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "check_no_fma: ${OBJDUMP} failed on ${FILE}")
endif()
string(REGEX MATCHALL "[ \t]vfn?m(add|sub)[a-z0-9]*[ \t]" found "${disassembly}")
if(found)
  list(REMOVE_DUPLICATES found)
  string(REPLACE "\t" "" found "${found}")
  message(FATAL_ERROR "check_no_fma: ${FILE} holds fused multiply-add instructions:${found}")
endif()
