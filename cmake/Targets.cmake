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
endfunction()

# vq_add_program(<Name> LINK <window library> DELAY_FORM A|B)
#
# One of the five programs, from the main.cpp of the current folder. The target is <name> in lower
# case, and so is the file, except on Windows.
function(vq_add_program name)
    string(TOLOWER ${name} target)
    vq_add_executable(${target} SOURCES main.cpp ${ARGN})
    # A publisher signs libbytrel.so in the install folder after the build. Linking the programs
    # anew for that would drop their own signatures, and they only load the library at run time.
    set_target_properties(${target} PROPERTIES
        WIN32_EXECUTABLE ON INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON
        LINK_DEPENDS_NO_SHARED ON)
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
endfunction()
