# Makes the manual page of gnssant (gnssant.1), the same text as a plain file
# (gnssant.txt) and the bash completion (gnssant.bash) from the program's help
# and each command's help, as the built program prints them:
#
#   cmake -DPROGRAM=<gnssant> [-DRUNNER=<emulator...>] -DVERSION=<x.y.z>
#         -DOUTPUT_DIR=<folder> -P manual_from_help.cmake
#
# The program's help is read as paragraphs: "Usage: ..." the synopsis,
# "Commands:" the commands, a paragraph headed "Heading:" whose lines are
# "  ITEM  text" a section of the manual (OPTIONS for the options of every
# command, EXIT STATUS, ENVIRONMENT, ...), and the other paragraphs the
# description. Each command's help gives its synopsis, its summary and the
# paragraphs that the program's help does not hold already. Every --option that
# a command's help names is an option of that command in the completion; one
# written with a value (--db FOLDER, --freq 1|2) takes a value.
cmake_minimum_required(VERSION 3.25)

# Texts travel through CMake lists: their own semicolons and brackets are held
# as control characters until they are written.
string(ASCII 1 kSemicolon)
string(ASCII 2 kOpenBracket)
string(ASCII 3 kCloseBracket)

function(hold text result)
    string(REPLACE ";" "${kSemicolon}" text "${text}")
    string(REPLACE "[" "${kOpenBracket}" text "${text}")
    string(REPLACE "]" "${kCloseBracket}" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

function(release text result)
    string(REPLACE "${kSemicolon}" ";" text "${text}")
    string(REPLACE "${kOpenBracket}" "[" text "${text}")
    string(REPLACE "${kCloseBracket}" "]" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# The help that the program prints for ARGN, as a list of paragraphs.
function(help_paragraphs result)
    execute_process(COMMAND ${RUNNER} ${PROGRAM} ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR text STREQUAL "")
        message(FATAL_ERROR "gnssant ${ARGN} failed (${rc}): ${err}")
    endif()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    hold("${text}" text)
    string(REGEX REPLACE "\n([ \t]*\n)+" ";" paragraphs "${text}")
    set(${result} "${paragraphs}" PARENT_SCOPE)
endfunction()

# Replaces what `regex` matches at the start of each line of text. (A "^" would
# match again where the previous match ended.)
function(replace_at_line_starts regex replacement text result)
    string(REGEX REPLACE "\n${regex}" "\n${replacement}" text "\n${text}")
    string(SUBSTRING "${text}" 1 -1 text)
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# roff text: backslashes, hyphens and a control character at the start of a
# line escaped.
function(roff text result)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    replace_at_line_starts("([.'])" "\\\\&\\1" "${text}" text)
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# A paragraph's lines without their leading blanks: roff fills them.
function(roff_filled paragraph result)
    replace_at_line_starts("[ \t]+" "" "${paragraph}" paragraph)
    roff("${paragraph}" paragraph)
    set(${result} "${paragraph}" PARENT_SCOPE)
endfunction()

function(leading_blanks text result)
    set(${result} "" PARENT_SCOPE)
    if(text MATCHES "^( +)")
        set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
endfunction()

# The text without `blanks` at the start of each line that has them.
function(dedent text blanks result)
    if(NOT blanks STREQUAL "")
        replace_at_line_starts("${blanks}" "" "${text}" text)
    endif()
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# A paragraph for roff: filled, or as it stands when a line is indented more
# than the first (a table, a list).
function(roff_paragraph paragraph result)
    leading_blanks("${paragraph}" first)
    string(LENGTH "${first}" indent)
    math(EXPR deeper "${indent} + 1")
    if(paragraph MATCHES "\n {${deeper},}[^ ]")
        dedent("${paragraph}" "${first}" paragraph)
        roff("${paragraph}" paragraph)
        set(paragraph ".nf\n${paragraph}\n.fi")
    else()
        roff_filled("${paragraph}" paragraph)
    endif()
    set(${result} "${paragraph}" PARENT_SCOPE)
endfunction()

# A paragraph for the text file, indented by `indent` blanks in place of its own.
function(text_paragraph paragraph indent result)
    leading_blanks("${paragraph}" first)
    string(REPEAT " " ${indent} blanks)
    dedent("${paragraph}" "${first}" paragraph)
    string(REPLACE "\n" "\n${blanks}" paragraph "${blanks}${paragraph}")
    set(${result} "${paragraph}" PARENT_SCOPE)
endfunction()

# The program reads no database of the machine's user while it prints its help.
set(ENV{GNSSANT_CONFIG_DIR} ${OUTPUT_DIR}/no-database)
set(ENV{GNSSANT_CUSTOM_DIR} ${OUTPUT_DIR}/no-database)
unset(ENV{GNSSANT_LOG_FILE})
unset(ENV{QELMARIS})

# ---- The program's help ----
help_paragraphs(program --help)
set(description "")      # paragraphs
set(commands "")         # names
set(sections "")         # section names, in order
set(usage "")
foreach(paragraph IN LISTS program)
    if(paragraph MATCHES "^Usage: gnssant (.*)$")
        set(usage "${CMAKE_MATCH_1}")
    elseif(paragraph MATCHES "^Commands:\n")
        string(REGEX MATCHALL "\n  [a-z][a-z0-9-]* " found "${paragraph}")
        foreach(line IN LISTS found)
            string(STRIP "${line}" name)
            list(APPEND commands "${name}")
        endforeach()
    elseif(paragraph MATCHES "^([A-Z][^\n]*):\n  [^ ]")
        set(heading "${CMAKE_MATCH_1}")
        if(heading STREQUAL "Options of every command")
            set(heading "Options")
        endif()
        string(TOUPPER "${heading}" section)
        string(MAKE_C_IDENTIFIER "${section}" id)
        list(APPEND sections "${section}")
        # Items: "  NAME  text", continued on lines indented further.
        string(FIND "${paragraph}" "\n" end)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${paragraph}" ${end} -1 body)
        string(REGEX REPLACE "\n  ([^ ])" ";\\1" items "${body}")
        string(SUBSTRING "${items}" 2 -1 items)
        set(section_${id}_items "${items}")
        set(section_${id}_text "${body}")
    else()
        list(APPEND description "${paragraph}")
    endif()
endforeach()
if(usage STREQUAL "" OR NOT commands OR NOT description)
    message(FATAL_ERROR "gnssant --help has no usage line, no commands or no description")
endif()
list(GET description 0 first_description)
string(REGEX REPLACE "[:.\n].*" "" name_line "${first_description}")
string(SUBSTRING "${name_line}" 0 1 initial)
string(TOLOWER "${initial}" initial)
string(SUBSTRING "${name_line}" 1 -1 rest)
set(name_line "${initial}${rest}")

# ---- Each command's help ----
set(all_options "")
foreach(command IN LISTS commands)
    help_paragraphs(help ${command} --help)
    list(POP_FRONT help first)
    if(NOT first MATCHES "^Usage: gnssant ${command} ?(.*)$")
        message(FATAL_ERROR "gnssant ${command} --help does not begin with its usage")
    endif()
    set(synopsis_${command} "${CMAKE_MATCH_1}")
    list(POP_FRONT help summary_${command})
    set(details "")
    foreach(paragraph IN LISTS help)
        list(FIND program "${paragraph}" shared)
        if(shared EQUAL -1)
            list(APPEND details "${paragraph}")
        endif()
    endforeach()
    set(details_${command} "${details}")
    # Its options: every --name (or -x) the help names, with the value that
    # follows it where one does.
    string(REPLACE ";" "\n" whole "\n${first}\n${help}")
    string(REGEX MATCHALL "[ ${kOpenBracket}(\n]--?[a-z][a-z0-9-]*( [A-Z\"0-9][^ ,\n${kCloseBracket})]*)?"
        mentions "${whole}")
    set(options "")
    foreach(mention IN LISTS mentions)
        string(REGEX REPLACE "^[ ${kOpenBracket}(\n]" "" mention "${mention}")
        string(REGEX MATCH "^--?[a-z][a-z0-9-]*" option "${mention}")
        string(REGEX REPLACE "^--?[a-z][a-z0-9-]* ?" "" value "${mention}")
        list(APPEND options "${option}")
        string(MAKE_C_IDENTIFIER "${option}" id)
        if(NOT value STREQUAL "" AND NOT DEFINED value_${id})
            set(value_${id} "${value}")
        endif()
        list(APPEND all_options "${option}")
    endforeach()
    list(REMOVE_DUPLICATES options)
    set(options_${command} "${options}")
endforeach()

# The options of every command.
set(global_options "")
foreach(item IN LISTS section_OPTIONS_items)
    if(item MATCHES "^(--?[a-z][a-z0-9-]*)( ([^ ]+))?  ")
        list(APPEND global_options "${CMAKE_MATCH_1}")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_1}" id)
        if(CMAKE_MATCH_3)
            set(value_${id} "${CMAKE_MATCH_3}")
        endif()
        list(APPEND all_options "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(REMOVE_DUPLICATES all_options)

# ---- gnssant.1 ----
roff("${name_line}" roff_name)
roff("${usage}" roff_usage)
# Left-aligned, and no word broken at a line's end (options and names keep
# their hyphens).
set(page ".TH GNSSANT 1 \"\" \"gnssant ${VERSION}\" \"User Commands\"\n.ad l\n.nh\n")
string(APPEND page ".SH NAME\ngnssant \\- ${roff_name}\n.SH SYNOPSIS\n.B gnssant\n${roff_usage}\n")
foreach(command IN LISTS commands)
    roff("${command}" name)
    roff("${synopsis_${command}}" synopsis)
    string(APPEND page ".br\n.B gnssant ${name}\n")
    if(NOT synopsis STREQUAL "")
        string(APPEND page "${synopsis}\n")
    endif()
endforeach()
string(APPEND page ".SH DESCRIPTION\n")
foreach(paragraph IN LISTS description)
    roff_paragraph("${paragraph}" text)
    string(APPEND page ".PP\n${text}\n")
endforeach()
string(APPEND page ".SH COMMANDS\n")
foreach(command IN LISTS commands)
    roff("${command}" name)
    roff("${synopsis_${command}}" synopsis)
    roff_filled("${summary_${command}}" summary)
    string(STRIP "\\fBgnssant ${name}\\fR ${synopsis}" tag)
    string(APPEND page ".TP\n${tag}\n${summary}\n")
    foreach(paragraph IN LISTS details_${command})
        roff_paragraph("${paragraph}" text)
        string(APPEND page ".IP\n${text}\n")
    endforeach()
endforeach()
foreach(section IN LISTS sections)
    string(MAKE_C_IDENTIFIER "${section}" id)
    string(APPEND page ".SH \"${section}\"\n")
    foreach(item IN LISTS section_${id}_items)
        # The item's name in bold, a value it takes in italics; then its text.
        string(REGEX MATCH "^[^ ]+( [^ ]+)?  " tag "${item}")
        string(LENGTH "${tag}" length)
        string(SUBSTRING "${item}" ${length} -1 text)
        string(STRIP "${tag}" tag)
        if(tag MATCHES "^([^ ]+) (.+)$")
            roff("${CMAKE_MATCH_1}" word)
            roff("${CMAKE_MATCH_2}" value)
            set(tag "\\fB${word}\\fR \\fI${value}\\fR")
        else()
            roff("${tag}" tag)
            set(tag "\\fB${tag}\\fR")
        endif()
        roff_filled("${text}" text)
        string(APPEND page ".TP\n${tag}\n${text}\n")
    endforeach()
endforeach()

# ---- gnssant.txt ----
set(title "GNSSANT(1)")
string(LENGTH "${title}gnssant ${VERSION}" used)
math(EXPR gap "78 - ${used}")
string(REPEAT " " ${gap} gap)
set(text "${title}${gap}gnssant ${VERSION}\n\nNAME\n    gnssant - ${name_line}\n\nSYNOPSIS\n")
string(APPEND text "    gnssant ${usage}\n")
foreach(command IN LISTS commands)
    string(STRIP "gnssant ${command} ${synopsis_${command}}" line)
    string(APPEND text "    ${line}\n")
endforeach()
string(APPEND text "\nDESCRIPTION\n")
set(separator "")
foreach(paragraph IN LISTS description)
    text_paragraph("${paragraph}" 4 paragraph)
    string(APPEND text "${separator}${paragraph}\n")
    set(separator "\n")
endforeach()
string(APPEND text "\nCOMMANDS\n")
set(separator "")
foreach(command IN LISTS commands)
    string(STRIP "gnssant ${command} ${synopsis_${command}}" line)
    text_paragraph("${summary_${command}}" 8 summary)
    string(APPEND text "${separator}    ${line}\n${summary}\n")
    foreach(paragraph IN LISTS details_${command})
        text_paragraph("${paragraph}" 8 paragraph)
        string(APPEND text "\n${paragraph}\n")
    endforeach()
    set(separator "\n")
endforeach()
foreach(section IN LISTS sections)
    string(MAKE_C_IDENTIFIER "${section}" id)
    replace_at_line_starts("  " "    " "${section_${id}_text}" body)
    string(APPEND text "\n${section}\n${body}\n")
endforeach()

# ---- gnssant.bash ----
set(valued "")
set(value_cases "")
foreach(option IN LISTS all_options)
    string(MAKE_C_IDENTIFIER "${option}" id)
    if(NOT DEFINED value_${id})
        continue()
    endif()
    string(APPEND valued " ${option}")
    set(value "${value_${id}}")
    if(value MATCHES "^[^|]+(\\|[^|]+)+$")
        string(REPLACE "|" " " words "${value}")
        string(APPEND value_cases "        ${option}) COMPREPLY=($(compgen -W \"${words}\" -- \"$cur\")) ;;\n")
    elseif(value MATCHES "FOLDER|DIR")
        string(APPEND value_cases "        ${option}) COMPREPLY=($(compgen -d -- \"$cur\")) ;;\n")
    elseif(value MATCHES "FILE|\\.")
        string(APPEND value_cases "        ${option}) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n")
    endif()
endforeach()
set(option_cases "")
foreach(command IN LISTS commands)
    set(options ${options_${command}} ${global_options})
    list(REMOVE_DUPLICATES options)
    list(JOIN options " " options)
    string(APPEND option_cases "        ${command}) words=\"${options}\" ;;\n")
endforeach()
list(JOIN commands " " command_words)
list(JOIN global_options " " global_words)
set(completion "# bash completion for gnssant ${VERSION}: its commands, their options and the
# values of some options. Made from the program's --help when it was built.

_gnssant() {
    local cur=\${COMP_WORDS[COMP_CWORD]}
    local commands=\"${command_words}\"
    local valued=\" ${valued} \"
    # The command, and an option whose value is being completed.
    local command= option= ended= i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=\${COMP_WORDS[i]}
        if [[ -n \$option ]]; then
            option=
        elif [[ -z \$ended && \$word == -- ]]; then
            ended=1
        elif [[ -z \$ended && \$word == -?* ]]; then
            [[ \$word != *=* && \$valued == *\" \$word \"* ]] && option=\$word
        elif [[ -z \$command ]]; then
            command=\$word
        fi
    done
    COMPREPLY=()
    if [[ -n \$option ]]; then
        case \$option in
${value_cases}        esac
        return 0
    fi
    if [[ -z \$ended && \$cur == -* ]]; then
        local words=\"${global_words}\"
        case \$command in
${option_cases}        esac
        COMPREPLY=(\$(compgen -W \"\$words\" -- \"\$cur\"))
    elif [[ -z \$command ]]; then
        COMPREPLY=(\$(compgen -W \"\$commands\" -- \"\$cur\"))
    else
        compopt -o default 2>/dev/null
    fi
    return 0
}
complete -F _gnssant gnssant
")

foreach(document page text completion)
    release("${${document}}" ${document})
endforeach()
file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(WRITE ${OUTPUT_DIR}/gnssant.1 "${page}")
string(REPLACE "\n" "\r\n" text_crlf "${text}")
if(RUNNER)
    set(text "${text_crlf}")   # the text file of a Windows build
endif()
file(WRITE ${OUTPUT_DIR}/gnssant.txt "${text}")
file(WRITE ${OUTPUT_DIR}/gnssant.bash "${completion}")
