# Ships Updater.xml, which lists every file that has been shipped so far under the suite's version,
# but for those that hold the user's settings.

get_property(files GLOBAL PROPERTY VQ_SHIPPED_FILES)
get_property(settings GLOBAL PROPERTY VQ_SETTINGS_FILES)
if(settings)
    list(REMOVE_ITEM files ${settings})
endif()
list(SORT files)
list(TRANSFORM files PREPEND "    <file><name>")
list(TRANSFORM files APPEND "</name><ver>${PROJECT_VERSION}</ver></file>")
list(JOIN files "\n" files)

file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/Updater.xml" CONTENT "\
<?xml version=\"1.0\" encoding=\"utf-8\"?>
<project>
  <version>${PROJECT_VERSION}</version>
  <setupName>${PROJECT_NAME}-setup${CMAKE_EXECUTABLE_SUFFIX}</setupName>
  <remoteProjectUrl>${VQ_UPDATE_URL}</remoteProjectUrl>
  <execFileName>$<TARGET_FILE_NAME:serilo></execFileName>
  <files>
${files}
  </files>
</project>
")
vq_ship_file("${PROJECT_BINARY_DIR}/Updater.xml" Updater.xml)
