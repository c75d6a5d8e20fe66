# Read by cpack once per generator (CPACK_PROJECT_CONFIG_FILE): the installer is named apart
# from the zip, watchpost-VERSION-windows-x64-setup.exe.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
