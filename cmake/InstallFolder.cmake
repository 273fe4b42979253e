# The target "suite" lays out the complete install folder in VQ_SUITE_DIR. Whatever is shipped
# through these functions is also what gets installed and packed, and all but the files that hold
# what the user chose are listed in Updater.xml.
#
# Running the programs from VQ_SUITE_DIR changes it, so the build keeps what it made of each file
# in VQ_AS_BUILT_DIR too, which installing and packing compare it with (InstallAsBuilt.cmake).

add_custom_target(suite ALL)
set(VQ_AS_BUILT_DIR "${PROJECT_BINARY_DIR}/as-built")

# vq_ship_target(<target> <folder>): builds an executable or a shared library in place.
function(vq_ship_target target folder)
    cmake_path(SET place NORMALIZE "${VQ_SUITE_DIR}/${folder}")
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${place}" LIBRARY_OUTPUT_DIRECTORY "${place}")
    # A publisher appends the signature to the file in the install folder, and stripping would drop
    # it: what ships is stripped as it is linked, and packing leaves it as it lies.
    target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
    add_dependencies(suite ${target})
    cmake_path(SET path NORMALIZE "${folder}/$<TARGET_FILE_NAME:${target}>")
    # The copy is made as the file is linked, and only then: a signature appended in the install
    # folder is no reason to make it anew.
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy $<TARGET_FILE:${target}> "${VQ_AS_BUILT_DIR}/${path}"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY VQ_SHIPPED_FILES "${path}")
    set_property(GLOBAL APPEND PROPERTY VQ_SHIPPED_CODE "${path}")
endfunction()

# vq_ship_generated(<path> COMMAND <word>... DEPENDS <file>...)
#
# Makes the file <path> of the install folder with a command, in which @OUTPUT@ is its full name.
function(vq_ship_generated path)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;DEPENDS")
    set(made "${VQ_AS_BUILT_DIR}/${path}")
    set(output "${VQ_SUITE_DIR}/${path}")
    cmake_path(GET made PARENT_PATH madeFolder)
    cmake_path(GET output PARENT_PATH outputFolder)
    list(TRANSFORM arg_COMMAND REPLACE "@OUTPUT@" "${made}")
    add_custom_command(OUTPUT "${made}" "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${madeFolder}" "${outputFolder}"
        COMMAND ${arg_COMMAND}
        COMMAND "${CMAKE_COMMAND}" -E copy "${made}" "${output}"
        DEPENDS ${arg_DEPENDS}
        COMMENT "Shipping ${path}"
        VERBATIM)

    # File names hold blanks and Chinese characters, which target names cannot.
    string(MD5 id "${path}")
    add_custom_target(ship_${id} DEPENDS "${output}")
    add_dependencies(suite ship_${id})
    set_property(GLOBAL APPEND PROPERTY VQ_SHIPPED_FILES "${path}")
endfunction()

# vq_ship_file(<source> <path>): copies a file to <path> in the install folder.
function(vq_ship_file source path)
    cmake_path(ABSOLUTE_PATH source)
    vq_ship_generated("${path}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${source}" @OUTPUT@ DEPENDS "${source}")
endfunction()

# vq_ship_settings(<source> <path>): ships a file in which a program keeps what the user chose.
#
# A new install gets it as it lies here. Updater.xml does not list it, so that no update replaces
# or deletes it.
function(vq_ship_settings source path)
    vq_ship_file("${source}" "${path}")
    set_property(GLOBAL APPEND PROPERTY VQ_SETTINGS_FILES "${path}")
endfunction()
