# Read by cpack before it packs: the paths built into the programs and desktop entries
# follow CMAKE_INSTALL_PREFIX, and hosts look for savers under /usr only.
if(NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The package needs a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
                      "(make package does that), not ${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()
