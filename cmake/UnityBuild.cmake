# Unity batches: the test build compiles the files of a batch as one translation unit, so the Qt, QCoro,
# GoogleTest and standard templates that every file of a target instantiates are parsed and emitted once per batch
# instead of once per file, which is most of what a file of this project costs to compile.
#
# cmake/unity/<target>.txt lists the batches of a target: one source a line, relative to the project's root, a blank
# line between batches, '#' starts a comment. The moc output of a source's header (Foo.h beside Foo.cpp) compiles in
# the source's batch; a header listed in a batch has its moc output compiled there. A source it does not list
# compiles alone, so a new file never breaks the build; add it to a batch once it compiles there. The files of one
# batch must not both define the same file-local name (a helper in an anonymous namespace, a static function): give
# such helpers distinct names, or put the files in different batches. To keep a file alone, leave it out of the list.
option(HV_UNITY_BUILD "Compile the sources of a target in the batches of cmake/unity" OFF)

function(hv_unity_batches target)
    set(list ${PROJECT_SOURCE_DIR}/cmake/unity/${target}.txt)
    if(NOT HV_UNITY_BUILD OR NOT EXISTS ${list})
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    get_target_property(listed ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    # A target may name its sources relative to its folder.
    set(sources "")
    foreach(source IN LISTS listed)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
        list(APPEND sources ${source})
    endforeach()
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
        # A listed header has its moc output compiled in this batch: one that no source of the same name goes with.
        if(source MATCHES "\\.h$")
            if(source IN_LIST sources)
                hv_unity_moc_of(${source} moc_include)
                string(APPEND mocs_${batch} "#include \"${moc_include}\"\n")
            endif()
            continue()
        endif()
        # A listed file that is gone (renamed, removed) is simply no longer batched.
        if(source IN_LIST sources)
            set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${batch})
            math(EXPR members "${members} + 1")
            hv_unity_moc_of(${source} moc_include)
            if(moc_include)
                string(APPEND mocs_${batch} "#include \"${moc_include}\"\n")
            endif()
        endif()
    endforeach()
    # The moc output of a source's header compiles in that source's batch, which parses the header anyway, rather
    # than in the target's mocs_compilation.cpp, which would parse every such header again. AUTOMOC sees the
    # include in the batch's file and leaves that header out of mocs_compilation.cpp.
    foreach(group RANGE ${batch})
        if(DEFINED mocs_${group})
            set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch_mocs/batch_${group}.cpp)
            file(CONFIGURE OUTPUT ${file} CONTENT "${mocs_${group}}")
            target_sources(${target} PRIVATE ${file})
            set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
        endif()
    endforeach()
    # GCC warns of a type with a member of a file-local type only outside the main file, which is where the
    # sources of a batch end up (the coroutine frames of a source's helpers trip it); alone, they pass.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
        UNITY_BUILD_CODE_BEFORE_INCLUDE "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"")
endfunction()

# The include that makes AUTOMOC compile the moc output of the header beside source (Foo.h for Foo.cpp, or the
# header itself) where it is included, named from the project folder (src or tests) or the source's own folder that
# the target includes from; empty when that header has nothing for moc.
function(hv_unity_moc_of source out)
    set(${out} "" PARENT_SCOPE)
    cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
    if(NOT EXISTS ${header})
        return()
    endif()
    file(STRINGS ${header} macros REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)([^A-Za-z0-9_]|$)")
    if(NOT macros)
        return()
    endif()
    cmake_path(GET header STEM stem)
    cmake_path(GET header PARENT_PATH folder)
    foreach(root ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
        cmake_path(IS_PREFIX root ${folder} NORMALIZE inside)
        if(inside)
            cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${root} OUTPUT_VARIABLE relative)
            if(relative STREQUAL ".")
                set(${out} "moc_${stem}.cpp" PARENT_SCOPE)
            else()
                set(${out} "${relative}/moc_${stem}.cpp" PARENT_SCOPE)
            endif()
            return()
        endif()
    endforeach()
endfunction()
