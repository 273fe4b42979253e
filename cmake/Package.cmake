# "cpack" in a build folder packs the install folder into an archive that runs wherever it is
# unpacked, and "cmake --install" installs it. Both take each shipped file as the build made it,
# with the signature that the publisher appended, whatever running the programs changed since
# (InstallAsBuilt.cmake).

get_property(code GLOBAL PROPERTY VQ_SHIPPED_CODE)
get_property(files GLOBAL PROPERTY VQ_SHIPPED_FILES)
list(REMOVE_ITEM files ${code})
set(list "")
foreach(kind IN ITEMS code files)
    string(APPEND list "set(${kind}\n")
    foreach(path IN LISTS ${kind})
        string(APPEND list "    [==[${path}]==]\n")
    endforeach()
    string(APPEND list ")\n")
endforeach()
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/PackageFiles.cmake" CONTENT "\
set(suite [==[${VQ_SUITE_DIR}]==])
set(made [==[${VQ_AS_BUILT_DIR}]==])
set(authenticode $<BOOL:${WIN32}>)
${list}include([==[${CMAKE_CURRENT_LIST_DIR}/InstallAsBuilt.cmake]==])
")
install(SCRIPT "${PROJECT_BINARY_DIR}/PackageFiles.cmake")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
    # Sets a locale that can spell the Chinese file names, whatever the caller's is.
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackageLocale.cmake")
endif()
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
include(CPack)
