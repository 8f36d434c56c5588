# What each folder under source/ may include: the folders named after it (its own
# folder is always allowed), and JUCE's headers only where JUCE is named. The
# README's developer section lists the same table.
#
# Checked twice: when CMake configures (velmora_check_include_rules) and on every
# build (the velmora_include_rules target runs this file as a script over the
# sources), so an include added without reconfiguring is caught too.
#
# Script use: cmake -DVELMORA_SOURCE_DIR=<folder holding the subsystem folders>
#                   [-DVELMORA_STAMP=<file to touch on success>] -P IncludeRules.cmake

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.22)
endif()

set(VELMORA_INCLUDE_RULES
    "engine:"
    "fx:engine"
    "macros:engine,fx"
    "timbre:"
    "presets:engine,JUCE"
    "state:engine,presets,JUCE"
    "editing:engine,presets,JUCE"
    "synth:engine,fx,macros,JUCE"
    "plugin:engine,fx,macros,presets,state,editing,synth,editor,JUCE"
    "similarity:engine,fx,macros,presets,state,editing,synth,plugin,timbre,JUCE"
    "style:engine,JUCE"
    "widgets:engine,style,JUCE"
    "editor:engine,fx,macros,presets,state,editing,synth,plugin,timbre,similarity,style,widgets,JUCE"
    "standalone:engine,fx,macros,presets,state,editing,synth,plugin,timbre,similarity,style,widgets,editor,JUCE")

# Fails with a message naming every forbidden include (file, line, include) and
# every folder the table does not list.
function(velmora_check_include_rules source_dir)
    set(known_folders "")
    foreach(rule IN LISTS VELMORA_INCLUDE_RULES)
        string(REPLACE ":" ";" parts "${rule}")
        list(GET parts 0 folder)
        list(APPEND known_folders "${folder}")
    endforeach()

    set(problems "")
    file(GLOB folders LIST_DIRECTORIES true RELATIVE "${source_dir}" "${source_dir}/*")
    foreach(folder IN LISTS folders)
        if(IS_DIRECTORY "${source_dir}/${folder}" AND NOT folder IN_LIST known_folders)
            string(APPEND problems "\n  source/${folder}: a folder the include table does not list "
                                   "(add it to cmake/IncludeRules.cmake and the README)")
        endif()
    endforeach()

    foreach(rule IN LISTS VELMORA_INCLUDE_RULES)
        string(FIND "${rule}" ":" colon)
        string(SUBSTRING "${rule}" 0 ${colon} folder)
        math(EXPR after "${colon} + 1")
        string(SUBSTRING "${rule}" ${after} -1 allowed)
        string(REPLACE "," ";" allowed "${allowed}")
        list(APPEND allowed "${folder}")

        file(GLOB_RECURSE files "${source_dir}/${folder}/*.h" "${source_dir}/${folder}/*.cpp"
             "${source_dir}/${folder}/*.inl")
        foreach(f IN LISTS files)
            file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include")
            set(line_number 0)
            # file(STRINGS) drops the line numbers; find them again for the message.
            file(STRINGS "${f}" all_lines)
            foreach(line IN LISTS lines)
                set(target "")
                if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/")
                    set(target "${CMAKE_MATCH_1}")
                elseif(line MATCHES "#[ \t]*include[ \t]*<(juce|Juce|JUCE)")
                    set(target "JUCE")
                endif()
                if(target AND NOT target IN_LIST allowed)
                    list(FIND all_lines "${line}" index)
                    math(EXPR line_number "${index} + 1")
                    file(RELATIVE_PATH shown "${source_dir}/.." "${f}")
                    string(STRIP "${line}" stripped)
                    string(APPEND problems "\n  ${shown}:${line_number}: ${stripped} "
                                           "(source/${folder} may not include ${target})")
                endif()
            endforeach()
        endforeach()
    endforeach()

    if(problems)
        message(FATAL_ERROR "Forbidden includes:${problems}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND VELMORA_SOURCE_DIR)
    velmora_check_include_rules("${VELMORA_SOURCE_DIR}")
    if(VELMORA_STAMP)
        file(TOUCH "${VELMORA_STAMP}")
    endif()
endif()
