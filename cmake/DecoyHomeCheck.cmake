# cmake -DTEST_BINARY=<test executable> -DDECOY=<folder> -P DecoyHomeCheck.cmake
#
# Runs a test executable as a person would by hand: HOME on a decoy folder that holds a
# settings store, a registry hive and a runtime folder, XDG_CONFIG_HOME and the other
# XDG_*_HOME variables unset. The test must pass and the decoy must come out untouched:
# the same files, byte for byte, and nothing new.
if(NOT TEST_BINARY OR NOT DECOY)
  message(FATAL_ERROR "DecoyHomeCheck: TEST_BINARY and DECOY are required")
endif()

file(REMOVE_RECURSE "${DECOY}")
set(decoy_files
  ".config/Trayline/Registry.json|{\"HKEY_CLASSES_ROOT\": {\"keys\": {\"Mine\": {}}}}\n"
  ".config/Trayline/Trayline.ini|[CColors]\nISLevtsnds=False\ndfPath=/home/me/Trayline\n"
  "run/Trkcrd.lock|decoy\n")
foreach(entry IN LISTS decoy_files)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} name)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${entry}" ${from} -1 content)
  file(WRITE "${DECOY}/${name}" "${content}")
  file(SHA256 "${DECOY}/${name}" hash)
  list(APPEND expected "${name}=${hash}")
endforeach()
file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE "${DECOY}" "${DECOY}/*")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env
          --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME
          --unset=XDG_STATE_HOME "HOME=${DECOY}" "XDG_RUNTIME_DIR=${DECOY}/run"
          "${TEST_BINARY}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_BINARY} failed with HOME on a decoy (${result}):\n${output}")
endif()

foreach(entry IN LISTS expected)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 hash)
  if(NOT EXISTS "${DECOY}/${name}")
    message(FATAL_ERROR "the test deleted the decoy's ${name}")
  endif()
  file(SHA256 "${DECOY}/${name}" now)
  if(NOT now STREQUAL hash)
    message(FATAL_ERROR "the test changed the decoy's ${name}")
  endif()
endforeach()
file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE "${DECOY}" "${DECOY}/*")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the test changed the decoy's folders: before ${before}, after ${after}")
endif()
message(STATUS "the decoy home is untouched")
