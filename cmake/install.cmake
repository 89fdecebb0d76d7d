# Where `cmake --install` puts the game and the data server, and the Debian packages of each made
# from that layout by CPack (scripts/package builds both):
#   <prefix>/bin/gridmere                  the game; it reads <prefix>/share/<resource folder>/
#   <prefix>/share/<resource folder>/      its resources (every folder the build writes beside it)
#   <prefix>/share/applications, metainfo, icons/hicolor/<size>/apps   desktop entry, AppStream, icons
#   <prefix>/bin/gridmere-server           the data server; it reads <prefix>/share/gridmere-server/site
#   <prefix>/lib/systemd/system/gridmere-server.service, and a system user made on installation
include(GNUInstallDirs)

set(GRIDMERE_APPLICATION_NAME "Gridmere 2")
set(GRIDMERE_GAME_PROGRAM gridmere)
set(GRIDMERE_SERVER_NAME gridmere-server)
set(GRIDMERE_SERVER_PROGRAM_PATH ${CMAKE_INSTALL_FULL_BINDIR}/gridmere-server)
set(GRIDMERE_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# ---------------------------------------------------------------------------------------- the game
install(TARGETS gridmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
# The resource folder is every folder of the build's runtime directory except the server's site and
# the desktop icons (installed where the desktop looks for them). The folders are read when
# installing, since the art generator decides at build time which it writes.
set(_resources ${CMAKE_INSTALL_DATADIR}/${GRIDMERE_RESOURCE_FOLDER})
install(CODE "
  file(GLOB _entries LIST_DIRECTORIES true \"${GRIDMERE_RUNTIME_DIR}/*\")
  foreach(_entry \${_entries})
    get_filename_component(_name \${_entry} NAME)
    if(IS_DIRECTORY \${_entry} AND NOT _name STREQUAL \"server-site\" AND NOT _name STREQUAL \"icons\")
      file(INSTALL \${_entry} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${_resources}\"
           FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
  if(NOT EXISTS \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_resources}/data/buildings.json\")
    message(FATAL_ERROR \"the resource folder is incomplete: build the game before installing it\")
  endif()
" COMPONENT game)

configure_file(${CMAKE_SOURCE_DIR}/packaging/game.desktop.in
  ${GRIDMERE_PACKAGING_DIR}/${GRIDMERE_PACKAGE_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/game.metainfo.xml.in
  ${GRIDMERE_PACKAGING_DIR}/${GRIDMERE_PACKAGE_ID}.metainfo.xml @ONLY)
install(FILES ${GRIDMERE_PACKAGING_DIR}/${GRIDMERE_PACKAGE_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${GRIDMERE_PACKAGING_DIR}/${GRIDMERE_PACKAGE_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
# The icon sizes tools/assetgen draws (icons/icon-<size>.png).
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${GRIDMERE_RUNTIME_DIR}/icons/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${GRIDMERE_PACKAGE_ID}.png COMPONENT game)
endforeach()

# --------------------------------------------------------------------------------- the data server
install(TARGETS gridmere-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/server/site/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/${GRIDMERE_SERVER_NAME}/site COMPONENT server)
configure_file(${CMAKE_SOURCE_DIR}/packaging/gridmere-server.service.in
  ${GRIDMERE_PACKAGING_DIR}/${GRIDMERE_SERVER_NAME}.service @ONLY)
install(FILES ${GRIDMERE_PACKAGING_DIR}/${GRIDMERE_SERVER_NAME}.service
  DESTINATION lib/systemd/system COMPONENT server)
foreach(script postinst prerm postrm)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/server-${script}.in
    ${GRIDMERE_PACKAGING_DIR}/server/${script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# ---------------------------------------------------------------------------- the Debian packages
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gridmere2)
set(CPACK_PACKAGE_VERSION ${GRIDMERE_BUILD_NUMBER})
set(CPACK_PACKAGE_VENDOR Tolvane)
set(CPACK_PACKAGE_CONTACT "Gridmere 2 support <${GRIDMERE_SUPPORT_MAIL}>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${GRIDMERE_WEBSITE_ADDRESS})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link come from dpkg-shlibdeps; what they open at run time is listed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME gridmere2)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libegl1, libgl1, libgl1-mesa-dri, ca-certificates")
set(CPACK_DEBIAN_GAME_DESCRIPTION "isometric city-building game
 A single-player city-building game on a 200 x 200 tile map: roads, railways,
 subways, bridges and tunnels, a catalogue of buildings, a statistics engine,
 traffic and a physics mini-game. It plays offline, or online with a data
 server (package gridmere-server).")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME ${GRIDMERE_SERVER_NAME})
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${GRIDMERE_PACKAGING_DIR}/server/postinst ${GRIDMERE_PACKAGING_DIR}/server/prerm ${GRIDMERE_PACKAGING_DIR}/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "data server of the Gridmere 2 city-building game
 Keeps the players' cities, leaderboards, visits, likes, ratings and
 notifications on SQLite or PostgreSQL and serves them, with the game's web
 pages, over HTTPS. Runs as the systemd service gridmere-server.")
include(CPack)
