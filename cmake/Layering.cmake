# Writes what the layering check needs to know about the build's targets: for every file of ours,
# the target that owns it, and for every target the targets it may use (itself and everything it
# links, directly or through others). cmake/check_layering.cmake reads it in the test.
#
# A source file belongs to the target that lists it. A header belongs to the target that lists
# it (SOURCES, or KORVANE_HEADERS for an interface library), else to the target of the .cpp with
# its name, else to the one target with sources in its folder; with several, it must be listed.

function(korvane_collect_targets directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(child ${children})
        korvane_collect_targets(${child} child_targets)
        list(APPEND targets ${child_targets})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders that this build adds, from the project root (the root itself is ".").
function(korvane_collect_folders directory out)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${directory})
    set(folders ${folder})
    get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(child ${children})
        korvane_collect_folders(${child} child_folders)
        list(APPEND folders ${child_folders})
    endforeach()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Whether `header` belongs to a folder of another system's code (e.g. the Win32 display driver
# on Linux): the nearest folder above it with a CMakeLists.txt is one that this build leaves out.
function(korvane_built_elsewhere header built_folders out)
    cmake_path(GET header PARENT_PATH folder)
    while(folder AND NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
        cmake_path(GET folder PARENT_PATH folder)
    endwhile()
    if(folder AND NOT folder IN_LIST built_folders)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The files a target lists, as paths from the project root (generated files are left out).
function(korvane_target_files target out)
    get_target_property(directory ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(headers ${target} KORVANE_HEADERS)
    set(files)
    foreach(source ${sources} ${headers})
        if(source MATCHES "NOTFOUND$|^\\$<")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${directory} NORMALIZE)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} NORMALIZE in_tree)
        if(in_tree AND EXISTS ${source})
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
            list(APPEND files ${relative})
        endif()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Our targets that `target` links, followed through every target of ours on the way.
function(korvane_used_targets target ours out)
    set(used ${target})
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        get_target_property(direct ${current} LINK_LIBRARIES)
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        foreach(dependency ${direct} ${interface})
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dependency "${dependency}")
            if(dependency IN_LIST ours AND NOT dependency IN_LIST used)
                list(APPEND used ${dependency})
                list(APPEND pending ${dependency})
            endif()
        endforeach()
    endwhile()
    set(${out} ${used} PARENT_SCOPE)
endfunction()

function(korvane_layering_test)
    korvane_collect_targets(${PROJECT_SOURCE_DIR} candidates)
    set(ours)
    foreach(target ${candidates})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|INTERFACE_LIBRARY)$")
            list(APPEND ours ${target})
        endif()
    endforeach()

    set(data "# Written by cmake/Layering.cmake.\n")
    set(owned)
    foreach(target ${ours})
        korvane_target_files(${target} files)
        foreach(file ${files})
            string(APPEND data "set(owner_${file} ${target})\n")
            list(APPEND owned ${file})
            cmake_path(GET file PARENT_PATH folder)
            list(APPEND folder_targets_${folder} ${target})
        endforeach()
        korvane_used_targets(${target} "${ours}" used)
        string(APPEND data "set(uses_${target} ${used})\n")
    endforeach()

    korvane_collect_folders(${PROJECT_SOURCE_DIR} built_folders)
    file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*.h)
    foreach(header ${headers})
        # Build folders inside the tree, and the check's own test tree, hold no code of ours.
        string(REGEX REPLACE "/.*" "" top ${header})
        if(EXISTS ${PROJECT_SOURCE_DIR}/${top}/CMakeCache.txt OR top STREQUAL "cmake"
           OR header IN_LIST owned)
            continue()
        endif()
        korvane_built_elsewhere(${header} "${built_folders}" elsewhere)
        if(elsewhere)
            continue()
        endif()
        string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
        cmake_path(GET header PARENT_PATH folder)
        set(folder_targets ${folder_targets_${folder}})
        list(REMOVE_DUPLICATES folder_targets)
        if(NOT folder_targets)
            continue() # a folder this build leaves out, such as the fuzzers'
        elseif(source IN_LIST owned)
            string(APPEND data "set(owner_${header} \${owner_${source}})\n")
        elseif("${folder_targets}" MATCHES "^[^;]+$")
            string(APPEND data "set(owner_${header} ${folder_targets})\n")
        else()
            string(APPEND data "list(APPEND unowned ${header})\n")
            continue()
        endif()
        list(APPEND owned ${header})
    endforeach()
    string(APPEND data "set(checked_files ${owned})\n")
    file(WRITE ${PROJECT_BINARY_DIR}/layering_targets.cmake "${data}")

    add_test(NAME layering
             COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                     -DTARGETS=${PROJECT_BINARY_DIR}/layering_targets.cmake
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_layering.cmake)
    add_test(NAME layering_check_finds_wrong_includes
             COMMAND ${CMAKE_COMMAND} -DFIXTURE=${PROJECT_SOURCE_DIR}/cmake/tests/layering
                     -DCHECK=${PROJECT_SOURCE_DIR}/cmake/check_layering.cmake
                     -P ${PROJECT_SOURCE_DIR}/cmake/tests/layering_test.cmake)
endfunction()
