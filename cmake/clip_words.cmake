# Writes the words of every clip, from tools/clips/vocabulary.tsv, as a C++
# table: the system's speech service says a phrase in the clips' own words.
#   cmake -DVOCABULARY=tools/clips/vocabulary.tsv -DOUTPUT=clip_words_table.cpp -P clip_words.cmake
# A row "<same file as NAME>" takes the words of NAME; "<silence N ms>" is a
# pause, not a word.
if(NOT VOCABULARY OR NOT OUTPUT)
  message(FATAL_ERROR "clip_words.cmake needs -DVOCABULARY=... -DOUTPUT=...")
endif()

# Split into lines by hand: a ";" in a row must not split it as a list.
file(READ "${VOCABULARY}" content)
string(REPLACE "\r" "" content "${content}")
string(REPLACE ";" "@SEMICOLON@" content "${content}")
string(REPLACE "\n" ";" rows "${content}")
set(names "")
foreach(row IN LISTS rows)
  if(row STREQUAL "" OR row MATCHES "^#")
    continue()
  endif()
  string(REPLACE "@SEMICOLON@" ";" row "${row}")
  string(FIND "${row}" "\t" tab)
  if(tab LESS 1)
    message(FATAL_ERROR "${VOCABULARY}: a row without a TAB: ${row}")
  endif()
  string(SUBSTRING "${row}" 0 ${tab} name)
  math(EXPR after "${tab} + 1")
  string(SUBSTRING "${row}" ${after} -1 words)
  list(APPEND names "${name}")
  set("words_of_${name}" "${words}")
endforeach()

# A C++ string literal of the text.
function(literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(body "")
foreach(name IN LISTS names)
  set(words "${words_of_${name}}")
  set(pause false)
  if(words MATCHES "^<same file as (.+)>$")
    set(words "${words_of_${CMAKE_MATCH_1}}")
  endif()
  if(words MATCHES "^<silence [0-9]+ ms>$")
    set(words "")
    set(pause true)
  endif()
  literal("${name}" name_literal)
  literal("${words}" words_literal)
  string(APPEND body "    {${name_literal}, ${words_literal}, ${pause}},\n")
endforeach()

set(text "// Written by cmake/clip_words.cmake from tools/clips/vocabulary.tsv: do not edit.
#include \"core/clip_words.h\"

namespace pelora {

const ClipWords kClipWords[] = {
${body}};
const std::size_t kClipWordsCount = sizeof kClipWords / sizeof kClipWords[0];

}  // namespace pelora
")
# Rewritten only when it changes, so that nothing is rebuilt for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
