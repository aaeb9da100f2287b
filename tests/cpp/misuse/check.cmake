# Compiles each snippet of misuse.cpp on its own (-DMISUSE=N) and fails
# unless the well-formed one (N = 0) compiles and every other one is refused
# for calling a deleted function: the header turns these dangling uses into
# errors.
#
#   cmake -DCXX=... -DINCLUDE=... -DSOURCE=... -DCOUNT=N -P check.cmake
foreach(n RANGE 0 ${COUNT})
  execute_process(
    COMMAND ${CXX} -std=c++17 -fsyntax-only -I${INCLUDE} -DMISUSE=${n} ${SOURCE}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(n EQUAL 0)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the well-formed uses do not compile:\n${errors}")
    endif()
  elseif(status EQUAL 0)
    message(FATAL_ERROR "misuse ${n} compiles, but must be refused")
  elseif(NOT errors MATCHES "deleted")
    message(FATAL_ERROR "misuse ${n} is refused for another reason than a deleted function:\n${errors}")
  endif()
endforeach()
message(STATUS "the well-formed uses compile; misuses 1 to ${COUNT} are refused")
