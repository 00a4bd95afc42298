# What `cmake --install` lays out. The two Lua modules stay together: OrlaxStore.so finds Drovel.so
# in its own directory.

include(GNUInstallDirs)
set(lua_directory ${CMAKE_INSTALL_LIBDIR}/lua/5.1)
set(pkgconfig_directory ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS OrlaxStore Drovel LIBRARY DESTINATION ${lua_directory})
install(TARGETS orlaxdb_mod LIBRARY DESTINATION lib/apache2/modules)
install(DIRECTORY include/orlax TYPE INCLUDE)

# The prefix is known only when installing, and may then be a relative path.
install(CODE "
  get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  set(includedir \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(libdir \"${lua_directory}\")
  cmake_path(ABSOLUTE_PATH includedir BASE_DIRECTORY \"\${prefix}\")
  cmake_path(ABSOLUTE_PATH libdir BASE_DIRECTORY \"\${prefix}\")
  set(description \"${PROJECT_DESCRIPTION}\")
  set(version ${PROJECT_VERSION})
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/orlax.pc.in\" \"${PROJECT_BINARY_DIR}/orlax.pc\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/orlax.pc DESTINATION ${pkgconfig_directory})
