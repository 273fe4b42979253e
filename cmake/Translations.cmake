# The Simplified Chinese translations.

find_package(Qt5 REQUIRED COMPONENTS LinguistTools)
find_program(MSGFMT msgfmt REQUIRED)

set(VQ_CHINESE_FOLDER translate/locale/zh_CN/LC_MESSAGES)

# vq_add_translations(<Name>)
#
# Ships translate/tr_<Name>.po (the messages) and translate/tr_ui_<Name>.ts (the form) of the
# current folder in their compiled forms.
function(vq_add_translations name)
    set(catalog "${CMAKE_CURRENT_SOURCE_DIR}/translate/tr_${name}.po")
    set(form "${CMAKE_CURRENT_SOURCE_DIR}/translate/tr_ui_${name}.ts")
    vq_ship_generated(${name}/${VQ_CHINESE_FOLDER}/tr_${name}.mo
        COMMAND "${MSGFMT}" --check -o @OUTPUT@ "${catalog}" DEPENDS "${catalog}")
    vq_ship_generated(${name}/${VQ_CHINESE_FOLDER}/tr_ui_${name}.qm
        COMMAND Qt5::lrelease -silent "${form}" -qm @OUTPUT@ DEPENDS "${form}")
endfunction()

# Qt's qt_zh_CN.qm is only an index of its modules' files; the texts that we show are qtbase's.
get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND "${qmake}" -query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE qtTranslations OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
vq_ship_file("${qtTranslations}/qtbase_zh_CN.qm" vq_config/${VQ_CHINESE_FOLDER}/qt_zh_CN.qm)
