# Run after the page's program is linked (cmake -P): writes SITE/index.html from PAGE
# with the sizes of the files it loads (its loading bar counts against them), copies the
# MANIFEST, and with REPORT=ON prints what a player downloads, gzip-compressed as a web
# server sends it, against the goal of 700 KiB.
cmake_minimum_required(VERSION 3.20)

set(goal 716800)  # 700 KiB
set(loaded unpark.wasm unpark.js unpark.data)
foreach(name ${loaded})
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "web page: ${SITE}/${name} is missing after the link")
  endif()
  file(SIZE "${SITE}/${name}" size)
  string(MAKE_C_IDENTIFIER "${name}" key)
  set(UNPARK_SIZE_${key} ${size})
endforeach()
configure_file("${PAGE}" "${SITE}/index.html" @ONLY)
configure_file("${MANIFEST}" "${SITE}/manifest.json" COPYONLY)

if(NOT REPORT)
  return()
endif()

# "12345" as "12.3 KB" (1 KB = 1000 bytes).
function(kilobytes bytes out)
  math(EXPR tenths "(${bytes} + 50) / 100")
  math(EXPR whole "${tenths} / 10")
  math(EXPR part "${tenths} % 10")
  set(${out} "${whole}.${part} KB" PARENT_SCOPE)
endfunction()

set(scratch "${SITE}/.sizes")
file(MAKE_DIRECTORY "${scratch}")
set(total 0)
set(total_raw 0)
set(lines "")
foreach(name ${loaded} index.html manifest.json)
  file(SIZE "${SITE}/${name}" raw)
  file(ARCHIVE_CREATE OUTPUT "${scratch}/${name}.gz" PATHS "${SITE}/${name}" FORMAT raw COMPRESSION GZip
       COMPRESSION_LEVEL 9)
  file(SIZE "${scratch}/${name}.gz" packed)
  math(EXPR total "${total} + ${packed}")
  math(EXPR total_raw "${total_raw} + ${raw}")
  kilobytes(${raw} raw_text)
  kilobytes(${packed} packed_text)
  string(APPEND lines "  ${name}: ${raw_text}, gzip ${packed_text}\n")
endforeach()
file(REMOVE_RECURSE "${scratch}")
kilobytes(${total} total_text)
kilobytes(${total_raw} total_raw_text)
kilobytes(${goal} goal_text)
if(total GREATER goal)
  set(verdict "OVER the goal of ${goal_text}")
else()
  math(EXPR left "${goal} - ${total}")
  kilobytes(${left} left_text)
  set(verdict "within the goal of ${goal_text} (${left_text} to spare)")
endif()
message("web page ${SITE}:\n${lines}  total: ${total_raw_text}, gzip ${total_text}: ${verdict}")
