# Lint, as CI runs it: `cmake -P cmake/lint.cmake` from the top of the source tree. Checks
# the layout of every C++ file with clang-format, then runs clang-tidy over each group of
# files with the build that compiles them (configured here when missing: presets default,
# bench and fuzz). The Windows and web sides of the seam and the web entry point are only
# laid out: their compilers' headers are not this clang-tidy's. Quiet when clean; on a
# finding, prints it and fails.

cmake_minimum_required(VERSION 3.25)

file(GLOB sources src/*.cpp src/*.h tests/*.cpp tests/*.h tests/web/*.cpp fuzz/*.cpp bench/*.cpp)
execute_process(COMMAND clang-format --dry-run -Werror ${sources} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "lint: clang-format would change the files above (clang-format -i FILES)")
endif()

foreach(group "default;src/*.cpp;tests/*.cpp" "bench;bench/*.cpp" "fuzz;fuzz/*.cpp")
  list(POP_FRONT group preset)
  if(NOT EXISTS build/${preset}/compile_commands.json)
    execute_process(COMMAND cmake --preset ${preset} OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "lint: cmake --preset ${preset} failed")
    endif()
  endif()
  # The generated sources the files include (none today) would need a build first.
  file(GLOB files ${group})
  list(FILTER files EXCLUDE REGEX "_windows\\.cpp$|_web\\.cpp$|/web_main\\.cpp$")
  execute_process(COMMAND clang-tidy --quiet -p build/${preset} ${files}
    RESULT_VARIABLE failed OUTPUT_VARIABLE findings ERROR_VARIABLE noise)
  # clang-tidy counts the warnings it suppressed on standard error, file by file.
  string(REGEX REPLACE "[0-9]+ warnings? generated\\.\n?" "" noise "${noise}")
  if(failed OR NOT findings STREQUAL "")
    message(FATAL_ERROR "lint: clang-tidy over ${group}:\n${findings}${noise}")
  endif()
endforeach()
