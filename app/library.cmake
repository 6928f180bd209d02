# vistrel_app: the program shell without Qt (archive reader, settings, run modes).
find_package(Iconv REQUIRED)
add_library(vistrel_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gb2312Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShowSettings.cpp
)
target_link_libraries(vistrel_app PUBLIC vistrel_files vistrel_raster Iconv::Iconv)
