# Installs, or stages for packing, the install folder as the build made it. Running the programs
# from it changes it (Dunfire writes init.ini, a file update rewrites Updater.xml, brings in files
# and replaces others), and none of that may reach a new install.
#
# Each shipped file goes in as it lies in the install folder when it is what the build made, signed
# or not, since that is where the publisher signs. Otherwise a data file goes in as the build made
# it, while a program or library stops the install, which names it: the build's copy carries no
# signature, and taking it would drop the publisher's without a word. A file that the build did
# not make is left out.
#
# The build's generated PackageFiles.cmake sets `suite` and `made` (the two folders), `authenticode`
# (whether signatures are Authenticode), `code` and `files` (the shipped programs and libraries,
# and the other files), then includes this.

cmake_policy(VERSION 3.25)

# _vq_le_number(<hex> <offset> <size> <result>): the little-endian number at the byte offset.
function(_vq_le_number hex offset size result)
    math(EXPR start "2 * ${offset}")
    math(EXPR length "2 * ${size}")
    string(SUBSTRING "${hex}" ${start} ${length} bytes)
    string(REGEX REPLACE "(..)" "\\1;" bytes "${bytes}")
    list(REVERSE bytes)
    list(JOIN bytes "" bytes)
    math(EXPR number "0x0${bytes}")
    set(${result} ${number} PARENT_SCOPE)
endfunction()

# _vq_hex_range(<hex> <from> <to> <result>): the bytes from <from> up to <to>, as hex.
function(_vq_hex_range hex from to result)
    math(EXPR start "2 * ${from}")
    math(EXPR length "2 * (${to} - ${from})")
    string(SUBSTRING "${hex}" ${start} ${length} bytes)
    set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

# _vq_signed_as_linked(<made> <lying> <result>): whether the file <lying> is the file <made>, or
# <made> signed the way that releasing.md tells.
function(_vq_signed_as_linked made lying result)
    set(${result} FALSE PARENT_SCOPE)
    file(SIZE "${made}" madeSize)
    file(SIZE "${lying}" lyingSize)
    if(lyingSize LESS madeSize)
        return()
    endif()
    file(READ "${made}" madeHex HEX)
    if(lyingSize EQUAL madeSize)
        file(READ "${lying}" lyingHex HEX)
        if(lyingHex STREQUAL madeHex)
            set(${result} TRUE PARENT_SCOPE)
        endif()
        return()
    endif()
    # No signature is this large, and a larger file is not read whole.
    math(EXPR extra "${lyingSize} - ${madeSize}")
    if(extra GREATER 1048576)
        return()
    endif()
    if(authenticode)
        # Authenticode sets the header's checksum and certificate table, pads the file to a
        # multiple of 8 bytes and appends the certificates.
        file(READ "${lying}" lyingHex HEX)
        if(madeSize LESS 64 OR NOT madeHex MATCHES "^4d5a")
            return()
        endif()
        _vq_le_number("${madeHex}" 60 4 header)
        math(EXPR options "${header} + 24")
        math(EXPR magicEnd "${options} + 2")
        if(magicEnd GREATER madeSize)
            return()
        endif()
        _vq_le_number("${madeHex}" ${options} 2 magic)
        if(magic EQUAL 267)
            math(EXPR table "${options} + 128")
        elseif(magic EQUAL 523)
            math(EXPR table "${options} + 144")
        else()
            return()
        endif()
        math(EXPR checksum "${options} + 64")
        math(EXPR checksumEnd "${checksum} + 4")
        math(EXPR tableEnd "${table} + 8")
        math(EXPR padded "(${madeSize} + 7) / 8 * 8")
        if(tableEnd GREATER madeSize OR lyingSize LESS_EQUAL padded)
            return()
        endif()
        math(EXPR tableSize "${table} + 4")
        _vq_le_number("${lyingHex}" ${table} 4 certificates)
        _vq_le_number("${lyingHex}" ${tableSize} 4 certificatesSize)
        _vq_le_number("${madeHex}" ${tableSize} 4 madeCertificatesSize)
        math(EXPR end "${certificates} + ${certificatesSize}")
        if(NOT certificates EQUAL padded OR NOT end EQUAL lyingSize OR madeCertificatesSize)
            return()
        endif()
        foreach(range IN ITEMS "0;${checksum}" "${checksumEnd};${table}" "${tableEnd};${madeSize}")
            _vq_hex_range("${madeHex}" ${range} madePart)
            _vq_hex_range("${lyingHex}" ${range} lyingPart)
            if(NOT madePart STREQUAL lyingPart)
                return()
            endif()
        endforeach()
        _vq_hex_range("${lyingHex}" ${madeSize} ${padded} padding)
        if(padding MATCHES "^(00)*$")
            set(${result} TRUE PARENT_SCOPE)
        endif()
        return()
    endif()

    # Elsewhere one detached signature in PEM form is appended, as the signature check reads it.
    if(madeSize GREATER 0)
        file(READ "${lying}" lyingHex LIMIT ${madeSize} HEX)
        if(NOT lyingHex STREQUAL madeHex)
            return()
        endif()
    endif()
    file(READ "${lying}" signature OFFSET ${madeSize})
    # A match ends at a zero byte, so it must be as long as what follows the build's file.
    if(signature MATCHES "^-----BEGIN CMS-----[A-Za-z0-9+/=\r\n]+-----END CMS-----\r?\n?$")
        string(LENGTH "${CMAKE_MATCH_0}" length)
        if(length EQUAL extra)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

set(shipped ${code} ${files})
set(sources "")
set(refused "")
foreach(path IN LISTS shipped)
    set(lying "${suite}/${path}")
    set(asBuilt "${made}/${path}")
    if(NOT EXISTS "${asBuilt}")
        string(APPEND refused "\n  ${lying}: the build has not made it. Delete it, if it is "
            "there, then build again, and sign it again if it is to be signed.")
        continue()
    endif()
    set(kept FALSE)
    # A link would be packed as a link, to wherever it points.
    if(EXISTS "${lying}" AND NOT IS_DIRECTORY "${lying}" AND NOT IS_SYMLINK "${lying}")
        _vq_signed_as_linked("${asBuilt}" "${lying}" kept)
    endif()
    if(kept)
        list(APPEND sources "${lying}")
    elseif(path IN_LIST files)
        message(STATUS "Packing the file that the build made in place of ${lying}, which has "
            "changed since.")
        list(APPEND sources "${asBuilt}")
    elseif(NOT EXISTS "${lying}")
        string(APPEND refused "\n  ${lying}: it is missing. Build again and sign it again.")
    else()
        string(APPEND refused "\n  ${lying}: it is neither the file that the build linked nor "
            "that file signed. Delete it, build again and sign it again.")
    endif()
endforeach()
if(refused)
    message(FATAL_ERROR "The install folder cannot be packed:${refused}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${suite}" "${suite}/*")
list(REMOVE_ITEM found ${shipped})
foreach(path IN LISTS found)
    message(STATUS "Not packing ${suite}/${path}, which the build did not make.")
endforeach()

foreach(source path IN ZIP_LISTS sources shipped)
    cmake_path(GET path PARENT_PATH folder)
    cmake_path(APPEND CMAKE_INSTALL_PREFIX "${folder}" OUTPUT_VARIABLE destination)
    file(INSTALL DESTINATION "${destination}" TYPE FILE USE_SOURCE_PERMISSIONS FILES "${source}")
endforeach()
