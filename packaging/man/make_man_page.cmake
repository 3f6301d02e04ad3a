# Writes a program's manual page with help2man from the program's own --help and --version,
# adds each subcommand's --help in a COMMANDS section, and compresses the page.
# cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=path -DSUMMARY=text -DINCLUDE=file.h2m
#       [-DSUBCOMMANDS=a;b] -DOUTPUT=page.1.gz -P make_man_page.cmake
get_filename_component(dir ${PROGRAM} DIRECTORY)
get_filename_component(name ${PROGRAM} NAME)
get_filename_component(outdir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${outdir})
# Without a display the viewer still prints its help: make sure Qt does not try to find one.
set(ENV{QT_QPA_PLATFORM} offscreen)
# Run by its bare name, so that the usage lines show the name and not the build folder.
set(ENV{PATH} "${dir}:$ENV{PATH}")

# Roff text that shows `text` as it is: backslashes escaped, no line read as a request.
function(as_roff text result)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

file(READ ${INCLUDE} include)
if(SUBCOMMANDS)
  string(APPEND include "[COMMANDS]\n")
  foreach(cmd ${SUBCOMMANDS})
    execute_process(COMMAND ${name} ${cmd} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${name} ${cmd} --help failed (${rc})")
    endif()
    # The footer every command repeats has a section of its own in the page.
    string(REGEX REPLACE "\n\nExit status:[^\n]*\n$" "\n" help "${help}")
    as_roff("${help}" help)
    string(APPEND include ".SS \"${name} ${cmd}\"\n.nf\n${help}.fi\n")
  endforeach()
endif()
set(include_file ${OUTPUT}.h2m)
file(WRITE ${include_file} "${include}")

string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 "--name=${SUMMARY}" --include=${include_file}
    --output=${page} ${name}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${name} (${rc})")
endif()
execute_process(COMMAND ${GZIP} -9 -n -f ${page} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page} (${rc})")
endif()
