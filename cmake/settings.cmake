# Build-time settings of the game. Values are cache entries so a build can override them
# (cmake -DGRIDMERE_SAVE_PASSPHRASE=...); the defaults below are the shipped ones.

set(GRIDMERE_SAVE_PASSPHRASE
    "QmTzVxRkWpLnHsYbDcFgJtUvEaZqNwMrPoKiLuYtReWqAsDfGhJkLzXcVbNmQwErTyUiOpAsDfGhJkLzXcVbNmQwErTy"
    CACHE STRING "Pass phrase from which the document cipher key is derived (92 ASCII letters)")
set(GRIDMERE_BUILD_NUMBER "1" CACHE STRING "Build number shown in the game and sent to the data server")
set(GRIDMERE_DEVELOPER_DEVICES "" CACHE STRING "Semicolon-separated device identifiers that keep console output in release builds")

string(LENGTH "${GRIDMERE_SAVE_PASSPHRASE}" _gm_pp_len)
if(NOT _gm_pp_len EQUAL 92)
  message(FATAL_ERROR "GRIDMERE_SAVE_PASSPHRASE must be 92 ASCII letters (got ${_gm_pp_len})")
endif()

# Generated header with every build setting; game code includes "buildsettings.hpp".
set(GRIDMERE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/buildsettings.hpp.in ${GRIDMERE_GENERATED_DIR}/buildsettings.hpp @ONLY)
