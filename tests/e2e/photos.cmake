# The photo settings (fill, captions) through the real program on a virtual X server,
# in its own window and hosted.
add_test(NAME e2e_photos COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/photos_e2e.sh $<TARGET_FILE:vistrel>
  $<TARGET_FILE:vistrel-pack>)
set_tests_properties(e2e_photos PROPERTIES TIMEOUT 120)
