# Replays one minigame headless with four hard bots and compares its result line with the recorded one,
# byte for byte: a change that claims not to alter play must leave every call and random draw in place.
# cmake -DEXE=<frolix> -DLEVEL=<id> -DRECORDED=<recorded-levels.jsonl> -P RecordedLevels.cmake
if(NOT EXE OR NOT LEVEL OR NOT RECORDED)
  message(FATAL_ERROR "RecordedLevels.cmake needs EXE, LEVEL and RECORDED")
endif()
file(STRINGS "${RECORDED}" lines)
set(expected "")
foreach(line IN LISTS lines)
  if(line MATCHES "^{\"level\":\"${LEVEL}\",")
    set(expected "${line}")
    break()
  endif()
endforeach()
if(expected STREQUAL "")
  message(FATAL_ERROR "no recorded line for '${LEVEL}' in ${RECORDED}")
endif()

set(args --headless --level ${LEVEL} --players 4 --difficulty hard --seed 1 --skip-after 5)
# Hard bots of Pantoon make no mistake before its round 15: the first fall, and so the skip, comes
# after some twenty minutes (as the sweep's exceptions).
set(max_seconds_Pantoon 2400)
if(DEFINED max_seconds_${LEVEL})
  list(APPEND args --max-seconds ${max_seconds_${LEVEL}})
endif()
execute_process(COMMAND "${EXE}" ${args}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 240)
string(REGEX REPLACE "\n$" "" out "${out}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "frolix ${args}\nexit: ${code}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "frolix ${args}\nprinted:\n${out}\nrecorded:\n${expected}")
endif()
