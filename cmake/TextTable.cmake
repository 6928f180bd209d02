# cmake -DCONTEXT=Preview -DNAME=PreviewText -DHEADER=platform/x11/PreviewTexts.h
#       -DOUTPUT=file.cpp "-DTS_FILES=a.ts;b.ts" -P TextTable.cmake
# Writes a C++ table of the finished translations of one context of the .ts files, for
# a part of the program that shows texts without Qt, and NAME(text, language) to look
# a text up in it (the source text when the language has none).
cmake_minimum_required(VERSION 3.25)

function(xml_text out value)
  string(REPLACE "&lt;" "<" value "${value}")
  string(REPLACE "&gt;" ">" value "${value}")
  string(REPLACE "&apos;" "'" value "${value}")
  string(REPLACE "&quot;" "\"" value "${value}")
  string(REPLACE "&amp;" "&" value "${value}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(rows "")
foreach(ts ${TS_FILES})
  file(READ ${ts} document)
  string(REGEX MATCH "<TS [^>]*language=\"([^\"]+)\"" found "${document}")
  set(language ${CMAKE_MATCH_1})
  string(FIND "${document}" "<name>${CONTEXT}</name>" start)
  if(start EQUAL -1)
    continue()
  endif()
  string(SUBSTRING "${document}" ${start} -1 context)
  string(FIND "${context}" "</context>" end)
  string(SUBSTRING "${context}" 0 ${end} context)
  # Texts hold no "<" (it is written &lt;), so each part of a message is [^<]*.
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation>[^<]*</translation>"
         messages "${context}")
  foreach(message ${messages})
    string(REGEX MATCH "<source>([^<]*)</source>" found "${message}")
    xml_text(source "${CMAKE_MATCH_1}")
    string(REGEX MATCH "<translation>([^<]*)</translation>" found "${message}")
    xml_text(translation "${CMAKE_MATCH_1}")
    string(APPEND rows "    {\"${language}\", \"${source}\", \"${translation}\"},\n")
  endforeach()
endforeach()

file(WRITE ${OUTPUT}.new "// Made by the build from translations/*.ts (cmake/TextTable.cmake): the finished
// translations of the context \"${CONTEXT}\".
#include \"${HEADER}\"

#include <cstring>

namespace vistrel {

namespace {

struct Row {
    const char* language;
    const char* source;
    const char* translation;
};

constexpr Row kRows[] = {
${rows}    {nullptr, nullptr, nullptr},
};

} // namespace

const char* ${NAME}(TextId text, std::string_view language)
{
    for (const Row& row : kRows)
        if (row.language && row.language == language && std::strcmp(row.source, text.source) == 0)
            return row.translation;
    return text.source;
}

} // namespace vistrel
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
