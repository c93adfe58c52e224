# Proves that LayerCheck.cmake catches what it is there for: it runs the check over small
# planted source trees, one fault each, and over a tree that uses every permitted direction.
#
#   cmake -DCHECK=<LayerCheck.cmake> -DWORK=<scratch folder> -P LayerCheckTest.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "LayerCheckTest: give -DCHECK=<LayerCheck.cmake> and -DWORK=<scratch folder>")
endif()

set(failures 0)

# A tree in which every folder includes the lowest and the highest folder it may use, and a
# header beside itself.
function(writeGoodTree root)
  file(REMOVE_RECURSE "${root}")
  foreach(folder core db texts search display output maint ui app)
    file(WRITE "${root}/src/${folder}/Own.h" "#pragma once\n")
  endforeach()
  file(WRITE "${root}/src/core/A.cpp" "#include \"core/Own.h\"\n#include <QString>\n")
  file(WRITE "${root}/src/db/A.cpp" "#include \"Own.h\"\n#include \"core/Own.h\"\n")
  file(WRITE "${root}/src/search/A.cpp" "#include \"texts/Own.h\"\n#include \"db/Own.h\"\n")
  file(WRITE "${root}/src/output/A.cpp" "#include \"display/Own.h\"\n")
  file(WRITE "${root}/src/maint/A.cpp" "#include \"db/Own.h\"\n#include <zip.h>\n")
  file(WRITE "${root}/src/ui/A.cpp"
       "#include \"output/Own.h\"\n#  include \"maint/Own.h\"\n#include \"A.moc\"\n// #include \"app/Own.h\"\n")
  file(WRITE "${root}/src/app/main.cpp" "#include \"ui/Own.h\"\n")
  file(WRITE "${root}/tools/kov-import/Model.h" "#pragma once\n#include \"texts/Own.h\"\n")
  file(WRITE "${root}/tools/kov-import/A.cpp" "#include \"Model.h\"\n#include \"kov-import/Model.h\"\n")
  file(WRITE "${root}/tools/kov-query/main.cpp" "#include \"search/Own.h\"\n")
endfunction()

function(runCheck root result output)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${CHECK}" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} "${rc}" PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

set(good "${WORK}/good")
writeGoodTree("${good}")
runCheck("${good}" rc out)
if(NOT rc EQUAL 0)
  message("FAIL: the permitted tree was rejected:\n${out}")
  math(EXPR failures "${failures} + 1")
endif()

# Planted faults: file | its include line | what the report must say.
set(plants
    "src/db/Bad.cpp|#include \"ui/Own.h\"|db may use only core, db"
    "src/core/Bad.h|#include \"db/Own.h\"|core may use only core"
    "src/maint/Bad.cpp|#include \"display/Own.h\"|maint may use only core, db, maint"
    "src/output/Bad.cpp|#include \"maint/Own.h\"|output may use only"
    "src/display/Bad.cpp|#include \"ui/Own.h\"|display may use only"
    "src/texts/Bad.cpp|#include <search/Own.h>|texts may use only core, db, texts"
    "src/db/Bad.h|#include \"kov-import/Model.h\"|db may use only"
    "tools/kov-import/Bad.cpp|#include \"search/Own.h\"|kov-import may use only core, db, texts, kov-import"
    "src/core/Bad.cpp|#include \"../db/Own.h\"|a path with .. goes round the layering"
    "src/db/Bad.cpp|#include \"Missing.h\"|which is not beside it"
    "src/db/Bad.cpp|#include \"zip/zip.h\"|names no folder of src/ or tools/"
    "src/plugins/Bad.cpp|#include \"core/Own.h\"|src/plugins has no place in the layer table"
    "src/Bad.cpp|#include \"core/Own.h\"|lies outside the layer folders")
set(n 0)
foreach(plant IN LISTS plants)
  math(EXPR n "${n} + 1")
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(GET parts 2 expected)
  set(root "${WORK}/plant${n}")
  writeGoodTree("${root}")
  file(WRITE "${root}/${file}" "#pragma once\n${include}\n")
  runCheck("${root}" rc out)
  string(FIND "${out}" "${file}: " fileAt)
  string(FIND "${out}" "${expected}" expectedAt)
  if(rc EQUAL 0 OR fileAt LESS 0 OR expectedAt LESS 0)
    message("FAIL: ${file} with '${include}' should be reported with '${expected}'; the check said:\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
  file(REMOVE_RECURSE "${root}")
endforeach()
file(REMOVE_RECURSE "${good}")

if(failures GREATER 0)
  message(FATAL_ERROR "LayerCheckTest: ${failures} case(s) failed")
endif()
message("LayerCheckTest: the permitted tree passes and ${n} planted faults are reported")
