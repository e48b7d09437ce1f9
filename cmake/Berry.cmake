# Helpers that keep each folder's CMake short: a library is every .cpp of its
# folders, a test program is every .cpp of one tests/ folder.

# berry_library(NAME DIRS dir... [DEPS target...])
function(berry_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(srcs)
    foreach(dir ${ARG_DIRS})
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    if(NOT srcs)
        # A folder that has no code yet still gives a library to link against.
        set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${srcs} "")
    endif()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# berry_loaded_when_needed(TARGET LIBRARY DEFINE): TARGET compiles against the imported
# shared LIBRARY's headers without linking it, and finds in DEFINE the file name (its
# SONAME, as libcurl.so.4) to load it by when it is first needed.
function(berry_loaded_when_needed target library define)
    get_target_property(file ${library} IMPORTED_LOCATION)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT dump MATCHES "SONAME +([^ \n]+)")
        message(FATAL_ERROR "cannot read the SONAME of ${file} (${library})")
    endif()
    target_compile_definitions(${target} PRIVATE ${define}="${CMAKE_MATCH_1}")
    get_target_property(headers ${library} INTERFACE_INCLUDE_DIRECTORIES)
    target_include_directories(${target} SYSTEM PUBLIC ${headers})
endfunction()

# berry_test(NAME DIR dir [EACH_CASE] [SOURCES file...] [DEPS target...] [ENV VAR=value...])
# SOURCES are shared fixtures from elsewhere under tests/ (paths from the source root).
# EACH_CASE gives every test case a CTest entry and a process of its own (NAME.Suite.Case),
# for programs whose cases cannot share a process.
# Skipped while the folder holds no test source yet.
function(berry_test name)
    cmake_parse_arguments(ARG "EACH_CASE" "DIR" "SOURCES;DEPS;ENV" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
    add_executable(${name} ${srcs} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        BERRY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        BERRY_BINARY_DIR="${PROJECT_BINARY_DIR}")
    set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;${ARG_ENV}")
    if(ARG_EACH_CASE)
        include(GoogleTest)
        # The discovered cases' ENVIRONMENT keeps only its first entry (the list is split
        # again on its way through GoogleTest's scripts), so every case runs under `env`.
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
        gtest_discover_tests(${name} TEST_PREFIX ${name}. EXTRA_ARGS --gtest_brief=1
            WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_MODE PRE_TEST)
        return()
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}"
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# berry_skipped_test(NAME REASON): the CTest entry of a test this machine cannot build (no
# JDK, no GLES2): CTest reports it as skipped, with the reason, rather than not at all.
function(berry_skipped_test name reason)
    add_test(NAME ${name} COMMAND sh -c "echo '${name}: skipped: ${reason}'; exit 77")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
