# The kinds of target that the suite is made of.

add_library(vq_options INTERFACE)
target_include_directories(vq_options INTERFACE "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(vq_options INTERFACE QT_NO_FOREACH QT_NO_CAST_TO_ASCII)
# No fused multiply-add: generated motor parameters must be the same on every processor.
target_compile_options(vq_options INTERFACE
    -Wall -Wextra -ffp-contract=off $<$<BOOL:${VQ_WARNINGS_AS_ERRORS}>:-Werror>)

function(_vq_use_qt target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    target_link_libraries(${target} PRIVATE vq_options)
endfunction()

# vq_add_library(<name> SOURCES <file>... [LINK <target>...] [RESOURCES <qrc>])
#
# A static library. Its pictures are compiled into each executable that links it, because a linker
# drops resources that lie unreferenced in an archive.
function(vq_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "RESOURCES" "SOURCES;LINK")
    add_library(${name} STATIC ${arg_SOURCES})
    _vq_use_qt(${name})
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    if(arg_RESOURCES)
        target_sources(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/${arg_RESOURCES}")
    endif()
endfunction()

# vq_add_executable(<name> SOURCES <file>... [LINK <target>...] [DELAY_FORM A|B])
#
# DELAY_FORM picks the executable's form of TimeFun::usrDelayMs; A is the default.
function(vq_add_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DELAY_FORM" "SOURCES;LINK")
    if(NOT arg_DELAY_FORM)
        set(arg_DELAY_FORM A)
    endif()
    add_executable(${name} ${arg_SOURCES})
    _vq_use_qt(${name})
    target_link_libraries(${name} PRIVATE ${arg_LINK} delay_form_${arg_DELAY_FORM})
    if(NOT WIN32)
        # A publisher signs libbytrel.so in the install folder after the build. Linking the
        # programs anew for that would drop their own signatures, and linking make_manual anew would
        # make the shipped manuals again, so executables are linked anew only when the names that a
        # library exports change: a name that they need and that the library dropped fails the
        # link, not the start. On Windows they link the import library, which signing leaves alone.
        get_property(exports GLOBAL PROPERTY VQ_NATIVE_EXPORTS)
        set_target_properties(${name} PROPERTIES
            LINK_DEPENDS_NO_SHARED ON LINK_DEPENDS "${exports}")
        get_property(libraries GLOBAL PROPERTY VQ_NATIVE_LIBRARIES)
        list(TRANSFORM libraries APPEND _exports)
        add_dependencies(${name} ${libraries})
    endif()
endfunction()

# vq_add_program(<Name> LINK <window library> DELAY_FORM A|B)
#
# One of the five programs, from the main.cpp of the current folder. The target is <name> in lower
# case, and so is the file, except on Windows.
function(vq_add_program name)
    string(TOLOWER ${name} target)
    vq_add_executable(${target} SOURCES main.cpp ${ARGN})
    set_target_properties(${target} PROPERTIES
        WIN32_EXECUTABLE ON INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
    if(WIN32)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name})
    endif()
    vq_ship_target(${target} .)
endfunction()

# vq_add_native_library(<name> FOLDER <folder in the install folder> SOURCES <file>...)
#
# A shared library with a plain C interface and no Qt, exporting only what is marked <NAME>_EXPORT.
include(GenerateExportHeader)
function(vq_add_native_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "SOURCES")
    add_library(${name} SHARED ${arg_SOURCES})
    generate_export_header(${name})
    target_include_directories(${name} SYSTEM PUBLIC "${CMAKE_CURRENT_BINARY_DIR}")
    target_link_libraries(${name} PRIVATE vq_options)
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(WIN32)
        set_target_properties(${name} PROPERTIES PREFIX "")
    endif()
    vq_ship_target(${name} ${arg_FOLDER})

    if(NOT WIN32)
        # Written anew whenever the library is, but changed only when the names change.
        set(exports "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports")
        add_custom_command(OUTPUT "${exports}"
            COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" -DLIBRARY=$<TARGET_FILE:${name}>
                "-DOUTPUT=${exports}" -P "${PROJECT_SOURCE_DIR}/cmake/Exports.cmake"
            DEPENDS ${name} "${PROJECT_SOURCE_DIR}/cmake/Exports.cmake"
            COMMENT "Listing the names that ${name} exports"
            VERBATIM)
        add_custom_target(${name}_exports DEPENDS "${exports}")
        set_property(GLOBAL APPEND PROPERTY VQ_NATIVE_LIBRARIES ${name})
        set_property(GLOBAL APPEND PROPERTY VQ_NATIVE_EXPORTS "${exports}")
    endif()
endfunction()
