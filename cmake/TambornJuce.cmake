# JUCE's modules, compiled once into one static library with the switches the
# plug-in needs. Our libraries, the plug-in and the tests link it; its include
# folders are system folders for us, so JUCE's headers raise no warnings in our code.

# Debian builds JUCE against the system image and audio codec libraries, which its
# module targets do not declare.
pkg_check_modules(TAMBORN_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)

# A JUCE module unit takes about 1 GB to compile, so Ninja runs only as many of them at
# once as the memory free at configure time holds, at 1.5 GB a job; the rest of the build
# keeps the full parallelism. A container's own memory limit counts when it is lower.
function(tamborn_available_memory_mb result)
    cmake_host_system_information(RESULT available QUERY AVAILABLE_PHYSICAL_MEMORY)
    if(EXISTS /sys/fs/cgroup/memory.max)
        file(READ /sys/fs/cgroup/memory.max limit)
        file(READ /sys/fs/cgroup/memory.current used)
    elseif(EXISTS /sys/fs/cgroup/memory/memory.limit_in_bytes)
        file(READ /sys/fs/cgroup/memory/memory.limit_in_bytes limit)
        file(READ /sys/fs/cgroup/memory/memory.usage_in_bytes used)
    endif()
    string(STRIP "${limit}" limit)
    string(STRIP "${used}" used)
    if(limit MATCHES "^[0-9]+$" AND used MATCHES "^[0-9]+$" AND limit GREATER used)
        math(EXPR free "(${limit} - ${used}) / 1048576")
        if(free LESS available)
            set(available ${free})
        endif()
    endif()
    set(${result} ${available} PARENT_SCOPE)
endfunction()

tamborn_available_memory_mb(TAMBORN_AVAILABLE_MEMORY_MB)
math(EXPR TAMBORN_JUCE_JOBS "${TAMBORN_AVAILABLE_MEMORY_MB} / 1536")
if(TAMBORN_JUCE_JOBS LESS 1)
    set(TAMBORN_JUCE_JOBS 1)
endif()
message(STATUS "JUCE module units: ${TAMBORN_JUCE_JOBS} at a time (${TAMBORN_AVAILABLE_MEMORY_MB} MB free)")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS tamborn_juce_units=${TAMBORN_JUCE_JOBS})

# Compiles every source of the targets in the memory-bound pool.
function(tamborn_pool_juce_units)
    set_target_properties(${ARGN} PROPERTIES JOB_POOL_COMPILE tamborn_juce_units)
endfunction()

# A static library of the JUCE modules given, compiled with the definitions given and
# handing both on to whatever links it.
function(tamborn_add_juce_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODULES;DEFINITIONS")
    add_library(${name} STATIC)
    list(TRANSFORM arg_MODULES PREPEND juce::)
    target_link_libraries(${name}
        PRIVATE ${arg_MODULES}
        PUBLIC juce::juce_recommended_config_flags PkgConfig::TAMBORN_CODECS)
    target_compile_definitions(${name} PUBLIC
        JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_JACK=0
        ${arg_DEFINITIONS})
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    # Re-export what the modules give privately, without re-adding their sources.
    target_include_directories(${name} SYSTEM INTERFACE
        $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} INTERFACE
        $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    tamborn_pool_juce_units(${name})
endfunction()

tamborn_add_juce_library(tamborn_juce
    MODULES
        juce_core juce_data_structures juce_events juce_graphics juce_gui_basics juce_gui_extra juce_opengl
        juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_processors juce_audio_utils
    DEFINITIONS
        JUCE_STANDALONE_APPLICATION=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        JUCE_PLUGINHOST_VST3=0)

# What a plug-in target made by juce_add_plugin needs here: the JUCE library above (which
# already defines JUCE_STANDALONE_APPLICATION, so the plug-in's own definition goes), hidden
# symbols, and only the VST3 entry points exported. Standard-library template instances keep
# default visibility; the version script leaves them out.
function(tamborn_configure_plugin target)
    foreach(property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(definitions ${target} ${property})
        list(FILTER definitions EXCLUDE REGEX "^JUCE_STANDALONE_APPLICATION=")
        set_target_properties(${target} PROPERTIES ${property} "${definitions}")
    endforeach()

    # PUBLIC, so that the JUCE definitions reach the wrapper target through the shared code.
    target_link_libraries(${target} PUBLIC tamborn_juce)
    foreach(part ${target} ${target}_VST3)
        set_target_properties(${part} PROPERTIES
            POSITION_INDEPENDENT_CODE ON
            CXX_VISIBILITY_PRESET hidden
            VISIBILITY_INLINES_HIDDEN ON)
    endforeach()

    set(exports "${PROJECT_SOURCE_DIR}/plugin/exports.map")
    target_link_options(${target}_VST3 PRIVATE "-Wl,--version-script=${exports}")
    set_property(TARGET ${target}_VST3 APPEND PROPERTY LINK_DEPENDS "${exports}")
endfunction()
