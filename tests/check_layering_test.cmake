# The layering check on small planted trees: each case plants one file with
# one include, beside a header of its own folder, and runs the check on that
# tree alone. A check that never fails would pass the real tree too, so the
# cases that must fail matter most.
#   cmake -DCHECK=<check_layering.cmake> -DWORK=<scratch folder> -P check_layering_test.cmake
cmake_minimum_required(VERSION 3.25)

# folder/file | the include line | pass or fail
set(cases
  "platform/Planted.cpp|#include \"colorlist/app/MainWindow.h\"|fail"
  "platform/Planted.h|#include \"../app/MainWindow.h\"|fail"
  "platform/Planted.cpp|#include <colorlist/app/MainWindow.h>|fail"
  "platform/Planted.cpp|#include \"colorlist/control/ColorList.h\"|fail"
  "platform/Planted.cpp|#include \"colorlist/widget/ColorListWidget.h\"|fail"
  "platform/Planted.cpp|#include \"../widget/ColorListWidget.h\"|fail"
  "engine/Planted.cpp|#include <QString>|fail"
  "engine/Planted.cpp|#include \"colorlist/platform/PictureBox.h\"|fail"
  "engine/Planted.cpp|#include \"colorlist/control/ColorList.h\"|fail"
  "engine/Planted.cpp|#include \"qglobal.h\"|fail"
  "control/Planted.cpp|#include <QtCore/QObject>|fail"
  "control/Planted.cpp|#include \"colorlist/widget/ColorListWidget.h\"|fail"
  "files/Planted.cpp|#include \"colorlist/control/ColorList.h\"|fail"
  "files/Planted.cpp|  #  include \"colorlist/app/RussianPlural.h\"|fail"
  "widget/Planted.cpp|#include \"colorlist/app/MainWindow.h\"|fail"
  "platform/Planted.cpp|#include \"colorlist/engine/Surface.h\"|pass"
  "platform/Planted.cpp|#include <QPainter>|pass"
  "platform/Planted.cpp|#include \"Own.h\"|pass"
  "engine/Planted.cpp|#include <vector>|pass"
  "engine/Planted.cpp|#include \"Own.h\"|pass"
  "control/Planted.cpp|#include \"colorlist/engine/KXGRID.h\"|pass"
  "files/Planted.cpp|#include \"colorlist/engine/Style.h\"|pass"
  "widget/Planted.cpp|#include \"colorlist/control/ColorList.h\"|pass"
  "widget/Planted.cpp|#include \"colorlist/platform/PictureBox.h\"|pass")

set(wrong "")
set(n 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expected)
  math(EXPR n "${n} + 1")
  set(tree ${WORK}/case${n})
  file(REMOVE_RECURSE ${tree})
  get_filename_component(folder ${file} DIRECTORY)
  file(WRITE ${tree}/${folder}/Own.h "#pragma once\n")
  file(WRITE ${tree}/${file} "// planted\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    list(APPEND wrong "${file} with ${line}: expected ${expected}, got ${got}\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

if(wrong)
  string(REPLACE ";" "\n" wrong "${wrong}")
  message(FATAL_ERROR "The layering check judged planted includes wrongly:\n${wrong}")
endif()
