# "cpack" in a build folder packs the install folder into an archive that runs wherever it is
# unpacked. It packs the files as they lie, signatures included: the build has stripped them.

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
    # Sets a locale that can spell the Chinese file names, whatever the caller's is.
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackageLocale.cmake")
endif()
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
include(CPack)
