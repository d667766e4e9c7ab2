# Unity batches: the test build compiles the files of a batch as one translation unit, so the Qt, QCoro,
# GoogleTest and standard templates that every file of a target instantiates are parsed and emitted once per batch
# instead of once per file, which is most of what a file of this project costs to compile.
#
# cmake/unity/<target>.txt lists the batches of a target: one source a line, relative to the project's root, a blank
# line between batches, '#' starts a comment. A source it does not list compiles alone, so a new file never breaks
# the build; add it to a batch once it compiles there. The files of one batch must not both define the same
# file-local name (a helper in an anonymous namespace, a static function): give such helpers distinct names, or put
# the files in different batches. To keep a file alone, leave it out of the list.
option(HV_UNITY_BUILD "Compile the sources of a target in the batches of cmake/unity" OFF)

function(hv_unity_batches target)
    set(list ${PROJECT_SOURCE_DIR}/cmake/unity/${target}.txt)
    if(NOT HV_UNITY_BUILD OR NOT EXISTS ${list})
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    get_target_property(sources ${target} SOURCES)
    file(READ ${list} text)
    string(REPLACE "\n" ";" lines "${text}")
    set(batch 0)
    set(members 0)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line STREQUAL "")
            if(members GREATER 0)
                math(EXPR batch "${batch} + 1")
                set(members 0)
            endif()
            continue()
        endif()
        set(source ${PROJECT_SOURCE_DIR}/${line})
        # A listed file that is gone (renamed, removed) is simply no longer batched.
        if(source IN_LIST sources)
            set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${batch})
            math(EXPR members "${members} + 1")
        endif()
    endforeach()
    # GCC warns of a type with a member of a file-local type only outside the main file, which is where the
    # sources of a batch end up (the coroutine frames of a source's helpers trip it); alone, they pass.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
        UNITY_BUILD_CODE_BEFORE_INCLUDE "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"")
endfunction()
