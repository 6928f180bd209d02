# cmake -DLUPDATE=lupdate -DLIST=sources.lst "-DOPTIONS=..." "-DTS_FILES=a.ts;b.ts" -DWORK=dir
#       -P CheckTranslations.cmake
# Runs lupdate over the sources into a copy of each .ts file and fails when the copy has
# an entry that is unfinished (a new text, or one never translated) or vanished (a text
# the sources no longer have): every text ships translated, and only texts in use.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failed FALSE)
foreach(ts ${TS_FILES})
  get_filename_component(name ${ts} NAME)
  set(copy ${WORK}/${name})
  file(COPY_FILE ${ts} ${copy})
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${LIST} -ts ${copy}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
  endif()
  file(READ ${copy} document)
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"(unfinished|vanished|obsolete)\""
         entries "${document}")
  foreach(entry ${entries})
    string(REGEX MATCH "<source>([^<]*)</source>" found "${entry}")
    set(source ${CMAKE_MATCH_1})
    string(REGEX MATCH "type=\"([a-z]+)\"" found "${entry}")
    message(SEND_ERROR "${name}: \"${source}\" is ${CMAKE_MATCH_1}")
    set(failed TRUE)
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "Run `cmake --build build --target update_translations`, translate the entries above in translations/ and drop the vanished ones")
endif()
