# Build-time settings of the game. Values are cache entries so a build can override them
# (cmake -DGRIDMERE_SAVE_PASSPHRASE=...); the defaults below are the shipped ones.

set(GRIDMERE_SAVE_PASSPHRASE
    "QmTzVxRkWpLnHsYbDcFgJtUvEaZqNwMrPoKiLuYtReWqAsDfGhJkLzXcVbNmQwErTyUiOpAsDfGhJkLzXcVbNmQwErTy"
    CACHE STRING "Pass phrase from which the document cipher key is derived (92 ASCII letters)")
set(GRIDMERE_BUILD_NUMBER "1.38" CACHE STRING "Build number shown in the game and sent to the data server")
set(GRIDMERE_DEVELOPER_DEVICES "" CACHE STRING "Semicolon-separated device identifiers that keep console output in release builds")
set(GRIDMERE_BUILD_CODE "1380" CACHE STRING "Build code shown on the loading screen and in diagnostics")
set(GRIDMERE_PACKAGE_ID "net.tolvane.gridmere2" CACHE STRING "Store identifier of the application")
set(GRIDMERE_RESOURCE_FOLDER "gridmere2" CACHE STRING "Folder of the installed resources under <prefix>/share")
# Catalogue integrity test: the reference record, the money price this build expects for it, and the
# prices every record gets when the catalogue file was edited.
set(GRIDMERE_INTEGRITY_REFERENCE "r1" CACHE STRING "Code of the catalogue record the integrity test checks")
set(GRIDMERE_INTEGRITY_PRICE "1000" CACHE STRING "Money price the integrity test expects for the reference record")
set(GRIDMERE_INTEGRITY_REPLACEMENT_PRICE "999999999" CACHE STRING "Money price of every record after a failed integrity test")
set(GRIDMERE_INTEGRITY_REPLACEMENT_GOLD "999999" CACHE STRING "Gold price of every record after a failed integrity test")

string(LENGTH "${GRIDMERE_SAVE_PASSPHRASE}" _gm_pp_len)
if(NOT _gm_pp_len EQUAL 92)
  message(FATAL_ERROR "GRIDMERE_SAVE_PASSPHRASE must be 92 ASCII letters (got ${_gm_pp_len})")
endif()

# Help pages and the support mail (help and rating dialogs): the maker's web site, under which the
# FAQ and player guide pages lie, and the address support mails go to.
set(GRIDMERE_WEBSITE_ADDRESS "https://www.tolvane.net" CACHE STRING "Base address of the maker's web site (help pages)")
set(GRIDMERE_FAQ_PAGE "/games/gridmere2/FAQ.htm" CACHE STRING "Path of the FAQ page under the web site")
set(GRIDMERE_GUIDE_PAGE "/games/gridmere2/help.htm" CACHE STRING "Path of the player guide under the web site")
set(GRIDMERE_SUPPORT_MAIL "support@tolvane.net" CACHE STRING "Address of the support mail")

# Generated header with every build setting; game code includes "buildsettings.hpp".
set(GRIDMERE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/buildsettings.hpp.in ${GRIDMERE_GENERATED_DIR}/buildsettings.hpp @ONLY)
