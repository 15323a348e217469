# Sanitizer and fuzzing builds.
#   -DTAMBORN_SANITIZE=address,undefined   (or thread; any list -fsanitize= takes)
#   -DTAMBORN_FUZZ=ON                       (clang only: libFuzzer with address,undefined)
# The flags go on every target: tamborn_juce, which exists already, explicitly, and every
# later target through the directory options, so JUCE's modules, our libraries, the
# plug-in, the host and the tests are instrumented alike. Csound and the other system
# libraries are not rebuilt.

set(TAMBORN_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined or thread")
option(TAMBORN_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

set(TAMBORN_SANITIZER_FLAGS "")

if(TAMBORN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TAMBORN_FUZZ needs clang (e.g. -DCMAKE_CXX_COMPILER=clang++-14)")
    endif()
    if(TAMBORN_SANITIZE STREQUAL "")
        set(TAMBORN_SANITIZE "address,undefined")
    endif()
    # Coverage for libFuzzer in every library; only the fuzz targets link its main.
    list(APPEND TAMBORN_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
endif()

if(NOT TAMBORN_SANITIZE STREQUAL "")
    # Any report stops the program with a failure instead of printing and going on.
    list(APPEND TAMBORN_SANITIZER_FLAGS
        -fsanitize=${TAMBORN_SANITIZE}
        -fno-sanitize-recover=all
        -fno-omit-frame-pointer)

    if(TAMBORN_SANITIZE MATCHES "thread" AND TAMBORN_SANITIZE MATCHES "address")
        message(FATAL_ERROR "TAMBORN_SANITIZE cannot combine thread with address")
    endif()
endif()

if(TAMBORN_SANITIZER_FLAGS)
    message(STATUS "Sanitizer flags: ${TAMBORN_SANITIZER_FLAGS}")
    add_compile_options(${TAMBORN_SANITIZER_FLAGS})
    add_link_options(${TAMBORN_SANITIZER_FLAGS})

    if(TARGET tamborn_juce)
        target_compile_options(tamborn_juce PRIVATE ${TAMBORN_SANITIZER_FLAGS})
        # JUCE's GIF reader, which only its own built-in cursors still use here, indexes out
        # of bounds on them; documents' GIFs go through our own decoder.
        if(TAMBORN_SANITIZE MATCHES "undefined" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            target_compile_options(tamborn_juce PRIVATE
                "-fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/.ci/sanitizers/juce-ubsan.ignore")
        endif()
    endif()
endif()

# A sanitized shared object leaves the sanitizer runtime to the program that loads it
# (the host or a test), so JUCE's --no-undefined on the plug-in wrapper cannot hold.
function(tamborn_sanitize_allow_runtime_symbols)
    foreach(target Tamborn_VST3)
        if(TARGET ${target})
            get_target_property(options ${target} LINK_OPTIONS)
            if(options)
                list(REMOVE_ITEM options "-Wl,--no-undefined")
                set_target_properties(${target} PROPERTIES LINK_OPTIONS "${options}")
            endif()
        endif()
    endforeach()
endfunction()

if(TAMBORN_SANITIZER_FLAGS)
    cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tamborn_sanitize_allow_runtime_symbols)
endif()
